// The sample world's help files read back: each topic tells of this game as it plays, in lines that fit the
// help viewer's text frame.
#include "tools/sample_help_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "client/hud/help_viewer.h"
#include "client/ui/tip_box.h"
#include "platform/path_map.h"
#include "platform/text_encoding.h"

namespace {

namespace fs = std::filesystem;

class SampleHelpFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tools_help_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    std::string why;
    ASSERT_TRUE(tools::WriteHelpFiles(folder_.string(), &why)) << why;
  }
  void TearDown() override { fs::remove_all(folder_); }
  // The file's lines in UTF-8; each line must be whole Big5, and a help topic's line must fit the viewer's
  // text frame unwrapped (the tip box wraps its own).
  std::vector<std::string> Lines(const std::string& file) const {
    const bool topic = file.find("\\Help\\0") != std::string::npos;
    std::ifstream in(folder_ / platform::ToSlashes(file), std::ios::binary);
    EXPECT_TRUE(in) << file;
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
      const size_t end = text.find("\r\n", start);
      EXPECT_NE(end, std::string::npos) << file << ": a line without its CR LF";
      if (end == std::string::npos) break;
      const std::string line = text.substr(start, end - start);
      if (topic) {
        EXPECT_LE(line.size(), client::kHelpLineBytes) << file << ": " << lines.size();
      }
      const auto utf8 = platform::ConvertText(line, platform::Encoding::kBig5, platform::Encoding::kUtf8);
      EXPECT_TRUE(utf8.has_value()) << file << ": " << lines.size();
      lines.push_back(utf8.value_or(""));
      start = end + 2;
    }
    return lines;
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
  }

  fs::path folder_;
};

constexpr const char* kFiles[] = {
    client::kGameTipsFile,    client::kLobbyTipsFile,         ".\\Help\\01_Introduction.txt",
    ".\\Help\\02_HotKey.txt", ".\\Help\\03_SpecialPlace.txt", ".\\Help\\04_God.txt",
    ".\\Help\\05_Card.txt",   ".\\Help\\06_Tool.txt",         ".\\Help\\07_Skill.txt"};

// What the game does not do: dice, a status bar at the foot, looking round with the right button alone, a
// weekly lottery draw.
TEST_F(SampleHelpFilesTest, NoFileTellsOfDiceOrABarAtTheFoot) {
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    const std::string all = Joined(Lines(file));
    EXPECT_FALSE(all.empty());
    for (const char* wrong : {"骰", "下方的狀態列", "畫面下方", "按住右鍵", "每週開獎"})
      EXPECT_EQ(all.find(wrong), std::string::npos) << wrong << " in\n" << all;
  }
}

// Each topic names what the player meets: the first the game's name, the move cards and their keys, GO,
// the status bar at the top, the panels and the system menu with the way back once it is hidden.
TEST_F(SampleHelpFilesTest, TheTopicsTellHowThisGamePlays) {
  struct sTopic {
    const char* file;
    std::vector<const char*> told;
  };
  const sTopic kTopics[] = {
      {".\\Help\\01_Introduction.txt",
       {"Zandor", "移動卡", "Delete", "End", "Page Down", "GO", "空白鍵", "上方的狀態列", "Tab", "1 左邊的鍵",
        "P", "系統選單", "MENU"}},
      {".\\Help\\02_HotKey.txt",
       {"Delete", "End", "Page Down", "空白鍵", "Tab", "1 左邊的鍵", "P：暫停", "Esc", "Shift", "C：", "K：",
        "W：", "T：", "H：", "S：", "G：", "F：", "R：", "X："}},
      {".\\Help\\04_God.txt", {"財神：不需要付過路費", "窮神", "福神", "衰神"}},
      {client::kGameTipsFile, {"空白鍵", "Shift"}},
  };
  for (const sTopic& topic : kTopics) {
    SCOPED_TRACE(topic.file);
    const std::string all = Joined(Lines(topic.file));
    for (const char* told : topic.told)
      EXPECT_NE(all.find(told), std::string::npos) << told << " in\n" << all;
  }
}

}  // namespace
