// The window under SDL's dummy driver: made and refused, presenting with conversion, centring and scaling,
// and the mapping of pointer positions back to the presented surface.
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display_surface.h"
#include "platform/video_system.h"

namespace {

using platform::DisplaySurface;
using platform::Window;

// Colours after conversion from 5- and 6-bit channels may miss full intensity by a step or two.
bool NearRgb(uint8_t r, uint8_t g, uint8_t b, int red, int green, int blue) {
  // Each channel may differ by up to 3 from the expected 8-bit value; the uint8_t arguments are
  // promoted to int, so the subtraction is signed before std::abs.
  return std::abs(r - red) <= 3 && std::abs(g - green) <= 3 && std::abs(b - blue) <= 3;
}

// The window's pixel at a client position as 8-bit red, green, blue.
void WindowPixel(Window& window, int x, int y, uint8_t* red, uint8_t* green, uint8_t* blue) {
  // Reads the window's own SDL surface, the one Present blits into and updates, so the check sees
  // what was shown rather than the DisplaySurface.
  SDL_Surface* surface = SDL_GetWindowSurface(window.handle());
  ASSERT_NE(surface, nullptr);
  // Rows are pitch bytes apart and pixels BytesPerPixel apart; with 4-byte pixels and a pitch of
  // 256, (1, 1) starts at byte 256 + 4 = 260.
  const uint8_t* at =
      static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
  uint32_t pixel = 0;
  // Only the format's own bytes are copied into the zeroed word, so a narrower pixel leaves the
  // rest zero before SDL_GetRGB unpacks it.
  std::memcpy(&pixel, at, surface->format->BytesPerPixel);
  SDL_GetRGB(pixel, surface->format, red, green, blue);
}

std::unique_ptr<DisplaySurface> TwoColourSurface(uint32_t width, uint32_t height) {
  // Left half pure red, right half pure blue, one green pixel at (1, 1).
  auto surface =
      DisplaySurface::Create(width, height, platform::kLayoutRgb565, platform::kSurfaceSystemMemory);
  // In RGB565, 0xF800 is all five red bits, 0x001F all five blue bits and 0x07E0 all six green
  // bits.
  surface->Fill(0, 0, int(width / 2), int(height), 0xF800);
  surface->Fill(int(width / 2), 0, int(width), int(height), 0x001F);
  surface->Fill(1, 1, 1, 1, 0x07E0);
  return surface;
}

TEST(Window, MadeWithItsClientSizeAndActive) {
  std::string error;
  auto window = Window::Create("test", 320, 200, &error);
  ASSERT_TRUE(window) << error;
  int width = 0, height = 0;
  window->GetClientSize(&width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  // Create appends to the back of the live list, so the newest window is the active one.
  EXPECT_EQ(Window::Active(), window.get());
  EXPECT_EQ(Window::FromId(window->Id()), window.get());
  EXPECT_FALSE(window->IsFullScreen());
  auto second = Window::Create("second", 16, 16, &error);
  ASSERT_TRUE(second);
  EXPECT_EQ(Window::Active(), second.get());
  // Focus moves the first window to the back and makes it active again; destroying it removes it,
  // which leaves the second one active.
  platform::NoteWindowFocus(window.get());
  EXPECT_EQ(Window::Active(), window.get());
  window.reset();
  EXPECT_EQ(Window::Active(), second.get());
}

TEST(Window, RefusesSizesOutOfRange) {
  std::string error;
  // Both sizes fail Create's size check before video is started, so no window joins the live list
  // and Active stays null.
  EXPECT_FALSE(Window::Create("big", 20000, 100, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Window::Create("empty", 0, 100, &error));
  EXPECT_EQ(Window::Active(), nullptr);
}

TEST(Window, VideoThatCannotStartIsReported) {
  // Override priority beats any driver chosen in the environment, so VideoSystem::Start fails and
  // SDL's error, which the test expects to name the driver, ends up in error.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  std::string error;
  auto window = Window::Create("none", 64, 64, &error);
  // Clearing and resetting the hint before the expectations lets the following tests use the
  // environment's driver again.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  EXPECT_FALSE(window);
  EXPECT_NE(error.find("no-such-driver"), std::string::npos) << error;
}

TEST(Window, PresentConvertsThePixels) {
  std::string error;
  auto window = Window::Create("present", 64, 32, &error);
  ASSERT_TRUE(window) << error;
  auto surface = TwoColourSurface(64, 32);
  // The window and the surface are both 64x32 and windowed, so Present blits 1:1 at (0, 0) and
  // only the conversion from RGB565 is tested.
  ASSERT_TRUE(window->Present(*surface, &error)) << error;
  uint8_t r, g, b;
  WindowPixel(*window, 0, 0, &r, &g, &b);
  EXPECT_TRUE(NearRgb(r, g, b, 255, 0, 0));
  WindowPixel(*window, 63, 31, &r, &g, &b);
  EXPECT_TRUE(NearRgb(r, g, b, 0, 0, 255));
  WindowPixel(*window, 1, 1, &r, &g, &b);
  EXPECT_TRUE(NearRgb(r, g, b, 0, 255, 0));
}

TEST(Window, PresentCentresASmallerSurface) {
  std::string error;
  auto window = Window::Create("centre", 100, 60, &error);
  ASSERT_TRUE(window) << error;
  // Centring gives an offset of (100 - 40) / 2 = 30 and (60 - 20) / 2 = 20, so the surface covers
  // client x 30..69 and y 20..39.
  auto surface = TwoColourSurface(40, 20);
  ASSERT_TRUE(window->Present(*surface, &error)) << error;
  uint8_t r, g, b;
  WindowPixel(*window, 29, 19, &r, &g, &b);  // left of and above the surface: black
  EXPECT_EQ(r + g + b, 0);
  WindowPixel(*window, 30, 20, &r, &g, &b);  // the surface's (0, 0)
  EXPECT_TRUE(NearRgb(r, g, b, 255, 0, 0));
  WindowPixel(*window, 31, 21, &r, &g, &b);  // its green (1, 1)
  EXPECT_TRUE(NearRgb(r, g, b, 0, 255, 0));
  WindowPixel(*window, 69, 39, &r, &g, &b);  // its last pixel
  EXPECT_TRUE(NearRgb(r, g, b, 0, 0, 255));
  WindowPixel(*window, 70, 40, &r, &g, &b);
  EXPECT_EQ(r + g + b, 0);
  int x = 31, y = 21;
  // The offset is removed (31 - 30 = 1, 21 - 20 = 1) at scale 1:1, and SurfaceToWindow adds it
  // back.
  window->WindowToSurface(&x, &y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  window->SurfaceToWindow(&x, &y);
  EXPECT_EQ(x, 31);
  EXPECT_EQ(y, 21);
}

TEST(Window, FullScreenScalesToFitAndMapsThePointerBack) {
  std::string error;
  auto window = Window::Create("full", 64, 48, &error);
  ASSERT_TRUE(window) << error;
  ASSERT_TRUE(window->SetFullScreen(true, &error)) << error;
  EXPECT_TRUE(window->IsFullScreen());
  int screenWidth = 0, screenHeight = 0, clientWidth = 0, clientHeight = 0;
  window->GetScreenSize(&screenWidth, &screenHeight);
  window->GetClientSize(&clientWidth, &clientHeight);
  // Desktop full screen makes the client area as large as the desktop mode that GetScreenSize
  // reads.
  EXPECT_EQ(clientWidth, screenWidth);
  EXPECT_EQ(clientHeight, screenHeight);
  auto surface = TwoColourSurface(64, 48);
  ASSERT_TRUE(window->Present(*surface, &error)) << error;
  // The surface's proportions kept: it fills the height or the width of the screen.
  int right = 64, bottom = 48;
  // (64, 48) is one past the surface's last pixel, so it maps to the right and bottom edges of the
  // placed picture.
  window->SurfaceToWindow(&right, &bottom);
  int left = 0, top = 0;
  window->SurfaceToWindow(&left, &top);
  EXPECT_TRUE((right - left == clientWidth) || (bottom - top == clientHeight));
  // Present's integer division rounds the scaled side down, so the ratio is only checked to within
  // 0.02.
  EXPECT_NEAR(double(right - left) / double(bottom - top), 64.0 / 48.0, 0.02);
  uint8_t r, g, b;
  WindowPixel(*window, left + 2, top + 2, &r, &g, &b);
  EXPECT_TRUE(NearRgb(r, g, b, 255, 0, 0));
  WindowPixel(*window, right - 2, bottom - 2, &r, &g, &b);
  EXPECT_TRUE(NearRgb(r, g, b, 0, 0, 255));
  // When the screen is at least as large as the surface, one client pixel is less than one surface
  // pixel, so this maps to column 32 of 64 and the last row to 47.
  int x = (left + right) / 2 + 1, y = bottom - 1;
  window->WindowToSurface(&x, &y);
  EXPECT_EQ(x, 32);
  EXPECT_EQ(y, 47);
  ASSERT_TRUE(window->SetFullScreen(false, &error)) << error;
  EXPECT_FALSE(window->IsFullScreen());
}

TEST(Window, PointerPositionFollowsWarps) {
  std::string error;
  auto window = Window::Create("pointer", 50, 50, &error);
  ASSERT_TRUE(window) << error;
  int x = 0, y = 0;
  // No position has been noted yet, so the pointer is unknown.
  EXPECT_FALSE(window->GetPointer(&x, &y));
  // WarpPointer notes the surface position itself, so it is known without any event; since nothing
  // has been presented, SurfaceToWindow leaves it unchanged.
  window->WarpPointer(12, 34);
  ASSERT_TRUE(window->GetPointer(&x, &y));
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
}

TEST(Window, HeadlessUnderTheDummyDriver) {
  // IsHeadlessVideo answers from the current driver while video runs, otherwise from
  // SDL_VIDEODRIVER or from the absence of any display variable.
  EXPECT_TRUE(platform::IsHeadlessVideo());
}

}  // namespace
