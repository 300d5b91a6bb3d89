// The mouse under SDL's dummy driver: button presses as key codes, recorded states, the busy state, hot
// areas, and the cursor drawn onto the screen with the background restored.
#include "engine/display/mouse.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/base/sys_event.h"
#include "engine/display/display.h"
#include "engine/display/page.h"
#include "engine/input/keyboard.h"
#include "engine/tests/display_fixture.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace {

using namespace engine;

class MouseTest : public test::DisplayFixture {
 protected:
  void SetUp() override { Make(64, 48, kDisplayWindowed | kDisplayBackBuffer); }
};

TEST_F(MouseTest, ButtonsPushKeyCodesAndRecordTheirKinds) {
  mouse_->Enable(1);
  PushMove(5, 6);
  PushButton(SDL_BUTTON_LEFT, true, 7, 8);
  PushButton(SDL_BUTTON_MIDDLE, true, 7, 8);
  PushButton(SDL_BUTTON_RIGHT, true, 9, 10);
  Pump();
  EXPECT_EQ(keyboard_->GetKey(), kKeyMouseLeft);
  EXPECT_EQ(keyboard_->GetKey(), kKeyMouseMiddle);
  EXPECT_EQ(keyboard_->GetKey(), kKeyMouseRight);
  EXPECT_EQ(keyboard_->GetKey(), 0u);
  EXPECT_EQ(mouse_->lastKind, 3u);
  EXPECT_EQ(mouse_->x, 9);
  EXPECT_EQ(mouse_->y, 10);
  EXPECT_EQ(mouse_->buttons, uint32_t{platform::MK_LBUTTON | platform::MK_MBUTTON | platform::MK_RBUTTON});
  EXPECT_TRUE(mouse_->buttons & 0x13);
  EXPECT_EQ(mouse_->xPerKind[0], 5);
  EXPECT_EQ(mouse_->keysPerKind[1], uint32_t{platform::MK_LBUTTON});
  EXPECT_EQ(mouse_->yPerKind[2], 8);
  mouse_->EndFrame();  // a frame has seen the presses
  PushButton(SDL_BUTTON_RIGHT, false, 9, 10);
  PushButton(SDL_BUTTON_MIDDLE, false, 9, 10);
  PushButton(SDL_BUTTON_LEFT, false, 9, 10);
  Pump();
  EXPECT_EQ(mouse_->lastKind, 4u);
  EXPECT_EQ(mouse_->buttons, 0u);
  EXPECT_EQ(keyboard_->GetKey(), 0u);  // releases push nothing
}

TEST_F(MouseTest, APressReleasedBeforeAFrameSawItIsDownForOneFrame) {
  mouse_->Enable(1);
  // A tap: pressed and released between two frames. One key code; the button down until a frame has seen it.
  PushButton(SDL_BUTTON_LEFT, true, 7, 8);
  PushButton(SDL_BUTTON_LEFT, false, 7, 8);
  Pump();
  EXPECT_EQ(keyboard_->GetKey(), kKeyMouseLeft);
  EXPECT_EQ(keyboard_->GetKey(), 0u);
  EXPECT_EQ(mouse_->lastKind, 4u);
  EXPECT_EQ(mouse_->buttons, uint32_t{platform::MK_LBUTTON});
  mouse_->EndFrame();
  EXPECT_EQ(mouse_->buttons, 0u);
  mouse_->EndFrame();
  EXPECT_EQ(mouse_->buttons, 0u);
  // Tapped again before the frame: still down; a button held across frames goes up with its release.
  PushButton(SDL_BUTTON_RIGHT, true, 7, 8);
  PushButton(SDL_BUTTON_RIGHT, false, 7, 8);
  PushButton(SDL_BUTTON_RIGHT, true, 7, 8);
  Pump();
  EXPECT_EQ(mouse_->buttons, uint32_t{platform::MK_RBUTTON});
  mouse_->EndFrame();
  EXPECT_EQ(mouse_->buttons, uint32_t{platform::MK_RBUTTON});
  PushButton(SDL_BUTTON_RIGHT, false, 7, 8);
  Pump();
  EXPECT_EQ(mouse_->buttons, 0u);
}

TEST_F(MouseTest, IdenticalMovesAreRecordedOnce) {
  mouse_->Enable(1);
  PushMove(20, 20);
  Pump();
  mouse_->keysPerKind[0] = 99;  // a second identical move must not overwrite it
  PushMove(20, 20);
  Pump();
  EXPECT_EQ(mouse_->keysPerKind[0], 99u);
  PushMove(21, 20);
  Pump();
  EXPECT_EQ(mouse_->keysPerKind[0], 0u);
}

TEST_F(MouseTest, BusyIgnoresButtonsButFollowsThePointer) {
  mouse_->Enable(1);
  mouse_->busyCount = 1;
  PushButton(SDL_BUTTON_LEFT, true, 30, 31);
  Pump();
  EXPECT_EQ(mouse_->x, 30);
  EXPECT_EQ(mouse_->y, 31);
  EXPECT_EQ(mouse_->buttons, 0u);
  EXPECT_EQ(mouse_->lastKind, 0u);
  EXPECT_EQ(mouse_->idUnderPointer, 0u);
  EXPECT_EQ(keyboard_->GetKey(), kKeyMouseLeft);  // the key code is pushed all the same
}

TEST_F(MouseTest, TheBusyDelayHoldsInputUntilItsTimerRuns) {
  mouse_->Enable(1);
  // As the task list does when the last transition ends: the delay timer armed, the end 100 ms ahead.
  mouse_->busyDelayEnd = time_.Now() + 100;
  mouse_->MouseWaitEventObj->SetInterval(110);
  mouse_->MouseWaitEventObj->Enable();
  PushButton(SDL_BUTTON_LEFT, true, 8, 9);
  Pump();
  EXPECT_EQ(mouse_->buttons, 0u);  // the busy cursor's time: no button state
  time_.Advance(110);
  clock_.Tick();
  EXPECT_FALSE(mouse_->MouseWaitEventObj->flags & kEventEnabled);
  EXPECT_EQ(mouse_->busyDelayEnd, time_.Now());
  PushButton(SDL_BUTTON_LEFT, false, 8, 9);
  PushButton(SDL_BUTTON_LEFT, true, 8, 9);
  Pump();
  EXPECT_EQ(mouse_->buttons & 1u, 1u);
  EXPECT_EQ(mouse_->lastKind, 1u);
}

TEST_F(MouseTest, DisablingForgetsThePointer) {
  mouse_->Enable(3);
  PushMove(10, 10);
  Pump();
  mouse_->Disable(0x103);
  EXPECT_EQ(mouse_->flags & 3, 0u);
  EXPECT_TRUE(mouse_->flags & kMouseNoRestore);
  EXPECT_EQ(mouse_->x, -1);
  EXPECT_EQ(mouse_->y, -1);
  mouse_->Enable(1);
  EXPECT_EQ(mouse_->x, 10);  // read back from the window's pointer
}

TEST_F(MouseTest, SixteenAreaCursors) {
  int cursors[17];
  for (int i = 0; i < 16; ++i) EXPECT_EQ(mouse_->SetAreaCursor(&cursors[i], i * 10, i * 10 + 9), 1u);
  EXPECT_EQ(mouse_->SetAreaCursor(&cursors[16], 500, 600), 0u);
  EXPECT_EQ(mouse_->SetAreaCursor(&cursors[3], 1, 2), 1u);
  EXPECT_EQ(mouse_->hotAreaCount, 16u);
  EXPECT_EQ(mouse_->hotAreaFirst[3], 1u);
  mouse_->RemoveAreaCursor(&cursors[0]);
  EXPECT_EQ(mouse_->hotAreaCount, 15u);
  EXPECT_EQ(mouse_->hotAreaCursor[0], &cursors[1]);
  EXPECT_EQ(mouse_->hotAreaFirst[2], 1u);
  mouse_->RemoveAreaCursor(nullptr);
  EXPECT_EQ(mouse_->hotAreaCount, 0u);
}

TEST_F(MouseTest, CursorIsDrawnAndTheBackgroundRestored) {
  primary_->FillSurface(0x0000FF, 0, 0, 64, 48, 0);  // red screen
  mouse_->normalCursor = MakeCursor();
  mouse_->FitCursorBuffers();
  EXPECT_EQ(mouse_->bufferSize, 2u * 3u * 2u + 32u);
  mouse_->Enable(3);
  PushMove(10, 20);
  Pump();
  EXPECT_EQ(ScreenPixel(10, 20), 0xF800);  // transparent corner
  EXPECT_EQ(ScreenPixel(11, 20), 0xFFFF);
  EXPECT_EQ(ScreenPixel(12, 21), 0xFFFF);
  EXPECT_EQ(ScreenPixel(13, 21), 0xF800);
  PushMove(62, 47);  // partly off the page
  Pump();
  EXPECT_EQ(ScreenPixel(11, 20), 0xF800);  // restored
  EXPECT_EQ(ScreenPixel(63, 47), 0xFFFF);
  SDL_Event leave{};
  leave.type = SDL_WINDOWEVENT;
  leave.window.windowID = window_->Id();
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  ASSERT_EQ(SDL_PushEvent(&leave), 1);
  Pump();
  EXPECT_TRUE(mouse_->flags & kMouseOutside);
  EXPECT_FALSE(mouse_->flags & kMouseSystemHidden);
  EXPECT_EQ(ScreenPixel(63, 47), 0xF800);
}

TEST_F(MouseTest, PresentDrawsTheCursorIntoTheFrameOnly) {
  mouse_->normalCursor = MakeCursor();
  mouse_->FitCursorBuffers();
  mouse_->Enable(3);
  PushMove(4, 4);
  Pump();
  back_->FillSurface(0x00FF00, 0, 0, 64, 48, 0);  // green frame
  display_->Present();
  EXPECT_EQ(ScreenPixel(5, 4), 0xFFFF);
  EXPECT_EQ(ScreenPixel(4, 4), 0x07E0);
  back_->RefreshSurfacePointer();
  uint16_t backPixel;
  std::memcpy(&backPixel, back_->Memory + 4 * back_->Pitch + 5 * 2, 2);
  EXPECT_EQ(backPixel, 0x07E0);  // the back page is clean again
}

}  // namespace
