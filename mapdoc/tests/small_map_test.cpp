// The small map: its size rules, its column and row spans, and the averaged cell pixels.
#include "mapdoc/small_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/display/page.h"
#include "engine/pictures/pic_data.h"
#include "mapdoc/map_document.h"
#include "mapdoc_fixture.h"

namespace {

using namespace mapdoc;

// Fixture: SetUp fills map_ and theme_ with the sample map. Members are built in declaration
// order, so map_ exists before smallMap_ is constructed from it.
class SmallMapTest : public ::testing::Test {
 protected:
  void SetUp() override { mapdoc_test::MakeSampleMap(map_, theme_); }
  cTHEME theme_;
  cZANDMAP map_;
  cSmallMap smallMap_{map_};
};

// Each case gives a requested size and the size stored in the map. A 10x10 request grows to 24x24,
// so no cell gets less than one pixel. A 240x120 or 120x240 request shrinks to 120x120, so the
// smaller side decides and the map's square aspect stays. A 48x48 request is kept as it is.
TEST_F(SmallMapTest, SizeKeepsTheAspectAndOnePixelPerCell) {
  struct Case {
    uint32_t width, height, expectedWidth, expectedHeight;
  };
  const Case cases[] = {{10, 10, 24, 24}, {240, 120, 120, 120}, {120, 240, 120, 120}, {48, 48, 48, 48}};
  for (const Case& c : cases) {
    smallMap_.BuildSmallMap(c.width, c.height);
    EXPECT_EQ(map_.smallMapWidth, c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(map_.smallMapHeight, c.expectedHeight) << c.width << "x" << c.height;
    ASSERT_NE(smallMap_.smallMapPage, nullptr);
    // The page may be wider than the small map, but never narrower.
    EXPECT_GE(smallMap_.smallMapPage->Width, static_cast<int32_t>(c.expectedWidth));
  }
}

// At 120x120 both span lists hold 26 entries. Entries 0 and 24 are empty. Entries 1 to 23 follow
// one another from pixel 0, and each is at least 5 wide. Since 120 / 23 is about 5.2, they are 5
// or 6 wide and add up to exactly 120. Entry 25 is not checked.
TEST_F(SmallMapTest, SpansCoverEveryPixelOnceFromColumnOne) {
  smallMap_.BuildSmallMap(120, 120);
  for (const auto* spans : {&smallMap_.columnSpans, &smallMap_.rowSpans}) {
    ASSERT_EQ(spans->size(), 26u);
    EXPECT_EQ((*spans)[0].first, 0);
    EXPECT_EQ((*spans)[0].count, 0);
    // next is the pixel where the following span must start, and at the end it is the total width
    // covered.
    uint32_t next = 0;
    for (size_t i = 1; i < 24; ++i) {
      EXPECT_EQ((*spans)[i].first, next) << i;
      EXPECT_GE((*spans)[i].count, 5) << i;
      next += (*spans)[i].count;
    }
    EXPECT_EQ(next, 120u);
    EXPECT_EQ((*spans)[24].count, 0);
  }
}

// Saving stores a 32-byte header plus 120 x 120 16-bit pixels, which is 28832 bytes. This happens
// even though only 48x48 was built, and the shown width stays 48 after the save.
TEST_F(SmallMapTest, SavedPictureIsDrawnAndTheShownSizeStays) {
  smallMap_.BuildSmallMap(48, 48);
  ASSERT_EQ(map_.SaveAs((::testing::TempDir() + "small_map_test.YMD").c_str()), 1);
  EXPECT_EQ(map_.smallMapWidth, 48u);
  ASSERT_EQ(map_.smallMapPicture.size(), 32u + 120 * 120 * 2);
  // The stored bytes begin with a cPICDATA header, read in place.
  const auto* picture = reinterpret_cast<const engine::cPICDATA*>(map_.smallMapPicture.data());
  EXPECT_EQ(picture->Width, 120u);
  EXPECT_EQ(picture->Height, 120u);
  EXPECT_EQ(picture->WorkFlag, engine::kPicTag | engine::kPicPlain);
  EXPECT_EQ(picture->Size, map_.smallMapPicture.size());
  EXPECT_EQ(picture->PixelType, 8u);
  std::remove((::testing::TempDir() + "small_map_test.YMD").c_str());
}

// A 40x32 map still saves a 120x120 picture. Rebuilt at 120x120, the map keeps its aspect: 120 *
// 32 / 40 = 96 rows.
TEST_F(SmallMapTest, AMapThatIsNotSquareStillSavesA120By120Picture) {
  ASSERT_EQ(map_.NewMap("Wide", 40, 32), 1);
  ASSERT_EQ(map_.SaveAs((::testing::TempDir() + "small_map_wide.YMD").c_str()), 1);
  std::remove((::testing::TempDir() + "small_map_wide.YMD").c_str());
  ASSERT_EQ(map_.smallMapPicture.size(), 32u + 120 * 120 * 2);
  const auto* picture = reinterpret_cast<const engine::cPICDATA*>(map_.smallMapPicture.data());
  EXPECT_EQ(picture->Width, 120u);
  EXPECT_EQ(picture->Height, 120u);
  EXPECT_EQ(picture->Size, map_.smallMapPicture.size());
  // The small map's 120 x 96 pixels at the top, black below them.
  smallMap_.BuildSmallMap(120, 120);
  ASSERT_EQ(map_.smallMapHeight, 96u);
  // The top 120x96 of the page is captured so it can be compared with the stored pixels that
  // follow the 32-byte header.
  engine::cPICDATA* drawn = smallMap_.smallMapPage->CaptureSurface(0, 0, 120, 96, 0, nullptr);
  ASSERT_NE(drawn, nullptr);
  ASSERT_EQ(drawn->Height, 96u);
  const auto* stored = reinterpret_cast<const uint16_t*>(map_.smallMapPicture.data() + 32);
  const auto* expected = reinterpret_cast<const uint16_t*>(drawn->GetPixels());
  EXPECT_TRUE(std::equal(expected, expected + 120 * 96, stored));
  // The last 24 rows (120 * 24 = 2880 pixels) of the stored picture must all be zero.
  EXPECT_TRUE(std::all_of(stored + 120 * 96, stored + 120 * 120, [](uint16_t pixel) { return pixel == 0; }));
  // The capture is freed with FreePicData, not delete.
  engine::FreePicData(drawn);
}

}  // namespace
