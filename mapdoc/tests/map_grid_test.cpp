// The staggered grid, directions, neighbours at the edges, picture places and the two cell words.
#include "mapdoc/map_grid.h"

#include <gtest/gtest.h>

#include <set>

#include "mapdoc/map_cells.h"

namespace {

using namespace mapdoc;

// Only cells whose x and y share parity exist, so each row holds width / 2 cells. Every case fits
// index = y * (width / 2) + x / 2: on width 24, (23,23) gives 23 * 12 + 11 = 287, and a 24 x 24
// grid has 288 cells.
TEST(MapGrid, CellIndexes) {
  struct Case {
    int32_t width, x, y;
    uint32_t index;
  };
  const Case cases[] = {
      {24, 0, 0, 0},  {24, 1, 1, 12},    {24, 23, 1, 23},     {24, 2, 0, 1},  {24, 22, 0, 11},
      {24, 0, 2, 24}, {24, 23, 23, 287}, {100, 99, 99, 4999}, {26, 1, 1, 13},
  };
  for (const Case& c : cases) {
    const sMapGrid grid{c.width, c.width};
    EXPECT_EQ(grid.CellIndex(c.x, c.y), c.index) << c.width << " " << c.x << "," << c.y;
    // Starting at -1 makes a CellAt that writes nothing fail instead of passing on a lucky zero.
    int32_t x = -1, y = -1;
    grid.CellAt(c.index, &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  EXPECT_EQ((sMapGrid{24, 24}.CellCount()), 288u);
}

// ForEachCell must visit each existing cell once, in rising index order. The loop checks this by
// comparing each index with its position.
TEST(MapGrid, EveryCellOnceInScanOrder) {
  const sMapGrid grid{6, 4};
  std::vector<uint32_t> indexes;
  ForEachCell(grid, [&](int32_t x, int32_t y) {
    EXPECT_TRUE(grid.Contains(x, y));
    indexes.push_back(grid.CellIndex(x, y));
  });
  ASSERT_EQ(indexes.size(), grid.CellCount());
  for (uint32_t i = 0; i < indexes.size(); ++i) EXPECT_EQ(indexes[i], i);
}

// A cell exists only when both coordinates lie inside the grid and share parity, so (1,0) and
// (0,1) are gaps between cells.
TEST(MapGrid, OnlySameParityCellsExist) {
  const sMapGrid grid{24, 24};
  EXPECT_TRUE(grid.Contains(0, 0));
  EXPECT_TRUE(grid.Contains(23, 23));
  EXPECT_FALSE(grid.Contains(1, 0));
  EXPECT_FALSE(grid.Contains(0, 1));
  EXPECT_FALSE(grid.Contains(-1, -1));
  EXPECT_FALSE(grid.Contains(24, 0));
  EXPECT_FALSE(grid.Contains(0, 24));
}

TEST(MapGrid, Directions) {
  // Direction 0 is up-right (+1,-1), and the rest follow clockwise: 1 down-right, 2 down-left, 3
  // up-left. The next direction is d + 1 and the opposite is d + 2, both modulo 4.
  const int32_t dx[] = {1, 1, -1, -1}, dy[] = {-1, 1, 1, -1};
  for (uint32_t d = 0; d < 4; ++d) {
    EXPECT_EQ(kDirectionDx[d], dx[d]);
    EXPECT_EQ(kDirectionDy[d], dy[d]);
    EXPECT_EQ(NextDirection(d), (d + 1) % 4);
    EXPECT_EQ(OppositeDirection(d), (d + 2) % 4);
    EXPECT_EQ(kDirectionDx[OppositeDirection(d)], -dx[d]);
  }
  // Turning from the last direction wraps round to the first.
  EXPECT_EQ(NextDirection(kDirUpLeft), kDirUpRight);
}

// Neighbours as (up-right, down-right, down-left, up-left); "-" for none.
TEST(MapGrid, NeighboursIncludingEdges) {
  struct Case {
    int32_t x, y;
    const char* expected[4];
  };
  const Case cases[] = {
      {0, 0, {"-", "1,1", "-", "-"}},       {2, 0, {"-", "3,1", "1,1", "-"}},
      {1, 1, {"2,0", "2,2", "0,2", "0,0"}}, {5, 1, {"-", "-", "4,2", "4,0"}},
      {0, 2, {"1,1", "1,3", "-", "-"}},     {5, 3, {"-", "-", "-", "4,2"}},
      {3, 3, {"4,2", "-", "-", "2,2"}},
  };
  // On 6 x 4, x runs 0..5 and y 0..3. So (5,1) has neither right-hand neighbour and (3,3) has
  // neither lower one.
  const sMapGrid grid{6, 4};
  for (const Case& c : cases) {
    for (uint32_t d = 0; d < 4; ++d) {
      int32_t nx = 0, ny = 0;
      const bool exists = grid.Neighbour(c.x, c.y, d, &nx, &ny);
      const std::string got = exists ? std::to_string(nx) + "," + std::to_string(ny) : "-";
      EXPECT_EQ(got, c.expected[d]) << c.x << "," << c.y << " direction " << d;
    }
  }
  int32_t nx, ny;
  EXPECT_FALSE(grid.Neighbour(1, 0, 1, &nx, &ny));  // no such cell
  // Neighbour also refuses a direction of 4 or more.
  EXPECT_FALSE(grid.Neighbour(1, 1, 4, &nx, &ny));
}

TEST(MapGrid, PicturePlacesAndDepth) {
  // The cases fit x * 80 - 80 and y * 41 - 41: x 3 gives 160 and y 5 gives 164.
  EXPECT_EQ(CellPictureX(0), -80);
  EXPECT_EQ(CellPictureY(0), -41);
  EXPECT_EQ(CellPictureX(3), 160);
  EXPECT_EQ(CellPictureY(5), 164);
  // Depth fits x + y * 1000 + 1000, so (3,5) gives 6003. Any cell of a lower row lies deeper than
  // every cell of a higher one: (23,0) gives 1023 against 3000 for (0,2).
  EXPECT_EQ(CellDepth(3, 5), 6003);
  EXPECT_LT(CellDepth(23, 0), CellDepth(0, 2));
}

TEST(MapGrid, MapSizes) {
  // Odd widths, zero or negative sides, a width of 202 and a side of 0x40000000 are refused, while
  // 200 by 200 passes.
  EXPECT_TRUE(IsValidMapSize(24, 24));
  EXPECT_TRUE(IsValidMapSize(100, 100));
  EXPECT_TRUE(IsValidMapSize(200, 200));
  EXPECT_FALSE(IsValidMapSize(202, 200));
  EXPECT_FALSE(IsValidMapSize(25, 24));
  EXPECT_FALSE(IsValidMapSize(24, 0));
  EXPECT_FALSE(IsValidMapSize(-24, -24));
  EXPECT_FALSE(IsValidMapSize(0x40000000, 2));
}

TEST(MapCells, DataWordFields) {
  // Face 0xE4 (sides 0,1,2,3), variant 5, road out up-right and down-left with down-left forbidden,
  // way variant 6, lot link towards direction 2.
  const sMapDataCell cell{0xE4 | 5 << 8 | 0x800 | 0x5000 | 6 << 16 | 0x80000 | 2 << 20 | 0x4000000};
  // Face 0xE4 holds four 2-bit bases, base k at bits 2k. Its fields 00, 01, 10, 11 give bases 0,
  // 1, 2, 3.
  EXPECT_EQ(cell.FaceCode(), 0xE4u);
  for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(cell.FaceBase(k), k);
  EXPECT_EQ(cell.FaceVariant(), 5u);
  EXPECT_TRUE(cell.IsRoad());
  // Exits read 0x5000 >> 12 = 5, the bits for directions 0 and 2. The forbidden field reads
  // 0x4000000 >> 24 = 4, which is direction 2.
  EXPECT_EQ(cell.RoadExits(), 5u);
  EXPECT_EQ(cell.WayVariant(), 6u);
  EXPECT_TRUE(cell.IsLotLink());
  EXPECT_EQ(cell.LotDirection(), 2u);
  EXPECT_EQ(cell.ForbiddenExits(), 4u);
  // CanLeave needs the direction to be an exit and not forbidden. Up-right passes, down-right is
  // no exit, and down-left is forbidden.
  EXPECT_TRUE(cell.CanLeave(kDirUpRight));
  EXPECT_FALSE(cell.CanLeave(kDirDownRight));
  EXPECT_FALSE(cell.CanLeave(kDirDownLeft));
  // A plain face repeats one base in all four 2-bit fields, so base 3 gives 0xFF.
  EXPECT_EQ(sMapDataCell::PlainFace(3), 255u);
}

TEST(MapCells, SymWordFields) {
  sMapSymCell cell{0};
  cell.word += 2 * sMapSymCell::kPlayerUnit + sMapSymCell::kNpcUnit + 3 * sMapSymCell::kItemUnit +
               sMapSymCell::kSpeItemUnit;
  cell.SetObject(2047, kKindBuildin);
  // Each count has its own field above bit 16: players at 16, NPCs at 20, items at 24, special
  // items at 28. The units add 0x00020000, 0x00100000, 0x03000000 and 0x10000000, while the object
  // fills the low half.
  EXPECT_EQ(cell.word, 0x131227FFu);
  EXPECT_EQ(cell.ObjectIndex(), 2047u);
  EXPECT_EQ(cell.Kind(), kKindBuildin);
  EXPECT_EQ(cell.Players(), 2u);
  EXPECT_EQ(cell.Npcs(), 1u);
  EXPECT_EQ(cell.Items(), 3u);
  EXPECT_EQ(cell.SpeItems(), 1u);
  cell.ClearObject();
  // ClearObject zeroes the low 16 bits and leaves every count as it was.
  EXPECT_EQ(cell.word, 0x13120000u);
}

}  // namespace
