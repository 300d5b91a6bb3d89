// Theme directories: a good one builds, bad ones are refused with a reason and change nothing; layered files
// read back as picture lists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/banks/bank_read.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"
#include "mapdoc/theme.h"
#include "mapdoc/theme_display.h"
#include "tools/psd_writer.h"
#include "tools/sample_theme.h"

namespace {

namespace fs = std::filesystem;

class ThemeDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own folder, named by process id and test name, so runs and tests never
    // share files; remove_all clears anything left from an earlier run before the Themes folder
    // and system bank are written.
    folder_ = fs::temp_directory_path() / ("tools_theme_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "PicData" / "Themes");
    ASSERT_TRUE(tools::WriteSystemBank(folder_.string()));
    // The colour mask is read from the system bank just written, so it is only valid after
    // WriteSystemBank succeeds.
    mask_ = mapdoc::LoadColourMask(folder_.string().c_str());
    ASSERT_NE(mask_, nullptr);
  }
  void TearDown() override {
    // The mask is freed as a bank entry, and the whole folder with every built theme goes with it.
    engine::FreeBankEntry(mask_);
    fs::remove_all(folder_);
  }
  // A sample theme directory of that name.
  std::string Directory(const std::string& name) {
    // The sample theme is written under Source/name, and the returned path is what Build takes;
    // the loop below calls this anew for each case, so every spoil begins from the sample files.
    const fs::path directory = folder_ / "Source" / name;
    fs::create_directories(directory);
    EXPECT_TRUE(tools::WriteThemeDirectory(directory.string()));
    return directory.string();
  }
  // MakeFromPsd returns 1 when the theme is built and 0 when it is refused with the reason in why;
  // themes are written into folder_/PicData/Themes.
  int Build(mapdoc::cTHEME& theme, const std::string& directory, std::string* why) {
    return theme.MakeFromPsd(directory.c_str(), mask_, folder_.string().c_str(), why);
  }
  bool ThemeFileExists(const std::string& name) const {
    // The theme file is named after the source directory, so directory "Good" gives Good.YTD.
    return fs::exists(folder_ / "PicData" / "Themes" / (name + ".YTD"));
  }

  fs::path folder_;
  engine::cPICDATA* mask_ = nullptr;
};

// Pixels are indexed row * 160 + column. The sample points (118, 20), (118, 60), (40, 60) and (40,
// 20) lie up-right, down-right, down-left and up-left of the centre, giving regions 1 to 4 in that
// order.
TEST_F(ThemeDirectoryTest, ColourMaskIsTheCellDiamond) {
  ASSERT_EQ(mask_->Width, 160u);
  ASSERT_EQ(mask_->Height, 81u);
  const uint8_t* regions = mask_->GetPixels();
  // Corners outside, the sample points in their sides, and the diamond's left and right tips inside.
  EXPECT_EQ(regions[0], 0);
  EXPECT_EQ(regions[80 * 160 + 159], 0);
  EXPECT_EQ(regions[20 * 160 + 118], 1);
  EXPECT_EQ(regions[60 * 160 + 118], 2);
  EXPECT_EQ(regions[60 * 160 + 40], 3);
  EXPECT_EQ(regions[20 * 160 + 40], 4);
  EXPECT_NE(regions[40 * 160 + 1], 0);
  EXPECT_NE(regions[40 * 160 + 158], 0);
  uint32_t counts[5] = {};
  // Values of 5 or more are counted in slot 0 along with outside pixels, so the index never passes
  // the array.
  for (uint32_t i = 0; i < 160 * 81; ++i) ++counts[regions[i] < 5 ? regions[i] : 0];
  // Left and right halves mirror each other.
  EXPECT_EQ(counts[1], counts[4]);
  EXPECT_EQ(counts[2], counts[3]);
}

TEST_F(ThemeDirectoryTest, BadDirectoriesAreRefusedAndChangeNothing) {
  mapdoc::cTHEME theme;
  std::string why;
  ASSERT_EQ(Build(theme, Directory("Good"), &why), 1) << why;
  ASSERT_TRUE(ThemeFileExists("Good"));
  // This is a snapshot of the good build. Every refused build below must leave the blob and the
  // header name exactly as they are here.
  const std::vector<uint8_t> blob = theme.blob;

  const std::string base = mapdoc::kThemeBaseFile, road = mapdoc::kThemeRoadFile;
  // This builds a w x h layer of one opaque colour, enough to make a layered file of any shape.
  auto layer = [](uint32_t w, uint32_t h, const char* name) {
    tools::sPsdLayerImage image{name, tools::sRgbaImage(w, h)};
    for (uint32_t& pixel : image.image.pixels) pixel = 0xFF308030;
    return image;
  };
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    const char* reason;
  };
  // Each case spoils one part of a fresh "Bad" directory and names a phrase that the refusal
  // reason must contain.
  const Case cases[] = {
      {"missing index.txt", [](const fs::path& d) { fs::remove(d / "index.txt"); }, "index.txt is missing"},
      {"missing base file", [&](const fs::path& d) { fs::remove(d / base); }, "missing or not layered"},
      {"missing road file", [&](const fs::path& d) { fs::remove(d / road); }, "missing or not layered"},
      {"base file not a picture", [&](const fs::path& d) { std::ofstream(d / base) << "not a layered file"; },
       "missing or not layered"},
      {"base file without layers",
       [&](const fs::path& d) { tools::WritePsd((d / base).string(), 160, 81, {}); }, "needs a name"},
      {"five bases",
       [&](const fs::path& d) {
         // Five layers in the base file, one more than the 4 allowed.
         tools::WritePsd((d / base).string(), 160, 81,
                         {layer(160, 81, "a"), layer(160, 81, "b"), layer(160, 81, "c"), layer(160, 81, "d"),
                          layer(160, 81, "e")});
       },
       "more than 4 layers"},
      {"road picture smaller than a cell",
       [&](const fs::path& d) { tools::WritePsd((d / road).string(), 100, 50, {layer(100, 50, "r")}); },
       "smaller than one cell"},
      {"base picture one row short",
       [&](const fs::path& d) { tools::WritePsd((d / base).string(), 800, 80, {layer(800, 80, "g")}); },
       "smaller than one cell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string directory = Directory("Bad");
    // Any Bad.YTD is removed first, so ThemeFileExists checks only this case.
    fs::remove(folder_ / "PicData" / "Themes" / "Bad.YTD");
    c.spoil(directory);
    why.clear();
    EXPECT_EQ(Build(theme, directory, &why), 0);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_FALSE(ThemeFileExists("Bad"));
    // A refused build leaves the theme holding the earlier "Good" build.
    EXPECT_STREQ(theme.header.name, "Good");
    EXPECT_EQ(theme.blob, blob);
  }

  // No colour mask, a name that does not fit, and a themes folder that is not there.
  why.clear();
  EXPECT_EQ(theme.MakeFromPsd(Directory("Bad").c_str(), nullptr, folder_.string().c_str(), &why), 0);
  EXPECT_NE(why.find("colour mask"), std::string::npos) << why;
  // This name has 17 characters, over the 1 to 15 allowed.
  EXPECT_EQ(Build(theme, Directory("ANameLongerThan15"), &why), 0);
  EXPECT_NE(why.find("1 to 15"), std::string::npos) << why;
  // Without the Themes folder the directory itself is valid, but writing the file fails, and the
  // blob must still be the good one.
  fs::remove_all(folder_ / "PicData" / "Themes");
  EXPECT_EQ(Build(theme, Directory("Bad"), &why), 0);
  EXPECT_NE(why.find("cannot be written"), std::string::npos) << why;
  EXPECT_EQ(theme.blob, blob);
}

TEST_F(ThemeDirectoryTest, LayeredFileBecomesOnePictureList) {
  tools::sPsdLayerImage first{"one", tools::sRgbaImage(4, 2)}, second{"two", tools::sRgbaImage(4, 2)};
  first.image.At(0, 0) = 0xFF0000FF;   // red
  second.image.At(3, 1) = 0xFFFF0000;  // blue
  const std::string path = (folder_ / "pair.psd").string();
  ASSERT_TRUE(tools::WritePsd(path, 4, 2, {first, second}));
  engine::cPICLINK* list = mapdoc::PsdToPicLink(path.c_str());
  ASSERT_NE(list, nullptr);
  // The list is checked against its own Size before any frame is read.
  ASSERT_TRUE(engine::CheckPicLink(list, list->Size));
  ASSERT_EQ(list->FrameCount, 2u);
  for (uint32_t f = 0; f < 2; ++f) {
    engine::cPICDATA* frame = list->Frame(f);
    ASSERT_EQ(frame->PixelType, engine::PT_RGB_565);
    ASSERT_EQ(frame->Width, 4u);
    const auto* pixels = reinterpret_cast<const uint16_t*>(frame->GetPixels());
    for (uint32_t i = 0; i < 8; ++i) {
      // Index i is y * 4 + x. Frame 0's pixel 0 is (0, 0), red as 0xF800 in 565, and frame 1's
      // pixel 7 is (3, 1), blue as 0x001F; every other pixel is 0.
      const uint16_t expected = f == 0 && i == 0 ? 0xF800 : f == 1 && i == 7 ? 0x001F : 0;
      EXPECT_EQ(pixels[i], expected) << f << " " << i;
    }
  }
  engine::FreePicLink(list);
  // A file that does not exist gives no list.
  EXPECT_EQ(mapdoc::PsdToPicLink((folder_ / "absent.psd").string().c_str()), nullptr);
}

}  // namespace
