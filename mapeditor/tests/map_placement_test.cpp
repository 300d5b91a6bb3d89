// Placement tests of the tools on a small map: each test's rings, the edge margin and the free-ground rule.
#include "mapeditor/map_window/map_placement.h"

#include <gtest/gtest.h>

#include <vector>

#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"

namespace mapeditor {
namespace {

using mapdoc::sMapDataCell;

// Bits ORed into the 12 x 12 test map: the road and lot-link bits belong in the data word, the
// object kinds in the symbol word from bit 11.
constexpr uint32_t kRoad = sMapDataCell::kRoadBit;
constexpr uint32_t kLot = sMapDataCell::kLotLinkBit;
constexpr uint32_t kScenery = mapdoc::kKindScenery << 11;
constexpr uint32_t kWScene = mapdoc::kKindWScene << 11;
constexpr uint32_t kSpot = mapdoc::kKindSpecial << 11;

// One marked cell; its bits are ORed in, so two marks on a cell combine.
struct sMark {
  int32_t x, y;
  uint32_t data, sym;
};

// Which check a case runs; each one maps to one of the two placement functions, with 0 or 1 as its
// last argument.
enum eTest { kRoadTest, kSceneryTest, kGroundTest, kWSceneTest };

// allowed is the expected return: 1 to place, 0 to refuse.
struct sCase {
  const char* name;
  eTest test;
  int32_t x, y;
  std::vector<sMark> marks;
  int allowed;
};

// Builds a zeroed 12 x 12 map with the case's marks and returns the check's result; -1 comes only
// from an eTest value outside the four.
int Allowed(const sCase& c) {
  mapdoc::cZANDMAP map;
  // Cells run 0 to 11, so x 10 lies within two of the right edge and (1,1) within two of the
  // top-left.
  map.grid = {12, 12};
  map.mapData.assign(map.grid.CellCount(), 0);
  map.mapSym.assign(map.grid.CellCount(), 0);
  for (const sMark& m : c.marks) {
    map.mapData[map.grid.CellIndex(m.x, m.y)] |= m.data;
    map.mapSym[map.grid.CellIndex(m.x, m.y)] |= m.sym;
  }
  switch (c.test) {
    // Roads and scenery share MapSceneryCheck, ground and world scenes share MapWSceneCheck.
    case kRoadTest:
      return MapSceneryCheck(map, c.x, c.y, 0);
    case kSceneryTest:
      return MapSceneryCheck(map, c.x, c.y, 1);
    case kGroundTest:
      return MapWSceneCheck(map, c.x, c.y, 0);
    case kWSceneTest:
      return MapWSceneCheck(map, c.x, c.y, 1);
  }
  return -1;
}

TEST(MapPlacementTest, EachTestByItsRings) {
  // The rings are not symmetric: a road at (5,5) is refused with scenery at (5,7) but allowed with
  // it at (5,3), and refused with a world scene four rows down at (5,9) but not four rows up at
  // (5,1).
  const sCase cases[] = {
      {"road on free ground", kRoadTest, 5, 5, {}, 1},
      {"road within two of the top-left edge", kRoadTest, 1, 1, {}, 0},
      {"road within two of the right edge", kRoadTest, 10, 4, {}, 0},
      {"road on a lot", kRoadTest, 5, 5, {{5, 5, kLot, 0}}, 0},
      {"road on an object", kRoadTest, 5, 5, {{5, 5, 0, kSpot}}, 0},
      {"road on a road (reconnect)", kRoadTest, 5, 5, {{5, 5, kRoad, 0}}, 1},
      {"road beside a world scene", kRoadTest, 5, 5, {{6, 4, 0, kWScene}}, 0},
      {"road above scenery", kRoadTest, 5, 5, {{5, 7, 0, kScenery}}, 0},
      {"road below scenery", kRoadTest, 5, 5, {{5, 3, 0, kScenery}}, 1},
      {"road above a far world scene", kRoadTest, 5, 5, {{5, 9, 0, kWScene}}, 0},
      {"road below a far world scene", kRoadTest, 5, 5, {{5, 1, 0, kWScene}}, 1},
      {"scenery at the edge", kSceneryTest, 0, 0, {}, 1},
      {"scenery on a road", kSceneryTest, 5, 5, {{5, 5, kRoad, 0}}, 0},
      {"scenery below a road", kSceneryTest, 5, 5, {{5, 3, kRoad, 0}}, 0},
      {"scenery below a lot", kSceneryTest, 5, 5, {{4, 4, kLot, 0}}, 0},
      {"scenery above a road", kSceneryTest, 5, 5, {{5, 7, kRoad, 0}}, 1},
      {"scenery beside a world scene", kSceneryTest, 5, 5, {{3, 5, 0, kWScene}}, 0},
      {"ground beside an object", kGroundTest, 5, 5, {{7, 5, 0, kScenery}}, 0},
      {"ground beside a road", kGroundTest, 5, 5, {{6, 6, kRoad, 0}}, 0},
      {"ground two away from a road", kGroundTest, 5, 5, {{5, 9, kRoad, 0}}, 1},
      {"world scene two away from a world scene", kWSceneTest, 5, 5, {{9, 5, 0, kWScene}}, 0},
      {"world scene two away from a lot", kWSceneTest, 5, 5, {{7, 7, kLot, 0}}, 0},
      {"world scene two below a road", kWSceneTest, 5, 5, {{5, 1, kRoad, 0}}, 0},
      {"world scene two above a road", kWSceneTest, 5, 5, {{5, 9, kRoad, 0}}, 1},
      {"world scene on free ground", kWSceneTest, 5, 5, {}, 1},
  };
  for (const sCase& c : cases) EXPECT_EQ(Allowed(c), c.allowed) << c.name;
}

// With base 1 passed as the second argument, a cell holding that base in a corner, or anything
// placed, is not free.
TEST(MapPlacementTest, FreeGroundExcludesABaseAndAnythingPlaced) {
  struct Case {
    uint32_t cell, sym;
    int free;
  };
  // 0x04 sets the bottom corner's bits 2-3 to 1; 0xAA is binary 10 in every 2-bit corner, base 2
  // on all four, so it stays free for base 1.
  const Case cases[] = {
      {0, 0, 1},        {0x04, 0, 0},  // bottom corner of base 1
      {0xAA, 0, 1},                    // base 2 everywhere
      {kRoad, 0, 0},    {kLot, 0, 0},
      {0, kScenery, 0}, {0, mapdoc::sMapSymCell::kPlayerUnit, 1},  // a player start is no object
  };
  // The words print in hex, matching how the cases are written.
  for (const Case& c : cases)
    EXPECT_EQ(IsFreeGround(c.cell, 1, c.sym), c.free) << std::hex << c.cell << " " << c.sym;
}

}  // namespace
}  // namespace mapeditor
