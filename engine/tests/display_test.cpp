// The display under SDL's dummy driver: modes made and released, pages on its buffers, presenting into the
// window, window messages through the hooks, activation, and a mode that cannot be made.
#include "engine/display/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/sys_event.h"
#include "engine/display/app_active.h"
#include "engine/display/message_hooks.h"
#include "engine/display/mouse.h"
#include "engine/display/page.h"
#include "engine/input/keyboard.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tests/display_fixture.h"
#include "platform/video_system.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace {

using namespace engine;

using DisplayTest = test::DisplayFixture;

TEST_F(DisplayTest, WindowedWithBackBufferMakesBothPages) {
  Make(640, 480, kDisplayWindowed | kDisplayBackBuffer);
  EXPECT_EQ(display_->Width, 640u);
  EXPECT_EQ(display_->Height, 480u);
  EXPECT_EQ(display_->BitsPerPixel, 16u);
  EXPECT_EQ(display_->PixelType, PT_RGB_565);
  EXPECT_EQ(display_->Flags & 0x3F, kDisplayWindowed | kDisplayBackBuffer);
  EXPECT_EQ(display_->BackPage, back_.get());
  EXPECT_EQ(display_->PrimaryPage, primary_.get());
  EXPECT_NE(display_->GetSurface(1), display_->GetSurface(0));
  EXPECT_EQ(back_->Width, 640);
  EXPECT_EQ(back_->Height, 480);
  EXPECT_NE(display_->DisplayMessageObj, nullptr);
  EXPECT_NE(display_->DisplayEventObj, nullptr);
}

TEST_F(DisplayTest, SingleSurfaceDrawsIntoThePrimary) {
  Make(320, 200, kDisplayWindowed);
  EXPECT_TRUE(display_->Flags & kDisplaySingleSurface);
  EXPECT_EQ(display_->GetSurface(1), display_->GetSurface(0));
  primary_->FillSurface(0xFF0000, 0, 0, 320, 200, 0);  // blue
  time_.Advance(200);
  clock_.Tick();  // the display's timer shows what was drawn straight onto the primary
  EXPECT_EQ(WindowColour(10, 10) & 0xF8F8F8, 0xF80000u);
}

TEST_F(DisplayTest, FullScreenPicksTheModeAtLeastTheSizeAsked) {
  Make(640, 480, kDisplayFullScreen | kDisplayBackBuffer);
  const sScrModeData* modes = nullptr;
  const uint32_t count = display_->GetDisplayModes(&modes);
  // Every size the screen offers and the three the game asks for, once each, in 16 bits, smallest first.
  std::vector<std::pair<uint32_t, uint32_t>> listed;
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(modes[i].bits, 16u);
    listed.emplace_back(modes[i].width, modes[i].height);
  }
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
  EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end());
  std::vector<std::pair<uint32_t, uint32_t>> expected = {{640, 480}, {800, 600}, {1024, 768}};
  const std::vector<platform::ScreenSize> offered = platform::ListScreenSizes();
  ASSERT_FALSE(offered.empty());
  for (const platform::ScreenSize& size : offered) {
    expected.emplace_back(static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height));
  }
  for (const auto& size : expected) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), size), listed.end())
        << size.first << "x" << size.second;
  }
  EXPECT_TRUE(window_->IsFullScreen());
  EXPECT_EQ(display_->Width, 640u);
  struct Case {
    uint32_t width, height, bits, expectedWidth, expectedHeight;
  };
  const Case cases[] = {{700, 500, 16, 800, 600},
                        {640, 480, 8, 640, 480},
                        {640, 480, 32, 640, 480},
                        {4000, 3000, 16, 1024, 768},
                        {1024, 768, 0, 1024, 768}};
  for (const Case& c : cases) {
    ASSERT_EQ(display_->SetMode(c.width, c.height, c.bits, kDisplayFullScreen | kDisplayBackBuffer), 0u);
    EXPECT_EQ(display_->Width, c.expectedWidth) << c.width;
    EXPECT_EQ(display_->Height, c.expectedHeight) << c.width;
    EXPECT_EQ(display_->BitsPerPixel, 16u);
    EXPECT_EQ(back_->Width, int32_t(c.expectedWidth));
  }
  // Back to windowed: the window leaves full screen with the mode's client size.
  ASSERT_EQ(display_->SetMode(800, 600, 0, kDisplayWindowed | kDisplayBackBuffer), 0u);
  EXPECT_FALSE(window_->IsFullScreen());
  int width = 0, height = 0;
  window_->GetClientSize(&width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
}

TEST_F(DisplayTest, ResizingTheWindowResizesTheBackBufferAtLeastEightByEight) {
  Make(64, 48, kDisplayWindowed | kDisplayBackBuffer);
  window_->SetClientSize(10, 5, 0, 0);
  display_->SetMode(10, 5, 0, 0);
  EXPECT_EQ(display_->Width, 10u);
  EXPECT_EQ(display_->Height, 8u);
  EXPECT_EQ(back_->Height, 8);
  SetScreenSize(100, 60);
  Pump();  // the size message reaches the display through its hook
  EXPECT_EQ(display_->Width, 100u);
  EXPECT_EQ(display_->Height, 60u);
}

TEST_F(DisplayTest, AWindowedScreenSizeKeepsTheWindowWhereItStandsOnTheDesktop) {
  Make(64, 48, kDisplayWindowed | kDisplayBackBuffer);
  int desktopWidth = 0, desktopHeight = 0;
  window_->GetScreenSize(&desktopWidth, &desktopHeight);
  ASSERT_GE(desktopWidth, 800);
  ASSERT_GE(desktopHeight, 600);
  struct Case {
    int x, y;
    uint32_t width, height;
    int expectedX, expectedY;
  };
  const Case cases[] = {
      {30, 20, 640, 480, 30, 20},  // the same place at any size that fits
      {30, 20, 800, 600, 30, 20},  // larger, still on the desktop
      {desktopWidth - 700, desktopHeight - 500, 800, 600, desktopWidth - 800,
       desktopHeight - 600},  // pulled in
  };
  for (const Case& c : cases) {
    window_->SetClientSize(64, 48, c.x, c.y);
    SetScreenSize(c.width, c.height);
    int x = -1, y = -1, width = 0, height = 0;
    window_->GetClientPosition(&x, &y);
    window_->GetClientSize(&width, &height);
    EXPECT_EQ(x, c.expectedX) << c.x << " " << c.width;
    EXPECT_EQ(y, c.expectedY) << c.y << " " << c.height;
    EXPECT_EQ(width, static_cast<int>(c.width));
    EXPECT_EQ(height, static_cast<int>(c.height));
  }
}

TEST_F(DisplayTest, PresentShowsTheBackPageOnlyWhenItChanged) {
  Make(64, 48, kDisplayWindowed | kDisplayBackBuffer);
  back_->FillSurface(0x0000FF, 0, 0, 32, 48, 0);   // red left half
  back_->FillSurface(0x00FF00, 32, 0, 32, 48, 0);  // green right half
  display_->Present();
  EXPECT_EQ(WindowColour(0, 0) & 0xF8F8F8, 0x0000F8u);
  EXPECT_EQ(WindowColour(63, 47) & 0xF8F8F8, 0x00F800u);
  EXPECT_FALSE(back_->Flags & kPageSurfaceChanged);
  // Unchanged: nothing reaches the primary surface.
  std::memset(display_->GetSurfaceMemory(0), 0, 64 * 2);
  display_->Present();
  EXPECT_EQ(ScreenPixel(0, 0), 0);
  back_->PutPixel(0xFFFFFF, 0, 0);
  display_->Present();
  EXPECT_EQ(ScreenPixel(0, 0), 0xFFFF);
}

TEST_F(DisplayTest, ActivationTogglesThePresentAndTheMouse) {
  Make(64, 48, kDisplayWindowed | kDisplayBackBuffer);
  mouse_->Enable(3);
  ASSERT_EQ(mouse_->flags & 3, 3u);
  SetAppActive(0);
  EXPECT_EQ(gAppActive, 0u);
  EXPECT_EQ(gSavedMouseBits, 3u);
  EXPECT_EQ(mouse_->flags & 3, 0u);
  EXPECT_EQ(mouse_->x, -1);
  back_->FillSurface(0x0000FF, 0, 0, 64, 48, 0);
  display_->Present();  // inactive: nothing shown
  EXPECT_EQ(ScreenPixel(0, 0), 0);
  SetAppActive(1);
  EXPECT_EQ(gAppActive, 1u);
  EXPECT_EQ(mouse_->flags & 3, 3u);
  display_->Present();
  EXPECT_EQ(ScreenPixel(0, 0), 0xF800);
}

TEST_F(DisplayTest, ActivationOfTheWindowRestoresTheSurfaces) {
  Make(64, 48, kDisplayWindowed);
  primary_->FillRect(0xFFFFFF, 0, 0, 10, 10, 0, 5, nullptr);
  primary_->RenderSpans(false, false);
  ASSERT_EQ(primary_->HitTest(3, 3), 5);
  // Losing the focus leaves the frame's lists; gaining it makes the next frame redraw everything.
  cMESSAGE::Dispatch(window_.get(), platform::WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(primary_->HitTest(3, 3), 5);
  cMESSAGE::Dispatch(window_.get(), platform::WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(primary_->HitTest(3, 3), 0);
}

// The dummy driver's screen, then the emulation layer; the list is kept in gScrDeviceData.
TEST_F(DisplayTest, DevicesListTheDriversScreenAndTheEmulationLayer) {
  Make(64, 48, kDisplayWindowed | kDisplayBackBuffer);
  const sScrDeviceData* devices = nullptr;
  const uint32_t count = cDISPLAY::GetDevices(&devices);
  ASSERT_GE(count, 2u);
  EXPECT_EQ(devices, gScrDeviceData.data());
  EXPECT_EQ(gScrDeviceData.size(), count);
  EXPECT_EQ(devices[0].GuidPointer, kDeviceGuidPrimary);
  EXPECT_STREQ(devices[0].Name, "dummy");
  for (uint32_t i = 1; i + 1 < count; ++i) EXPECT_EQ(devices[i].GuidPointer, kDeviceGuidGiven) << i;
  EXPECT_EQ(devices[count - 1].GuidPointer, kDeviceGuidEmulation);
  EXPECT_STREQ(devices[count - 1].Description, "Hardware Emulation Layer");
  EXPECT_STREQ(devices[count - 1].Name, "");
  EXPECT_EQ(cDISPLAY::GetDevices(nullptr), count) << "listing again gives the same";
}

// Windowed, the pages are shown converted to the desktop's depth: only a palette desktop is refused; the
// dummy driver's desktop passes.
TEST(DisplayWindowedCheck, OnlyADesktopOfFewerThanFifteenBitsIsRefused) {
  const std::pair<int, bool> cases[] = {{0, false},  {1, true},   {8, true},   {14, true},
                                        {15, false}, {16, false}, {24, false}, {32, false}};
  for (const auto& [bits, refused] : cases) EXPECT_EQ(WindowedDepthRefused(bits), refused) << bits;
  cSYSEVENT clock;
  cDISPLAY display(nullptr, 64, 48, 16, kDisplayWindowed | kDisplayBackBuffer, nullptr);
  EXPECT_EQ(gDisplayObj, &display);
  EXPECT_FALSE(WindowedDepthRefused(platform::DesktopBitsPerPixel()));
}

TEST(DisplayFailure, ModeThatCannotBeMadeShowsTheBoxAndFails) {
  ASSERT_EQ(platform::Window::Active(), nullptr);
  testing::internal::CaptureStderr();
  {
    cDISPLAY display(nullptr, 20000, 20000, 16, kDisplayWindowed | kDisplayBackBuffer, nullptr);
    EXPECT_EQ(gDisplayObj, nullptr);
    EXPECT_EQ(display.Window, nullptr);
  }
  const std::string text = testing::internal::GetCapturedStderr();
  EXPECT_EQ(text, "Direct Draw 錯誤: The display could not be set up.\n");
  EXPECT_EQ(gDisplayObj, nullptr);
}

// The driver of a display: one GetDevices lists by name or description, none (the primary), or for full
// screen the one chosen by its capabilities (none has 3D here: the primary); a driver not listed is refused.
TEST(DisplayDriver, ADisplayRunsOnAListedDriver) {
  cSYSEVENT clock;
  struct sCase {
    const char* driver;
    uint32_t flags;
    bool made;
  };
  const sCase cases[] = {
      {nullptr, kDisplayWindowed, true},           {nullptr, kDisplayAskFullScreen, true},
      {"dummy", kDisplayWindowed, true},           {"Hardware Emulation Layer", kDisplayWindowed, true},
      {"no such driver", kDisplayWindowed, false},
  };
  for (const sCase& c : cases) {
    const std::string name = c.driver ? c.driver : "none";
    testing::internal::CaptureStderr();
    {
      cDISPLAY display(nullptr, 64, 48, 16, c.flags | kDisplayBackBuffer, c.driver);
      EXPECT_EQ(gDisplayObj == &display, c.made) << name;
      if (c.made && c.driver) {
        // The driver as GetDevices listed it when the display looked it up.
        ASSERT_GE(display.Driver, 0) << name;
        const sScrDeviceData& device = gScrDeviceData.at(static_cast<size_t>(display.Driver));
        EXPECT_TRUE(name == device.Name || name == device.Description) << name;
      } else if (c.made) {
        EXPECT_EQ(display.Driver, -1) << name;
        EXPECT_FALSE(gScrDeviceData.empty()) << "full screen lists the drivers to choose from";
      }
    }
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text.empty(), c.made) << name << ": " << text;
  }
}

// The driver chosen for the constructor's argument: read from a fresh list, the one a full-screen display made
// without a driver runs on (none has 3D here: the primary one, given as none).
TEST(DisplayDriver, TheChosenDriverIsTheOneFullScreenTakes) {
  cSYSEVENT clock;
  gScrDeviceData.clear();
  const std::string chosen = cDISPLAY::ChooseDriver();
  EXPECT_FALSE(gScrDeviceData.empty()) << "the drivers are listed";
  int32_t fullScreenDriver = -2;
  {
    cDISPLAY display(nullptr, 64, 48, 16, kDisplayAskFullScreen | kDisplayBackBuffer, nullptr);
    ASSERT_EQ(gDisplayObj, &display);
    fullScreenDriver = display.Driver;
  }
  cDISPLAY display(nullptr, 64, 48, 16, kDisplayWindowed | kDisplayBackBuffer,
                   chosen.empty() ? nullptr : chosen.c_str());
  ASSERT_EQ(gDisplayObj, &display);
  EXPECT_EQ(display.Driver, fullScreenDriver);
  EXPECT_EQ(fullScreenDriver, -1);
  EXPECT_EQ(chosen, "");
}

TEST(DisplayFailure, OwnWindowWhenNoneIsGiven) {
  cSYSEVENT clock;
  {
    cDISPLAY display(nullptr, 320, 240, 16, kDisplayWindowed | kDisplayBackBuffer, nullptr);
    ASSERT_EQ(gDisplayObj, &display);
    ASSERT_NE(display.Window, nullptr);
    int width = 0, height = 0;
    display.Window->GetClientSize(&width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
  }
  EXPECT_EQ(gDisplayObj, nullptr);
  EXPECT_EQ(platform::Window::Active(), nullptr);
}

}  // namespace
