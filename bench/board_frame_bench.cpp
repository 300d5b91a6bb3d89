// One whole frame of the board screen beside the 33 ms frame: the larger sample map on the board task, twelve
// characters walking, the drawing page's always-redraw on; each frame the event lists, walks and sprites
// (UpdateCharacters) with the board's other lists, then the task list draws, composes and presents the
// screen with its backdrop. Runs at 640x480 and 1024x768 (SDL's dummy driver unless another is asked for),
// and at 1024x768 with the HUD shown (its status bar and command panel over the board, the HUD's task reading
// the message queue and the keys each frame); "under_frame" is how many such frames fit in one 33 ms frame of
// wall time (aim: 5; with the HUD at least 20 on the release build).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

#include "client/core/game_options.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/hud/hud_manager.h"
#include "client/play/play_tick.h"
#include "client/players/board_event_lists.h"
#include "client/players/player.h"
#include "client/tests/sample_board.h"
#include "engine/banks/bank_read.h"
#include "engine/display/display.h"
#include "engine/display/page.h"
#include "engine/display/span_list.h"
#include "engine/tasks/task_list.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "testing/sample_world.h"

namespace {

constexpr double kFrameSeconds = 0.033;
constexpr uint32_t kFrameMs = 33;
constexpr int kCharacters = 12;
constexpr int kWarmUpFrames = 300;

// The display of one screen size with its back and primary pages, and the task list over the back page.
class cScreen {
 public:
  cScreen(uint32_t width, uint32_t height) {
    std::string error;
    window_ =
        platform::Window::Create("board frame", static_cast<int>(width), static_cast<int>(height), &error);
    if (!window_) return;
    display_ = std::make_unique<engine::cDISPLAY>(
        window_.get(), width, height, 16, engine::kDisplayWindowed | engine::kDisplayBackBuffer, nullptr);
    back_.reset(new engine::cPAGE(display_.get(), engine::kBufferBack));
    primary_.reset(new engine::cPAGE(display_.get(), engine::kBufferPrimary));
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
  }
  ~cScreen() {
    list_.reset();
    primary_.reset();
    back_.reset();
    display_.reset();
    window_.reset();
  }
  cScreen(const cScreen&) = delete;
  cScreen& operator=(const cScreen&) = delete;

  engine::cTASKLIST* List() { return list_.get(); }

 private:
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<engine::cDISPLAY> display_;
  std::unique_ptr<engine::cPAGE> back_, primary_;
  std::unique_ptr<engine::cTASKLIST> list_;
};

void Frame(client::test::cSampleBoard& board, engine::cTASKLIST& list, platform::VirtualClock& clock,
           uint32_t* walks) {
  clock.Advance(kFrameMs);
  board.OrderNextWalks(walks);
  client::UpdateCharacters();
  client::GodEventTick();
  client::ObjectEventTick();
  client::ApplyDueGameEvent();
  list.Frame();
}

void BM_BoardFrame(benchmark::State& state, uint32_t width, uint32_t height, bool hud) {
  platform::VirtualClock clock(100000);
  client::gGameOptions.Resolution = width > 800 ? 2 : width > 640 ? 1 : 0;
  cScreen screen(width, height);
  if (!screen.List()) {
    state.SkipWithError("no display");
    return;
  }
  client::test::cSampleBoard board("zandor_bench_board_frame", kCharacters, true);
  if (!board.Loaded() || !client::gBoardTask) {
    state.SkipWithError("the sample map did not load onto the board task");
    return;
  }
  if (!(screen.List()->Page->Flags & engine::kPageFullRender)) {
    state.SkipWithError("the board did not turn the always-redraw on");
    return;
  }
  // The HUD as the game's start opens it, its pictures from the sample world's interface bank.
  std::unique_ptr<engine::cBANKREAD> interfaceBank;
  if (hud) {
    const std::string bank = (testing_support::SampleWorld() / "PicData" / "Interface_PicBank.QRX").string();
    interfaceBank = std::make_unique<engine::cBANKREAD>(bank.c_str());
    client::gInterfaceBank = interfaceBank.get();
    client::SelectHudLayout();
    client::OpenHud();
    if (!client::gHudManager) {
      state.SkipWithError("no HUD");
      return;
    }
  }
  uint32_t walks = 1;
  for (int frame = 0; frame < kWarmUpFrames; ++frame) Frame(board, *screen.List(), clock, &walks);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) Frame(board, *screen.List(), clock, &walks);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["walks"] = walks;
  state.counters["under_frame"] = kFrameSeconds / seconds;
  if (hud) {
    client::CloseAllGamePanels();
    screen.List()->Frame();
    client::gInterfaceBank = nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Headless unless a driver is asked for.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::RegisterBenchmark("BM_BoardFrame/640x480", BM_BoardFrame, 640u, 480u, false)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_BoardFrame/1024x768", BM_BoardFrame, 1024u, 768u, false)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_BoardFrame/1024x768/hud", BM_BoardFrame, 1024u, 768u, true)
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
