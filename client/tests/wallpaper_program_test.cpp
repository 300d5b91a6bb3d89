// The wallpaper export out of process: F12 on a running local game writes Wallpaper\Zandor_0000.bmp, a
// second run (its counter starting at 0 again) the first free name 0001; ImageMagick reads each as the
// screen's capture taken at the moment of the key, pixel for pixel. Without the Wallpaper folder nothing is
// written and the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_run_fixture.h"
#include "testing/run_command.h"
#include "testing/sample_world.h"

namespace {

namespace fs = std::filesystem;
using client::test::sProgramRun;

class WallpaperProgramTest : public client::test::cProgramTest {
 protected:
  WallpaperProgramTest() : cProgramTest("wallpaper_program") {
    testing_support::CopySampleWorld(".", {"MapData", "News", "PicData/Themes", "PicData/ManData"});
  }
  // A game with F12 pressed at 6 s, the screen captured at the same moment.
  sProgramRun Export(const std::string& shot) {
    return Run("--local-game Harbour --seats 3", 8000, "6000 key F12 down\n6100 key F12 up\n", true,
               "recording", "ZANDOR_SHOT=6000:" + shot);
  }
  // The pixels that differ between two pictures as ImageMagick reads them, or -1 when it cannot compare.
  static long Differing(const std::string& a, const std::string& b) {
    int status = 0;
    const std::string out =
        testing_support::RunCommand("compare -metric AE '" + a + "' '" + b + "' null: 2>&1", &status);
    try {
      return std::stol(out);
    } catch (...) {
      return -1;
    }
  }
};

TEST_F(WallpaperProgramTest, F12WritesNumberedBitmapsEqualToTheScreen) {
  fs::create_directories("Wallpaper");
  const sProgramRun first = Export("shot0.png");
  ASSERT_EQ(first.exitCode, 0) << first.log;
  ASSERT_TRUE(fs::exists("Wallpaper/Zandor_0000.bmp")) << first.log;
  EXPECT_FALSE(fs::exists("Wallpaper/Zandor_0001.bmp"));
  const sProgramRun second = Export("shot1.png");
  ASSERT_EQ(second.exitCode, 0) << second.log;
  ASSERT_TRUE(fs::exists("Wallpaper/Zandor_0001.bmp")) << "the first free number";
  int status = 0;
  for (const char* bmp : {"Wallpaper/Zandor_0000.bmp", "Wallpaper/Zandor_0001.bmp"}) {
    const std::string size =
        testing_support::RunCommand(std::string("identify -format '%w %h' '") + bmp + "'", &status);
    EXPECT_EQ(status, 0) << bmp;
    EXPECT_EQ(size, "640 480") << bmp;
  }
  EXPECT_EQ(Differing("Wallpaper/Zandor_0000.bmp", "shot0.png"), 0);
  EXPECT_EQ(Differing("Wallpaper/Zandor_0001.bmp", "shot1.png"), 0);
}

TEST_F(WallpaperProgramTest, WithoutTheFolderNothingIsWritten) {
  const sProgramRun run = Export("shot.png");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_NE(run.TimeOf("quit time reached"), -1);
  EXPECT_FALSE(fs::exists("Wallpaper"));
}

}  // namespace
