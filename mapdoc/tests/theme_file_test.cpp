// The ".YTD" theme file: round trip, layout read independently, and damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "mapdoc/theme.h"
#include "mapdoc_fixture.h"

namespace {

using namespace mapdoc;
using mapdoc_test::Hex;

// Compares every loaded field except blobCapacity, which a loader sets from the blob size.
void ExpectSameTheme(const cTHEME& a, const cTHEME& b) {
  EXPECT_STREQ(a.header.name, b.header.name);
  EXPECT_EQ(a.header.baseCount, b.header.baseCount);
  EXPECT_EQ(a.header.reserved, b.header.reserved);
  EXPECT_EQ(0, std::memcmp(a.header.baseColours, b.header.baseColours, sizeof a.header.baseColours));
  for (uint32_t i = 0; i < kMaxThemeBases; ++i) EXPECT_STREQ(a.header.baseNames[i], b.header.baseNames[i]);
  for (uint32_t i = 0; i < kThemeIndexListCount; ++i) EXPECT_EQ(a.indexLists[i], b.indexLists[i]) << i;
  EXPECT_EQ(0, std::memcmp(&a.tables, &b.tables, sizeof a.tables));
  EXPECT_EQ(a.blob, b.blob);
  ASSERT_EQ(a.layerMaps.size(), b.layerMaps.size());
  for (size_t i = 0; i < a.layerMaps.size(); ++i) {
    EXPECT_EQ(a.layerMaps[i].header.columns, b.layerMaps[i].header.columns);
    EXPECT_EQ(a.layerMaps[i].header.rows, b.layerMaps[i].header.rows);
    EXPECT_EQ(a.layerMaps[i].codes, b.layerMaps[i].codes);
  }
}

// Before each test the sample theme is saved to Sample.YTD in the test's directory, so every test
// starts from that file.
class ThemeFileTest : public mapdoc_test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    mapdoc_test::MakeSampleTheme(sample_);
    path_ = Path("Sample.YTD");
    ASSERT_EQ(sample_.Save(path_.c_str()), 1);
  }
  cTHEME sample_;
  std::string path_;
};

TEST_F(ThemeFileTest, RoundTrip) {
  cTHEME read;
  ASSERT_EQ(read.Load(path_.c_str()), 1);
  ExpectSameTheme(read, sample_);
  EXPECT_EQ(read.header.blobCapacity, sample_.blob.size());  // a reader's capacity is its size
  // The extension of the path given is replaced.
  cTHEME again;
  ASSERT_EQ(again.Load(Path("Sample.psd").c_str()), 1);
  ExpectSameTheme(again, sample_);
}

// The saved file is turned into its stored form by WriteStoredForm and then parsed by a separate
// layout script. face85 begins at 156 = 4 + 152, right after face0. way1 has no field, and rest 0
// means nothing follows the layer maps.
TEST_F(ThemeFileTest, LayoutReadIndependently) {
  mapdoc_test::WriteStoredForm(path_, Path("stored"));
  auto fields = mapdoc_test::RunLayoutScript("theme", Path("stored"));
  EXPECT_EQ(fields["error"], "");
  EXPECT_EQ(fields["name"], Hex("Sample"));
  EXPECT_EQ(fields["bases"], "2");
  EXPECT_EQ(fields["base0"], "aff3a661");
  EXPECT_EQ(fields["base1"], Hex("Sand"));
  EXPECT_EQ(fields["reserved"], "0");
  EXPECT_EQ(fields["colours"], "0ac81e00dcc85a00" + std::string(24, '0'));
  EXPECT_EQ(fields["capacity"], "65536");
  EXPECT_EQ(fields["blob.size"], std::to_string(sample_.blob.size()));
  EXPECT_EQ(fields["blob.mark"], "44504d00");
  EXPECT_EQ(fields["list0"], "aff3a661," + Hex("Sand"));
  EXPECT_EQ(fields["list4"], Hex("Airport") + ",," + Hex("Bank"));
  EXPECT_EQ(fields["list11"], "");
  // Offset 4 is the first entry: a list of three pictures of 36 bytes after 32 + 12 header bytes.
  EXPECT_EQ(fields["face0"], "4:4c50:152");
  EXPECT_EQ(fields["face85"], "156:4350:38");
  EXPECT_EQ(fields["way245"], std::to_string(sample_.tables.wayTable[0xF5]) + ":4c50:112");
  EXPECT_EQ(fields.count("way1"), 0u);
  EXPECT_EQ(fields["layers"], "2");
  EXPECT_EQ(fields["layer0"], "2,3:80000000,0,55,55,80000000,80000000");
  EXPECT_EQ(fields["layer1"], "1,1:8f5");
  EXPECT_EQ(fields["rest"], "0");
}

// Loading an empty theme over the sample replaces every field, leaving no layer maps or blob
// behind.
TEST_F(ThemeFileTest, EmptyThemeRoundTrip) {
  cTHEME empty;
  ASSERT_EQ(empty.Save(Path("Empty.YTD").c_str()), 1);
  cTHEME read = sample_;
  ASSERT_EQ(read.Load(Path("Empty.YTD").c_str()), 1);
  ExpectSameTheme(read, empty);
}

// Every prefix shorter than the whole stream, down to zero bytes, must fail. A failed load leaves
// the held theme as it was.
TEST_F(ThemeFileTest, EveryTruncationIsRefused) {
  const std::vector<uint8_t> plain = mapdoc_test::PlainBytes(path_);
  ASSERT_GT(plain.size(), 2048u);
  cTHEME held = sample_;
  for (size_t length = 0; length < plain.size(); ++length) {
    mapdoc_test::WritePlainBytes(Path("cut.YTD"),
                                 std::vector<uint8_t>(plain.begin(), plain.begin() + length));
    ASSERT_EQ(held.Load(Path("cut.YTD").c_str()), 0) << length;
  }
  ExpectSameTheme(held, sample_);
}

TEST_F(ThemeFileTest, DamagedFilesAreRefused) {
  const std::vector<uint8_t> plain = mapdoc_test::PlainBytes(path_);
  const size_t end = plain.size();
  // Stored-stream offsets of the sample: base count at 9, blob size at 55, first list count at 59; at the
  // end the layer maps: count, two headers, 7 codes.
  const size_t layerCount = end - 28 - 32 - 4;
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
  };
  // In the last case, 0x40000001 columns times 3 rows is 0xC0000003 codes. Four bytes each comes
  // to 0x30000000C, which wraps in 32 bits to just 12.
  const Case cases[] = {
      {"five bases", 9, 5},
      {"base count beyond any file", 9, 0xFFFFFFFF},
      {"blob size past the file", 55, 0x7FFFFFF0},
      {"blob size cutting the last entry", 55, static_cast<uint32_t>(sample_.blob.size() - 4)},
      {"list count past the file", 59, 0xFFFFFFFF},
      {"layer count past the file", layerCount, 0x10000000},
      {"layer columns past the file", layerCount + 4, 0x7FFFFFFF},
      {"layer of more codes than words", layerCount + 4, 0x40000001},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = plain;
    std::memcpy(bad.data() + c.offset, &c.value, 4);
    mapdoc_test::WritePlainBytes(Path("bad.YTD"), bad);
    cTHEME held = sample_;
    EXPECT_EQ(held.Load(Path("bad.YTD").c_str()), 0) << c.what;
    ExpectSameTheme(held, sample_);
  }
}

// Save writes each damaged blob without complaint, while Load refuses every one and leaves the
// held theme unchanged.
TEST_F(ThemeFileTest, DamagedBlobsAreRefused) {
  struct Case {
    const char* what;
    void (*damage)(cTHEME&);
  };
  const Case cases[] = {
      {"offset past the blob",
       [](cTHEME& t) { t.tables.faceTable[3] = static_cast<uint32_t>(t.blob.size()); }},
      {"offset into a picture", [](cTHEME& t) { t.tables.wayTable[3] = t.tables.faceTable[85] + 2; }},
      {"offset 2", [](cTHEME& t) { t.tables.wayTable[0] = 2; }},
      {"wrong mark", [](cTHEME& t) { t.blob[3] = 0x45; }},
      {"list of nine", [](cTHEME& t) { t.blob[t.tables.faceTable[0] + 8] = 9; }},
      {"frame past its list", [](cTHEME& t) { t.blob[t.tables.faceTable[0] + 33] = 0x7F; }},
      {"table entries without a blob", [](cTHEME& t) { t.blob.clear(); }},
  };
  for (const Case& c : cases) {
    cTHEME bad = sample_;
    c.damage(bad);
    ASSERT_EQ(bad.Save(Path("bad.YTD").c_str()), 1) << c.what;
    cTHEME held = sample_;
    EXPECT_EQ(held.Load(Path("bad.YTD").c_str()), 0) << c.what;
    ExpectSameTheme(held, sample_);
  }
}

TEST_F(ThemeFileTest, TextsWithoutTheirZero) {
  std::vector<uint8_t> plain = mapdoc_test::PlainBytes(path_);
  // The stored name "Sample" with its zero replaced: kept, cut to its field's text.
  plain[8] = '!';
  mapdoc_test::WritePlainBytes(Path("nozero.YTD"), plain);
  cTHEME read;
  ASSERT_EQ(read.Load(Path("nozero.YTD").c_str()), 1);
  EXPECT_STREQ(read.header.name, "Sample");
  // A name longer than its 16-byte field is refused.
  std::vector<uint8_t> longer = {17, 0};
  for (char c : std::string("ABCDEFGHIJKLMNOP")) longer.push_back(static_cast<uint8_t>(c));
  longer.push_back(0);
  longer.insert(longer.end(), plain.begin() + 9, plain.end());
  mapdoc_test::WritePlainBytes(Path("long.YTD"), longer);
  EXPECT_EQ(read.Load(Path("long.YTD").c_str()), 0);
  EXPECT_STREQ(read.header.name, "Sample");
}

// Save refuses five bases and a layer whose code count differs from columns x rows, and it leaves
// no file behind. A name filling all 16 bytes is written as 15 characters plus its zero.
TEST_F(ThemeFileTest, WriterRefusesWhatItCannotStore) {
  cTHEME bad = sample_;
  bad.header.baseCount = 5;
  EXPECT_EQ(bad.Save(Path("five.YTD").c_str()), 0);
  bad = sample_;
  bad.layerMaps[0].codes.pop_back();
  EXPECT_EQ(bad.Save(Path("codes.YTD").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("five.YTD")));
  EXPECT_FALSE(std::filesystem::exists(Path("codes.YTD")));
  // Names are written with their zero even when the field is full.
  bad = sample_;
  std::memset(bad.header.name, 'N', sizeof bad.header.name);
  ASSERT_EQ(bad.Save(Path("full.YTD").c_str()), 1);
  cTHEME read;
  ASSERT_EQ(read.Load(Path("full.YTD").c_str()), 1);
  EXPECT_STREQ(read.header.name, std::string(15, 'N').c_str());
}

// A missing file returns 0 and changes nothing.
TEST_F(ThemeFileTest, MissingFileChangesNothing) {
  cTHEME held = sample_;
  EXPECT_EQ(held.Load(Path("none.YTD").c_str()), 0);
  ExpectSameTheme(held, sample_);
}

}  // namespace
