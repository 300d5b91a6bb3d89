// The engine's objects made in the program's order and driven only by the clock's Tick: the timers of the
// display, keyboard, mouse and palettes run there in their order, the window's activation switches them, and
// the exit list closes what is still open at shutdown.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/sys_event.h"
#include "engine/display/app_active.h"
#include "engine/display/display.h"
#include "engine/display/error_box.h"
#include "engine/display/font.h"
#include "engine/display/message_hooks.h"
#include "engine/display/mouse.h"
#include "engine/display/page.h"
#include "engine/input/keyboard.h"
#include "engine/pixels/palette.h"
#include "engine/pixels/pixel_format.h"
#include "engine/sound/movie_player.h"
#include "engine/sound/sound_buffer.h"
#include "engine/sound/sound_device.h"
#include "engine/tests/movie_fixture.h"
#include "platform/clock.h"
#include "platform/keyboard_device.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

intptr_t DispatchToHooks(void*, const platform::WindowMessage& message) {
  return cMESSAGE::Dispatch(message.window, message.message, message.wparam, message.lparam);
}

// Clock, keyboard, display, its pages (the back page first), mouse and the default font, destroyed in the
// reverse order; the exit list runs before.
class EngineStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = platform::Window::Create("engine", 640, 480, &error);
    ASSERT_TRUE(window_) << error;
    clock_ = std::make_unique<cSYSEVENT>();
    keyboard_ = std::make_unique<cKEYBOARD>(window_.get());
    display_ = std::make_unique<cDISPLAY>(window_.get(), 640, 480, 16, kDisplayWindowed | kDisplayBackBuffer,
                                          nullptr);
    ASSERT_EQ(gDisplayObj, display_.get());
    back_.reset(new cPAGE(display_.get(), kBufferBack));
    primary_.reset(new cPAGE(display_.get(), kBufferPrimary));
    mouse_ = std::make_unique<cMOUSE>();
    font_ = std::make_unique<cFONT>(nullptr, nullptr);
    Pump();
  }
  void TearDown() override {
    RunExitCallbacks();
    font_.reset();
    mouse_.reset();
    primary_.reset();
    back_.reset();
    display_.reset();
    keyboard_.reset();
    clock_.reset();
    window_.reset();
    gAppActive = 1;
    EXPECT_EQ(gMouseObj, nullptr);
    EXPECT_EQ(gKeyboardObj, nullptr);
    EXPECT_EQ(gDisplayObj, nullptr);
    EXPECT_EQ(cSYSEVENT::LastMakeObject, nullptr);
  }
  void Pump() { platform::PumpWindowMessages(&DispatchToHooks, nullptr); }
  void Advance(uint32_t milliseconds) {
    time_.Advance(milliseconds);
    clock_->Tick();
  }

  platform::VirtualClock time_{1000};
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<cSYSEVENT> clock_;
  std::unique_ptr<cKEYBOARD> keyboard_;
  std::unique_ptr<cDISPLAY> display_;
  std::unique_ptr<cPAGE> back_, primary_;
  std::unique_ptr<cMOUSE> mouse_;
  std::unique_ptr<cFONT> font_;
};

TEST_F(EngineStartupTest, TimersRunInTheirOrderFromTheClock) {
  // The display's and the keyboard's timers run before all others (the later made first), then the mouse's
  // in the order made.
  std::vector<cEVENT*> order;
  for (cEVENT* event = clock_->first; event; event = event->next) order.push_back(event);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], display_->DisplayEventObj);
  EXPECT_EQ(order[1], keyboard_->EventObj);
  EXPECT_EQ(order[2], mouse_->MouseEventObj);
  EXPECT_EQ(order[3], mouse_->MouseWaitEventObj);
  for (cEVENT* event : order) EXPECT_TRUE(event->flags & kEventOwnerKept);
  EXPECT_TRUE(display_->DisplayEventObj->flags & kEventAdaptive);
  EXPECT_EQ(display_->DisplayEventObj->minimum, 50u);   // 20 a second
  EXPECT_EQ(display_->DisplayEventObj->maximum, 100u);  // 10 a second
  EXPECT_EQ(keyboard_->EventObj->minimum, 1000u / 15);
  EXPECT_EQ(keyboard_->EventObj->maximum, 100u);
  EXPECT_EQ(mouse_->MouseEventObj->interval, 100u);
  EXPECT_FALSE(mouse_->MouseWaitEventObj->flags & kEventEnabled);

  // The keyboard is polled by the clock alone.
  platform::KeyboardDevice::Deliver(0x1E, true);  // A
  platform::KeyboardDevice::Deliver(0x1E, false);
  EXPECT_EQ(keyboard_->GetKey(), 0u);
  Advance(150);
  EXPECT_EQ(keyboard_->GetKey(), uint32_t{'a'});

  // A palette effect gets its timer on the same clock and advances from Tick.
  cPALETTE palette(uint32_t{0});
  palette.Effects[0] = {kEffectBlendStopAbove, nullptr, nullptr, 0xFFFFFF, 0, 256, 64, 10, 0, time_.Now()};
  palette.EffectMask = 1;
  palette.EffectDirty = 1;
  palette.UpdateEffectTimer();
  ASSERT_NE(palette.EffectEventObj, nullptr);
  EXPECT_EQ(palette.EffectEventObj->clock, clock_.get());
  const int32_t before = palette.GetChecksum();
  Advance(20);
  EXPECT_EQ(palette.Effects[0].level, 64);
  EXPECT_NE(palette.GetChecksum(), before);
  for (int i = 0; i < 5; ++i) Advance(20);
  EXPECT_EQ(palette.EffectMask, 0u);  // done: the timer deleted itself inside Tick
  EXPECT_EQ(palette.EffectEventObj, nullptr);
  EXPECT_EQ(palette.GetEntries()[7], 0u);
}

TEST_F(EngineStartupTest, TheDisplaySetsUpTheSharedDrawingTables) {
  // The display's constructor ran the processor detection once (every x86-64 processor has both).
#if defined(__x86_64__)
  if (!(gCpuFlags & kCpuNoDetect)) {
    EXPECT_EQ(gCpuFlags & (kCpuMmx | kCpuCmov), kCpuMmx | kCpuCmov);
  }
#endif
  EXPECT_EQ(gSquareTab[255 - 3], 9);
}

TEST_F(EngineStartupTest, DeactivationStopsTheTimersWorkAndActivationRestoresIt) {
  mouse_->Enable(3);
  ASSERT_EQ(mouse_->flags & 3, 3u);
  SetAppActive(0);
  EXPECT_EQ(gAppActive, 0u);
  EXPECT_EQ(mouse_->flags & 3, 0u);
  // Keys pressed while inactive stay in the device: no poll runs.
  platform::KeyboardDevice::Deliver(0x30, true);  // B
  platform::KeyboardDevice::Deliver(0x30, false);
  Advance(300);
  EXPECT_EQ(keyboard_->GetKey(), 0u);
  // Nothing is presented while inactive.
  back_->FillSurface(0x0000FF, 0, 0, 640, 480, 0);
  display_->Present();
  EXPECT_EQ(reinterpret_cast<uint16_t*>(display_->GetSurfaceMemory(0))[0], 0);
  // Activation reacquires the keyboard, which clears what waited, and gives the mouse its bits back.
  keyboard_->PushKey('x');
  SetAppActive(1);
  EXPECT_EQ(gAppActive, 1u);
  EXPECT_EQ(keyboard_->GetKey(), 0u);
  EXPECT_EQ(mouse_->flags & 3, 3u);
  display_->Present();
  EXPECT_EQ(reinterpret_cast<uint16_t*>(display_->GetSurfaceMemory(0))[0], 0xF800);
}

TEST_F(EngineStartupTest, MoviesStillOpenAtShutdownAreClosedByTheExitList) {
  // Two seconds of 25 frames a second.
  const fs::path path = fs::temp_directory_path() / ("engine_startup_" + std::to_string(::getpid()) + ".avi");
  MakeMovie("-f lavfi -i color=c=red:s=32x24:r=25:d=2 -c:v mpeg4", path.string(), "avi");

  new cMOVIE(nullptr, path.string().c_str(), kMoviePlayNow);
  new cMOVIE(nullptr, path.string().c_str(), 0);
  fs::remove(path);
  EXPECT_EQ(cMOVIE::movieCount, 2);
  EXPECT_GE(gDestoryCall.count, 1u);  // registered once, however many were opened
  uint32_t registered = 0;
  for (uint32_t i = 0; i < gDestoryCall.count; ++i) registered += gDestoryCall.entries[i] == &DeleteAllMovies;
  EXPECT_EQ(registered, 1u);
  RunExitCallbacks();
  EXPECT_EQ(cMOVIE::movieCount, 0);
  EXPECT_EQ(gDestoryCall.count, 0u);
}

TEST_F(EngineStartupTest, ASoundBufferTheOutputRefusesShowsTheSoundBox) {
  const fs::path data = fs::path(ZANDOR_SOURCE_DIR) / "engine/tests/data";
  std::vector<uint8_t> odd;
  {
    std::ifstream in((data / "pcm16_stereo.wav").string(), std::ios::binary);
    odd.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(odd.size(), 40u);
  odd[34] = 24;  // 24 bits per sample in a block of 16-bit frames: a format the output cannot take
  const fs::path path = fs::temp_directory_path() / ("engine_startup_" + std::to_string(::getpid()) + ".wav");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(odd.data()), odd.size());
  cSOUNDDEV device;
  testing::internal::CaptureStderr();
  {
    cSOUNDBUF refused(&device, path.string().c_str(), 0);
    EXPECT_EQ(refused.GetStatus(), kSoundNoBuffer);
    // A file that is not there is no failure of the sound device: no box.
    cSOUNDBUF missing(&device, (path.string() + ".missing").c_str(), 0);
  }
  fs::remove(path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Direct Sound 錯誤: The wave format is not supported.\n");
  Pump();  // the box's cancel posted WM_CLOSE to the window
}

}  // namespace
