// Mapping Windows-style paths onto the file system.
#include "platform/path_map.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(PathMap, BackslashesBecomeSlashesButBig5PairsStay) {
  EXPECT_EQ(platform::ToSlashes(".\\Save\\x.dat"), "./Save/x.dat");
  // 0xA5 0x5C is one Big5 character whose second byte is a backslash.
  EXPECT_EQ(platform::ToSlashes("a\\\xA5\\b\\c"), "a/\xA5\\b/c");
  EXPECT_EQ(platform::ToSlashes("end\xA5"), "end\xA5");
}

class PathMapDir : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("path_map_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "PicData" / "Themes");
    std::ofstream(root_ / "PicData" / "Themes" / "AGreen.QRX") << "x";
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }
  fs::path root_, previous_;
};

TEST_F(PathMapDir, ComponentsMatchWithoutCase) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {".\\picdata\\THEMES\\agreen.qrx", "./PicData/Themes/AGreen.QRX"},
      {"PICDATA\\Themes\\AGREEN.qrx", "PicData/Themes/AGreen.QRX"},
      {"PicData\\Themes\\AGreen.QRX", "PicData/Themes/AGreen.QRX"},
      // Missing parts keep the case given, so new files can be made there.
      {".\\picdata\\New\\File.dat", "./PicData/New/File.dat"},
      {".\\Save\\", "./Save/"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::MapPath(c.in), c.out) << c.in;
  const std::string absolute = root_.string() + "\\PICDATA\\themes";
  EXPECT_EQ(platform::MapPath(absolute), (root_ / "PicData" / "Themes").string());
}

// A Big5 pair is a character of a name, never a separator, and is matched as it is: its second byte may be a
// backslash or the letter of another character, whose file a new one must not take.
TEST_F(PathMapDir, Big5PairsStayInTheirNameAndMatchOnlyThemselves) {
  fs::create_directories("MapData");
  std::ofstream("MapData/\xA4\x61.Ymd") << "another character's map";
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {".\\mapdata\\\xA5\x5C.Ymd", "./MapData/\xA5\x5C.Ymd"},
      {".\\MapData\\\xA5\x5C\xA4\x6A.ymd", "./MapData/\xA5\x5C\xA4\x6A.ymd"},
      {".\\MapData\\\xA4\x61.YMD", "./MapData/\xA4\x61.Ymd"},
      // Upper-case A after the same lead byte is another character: a new file.
      {".\\MapData\\\xA4\x41.Ymd", "./MapData/\xA4\x41.Ymd"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::MapPath(c.in), c.out) << c.in;
}

}  // namespace
