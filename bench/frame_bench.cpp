// One frame of the task list on a 640x480 page-flipping display (SDL's dummy driver): a full-screen
// background and 50 buttons, when nothing changed, when one button changed and when everything changed,
// beside the 33 ms frame budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/sys_event.h"
#include "engine/display/display.h"
#include "engine/display/font.h"
#include "engine/display/mouse.h"
#include "engine/display/page.h"
#include "engine/input/keyboard.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/window.h"

namespace {

using namespace engine;

// The page size, also the size of both background pictures, so one background covers the whole
// screen.
constexpr int32_t kWidth = 640, kHeight = 480;
constexpr int kButtons = 50;
// 33 ms in nanoseconds; of_33ms_budget divides the frame time by it, so 3.3e6 ns per frame reports
// 0.1.
constexpr double kBudgetNanoseconds = 33e6;

// The benchmark argument is cast straight to this enum, so the 0, 1 and 2 in the registrations
// below must keep this order.
enum class Change { kNothing, kOneButton, kEverything };

// A picture of noise (or of one colour), so that nothing composes as a plain fill.
cPICDATA* NewPicture(uint32_t width, uint32_t height, uint32_t seed) {
  // Each pixel steps a linear congruential generator and keeps its upper 16 bits, with the lowest
  // bit forced on so that no pixel is zero; the loop treats the pixels as width times height
  // contiguous 16-bit values.
  cPICDATA* picture = NewPicDataImage(kPicHeaderSize, width, height, PT_RGB_565);
  auto* pixels = reinterpret_cast<uint16_t*>(picture->GetPixels());
  for (uint32_t i = 0; i < width * height; ++i) {
    seed = seed * 1664525u + 1013904223u;
    pixels[i] = static_cast<uint16_t>((seed >> 16) | 1);
  }
  return picture;
}

// The engine's objects in the game's order, a background task and a task of 50 buttons in a 10 x 5 grid.
class Screen {
 public:
  Screen() {
    std::string error;
    window_ = platform::Window::Create("frame", kWidth, kHeight, &error);
    // The benchmark cannot run without a window, and a constructor has no way to report a skip, so
    // it stops the process.
    if (!window_) std::abort();
    keyboard_ = std::make_unique<cKEYBOARD>(window_.get());
    display_ = std::make_unique<cDISPLAY>(window_.get(), kWidth, kHeight, 16,
                                          kDisplayWindowed | kDisplayBackBuffer, nullptr);
    back_.reset(new cPAGE(display_.get(), kBufferBack));
    primary_.reset(new cPAGE(display_.get(), kBufferPrimary));
    mouse_ = std::make_unique<cMOUSE>();
    font_ = std::make_unique<cFONT>(nullptr, nullptr);
    // The global default font points at this member; the destructor clears it before the font is
    // released.
    gDefaultFont = font_.get();
    list_ = std::make_unique<cTASKLIST>(kListNoTimer);
    // Two of each with different seeds, so a frame that swaps index 0 for 1 really changes the
    // pixels drawn.
    for (uint32_t i = 0; i < 2; ++i) backgrounds_[i] = NewPicture(kWidth, kHeight, 7 + i);
    for (uint32_t i = 0; i < 2; ++i) faces_[i] = NewPicture(48, 24, 100 + i);
    cTASK* background = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    backgroundLayer_ = background->NewLayer()->SetPicture(backgrounds_[0]);
    cTASK* panel = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < kButtons; ++i) {
      cLAYER* button =
          panel->NewLayer()->SetButton(static_cast<uint32_t>(i + 1), faces_[0], nullptr, nullptr);
      // Column i % 10 and row i / 10 with 48x24 faces: button 17 sits at x 446, y 120; the last
      // column ends at 618 and the last row at 384, inside the 640x480 page.
      button->X = 12 + (i % 10) * 62;
      button->Y = 40 + (i / 10) * 80;
      buttons_.push_back(button);
    }
    // One frame before timing, so the timed frames start after the first full draw.
    list_->Frame();
  }
  ~Screen() {
    list_.reset();
    gDefaultFont = nullptr;
    font_.reset();
    mouse_.reset();
    primary_.reset();
    back_.reset();
    display_.reset();
    keyboard_.reset();
    window_.reset();
    // The pictures go last, after the task list whose layers point at them.
    for (cPICDATA* picture : backgrounds_) FreePicData(picture);
    for (cPICDATA* picture : faces_) FreePicData(picture);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  void Frame(Change change) {
    // flip_ is 1 on the first timed frame, so the first change picks the second face or
    // background, which differs from the one set in the constructor; after that each frame swaps.
    flip_ ^= 1;
    if (change == Change::kOneButton) {
      buttons_[17]->Content = buttons_[17]->Picture1 = faces_[flip_];
    } else if (change == Change::kEverything) {
      backgroundLayer_->Content = backgrounds_[flip_];
      for (cLAYER* button : buttons_) button->Content = button->Picture1 = faces_[flip_];
    }
    list_->Frame();
  }

 private:
  // As the first member it is built before, and destroyed after, everything the constructor and
  // destructor handle.
  cSYSEVENT clock_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<cKEYBOARD> keyboard_;
  std::unique_ptr<cDISPLAY> display_;
  std::unique_ptr<cPAGE> back_, primary_;
  std::unique_ptr<cMOUSE> mouse_;
  std::unique_ptr<cFONT> font_;
  std::unique_ptr<cTASKLIST> list_;
  cPICDATA* backgrounds_[2] = {};
  cPICDATA* faces_[2] = {};
  cLAYER* backgroundLayer_ = nullptr;
  std::vector<cLAYER*> buttons_;
  uint32_t flip_ = 0;
};

// The screen is built before the start time is taken, so setup stays out of the measured time; the
// division uses at least one iteration.
void BM_Frame(benchmark::State& state) {
  const auto change = static_cast<Change>(state.range(0));
  Screen screen;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    screen.Frame(change);
    benchmark::ClobberMemory();
  }
  // Wall time per frame in ns, and its share of the frame budget at 30 frames a second.
  const double nanoseconds =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["ns_per_frame"] = nanoseconds;
  state.counters["of_33ms_budget"] = nanoseconds / kBudgetNanoseconds;
}
BENCHMARK(BM_Frame)->ArgName("nothing_changed")->Arg(0);
BENCHMARK(BM_Frame)->ArgName("one_button_changed")->Arg(1);
BENCHMARK(BM_Frame)->ArgName("everything_changed")->Arg(2);

}  // namespace

int main(int argc, char** argv) {
  // Headless unless a driver is asked for.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
