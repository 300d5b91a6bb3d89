// Theme lookups: way keys, variant counts, pictures, entry checks and the fitting of cells.
#include "mapdoc/theme.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/base/random.h"
#include "mapdoc/map_cells.h"
#include "mapdoc_fixture.h"

namespace {

using namespace mapdoc;

// Set in every road cell word below; without it the way lookups return nothing, as the not-a-road
// case shows.
constexpr uint32_t kRoad = sMapDataCell::kRoadBit;

// Reads the 16-bit value 32 bytes into a picture image, just past its header; the sample pictures
// are told apart by it, e.g. 85 for face 0x55.
uint16_t FirstPixel(const void* picture) {
  uint16_t pixel;
  std::memcpy(&pixel, static_cast<const uint8_t*>(picture) + 32, 2);
  return pixel;
}

// The engine generator, written out: seed = seed * 1103515245 + 12345, (seed >> 16) mod n.
uint32_t NextDraw(uint32_t* seed, uint32_t n) {
  *seed = *seed * 1103515245u + 12345u;
  // FittingCells calls this once for each draw a case needs, the face draw before the way draw, to
  // predict both the drawn variants and the seed ResolveCell leaves behind.
  return (*seed >> 16) % n;
}

class ThemeTest : public ::testing::Test {
 protected:
  // Every test starts from a fresh sample theme; the expectations rely on face 0 holding a list of
  // three pictures, face 0x55 a single picture, face 0x01 nothing, way key 0xF5 a list of two and
  // way key 0x55 nothing.
  void SetUp() override { mapdoc_test::MakeSampleTheme(theme_); }
  cTHEME theme_;
};

TEST_F(ThemeTest, WayKeys) {
  struct Case {
    uint32_t cell, key;
  };
  // Each key takes two bits per side from the face code where exit bit 12+k is set, and 3
  // elsewhere; for 0xE4 the sides are 0, 1, 2, 3, exits 13 and 15 keep 1 and 3, giving 3 | 1<<2 |
  // 3<<4 | 3<<6 = 0xF7.
  const Case cases[] = {
      {0x55 | kRoad | 0x3000, 0xF5},  // base 1 up-right and down-right, 3 elsewhere
      {0x55 | kRoad, 0xFF},           // no exit: all fields 3
      {0x00 | kRoad | 0xF000, 0x00},  // all four ways on base 0
      {0xE4 | kRoad | 0xA000, 0xF7},  // exits 1 and 3 keep sides 1 (base 1) and 3 (base 3)
  };
  for (const Case& c : cases) EXPECT_EQ(cTHEME::WayKey(c.cell), c.key) << std::hex << c.cell;
}

TEST_F(ThemeTest, VariantCountsAndPictures) {
  EXPECT_EQ(theme_.FaceVariantCount(0x000), 3u);
  EXPECT_EQ(theme_.FaceVariantCount(0x255), 1u);
  EXPECT_EQ(theme_.FaceVariantCount(0x001), 0u);
  // Exits 0 and 1 on base 1 give key 0xF5, which has two pictures; with all four exits the key is
  // 0x55, which has no way entry.
  EXPECT_EQ(theme_.WayVariantCount(0x55 | kRoad | 0x3000), 2u);
  EXPECT_EQ(theme_.WayVariantCount(0x55 | 0x3000), 0u);  // not a road
  EXPECT_EQ(theme_.WayVariantCount(0x55 | kRoad | 0xF000), 0u);

  ASSERT_NE(theme_.GetFacePicture(0x100), nullptr);
  EXPECT_EQ(FirstPixel(theme_.GetFacePicture(0x100)), 2);
  EXPECT_EQ(FirstPixel(theme_.GetFacePicture(0x200)), 3);
  EXPECT_EQ(theme_.GetFacePicture(0x300), nullptr);         // beyond the list
  // Variant 5 on a single picture still returns that picture, because only lists check the
  // variant.
  EXPECT_EQ(FirstPixel(theme_.GetFacePicture(0x555)), 85);  // a single picture
  EXPECT_EQ(theme_.GetFacePicture(0x02), nullptr);          // no entry
  // The way variant sits at bit 16.
  EXPECT_EQ(FirstPixel(theme_.GetWayPicture(0x55 | kRoad | 0x3000 | 1 << 16)), 8);
  EXPECT_EQ(theme_.GetWayPicture(0x55 | 0x3000), nullptr);
}

TEST_F(ThemeTest, EntryChecks) {
  const uint32_t list = theme_.tables.faceTable[0];
  EXPECT_TRUE(theme_.IsValidEntry(list));
  EXPECT_TRUE(theme_.IsValidEntry(theme_.tables.faceTable[85]));
  // Offsets 0 and 2 fall below 4; the blob's size and 0xFFFFFFFC leave no room for the eight bytes
  // of tag and size.
  EXPECT_FALSE(theme_.IsValidEntry(0));
  EXPECT_FALSE(theme_.IsValidEntry(2));
  EXPECT_FALSE(theme_.IsValidEntry(list + 1));  // no tag there
  EXPECT_FALSE(theme_.IsValidEntry(static_cast<uint32_t>(theme_.blob.size())));
  EXPECT_FALSE(theme_.IsValidEntry(0xFFFFFFFC));

  // Checks a copy with one 32-bit field of the first list overwritten, so the fixture stays
  // intact: +0 is the tag, +4 the size, +8 the count and +32 the first frame offset.
  const auto corrupt = [&](size_t at, uint32_t value) {
    cTHEME copy = theme_;
    std::memcpy(copy.blob.data() + list + at, &value, 4);
    return copy.IsValidEntry(list);
  };
  EXPECT_TRUE(corrupt(8, 2));             // fewer frames is still a list
  EXPECT_FALSE(corrupt(8, 0));            // no frames
  EXPECT_FALSE(corrupt(8, 9));            // more than eight
  EXPECT_FALSE(corrupt(4, 0x7FFFFFFF));   // a size past the blob
  EXPECT_FALSE(corrupt(32, 0xFFFFFFF0));  // a frame beyond the list
  // Offset 4 points into the list's own header and frame table, below the 32 + 4 * count bytes
  // where its pictures may start.
  EXPECT_FALSE(corrupt(32, 4));           // a frame inside the frame table
  EXPECT_FALSE(corrupt(0, 0x12340000));   // neither tag
}

TEST_F(ThemeTest, FittingCells) {
  struct Case {
    const char* what;
    uint32_t cell;
    int force;
    uint32_t faceCount, wayCount;   // the draws expected: 0 none
    uint32_t expectedWithoutDraws;  // the word with drawn variants left 0
  };
  // expectedWithoutDraws holds 0 in each drawn field; the loop ORs in the predicted draws.
  const Case cases[] = {
      {"kept face variant", 0x200, 0, 0, 0, 0x200},
      {"forced face variant", 0x200, 1, 3, 0, 0x000},
      {"missing face becomes plain ground of side 0", 0x21 | 4 << 8 | 0xF0000000, 0, 1, 0, 0x55 | 0xF0000000},
      {"face variant beyond the list", 0x700, 0, 3, 0, 0x000},
      {"kept road", 0x55 | kRoad | 0x3000 | 1 << 16, 0, 0, 0, 0x55 | kRoad | 0x3000 | 1 << 16},
      {"road variant beyond the list", 0x55 | kRoad | 0x3000 | 5 << 16, 0, 0, 2, 0x55 | kRoad | 0x3000},
      {"road without a picture loses road and exits", 0x55 | kRoad | 0xF000 | 0x8F00000, 0, 0, 0,
       0x55 | 0x8F00000},
      {"bits 19-31 stay", 0x55 | 0xFFF80000, 0, 0, 0, 0x55 | 0xFFF80000},
  };
  for (const Case& c : cases) {
    // Both generators restart from the same seed for each case, so every case predicts its draws
    // on its own.
    engine::gRandomSeed = 12345;
    uint32_t seed = 12345;
    uint32_t expected = c.expectedWithoutDraws;
    // Example: the missing face 0x21 falls back to 0x55, a single picture, so one draw below 1 is
    // made; it yields 0 but still advances the seed.
    if (c.faceCount) expected |= NextDraw(&seed, c.faceCount) << 8;
    if (c.wayCount) expected |= NextDraw(&seed, c.wayCount) << 16;
    uint32_t cell = c.cell;
    theme_.ResolveCell(&cell, c.force);
    EXPECT_EQ(cell, expected) << c.what;
    // A matching seed shows that ResolveCell drew exactly as many times as the case expects.
    EXPECT_EQ(engine::gRandomSeed, seed) << c.what;
  }
}

TEST_F(ThemeTest, IndexTextsAreCutToWhatServersRead) {
  const std::string longText(400, 'x');
  const char* texts[] = {longText.c_str(), nullptr};
  theme_.SetIndexList(kNpcIndex, texts, 2);
  ASSERT_EQ(theme_.indexLists[kNpcIndex].size(), 2u);
  // 400 characters are cut to 254, one byte short of the servers' buffer, and the null text
  // becomes empty.
  EXPECT_EQ(theme_.indexLists[kNpcIndex][0].size(), kThemeIndexTextBytes - 1);
  EXPECT_EQ(theme_.indexLists[kNpcIndex][1], "");
  theme_.SetIndexList(kThemeIndexListCount, texts, 1);  // no such list: nothing happens
}

TEST_F(ThemeTest, ReleaseEmptiesEverything) {
  // The sample theme holds a blob, so Release clears everything, and lookups then find offset 0 in
  // every table.
  theme_.Release();
  EXPECT_EQ(theme_.header.baseCount, 0u);
  EXPECT_TRUE(theme_.blob.empty());
  EXPECT_TRUE(theme_.layerMaps.empty());
  EXPECT_EQ(theme_.tables.faceTable[0], 0u);
  EXPECT_EQ(theme_.FaceVariantCount(0), 0u);
  EXPECT_EQ(theme_.GetFacePicture(0), nullptr);
}

TEST_F(ThemeTest, ReleaseLeavesAThemeWithoutPicturesAndClearEmptiesIt) {
  cTHEME named;
  std::strcpy(named.header.name, "Bare");
  named.header.baseCount = 1;
  const char* faces[] = {"Grass"};
  named.SetIndexList(kFaceIndex, faces, 1);
  // Without a blob, Release keeps the name, base count and index lists; only Clear resets them.
  named.Release();
  EXPECT_STREQ(named.header.name, "Bare");
  EXPECT_EQ(named.indexLists[kFaceIndex].size(), 1u);
  named.Clear();
  EXPECT_STREQ(named.header.name, "");
  EXPECT_EQ(named.header.baseCount, 0u);
  EXPECT_TRUE(named.indexLists[kFaceIndex].empty());
}

}  // namespace
