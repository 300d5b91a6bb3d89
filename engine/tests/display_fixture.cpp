// The engine's objects on one window under SDL's dummy driver.
#include "engine/tests/display_fixture.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/display/app_active.h"
#include "engine/display/message_hooks.h"
#include "engine/pixels/pixel_format.h"
#include "platform/display_surface.h"
#include "platform/window_messages.h"

namespace engine::test {
namespace {

// Adapts the platform's message callback to the engine's hooks: the context pointer is ignored and
// Dispatch's result is returned.
intptr_t DispatchToHooks(void*, const platform::WindowMessage& message) {
  return cMESSAGE::Dispatch(message.window, message.message, message.wparam, message.lparam);
}

}  // namespace

// Builds everything in order (window, keyboard, 16-bit display, back page only with
// kDisplayBackBuffer, primary page, mouse), then pumps the first messages. A failed ASSERT returns
// only from Make, and the caller's test carries on.
void DisplayFixture::Make(int32_t width, int32_t height, uint32_t displayFlags) {
  std::string error;
  window_ = platform::Window::Create("display", width, height, &error);
  ASSERT_TRUE(window_) << error;
  keyboard_ = std::make_unique<cKEYBOARD>();
  display_ =
      std::make_unique<cDISPLAY>(window_.get(), uint32_t(width), uint32_t(height), 16, displayFlags, nullptr);
  ASSERT_EQ(gDisplayObj, display_.get());
  if (displayFlags & kDisplayBackBuffer) back_.reset(new cPAGE(display_.get(), kBufferBack));
  primary_.reset(new cPAGE(display_.get(), kBufferPrimary));
  mouse_ = std::make_unique<cMOUSE>();
  Pump();
}

void DisplayFixture::TearDown() {
  // The platform keeps the buttons held for the process: the next test starts with none.
  if (window_ && keyboard_) {
    // Button releases at 0,0 for all three buttons, so no button stays held for the next test.
    for (uint8_t button : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT})
      PushButton(button, false, 0, 0);
    Pump();
  }
  // Destroys in the reverse order of Make, then checks that the mouse, the display and every page
  // have unregistered themselves.
  mouse_.reset();
  EXPECT_EQ(gMouseObj, nullptr);
  primary_.reset();
  back_.reset();
  display_.reset();
  keyboard_.reset();
  window_.reset();
  EXPECT_EQ(gDisplayObj, nullptr);
  EXPECT_EQ(cPAGE::PageCount, 0u);
  FreePicData(cursor_);
  // Tests that deactivate the application leave it active for the next one.
  gAppActive = 1;
}

void DisplayFixture::Pump() {
  platform::PumpWindowMessages(&DispatchToHooks, nullptr);
  keyboard_->Poll();
}

void DisplayFixture::PushMove(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = window_->Id();
  event.motion.x = x;
  event.motion.y = y;
  // Motion carries the left-button mask while the mouse object holds bit 0 of its buttons, as the
  // system sends during a drag.
  event.motion.state = mouse_ && mouse_->buttons & 1 ? SDL_BUTTON_LMASK : 0;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void DisplayFixture::PushButton(uint8_t button, bool down, int x, int y) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = window_->Id();
  event.button.button = button;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void DisplayFixture::PushKey(int scancode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = window_->Id();
  event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  // The key code is derived from the scan code, so handlers that read either one agree.
  event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

cPICDATA* DisplayFixture::MakeCursor() {
  cursor_ = NewPicDataImage(kPicHeaderSize, 3, 2, PT_RGB_565);
  auto* pixels = reinterpret_cast<uint16_t*>(cursor_->GetPixels());
  // All six pixels white; then pixel 0, the top-left one, is set to 0.
  for (int i = 0; i < 6; ++i) pixels[i] = 0xFFFF;
  pixels[0] = 0;
  return cursor_;
}

// Reads two bytes at row y × pitch plus x × 2, copied with memcpy so the address need not be
// aligned; with pitch 1280, (3, 2) reads offset 2566.
uint16_t DisplayFixture::BufferPixel(uint32_t buffer, int32_t x, int32_t y) const {
  uint16_t pixel;
  std::memcpy(&pixel,
              display_->GetSurfaceMemory(buffer) + size_t(y) * display_->GetSurface(buffer)->pitch() + x * 2,
              2);
  return pixel;
}

std::vector<uint16_t> DisplayFixture::Screen() {
  const int32_t width = int32_t(display_->Width), height = int32_t(display_->Height);
  std::vector<uint16_t> pixels(size_t(width * height));
  const uint8_t* memory = display_->GetSurfaceMemory(0);
  const uint32_t pitch = display_->GetSurface(0)->pitch();
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(&pixels[size_t(y * width)], memory + y * pitch, width * 2u);
  return pixels;
}

uint32_t DisplayFixture::WindowColour(int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_->handle());
  uint32_t pixel = 0;
  std::memcpy(
      &pixel,
      static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel,
      surface->format->BytesPerPixel);
  uint8_t r, g, b;
  SDL_GetRGB(pixel, surface->format, &r, &g, &b);
  // The window surface's pixel, in its own format, turned into red, green and blue and packed with
  // red in the low byte.
  return uint32_t(b) << 16 | uint32_t(g) << 8 | r;
}

}  // namespace engine::test
