// Big5/GB conversion by the code tables, checked against iconv where it can be, and the lot renaming.
#include "mapeditor/core/code_tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapeditor/tests/editor_fixture.h"
#include "platform/text_encoding.h"

namespace mapeditor {
namespace {

// Packs the two bytes of a code, high byte first, as they appear in text.
std::string Bytes(uint16_t code) {
  return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// The conversion works in place on the buffer, so the copy keeps its length.
std::string Big5ToGbText(std::string text) {
  Big5ToGb(text.data());
  return text;
}
std::string GbToBig5Text(std::string text) {
  GbToBig5(text.data());
  return text;
}
std::string Big5(const char* utf8) {
  // Strict conversion: unlike the lossy helper, it yields nothing on failure, which the table test
  // below checks as a bool.
  return *platform::ConvertText(utf8, platform::Encoding::kUtf8, platform::Encoding::kBig5);
}
std::string Gb(const char* utf8) {
  return *platform::ConvertText(utf8, platform::Encoding::kUtf8, platform::Encoding::kGbk);
}

// The two tables are parallel arrays sorted by GB code, with duplicate GB codes allowed, and both
// end in a 0 entry. The Big5 side holds each code only once.
TEST(CodeTablesTest, ParallelTablesByGbCodeEveryCodeValid) {
  ASSERT_EQ(gBig5Codes.size(), gGbCodes.size());
  ASSERT_GT(gGbCodes.size(), 7000u);
  EXPECT_EQ(gBig5Codes.back(), 0);
  EXPECT_EQ(gGbCodes.back(), 0);
  std::set<uint16_t> big5;
  for (size_t i = 0; i + 1 < gGbCodes.size(); ++i) {
    if (i > 0) {
      ASSERT_LE(gGbCodes[i - 1], gGbCodes[i]) << i;
    }
    EXPECT_TRUE(big5.insert(gBig5Codes[i]).second) << std::hex << gBig5Codes[i];
    // Each side is one character of its encoding (iconv, independent of the table).
    EXPECT_TRUE(
        platform::ConvertText(Bytes(gBig5Codes[i]), platform::Encoding::kBig5, platform::Encoding::kUtf8))
        << std::hex << gBig5Codes[i];
    EXPECT_TRUE(
        platform::ConvertText(Bytes(gGbCodes[i]), platform::Encoding::kGbk, platform::Encoding::kUtf8))
        << std::hex << gGbCodes[i];
  }
}

TEST(CodeTablesTest, TellingRowsBothWays) {
  struct Row {
    const char* traditional;
    const char* simplified;
    const char* back;  // what GB -> Big5 gives
  };
  // Both 撲 and 扑 map to 扑, and the way back gives the first traditional form stored for that GB
  // code.
  for (const Row& row : {Row{"扑", "扑", "扑"}, Row{"撲", "扑", "扑"}, Row{"鋪", "铺", "鋪"},
                         Row{"僕", "仆", "僕"}, Row{"仆", "仆", "僕"}}) {
    SCOPED_TRACE(row.traditional);
    EXPECT_EQ(Big5ToGbText(Big5(row.traditional)), Gb(row.simplified));
    EXPECT_EQ(GbToBig5Text(Gb(row.simplified)), Big5(row.back));
  }
  // Within one GB code the preferred traditional form comes first.
  const uint16_t* end = gGbCodes.data() + gGbCodes.size() - 1;
  const uint16_t* found = FindCode(gGbCodes.data(), end, 0xC6CD);
  ASSERT_NE(found, end);
  EXPECT_EQ(gBig5Codes[static_cast<size_t>(found - gGbCodes.data())], 0xB9B2);
  EXPECT_EQ(gBig5Codes[static_cast<size_t>(found - gGbCodes.data()) + 1], 0xA4B2);
  // A code absent from the table returns end.
  EXPECT_EQ(FindCode(gGbCodes.data(), end, 0x4141), end);
}

// Even where one GB code has several Big5 forms, the preferred form maps back to the same GB code.
TEST(CodeTablesTest, EveryGbCodeComesBackUnchanged) {
  for (size_t i = 0; i + 1 < gGbCodes.size(); ++i) {
    std::string text = Bytes(gGbCodes[i]);
    GbToBig5(text.data());
    Big5ToGb(text.data());
    ASSERT_EQ(text, Bytes(gGbCodes[i])) << std::hex << gGbCodes[i];
  }
}

TEST(CodeTablesTest, WalkStepsByLeadBytes) {
  struct Case {
    std::string big5;
    std::string gb;
  };
  // The walk converts two-byte characters as units and copies single bytes, so a trail byte is
  // never read as a character of its own.
  const Case cases[] = {
      {"Zandor map 01", "Zandor map 01"},  // ASCII unchanged
      {Big5("許") + "A", Gb("许") + "A"},  // a trail byte 0x5C belongs to its character
      {"A" + Big5("台北"), "A" + Gb("台北")},
      {std::string("x\xA4"), std::string("x\xA4")},  // a lone lead byte before the zero stays
      {std::string("\xFF\xA4\x40"), std::string("\xFF") + Gb("一")},
  };
  ASSERT_EQ(static_cast<uint8_t>(Big5("許")[1]), 0x5C);
  for (const Case& c : cases) {
    EXPECT_EQ(Big5ToGbText(c.big5), c.gb);
  }
  // A backslash that follows a character stays a separate byte.
  EXPECT_EQ(GbToBig5Text(Gb("许") + "\\"), Big5("許") + "\\");
  // Converting a text holding only a lead byte reads nothing past its zero.
  char lone[] = "\xB3";
  Big5ToGb(lone);
  EXPECT_EQ(std::string(lone), "\xB3");
}

class RenameLotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Load and NewMap both report success as 1.
    ASSERT_EQ(theme_.Load(testing::SampleThemePath(testing::SampleWorld()).c_str()), 1);
    map_.SetTheme(&theme_);
    ASSERT_EQ(map_.NewMap("names", 24, 24), 1);
    Lot(1, 1, Big5("臺北車站"));
    Lot(3, 1, Big5("銀行大樓"));
    Lot(5, 1, "Park");
  }
  void Lot(int32_t x, int32_t y, const std::string& name) {
    ASSERT_EQ(
        map_.PlaceObject(std::make_unique<mapdoc::cBUILDIN>(0, x, y, 0, 0, 0, 0, 0, -1, name.c_str(), "")),
        1);
  }
  std::string Name(int32_t x, int32_t y) { return static_cast<mapdoc::cBUILDIN*>(map_.ObjectAt(x, y))->name; }

  mapdoc::cTHEME theme_;
  mapdoc::cZANDMAP map_;
};

// The i-th Big5 prefix is paired with the i-th GB name. The match is case-insensitive, since
// "PARK" matches Park. The third Big5 line has no partner, so 銀行大樓 keeps its name, and the call
// returns 2.
TEST_F(RenameLotsTest, PairsRenameUntilTheShorterListEnds) {
  const std::vector<std::string> big5 = {Big5("臺北"), "PARK", Big5("銀行大樓")};
  const std::vector<std::string> gb = {Gb("台北"), Gb("公园")};
  EXPECT_EQ(RenameLots(map_, big5, gb), 2u);
  // A line matches every name it begins; the whole GB line becomes the name.
  EXPECT_EQ(Name(1, 1), Gb("台北"));
  EXPECT_EQ(Name(5, 1), Gb("公园"));
  EXPECT_EQ(Name(3, 1), Big5("銀行大樓"));
}

TEST_F(RenameLotsTest, EmptyLineMatchesEveryLotAndLongNamesAreCutBetweenCharacters) {
  std::string longName;
  for (int i = 0; i < 15; ++i) longName += Gb("长");
  // The empty line renames all three lots to the long name, so no name begins with 臺北 afterwards
  // and the count stays 3. Fifteen two-byte characters (30 bytes) are cut to 22 bytes, eleven
  // whole characters.
  EXPECT_EQ(RenameLots(map_, {"", Big5("臺北")}, {longName, Gb("台北")}), 3u);
  for (int32_t x : {1, 3, 5}) EXPECT_EQ(Name(x, 1), longName.substr(0, 22)) << x;
}

TEST_F(RenameLotsTest, NameListsReadWithTheirLineEnds) {
  testing::EditorFolder folder;
  folder.Write("list.txt", "a\r\nbb\n\nlast");
  std::vector<std::string> lines;
  // CRLF and LF both end a line, an empty line is kept, and a last line without an ending is still
  // read.
  ASSERT_TRUE(ReadNameList(folder.Path("list.txt"), &lines));
  EXPECT_THAT(lines, ::testing::ElementsAre("a", "bb", "", "last"));
  EXPECT_FALSE(ReadNameList(folder.Path("missing.txt"), &lines));
}

}  // namespace
}  // namespace mapeditor
