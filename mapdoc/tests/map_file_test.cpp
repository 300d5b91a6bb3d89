// The ".YMD" map file: round trip, layout read independently, edge cases of the lists and damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "mapdoc/list_objects.h"
#include "mapdoc/map_document.h"
#include "mapdoc_fixture.h"

namespace {

using namespace mapdoc;
using mapdoc_test::Hex;

// Offsets in the stream of a 24 x 24 map with its 120 x 120 small map.
constexpr size_t kPictureSizeAt = 81436;
// The small-map picture follows its 4-byte size word and takes 28832 bytes; after it come four
// size words: 24, 24, 0 and 0.
constexpr size_t kSizesAt = kPictureSizeAt + 4 + 28832;
constexpr size_t kMapDataAt = kSizesAt + 16;
// A 24 x 24 map stores 288 cells, half its positions, at 4 bytes each in mapData and again in
// mapSym.
constexpr size_t kMapSymAt = kMapDataAt + 288 * 4;
// The object records start right after the mapSym words.
constexpr size_t kObjectsAt = kMapSymAt + 288 * 4;

// Each test starts from the sample map saved to Test.YMD, with its description kept as the
// expected state.
class MapFileTest : public mapdoc_test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    map_ = std::make_unique<cZANDMAP>();
    mapdoc_test::MakeSampleMap(*map_, theme_);
    path_ = Path("Test.YMD");
    ASSERT_EQ(map_->SaveAs(path_.c_str()), 1);
    expected_ = mapdoc_test::DescribeMap(*map_);
  }
  void TearDown() override {
    map_.reset();
    TempDirTest::TearDown();
  }
  // Loads into a fresh document that already holds the sample, and reports whether the load took.
  int LoadOver(const std::vector<uint8_t>& plain) {
    mapdoc_test::WritePlainBytes(Path("in.YMD"), plain);
    return map_->Load(Path("in.YMD").c_str());
  }
  cTHEME theme_;
  std::unique_ptr<cZANDMAP> map_;
  std::string path_;
  std::vector<std::string> expected_;
};

TEST_F(MapFileTest, RoundTrip) {
  // Destroying the document empties the global lists, so the load below starts from nothing.
  map_.reset();
  EXPECT_EQ(gPlayerList.Count(), 0u);
  map_ = std::make_unique<cZANDMAP>();
  map_->SetTheme(&theme_);
  ASSERT_EQ(map_->Load(path_.c_str()), 1);
  EXPECT_TRUE(mapdoc_test::SameMap(mapdoc_test::DescribeMap(*map_), expected_));
  EXPECT_STREQ(map_->name, "Test");
  EXPECT_EQ(map_->flags & cZANDMAP::kFlagLoaded, cZANDMAP::kFlagLoaded);
  // The stored picture is 28832 bytes, matching the word at kPictureSizeAt.
  EXPECT_EQ(map_->smallMapPicture.size(), 28832u);
  // Saving what was read gives the same file.
  ASSERT_EQ(map_->SaveAs(Path("Again.YMD").c_str()), 1);
  // Once both files are read back as plain bytes, saving what was read must reproduce the file
  // byte for byte.
  EXPECT_EQ(mapdoc_test::PlainBytes(Path("Again.YMD")), mapdoc_test::PlainBytes(path_));
}

TEST_F(MapFileTest, LayoutReadIndependently) {
  // The saved file is turned into its stored form and read by a separate layout script. Each field
  // comes back as a string, with texts in hex.
  mapdoc_test::WriteStoredForm(path_, Path("stored"));
  auto f = mapdoc_test::RunLayoutScript("map", Path("stored"));
  // An empty error field means the script read the whole file.
  EXPECT_EQ(f["error"], "");
  EXPECT_EQ(f["scenario.name"], Hex("Test"));
  EXPECT_EQ(f["scenario.width"], "24");
  EXPECT_EQ(f["scenario.height"], "24");
  EXPECT_EQ(f["scenario.start_flags"], "2");
  EXPECT_EQ(f["scenario.finish_laps"], "5");
  EXPECT_EQ(f["scenario.road_cells"], "3");
  EXPECT_EQ(f["scenario.win"], "8");
  EXPECT_EQ(f["scenario.game_type"], "1");
  EXPECT_EQ(f["scenario.cheats"], "1");
  EXPECT_EQ(f["scenario.difficulty"], "2");
  EXPECT_EQ(f["scenario.time"], "7");
  EXPECT_EQ(f["scenario.disabled_cards"], std::to_string(0x1000001));
  EXPECT_EQ(f["scenario.disabled_tools"], std::to_string(0x4001));
  EXPECT_EQ(f["scenario.skills"], std::to_string(0x00007FFF00000003ull));
  EXPECT_EQ(f["scenario.slots_in_use"], "2");
  EXPECT_EQ(f["scenario.version"], Hex("V1.02\r\n"));
  EXPECT_EQ(f["scenario.lots"], "1");
  EXPECT_EQ(f["scenario.settings_usable"], "1");
  EXPECT_EQ(f["scenario.stock"], "1");
  EXPECT_EQ(f["scenario.freeze"], "60000");
  EXPECT_EQ(f["scenario.news"], Hex("news.ndb"));
  EXPECT_EQ(f["scenario.description"], "a46ab3a5");
  EXPECT_EQ(f["scenario.theme"], Hex("Sample"));
  EXPECT_EQ(f["scenario.valid"], "1");
  EXPECT_EQ(f["scenario.cell_copy0"], "85");
  EXPECT_EQ(f["scenario.god_enabled2"], "1");
  EXPECT_EQ(f["scenario.god_appear0"], "100");
  EXPECT_EQ(f["scenario.god_interval9"], "200");
  EXPECT_EQ(f["scenario.god_days0"], "3");
  // Slots: type, character, team, level, start flag, cash, deposit, points, stored points; cards and tools.
  EXPECT_EQ(f["slot0"], "1,0,0,0,1,0,0,0,0," + std::string(60, '0'));
  EXPECT_EQ(f["slot1"], "2,18,1,999,2,1000000000,0,300,0,19" + std::string(56, '0') + "0f");
  EXPECT_EQ(f["slot11"], "0,0,11,0,12,0,0,0,0," + std::string(60, '0'));
  EXPECT_EQ(f["small.size"], "28832");
  EXPECT_EQ(f["small.header"], "43500001,70a0,78,78,0,0,8,0");
  EXPECT_EQ(f["size"], "24,24,0,0");
  // On this 24-wide map, with 12 stored cells per row, a cell's index is y * 12 + x / 2: (1, 1) is
  // 12, (2, 2) is 25 and (3, 3) is 37.
  EXPECT_EQ(f["data12"], "13855");    // (1,1)
  EXPECT_EQ(f["data25"], "38f800");   // (2,2)
  EXPECT_EQ(f["data37"], "1000200");  // (3,3)
  // Objects renumbered in cell order: world scene (0,0), spot (1,1), lot (3,1), scenery (5,3).
  EXPECT_EQ(f["sym0"], "1800");
  EXPECT_EQ(f["sym12"], "801");
  EXPECT_EQ(f["sym13"], "2002");
  EXPECT_EQ(f["sym25"], "10020000");
  EXPECT_EQ(f["sym38"], "1003");
  EXPECT_EQ(f["object0"], "3:" + Hex("Castle") + ",0,0,0,1,40");
  EXPECT_EQ(f["object1"], "1:" + Hex("Jail") + ",1,1,0,0,4,8");
  EXPECT_EQ(f["object2"], "4:" + Hex("Tip") + ",3,1,0,2,10,2,1000,50,300,4,a578a55f");
  EXPECT_EQ(f["object3"], "2:" + Hex("Tree") + ",5,3,0,0,12");
  EXPECT_EQ(f["mask"], "1fff0000");
  // Lists: cell index, name, x, y, third word, facing, picture base, then the kind's own fields.
  EXPECT_EQ(f["player0"], "25," + Hex("P1") + ",2,2,0,0,8,0:1,91:2");
  EXPECT_EQ(f["player1"], "25," + Hex("P2") + ",2,2,0,3,12,-,-");
  EXPECT_EQ(f["speitem0"], "25," + Hex("Box") + ",2,2,4088,0,0,5,00000000,26,29,32,35,38,5,0,0,0,0,-");
  EXPECT_EQ(f["speitem1"], "12," + Hex("Gate") + ",1,1,0,0,13,1,00000000,0,0,0,0,0,5,65535,0,0,0,-");
  EXPECT_EQ(f["speitem2"], "12," + Hex("Light") + ",1,1,0,0,16,1,00000000,0,0,0,0,0,5,0,1,2,3,151:ab");
  EXPECT_EQ(f["item0"], "287," + Hex("Mine") + ",23,23,0,0,6,0:7");
  EXPECT_EQ(f["npc0"], "264," + Hex("Dog") + ",0,22,0,0,4,39:9");
  // Nothing follows the last list.
  EXPECT_EQ(f["rest"], "0");
}

TEST_F(MapFileTest, RawOffsets) {
  const std::vector<uint8_t> plain = mapdoc_test::PlainBytes(path_);
  const auto word = [&](size_t at) {
    uint32_t value;
    std::memcpy(&value, plain.data() + at, 4);
    return value;
  };
  // The scenario name opens the file. The width word at 64 follows a 64-byte name field, as
  // ScenarioTextsWithoutTheirZeroAreCut shows.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain.data())), "Test");
  EXPECT_EQ(word(64), 24u);
  // Player slots start at 484 and take 68 bytes each, so slot 1 begins at 552.
  EXPECT_EQ(word(484 + 68 + 8), 1u);   // slot 1's team
  EXPECT_EQ(word(484 + 68 + 16), 2u);  // slot 1's start flag
  EXPECT_EQ(plain[484 + 68 + 36], 25);
  // The theme name field sits at 461.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain.data() + 461)), "Sample");
  EXPECT_EQ(word(kPictureSizeAt), 28832u);
  EXPECT_EQ(word(kSizesAt), 24u);
  EXPECT_EQ(word(kMapDataAt + 12 * 4), 0x13855u);
  EXPECT_EQ(word(kMapSymAt), 0x1800u);
  EXPECT_EQ(plain[kObjectsAt], 7);  // the world scene's name "Castle" with its zero
}

TEST_F(MapFileTest, EmptyListsEndTheFileWithMaskZero) {
  // Every list is destroyed and every object removed, so the file keeps only its terrain and a
  // zero mask.
  gPlayerList.DestroyAll();
  gSpeItemList.DestroyAll();
  gItemList.DestroyAll();
  gNpcList.DestroyAll();
  // Removing object 0 and renumbering each time moves the next object into slot 0 until none are
  // left.
  while (map_->objectCount) {
    const cPlacedObject* o = map_->objects[0].get();
    ASSERT_EQ(map_->RemoveObject(o->x, o->y), 1);
    map_->RenumberObjects();
  }
  ASSERT_EQ(map_->SaveAs(path_.c_str()), 1);
  const std::vector<uint8_t> plain = mapdoc_test::PlainBytes(path_);
  // The file ends with the 4-byte mask, placed where the object records would begin.
  ASSERT_EQ(plain.size(), kObjectsAt + 4);
  uint32_t mask = 1;
  std::memcpy(&mask, plain.data() + kObjectsAt, 4);
  EXPECT_EQ(mask, 0u);
  const auto expected = mapdoc_test::DescribeMap(*map_);
  // Loading over the full sample must give the emptied map, so nothing of the sample survives the
  // load.
  ASSERT_EQ(LoadOver(plain), 1);
  EXPECT_TRUE(mapdoc_test::SameMap(mapdoc_test::DescribeMap(*map_), expected));
}

TEST_F(MapFileTest, PresentListWithCountZeroYieldsOneObject) {
  std::vector<uint8_t> plain = mapdoc_test::PlainBytes(path_);
  // The NPC list is last: count, cell, name "Dog" (2 + 4 bytes), five words and a 40-byte block.
  const size_t npcCount = plain.size() - (4 + 6 + 20 + 40) - 4;
  uint32_t count = 0;
  std::memcpy(&count, plain.data() + npcCount, 4);
  ASSERT_EQ(count, 1u);
  // With its count zeroed, the NPC list is still present and is read as holding one object, the
  // Dog record that follows.
  std::memset(plain.data() + npcCount, 0, 4);
  ASSERT_EQ(LoadOver(plain), 1);
  EXPECT_EQ(gNpcList.Count(), 1u);
  EXPECT_STREQ(gNpcList.Head()->name, "Dog");
}

TEST_F(MapFileTest, TerrainOnlyLoadClearsTheCounts) {
  // With listFlag 0 only the terrain is read. List objects are not loaded and their cell marks at
  // 25 are cleared, while the four placed objects and cells such as 13 remain.
  map_->listFlag = 0;
  ASSERT_EQ(map_->Load(path_.c_str()), 1);
  EXPECT_EQ(gPlayerList.Count(), 0u);
  EXPECT_EQ(gSpeItemList.Count(), 0u);
  EXPECT_EQ(map_->mapSym[25], 0u);
  EXPECT_EQ(map_->mapSym[13], 0x2002u);
  EXPECT_EQ(map_->objectCount, 4u);
}

TEST_F(MapFileTest, TruncatedFilesAreRefused) {
  const std::vector<uint8_t> plain = mapdoc_test::PlainBytes(path_);
  std::vector<size_t> lengths;
  // Lengths are taken every 997 bytes through the head of the file, then every single length from
  // just before mapData to one byte short of the full file.
  for (size_t length = 0; length < kObjectsAt; length += 997) lengths.push_back(length);
  for (size_t length = kMapDataAt - 8; length < plain.size(); ++length) lengths.push_back(length);
  for (const size_t length : lengths) {
    // Each cut-off file must be refused.
    ASSERT_EQ(LoadOver(std::vector<uint8_t>(plain.begin(), plain.begin() + length)), 0) << length;
  }
  // After all those refusals the sample is unchanged.
  EXPECT_TRUE(mapdoc_test::SameMap(mapdoc_test::DescribeMap(*map_), expected_));
}

TEST_F(MapFileTest, DamagedFilesAreRefused) {
  const std::vector<uint8_t> plain = mapdoc_test::PlainBytes(path_);
  const size_t npcCount = plain.size() - (4 + 6 + 20 + 40) - 4;
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
  };
  // Each case overwrites one 4-byte word of an otherwise good file.
  const Case cases[] = {
      {"small map size past the file", kPictureSizeAt, 0xFFFFFFF0},
      {"small map smaller than a picture header", kPictureSizeAt, 8},
      {"small map size unlike its header", kPictureSizeAt + 8, 64},
      {"small map not a picture", kPictureSizeAt + 4, 0x12345678},
      {"odd width", kSizesAt, 23},
      {"zero height", kSizesAt + 4, 0},
      {"width and height whose product wraps", kSizesAt, 0x00010000},
      {"negative width", kSizesAt, 0xFFFFFFE8},
      {"a cell of kind 5", kMapSymAt + 4 * 100, 5 << 11},
      {"two cells naming one object", kMapSymAt + 4 * 100, 0x1000 | 2},
      {"a cell naming an object beyond the records", kMapSymAt + 4 * 100, 0x1000 | 7},
      {"a cell naming index 2047", kMapSymAt + 4 * 100, 0x1000 | 2047},
      {"object name longer than its field", kObjectsAt, 200},
      {"object off the map", kObjectsAt + 2 + 7, 24},
      {"list count past the file", npcCount, 0x7FFFFFFF},
      {"list object cell past the map", npcCount + 4, 288},
      {"list object off the map", npcCount + 4 + 4 + 6, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = plain;
    std::memcpy(bad.data() + c.offset, &c.value, 4);
    EXPECT_EQ(LoadOver(bad), 0) << c.what;
    // A refused load must leave the sample exactly as it was; the ASSERT stops at the first case
    // that changes it.
    ASSERT_TRUE(mapdoc_test::SameMap(mapdoc_test::DescribeMap(*map_), expected_)) << c.what;
  }
}

TEST_F(MapFileTest, ScenarioTextsWithoutTheirZeroAreCut) {
  // The scenario name, description and theme name fields, 64, 257 and 16 bytes at offsets 0, 204
  // and 461, are filled without a terminating zero.
  std::vector<uint8_t> plain = mapdoc_test::PlainBytes(path_);
  std::memset(plain.data(), 'A', 64);
  std::memset(plain.data() + 204, 'B', 257);
  std::memset(plain.data() + 461, 'C', 16);
  ASSERT_EQ(LoadOver(plain), 1);
  // Each text is cut to its field size minus one: 63, 256 and 15 characters.
  EXPECT_EQ(std::string(map_->scenario.ScenarioName), std::string(63, 'A'));
  EXPECT_EQ(std::string(map_->scenario.Description), std::string(256, 'B'));
  EXPECT_EQ(std::string(map_->scenario.ThemeName), std::string(15, 'C'));
}

TEST_F(MapFileTest, PackedAndUnpackedFilesReadAlike) {
  // The plain bytes of the saved file load to the same map as the file SaveAs wrote.
  ASSERT_EQ(LoadOver(mapdoc_test::PlainBytes(path_)), 1);
  EXPECT_TRUE(mapdoc_test::SameMap(mapdoc_test::DescribeMap(*map_), expected_));
}

}  // namespace
