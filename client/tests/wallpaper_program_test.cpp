// The wallpaper export out of process: F12 on a running local game writes Wallpaper\Zandor_0000.bmp, a
// second run (its counter starting at 0 again) the first free name 0001; ImageMagick reads each as the
// screen's capture taken at the moment of the key, pixel for pixel in the screen's 16-bit colours. Without
// the Wallpaper folder nothing is written and the game goes on.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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
    return Run("--local-game Harbour --seats 3", 8000, client::test::cInputScript().Key(6000, "F12"), true,
               "recording", "ZANDOR_SHOT=6000:" + shot);
  }
  // The pixels whose 16-bit screen colours (5, 6 and 5 bits) differ between the pictures, or -1 when they
  // cannot be read or differ in size: the bitmap and the screen capture widen the screen's 16-bit colours to
  // 8 bits each in their own way (shifted, or with the high bits repeated).
  static long Differing(const std::string& a, const std::string& b) {
    int32_t wa = 0, ha = 0, wb = 0, hb = 0;
    const std::vector<uint8_t> pa = client::test::ReadPicturePixels(a, &wa, &ha),
                               pb = client::test::ReadPicturePixels(b, &wb, &hb);
    if (pa.empty() || wa != wb || ha != hb || pa.size() != pb.size()) return -1;
    constexpr uint8_t kMasks[3] = {0xF8, 0xFC, 0xF8};
    long differing = 0;
    for (size_t i = 0; i < pa.size(); i += 3) {
      for (size_t c = 0; c < 3; ++c) {
        if ((pa[i + c] & kMasks[c]) != (pb[i + c] & kMasks[c])) {
          ++differing;
          break;
        }
      }
    }
    return differing;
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
