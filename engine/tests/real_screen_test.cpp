// The engine on a real screen: a private X server with the game's display on a window there. A movie played
// through a script native shows its frame (the screen read back by the X tools and compared with the kept
// image); the display's devices list the X screen.
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/display/display.h"
#include "engine/script/ir_script.h"
#include "engine/sound/movie_player.h"
#include "engine/tests/movie_fixture.h"
#include "engine/tests/script_fixture.h"
#include "engine/tests/task_fixture.h"
#include "testing/golden_image.h"
#include "testing/run_command.h"

// Last: the ELF header it takes in defines names (PT_NULL) that the engine's headers use.
#include "testing/x_screen.h"

namespace engine::test {
namespace {

using testing_support::HaveTool;

class XScreen : public TaskFixture, public IrRunner {
 protected:
  using IrRunner::Run;
  void SetUp() override {
    if (!HaveTool("Xvfb")) GTEST_SKIP() << "no X server to present to";
    ASSERT_TRUE(HaveTool("xwd") && HaveTool("convert")) << "xwd and ImageMagick are needed beside Xvfb";
    ASSERT_TRUE(server_.Start());
    setenv("DISPLAY", server_.display().c_str(), 1);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    TaskFixture::SetUp();
    machine_ = std::make_unique<cIRMACHINE>();
    IrStart();
    directory_ =
        std::filesystem::temp_directory_path() / ("zandor_movie_capture_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override {
    if (!machine_) return;
    testing_support::KeepLoadedLibrariesLoaded();
    DeleteAllMovies();
    IrShutdown();
    machine_.reset();
    TaskFixture::TearDown();
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
    std::filesystem::remove_all(directory_);
  }

  testing_support::PrivateXServer server_;
  std::filesystem::path directory_;
};

TEST_F(XScreen, AModalMovieFrameThroughAScriptNativeIsOnTheScreen) {
  // Two seconds of ffmpeg's test picture at 80 x 60, ten frames a second, kept losslessly.
  const std::string file = (directory_ / "test.avi").string();
  MakeMovie("-f lavfi -i testsrc2=s=80x60:r=10:d=2 -pix_fmt yuv444p -c:v ffv1", file, "avi");
  IrAssembler code;
  const uint32_t name = code.DataText(file);
  code.DataSlot(name, kTypeString).Int(0).Native(510).Call(2).Op(0x06).Op(0x00);
  ASSERT_TRUE(Load(code.Image()));
  Run();
  ASSERT_NE(gIrScript.movieWaiter, 0u) << "the movie did not open";
  ASSERT_NE(cMOVIE::firstMovie, nullptr);
  // Half a second in: the sixth frame, filling the 160 x 120 window.
  for (int i = 0; i < 5; ++i) {
    time_.Advance(100);
    clock_.Tick();
  }
  EXPECT_EQ(cMOVIE::firstMovie->FramesShown(), 6u);
  EXPECT_EQ(gModalLoop, 1);

  testing_support::Image image;
  bool shown = false;
  int left = 0, top = 0;
  // The server maps the window in its own time: the repaint shows the frame again until it is there.
  for (int attempt = 0; attempt < 50 && !shown; ++attempt) {
    Pump();
    cMOVIE::OnMessage(cMOVIE::firstMovie, window_.get(), platform::WM_PAINT, 0, 0);
    window_->GetClientPosition(&left, &top);
    ASSERT_TRUE(testing_support::Screenshot(server_.display(), directory_.string(), &image));
    shown = left >= 0 && top >= 0 && left + kWidth <= image.width && top + kHeight <= image.height;
    // Shown once the window holds anything but black.
    for (int y = 0; shown && y < kHeight; ++y) {
      bool lit = false;
      for (int x = 0; x < kWidth && !lit; ++x)
        lit = image.At(left + x, top + y)[0] | image.At(left + x, top + y)[1];
      if (lit) break;
      if (y + 1 == kHeight) shown = false;
    }
    if (!shown) SDL_Delay(100);
  }
  if (!shown) {
    testing_support::WriteRgbPng({image.width, image.height, image.rgb},
                                 ZANDOR_BINARY_DIR "/movie_screen_actual.png");
  }
  ASSERT_TRUE(shown) << "the window never showed the movie; see movie_screen_actual.png in the build folder";
  testing_support::RgbImage drawn{kWidth, kHeight, {}};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      drawn.rgb.insert(drawn.rgb.end(), image.At(left + x, top + y), image.At(left + x, top + y) + 3);
  }
  testing_support::ExpectGoldenImage(drawn, ZANDOR_BINARY_DIR "/movie_frame_actual.png",
                                     ZANDOR_SOURCE_DIR "/engine/tests/data/movie_frame_golden.png");
}

TEST_F(XScreen, DevicesListTheXScreenAndTheEmulationLayer) {
  const sScrDeviceData* devices = nullptr;
  const uint32_t count = cDISPLAY::GetDevices(&devices);
  ASSERT_GE(count, 2u);
  EXPECT_EQ(devices, gScrDeviceData.data());
  EXPECT_EQ(devices[0].GuidPointer, kDeviceGuidPrimary);
  EXPECT_STREQ(devices[0].Name, "x11");
  EXPECT_STRNE(devices[0].Description, "");
  EXPECT_EQ(devices[count - 1].GuidPointer, kDeviceGuidEmulation);
  EXPECT_STREQ(devices[count - 1].Description, "Hardware Emulation Layer");
  EXPECT_STREQ(devices[count - 1].Name, "");
}

}  // namespace
}  // namespace engine::test
