// The engine's objects on one window under SDL's dummy driver, for the display, mouse and frame tests: input
// pushed as the system would send it, the screen and the window read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/sys_event.h"
#include "engine/display/display.h"
#include "engine/display/mouse.h"
#include "engine/display/page.h"
#include "engine/input/keyboard.h"
#include "engine/pictures/pic_data.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace engine::test {

// Clock, window, keyboard, display with its pages (the back page only with a back buffer) and mouse, made in
// the program's order by Make and destroyed in the reverse order.
class DisplayFixture : public ::testing::Test {
 protected:
  explicit DisplayFixture(uint32_t startTime = 1000) : time_(startTime) {}
  // Makes the window and the objects on it and delivers the window's first messages.
  void Make(int32_t width, int32_t height, uint32_t displayFlags);
  void TearDown() override;
  // Delivers the waiting window messages to the engine's hooks and polls the keyboard.
  void Pump();
  // Input as the system sends it; a move carries the left button while the mouse holds it.
  void PushMove(int x, int y);
  void PushButton(uint8_t button, bool down, int x, int y);
  void PushKey(int scancode, bool down);
  // A 3 x 2 white cursor whose top-left pixel is transparent; freed with the fixture.
  cPICDATA* MakeCursor();
  // A pixel of the display's buffer (0 the primary, 1 the back buffer).
  uint16_t BufferPixel(uint32_t buffer, int32_t x, int32_t y) const;
  // The primary surface: one pixel, or every row without its padding.
  uint16_t ScreenPixel(int32_t x, int32_t y) const { return BufferPixel(0, x, y); }
  std::vector<uint16_t> Screen();
  // The window's pixel as a colour value (red in the low byte), as the engine writes colours.
  uint32_t WindowColour(int x, int y);

  platform::VirtualClock time_{1000};
  cSYSEVENT clock_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<cKEYBOARD> keyboard_;
  std::unique_ptr<cDISPLAY> display_;
  std::unique_ptr<cPAGE> back_, primary_;
  std::unique_ptr<cMOUSE> mouse_;
  cPICDATA* cursor_ = nullptr;
};

}  // namespace engine::test
