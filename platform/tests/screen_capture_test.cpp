// Presenting reaches a real screen: a window on a private X server shows a known surface, and a screenshot
// of the X screen taken by the X tools (xwd, then ImageMagick) holds its pixels.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display_surface.h"
#include "platform/window.h"
#include "platform/window_messages.h"
#include "testing/run_command.h"
#include "testing/x_screen.h"

namespace {

using platform::DisplaySurface;
using testing_support::HaveTool;
using testing_support::Image;
using testing_support::KeepLoadedLibrariesLoaded;
using testing_support::PrivateXServer;
using testing_support::Screenshot;

bool Near(const uint8_t* pixel, int red, int green, int blue) {
  return std::abs(pixel[0] - red) <= 8 && std::abs(pixel[1] - green) <= 8 && std::abs(pixel[2] - blue) <= 8;
}

TEST(ScreenCapture, PresentedSurfaceIsOnTheXScreen) {
  if (!HaveTool("Xvfb")) GTEST_SKIP() << "no X server to present to";
  ASSERT_TRUE(HaveTool("xwd") && HaveTool("convert")) << "xwd and ImageMagick are needed beside Xvfb";
  PrivateXServer server;
  ASSERT_TRUE(server.Start());
  setenv("DISPLAY", server.display().c_str(), 1);
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);

  std::string error;
  auto window = platform::Window::Create("capture", 64, 48, &error);
  ASSERT_TRUE(window) << error;
  // Quarters: red, green / blue, white; a yellow pixel at (5, 7).
  auto surface = DisplaySurface::Create(64, 48, platform::kLayoutRgb565, platform::kSurfaceSystemMemory);
  surface->Fill(0, 0, 32, 24, 0xF800);
  surface->Fill(32, 0, 32, 24, 0x07E0);
  surface->Fill(0, 24, 32, 24, 0x001F);
  surface->Fill(32, 24, 32, 24, 0xFFFF);
  surface->Fill(5, 7, 1, 1, 0xFFE0);

  char directory[] = "/tmp/zandor-capture-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  Image image;
  bool shown = false;
  int left = 0, top = 0;
  // The server maps the window in its own time: present and look again until it shows (or give up).
  for (int attempt = 0; attempt < 50 && !shown; ++attempt) {
    platform::PumpWindowMessages([](void*, const platform::WindowMessage&) -> intptr_t { return 0; },
                                 nullptr);
    ASSERT_TRUE(window->Present(*surface, &error)) << error;
    if (attempt == 0) KeepLoadedLibrariesLoaded();
    window->GetClientPosition(&left, &top);
    ASSERT_TRUE(Screenshot(server.display(), directory, &image));
    shown = left >= 0 && top >= 0 && left + 64 <= image.width && top + 48 <= image.height &&
            Near(image.At(left + 5, top + 7), 255, 255, 0);
    if (!shown) SDL_Delay(100);
  }
  ASSERT_TRUE(shown) << "the window never showed the surface";
  EXPECT_TRUE(Near(image.At(left, top), 255, 0, 0));
  EXPECT_TRUE(Near(image.At(left + 31, top + 23), 255, 0, 0));
  EXPECT_TRUE(Near(image.At(left + 32, top), 0, 255, 0));
  EXPECT_TRUE(Near(image.At(left, top + 24), 0, 0, 255));
  EXPECT_TRUE(Near(image.At(left + 63, top + 47), 255, 255, 255));
  EXPECT_TRUE(Near(image.At(left + 4, top + 7), 255, 0, 0));  // next to the yellow pixel
  window.reset();
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
  std::system((std::string("rm -rf ") + directory).c_str());
}

}  // namespace
