// Placement tests of the map window's tools over the rings of cells around a cell.
#include "mapeditor/map_window/map_placement.h"

#include <span>

#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"

namespace mapeditor {

// The first four entries are the directions of cMapTools: entries d and d + 2 among them are
// opposite, as with up-right and down-left.
const sCellOffset kRing1[8] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}, {-2, 0}, {2, 0}, {0, -2}, {0, 2}};
const sCellOffset kRing2[16] = {{0, -4}, {1, -3}, {2, -2}, {3, -1}, {4, 0},  {3, 1},   {2, 2},   {1, 3},
                                {0, 4},  {-1, 3}, {-2, 2}, {-3, 1}, {-4, 0}, {-3, -1}, {-2, -2}, {-1, -3}};
// The entries of kRing2 with negative dy (kRing2Lower: positive dy); the two cells at (±4, 0)
// belong to neither half.
const sCellOffset kRing2Upper[7] = {{0, -4}, {1, -3}, {2, -2}, {3, -1}, {-3, -1}, {-2, -2}, {-1, -3}};
const sCellOffset kRing2Lower[7] = {{3, 1}, {2, 2}, {1, 3}, {0, 4}, {-1, 3}, {-2, 2}, {-3, 1}};

namespace {

using mapdoc::sMapDataCell;
using mapdoc::sMapSymCell;

constexpr sCellOffset kRing1Upper[3] = {{1, -1}, {-1, -1}, {0, -2}};
constexpr sCellOffset kRing1Lower[3] = {{1, 1}, {-1, 1}, {0, 2}};

// A cell's two words; cells outside the map are skipped by every test.
struct sCellWords {
  sMapDataCell data;
  sMapSymCell sym;
  // True for a lot link, a road, or any object kind on the cell.
  bool LotOrRoadOrObject() const { return data.IsLotLink() || data.IsRoad() || sym.Kind() != 0; }
};

// True when some cell of the offsets around (x, y) inside the map satisfies test.
template <class Test>
bool AnyAround(const mapdoc::cZANDMAP& map, int32_t x, int32_t y, std::span<const sCellOffset> offsets,
               Test test) {
  // Offsets outside the map count as satisfying nothing, so a cell at the map edge sees fewer
  // neighbours; no offsets give false.
  for (const sCellOffset& o : offsets) {
    const int32_t cx = x + o.dx, cy = y + o.dy;
    if (!map.grid.Contains(cx, cy)) continue;
    const uint32_t index = map.grid.CellIndex(cx, cy);
    if (test(sCellWords{{map.mapData[index]}, {map.mapSym[index]}})) return true;
  }
  return false;
}

bool WScene(const sCellWords& c) {
  return c.sym.Kind() == mapdoc::kKindWScene;
}

}  // namespace

// Both modes need a cell with no lot link and no object, and no world scene in ring 1. A road
// (mode 0) must also lie two cells inside every edge (width 20 allows x 2 to 17), have no scenery
// in the lower half of ring 1 and no world scene in the lower half of ring 2. Scenery (mode 1)
// needs a cell that is not a road and has no road or lot link in the upper half of ring 1.
int MapSceneryCheck(const mapdoc::cZANDMAP& map, int32_t x, int32_t y, int mode) {
  if (!map.grid.Contains(x, y)) return 0;
  const uint32_t index = map.grid.CellIndex(x, y);
  const sCellWords cell{{map.mapData[index]}, {map.mapSym[index]}};
  if (cell.data.IsLotLink() || cell.sym.Kind() != 0) return 0;
  if (AnyAround(map, x, y, kRing1, WScene)) return 0;
  if (mode == 0) {
    if (x < 2 || x > map.grid.width - 3 || y < 2 || y > map.grid.height - 3) return 0;
    if (AnyAround(map, x, y, kRing1Lower,
                  [](const sCellWords& c) { return c.sym.Kind() == mapdoc::kKindScenery; }))
      return 0;
    return AnyAround(map, x, y, kRing2Lower, WScene) ? 0 : 1;
  }
  if (cell.data.IsRoad()) return 0;
  return AnyAround(map, x, y, kRing1Upper,
                   [](const sCellWords& c) { return c.data.IsRoad() || c.data.IsLotLink(); })
             ? 0
             : 1;
}

// Mode 0 only needs the cell and all of ring 1 free of lot links, roads and objects. Mode 1 also
// refuses a world scene or lot link anywhere in ring 2, and a road in its upper seven.
int MapWSceneCheck(const mapdoc::cZANDMAP& map, int32_t x, int32_t y, int mode) {
  if (!map.grid.Contains(x, y)) return 0;
  const uint32_t index = map.grid.CellIndex(x, y);
  if (sCellWords{{map.mapData[index]}, {map.mapSym[index]}}.LotOrRoadOrObject()) return 0;
  if (AnyAround(map, x, y, kRing1, [](const sCellWords& c) { return c.LotOrRoadOrObject(); })) return 0;
  if (mode == 0) return 1;
  if (AnyAround(map, x, y, kRing2, [](const sCellWords& c) { return WScene(c) || c.data.IsLotLink(); }))
    return 0;
  return AnyAround(map, x, y, kRing2Upper, [](const sCellWords& c) { return c.data.IsRoad(); }) ? 0 : 1;
}

// The kinds follow the tool kinds of cMapTools::DrawMap. 0-3 and 9 use the world-scene test, and 4
// and 8 the scenery test. 5 needs a road without an object, 6 a lot link that is not a road, 7 a
// road that is not a lot link, and any higher kind just a road. A cell outside the map gives 0 for
// every kind.
int MarkerAllowed(const mapdoc::cZANDMAP& map, uint32_t selKind, int32_t x, int32_t y) {
  if (!map.grid.Contains(x, y)) return 0;
  const uint32_t index = map.grid.CellIndex(x, y);
  const sCellWords cell{{map.mapData[index]}, {map.mapSym[index]}};
  switch (selKind) {
    case 0:
    case 1:
    case 2:
    case 3:
      return MapWSceneCheck(map, x, y, 0);
    case 4:
      return MapSceneryCheck(map, x, y, 0);
    case 5:
      return cell.data.IsRoad() && cell.sym.Kind() == 0;
    case 6:
      return cell.data.IsLotLink() && !cell.data.IsRoad();
    case 7:
      return cell.data.IsRoad() && !cell.data.IsLotLink();
    case 8:
      return MapSceneryCheck(map, x, y, 1);
    case 9:
      return MapWSceneCheck(map, x, y, 1);
    default:
      return cell.data.IsRoad();
  }
}

// Each of the four corners is compared, so with excludedBase 1 a cell with a single corner of base
// 1 is refused.
int IsFreeGround(uint32_t cell, uint32_t excludedBase, uint32_t sym) {
  const sMapDataCell data{cell};
  if (sMapSymCell{sym}.Kind() != 0 || data.IsRoad() || data.IsLotLink()) return 0;
  for (uint32_t k = 0; k < 4; ++k) {
    if (data.FaceBase(k) == excludedBase) return 0;
  }
  return 1;
}

}  // namespace mapeditor
