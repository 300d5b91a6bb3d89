// The cell tools of the map window.
#include "mapeditor/map_window/map_tools.h"

#include <memory>
#include <vector>

#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapdoc/theme.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/map_window/map_placement.h"

namespace mapeditor {
namespace {

using mapdoc::sMapDataCell;
using mapdoc::sMapSymCell;

constexpr uint32_t kDirections = mapdoc::kDirectionCount;
// Corner indices inside a cell's face word, two bits per corner, as SetCorner uses them.
constexpr uint32_t kRight = 0, kBottom = 1, kLeft = 2, kTop = 3;

// Works for the four diagonal directions when the direction count is 4: 0 and 2 pair up, as do 1
// and 3.
uint32_t Opposite(uint32_t d) {
  return (d + 2) % kDirections;
}
// A road cell's link toward direction d is bit 12 + d; its forbidden exit that way is bit 24 + d.
uint32_t LinkBit(uint32_t d) {
  return 1u << (12 + d);
}
uint32_t ForbiddenBit(uint32_t d) {
  return 1u << (24 + d);
}
// Lot link bit plus the direction in bits 20 and up: d 2 adds 0x200000.
uint32_t LotBits(uint32_t d) {
  return sMapDataCell::kLotLinkBit | (d << 20);
}
constexpr uint32_t kLotMask = sMapDataCell::kLotLinkBit | sMapDataCell::kLotDirectionMask;

// base must fit two bits. Corner 2 with base 1 clears bits 4-5 and sets 0x10.
void SetCorner(uint32_t& word, uint32_t corner, uint32_t base) {
  word = (word & ~(3u << (2 * corner))) | (base << (2 * corner));
}

// The corners of the cells around a painted cell that touch it.
struct sTouch {
  sCellOffset at;
  std::vector<uint32_t> corners;
};
// For each ring-1 neighbour, its corners that meet the painted cell: the up-right neighbour
// touches with its bottom and left corners.
const sTouch kRing1Touch[8] = {{{1, -1}, {kBottom, kLeft}}, {{1, 1}, {kLeft, kTop}},
                               {{-1, 1}, {kRight, kTop}},   {{-1, -1}, {kRight, kBottom}},
                               {{-2, 0}, {kRight}},         {{2, 0}, {kLeft}},
                               {{0, -2}, {kBottom}},        {{0, 2}, {kTop}}};
// The ring-2 cells and their corners facing the painted cell, which the base 1/base 2 clearing
// also visits.
const sTouch kRing2Facing[16] = {{{0, -4}, {kBottom}},
                                 {{1, -3}, {kBottom, kLeft}},
                                 {{2, -2}, {kBottom, kLeft}},
                                 {{3, -1}, {kBottom, kLeft}},
                                 {{4, 0}, {kLeft}},
                                 {{3, 1}, {kLeft, kTop}},
                                 {{2, 2}, {kLeft, kTop}},
                                 {{1, 3}, {kLeft, kTop}},
                                 {{0, 4}, {kTop}},
                                 {{-1, 3}, {kRight, kTop}},
                                 {{-2, 2}, {kRight, kTop}},
                                 {{-3, 1}, {kRight, kTop}},
                                 {{-4, 0}, {kRight}},
                                 {{-3, -1}, {kRight, kBottom}},
                                 {{-2, -2}, {kRight, kBottom}},
                                 {{-1, -3}, {kRight, kBottom}}};

}  // namespace

// No bounds check: every caller tests grid.Contains first.
uint32_t& cMapTools::Data(int32_t x, int32_t y) {
  return map_.mapData[map_.grid.CellIndex(x, y)];
}

uint32_t& cMapTools::Sym(int32_t x, int32_t y) {
  return map_.mapSym[map_.grid.CellIndex(x, y)];
}

// Over the object limit a placing call for kinds below 10 only renumbers and returns 0. Every
// other call returns 1, even off the map or when nothing changed, and renumbers the objects
// afterwards. With the right button, kinds 0-3 erase a road.
int cMapTools::DrawMap(const sBrushChoice& brush, int32_t x, int32_t y, bool erase) {
  if (map_.objectCount > mapdoc::kPlaceLimit && !erase && brush.kind < 10) {
    map_.RenumberObjects();
    return 0;
  }
  if (map_.grid.Contains(x, y)) {
    switch (brush.kind) {
      case 0:
      case 1:
      case 2:
      case 3:
        if (erase) {
          DrawMapRoad(x, y, true);
        } else {
          DrawMapSurface(brush.kind, x, y);
        }
        break;
      case 4:
        DrawMapRoad(x, y, erase);
        break;
      case 5:
        DrawMapLand(brush, x, y, erase);
        break;
      case 6:
        DrawMapBuilding(brush, x, y, erase);
        break;
      case 7:
        DrawMapSpecial(brush, x, y, erase);
        break;
      case 8:
      case 9:
        DrawMapScene(brush, x, y, erase);
        break;
      case 10:
      case 11:
        DrawMapListObject(brush.kind, brush.picture, x, y, erase);
        // The right button erases both kinds of item, the chosen one first.
        if (erase) DrawMapListObject(21 - brush.kind, brush.picture, x, y, true);
        break;
      case 12:
      case 13:
        DrawMapListObject(brush.kind, brush.picture, x, y, erase);
        break;
      default:
        break;
    }
  }
  map_.RenumberObjects();
  return 1;
}

// Only where the ground test (mode 0) allows. The cell gets a plain face of base, and each
// touching corner of ring 1 takes base too. Then the cell and ring 1 are resolved to pictures.
void cMapTools::DrawMapSurface(uint32_t base, int32_t x, int32_t y) {
  if (!MapWSceneCheck(map_, x, y, 0)) return;
  uint32_t& cell = Data(x, y);
  cell = (cell & ~sMapDataCell::kFaceCodeMask) | sMapDataCell::PlainFace(base);
  for (const sTouch& t : kRing1Touch) {
    if (!map_.grid.Contains(x + t.at.dx, y + t.at.dy)) continue;
    for (uint32_t corner : t.corners) SetCorner(Data(x + t.at.dx, y + t.at.dy), corner, base);
  }
  // Bases 1 and 2 never meet: the other one's corners next to the painted area become base 0.
  if (base == 1 || base == 2) {
    // 1 gives 2 and 2 gives 1.
    const uint32_t other = 3 - base;
    auto clear = [&](uint32_t& word, uint32_t corner) {
      if (sMapDataCell{word}.FaceBase(corner) == other) SetCorner(word, corner, 0);
    };
    for (const sCellOffset& o : kRing1) {
      if (!map_.grid.Contains(x + o.dx, y + o.dy)) continue;
      for (uint32_t corner = 0; corner < 4; ++corner) clear(Data(x + o.dx, y + o.dy), corner);
    }
    for (const sTouch& t : kRing2Facing) {
      if (!map_.grid.Contains(x + t.at.dx, y + t.at.dy)) continue;
      for (uint32_t corner : t.corners) clear(Data(x + t.at.dx, y + t.at.dy), corner);
    }
  }
  const mapdoc::cTHEME* theme = map_.theme;
  // Without a theme the words are changed but no pictures are resolved.
  if (!theme) return;
  theme->ResolveCell(&cell, 1);
  for (const sCellOffset& o : kRing1) {
    if (map_.grid.Contains(x + o.dx, y + o.dy)) theme->ResolveCell(&Data(x + o.dx, y + o.dy), 1);
  }
}

void cMapTools::DrawMapRoad(int32_t x, int32_t y, bool erase) {
  if (!MapSceneryCheck(map_, x, y, 0)) return;
  uint32_t& cell = Data(x, y);
  if (erase) {
    // The placement test let through only cells without lot link and object; list objects keep their road.
    if (Sym(x, y) != 0) return;
    cell &= ~(sMapDataCell::kRoadBit | sMapDataCell::kRoadExitsMask | sMapDataCell::kWayVariantMask |
              sMapDataCell::kForbiddenExitsMask);
    for (uint32_t d = 0; d < kDirections; ++d) {
      const int32_t nx = x + kRing1[d].dx, ny = y + kRing1[d].dy;
      if (!map_.grid.Contains(nx, ny)) continue;
      uint32_t& neighbour = Data(nx, ny);
      // Only a road neighbour that links back loses its link and forbidden exit toward the erased
      // cell.
      if (!sMapDataCell{neighbour}.IsRoad() || !(neighbour & LinkBit(Opposite(d)))) continue;
      neighbour &= ~(LinkBit(Opposite(d)) | ForbiddenBit(Opposite(d)));
    }
    return;
  }
  // Painting over a road does not add it again but cycles its links.
  if (sMapDataCell{cell}.IsRoad()) {
    ReconnectRoad(x, y);
    return;
  }
  // The road bit is set first so WayVariantCount is asked about the cell as a road. It is taken
  // back when the theme has no way variant or the cell is a lot link.
  cell |= sMapDataCell::kRoadBit;
  if (!map_.theme || !map_.theme->WayVariantCount(cell) || sMapDataCell{cell}.IsLotLink()) {
    cell &= ~sMapDataCell::kRoadBit;
    return;
  }
  // Every road neighbour is linked both ways.
  for (uint32_t d = 0; d < kDirections; ++d) {
    const int32_t nx = x + kRing1[d].dx, ny = y + kRing1[d].dy;
    if (!map_.grid.Contains(nx, ny) || !sMapDataCell{Data(nx, ny)}.IsRoad()) continue;
    cell |= LinkBit(d);
    Data(nx, ny) |= LinkBit(Opposite(d));
  }
}

// With fewer than two road neighbours nothing changes. RoadCycle runs 0..n, and its value k + 1
// cuts the k-th link while linking the others: with three neighbours, successive calls cut the
// first, second and third, then none. RoadCycle is shared by all cells, so a value left by another
// cell carries over; one above n wraps to 0.
void cMapTools::ReconnectRoad(int32_t x, int32_t y) {
  std::vector<uint32_t> roads;
  for (uint32_t d = 0; d < kDirections; ++d) {
    const int32_t nx = x + kRing1[d].dx, ny = y + kRing1[d].dy;
    if (map_.grid.Contains(nx, ny) && sMapDataCell{Data(nx, ny)}.IsRoad()) roads.push_back(d);
  }
  if (roads.size() < 2) return;
  if (++RoadCycle > roads.size()) RoadCycle = 0;
  for (size_t k = 0; k < roads.size(); ++k) {
    const uint32_t d = roads[k];
    uint32_t& neighbour = Data(x + kRing1[d].dx, y + kRing1[d].dy);
    if (RoadCycle == k + 1) {
      Data(x, y) &= ~LinkBit(d);
      neighbour &= ~LinkBit(Opposite(d));
    } else {
      Data(x, y) |= LinkBit(d);
      neighbour |= LinkBit(Opposite(d));
    }
  }
}

void cMapTools::DrawMapLand(const sBrushChoice& brush, int32_t x, int32_t y, bool erase) {
  uint32_t& cell = Data(x, y);
  const sMapDataCell words{cell};
  const uint32_t d = words.LotDirection();
  // The direction bits mean something only on a lot link, which the erase path tests before using
  // lx, ly.
  const int32_t lx = x + kRing1[d].dx, ly = y + kRing1[d].dy;
  if (erase) {
    if (!words.IsLotLink() || !map_.grid.Contains(lx, ly)) return;
    if (words.IsRoad()) {
      // Erasing from the road side remembers its direction in LotFacing; erasing from the lot side
      // resets the lot's level.
      LotFacing = d;
    } else if (auto* lot = dynamic_cast<mapdoc::cBUILDIN*>(map_.ObjectAt(x, y))) {
      lot->SetLevel(0);
    }
    // The lot cell is the one that is not a road.
    const int32_t ox = words.IsRoad() ? lx : x, oy = words.IsRoad() ? ly : y;
    cell &= ~kLotMask;
    Data(lx, ly) &= ~kLotMask;
    // Only the object goes: the cell keeps its player starts, NPCs and items.
    Sym(ox, oy) &= ~sMapSymCell::kObjectMask;
    return;
  }
  // A new lot starts only from a road cell without an object; a road already linked to a lot turns
  // it instead.
  if (!words.IsRoad()) return;
  if (words.IsLotLink()) {
    TurnLot(x, y);
    return;
  }
  if (sMapSymCell{Sym(x, y)}.Kind() != mapdoc::kKindNone) return;
  LotFacing = LastLotFacing;
  // Sides are tried from LastLotFacing onward. The first neighbour passing the road test and free
  // of base-1 corners becomes the lot cell, with opposite directions in both words and a building
  // placed on it.
  for (uint32_t i = 0; i < kDirections; ++i) {
    const uint32_t side = (LotFacing + i) % kDirections;
    const int32_t nx = x + kRing1[side].dx, ny = y + kRing1[side].dy;
    if (!map_.grid.Contains(nx, ny) || !MapSceneryCheck(map_, nx, ny, 0) ||
        !IsFreeGround(Data(nx, ny), 1, Sym(nx, ny)))
      continue;
    cell |= LotBits(side);
    Data(nx, ny) = (Data(nx, ny) & ~kLotMask) | LotBits(Opposite(side));
    DrawMapBuilding(brush, nx, ny, false);
    return;
  }
}

void cMapTools::TurnLot(int32_t x, int32_t y) {
  uint32_t& cell = Data(x, y);
  LotFacing = sMapDataCell{cell}.LotDirection();
  const int32_t ox = x + kRing1[LotFacing].dx, oy = y + kRing1[LotFacing].dy;
  // i starts at 1 so the current side comes last. That last try fails, because its cell is a lot
  // link, so with no other free side nothing changes.
  for (uint32_t i = 1; i <= kDirections; ++i) {
    const uint32_t side = (LotFacing + i) % kDirections;
    const int32_t nx = x + kRing1[side].dx, ny = y + kRing1[side].dy;
    if (!map_.grid.Contains(nx, ny) || !MapSceneryCheck(map_, nx, ny, 0) ||
        !IsFreeGround(Data(nx, ny), 1, Sym(nx, ny)))
      continue;
    cell &= ~sMapDataCell::kLotDirectionMask;
    std::unique_ptr<mapdoc::cBUILDIN> moved;
    // When the old lot cell lies outside the map, only the link bits move and no building is
    // carried over.
    if (map_.grid.Contains(ox, oy)) {
      if (const auto* old = dynamic_cast<const mapdoc::cBUILDIN*>(map_.ObjectAt(ox, oy))) {
        // The building is rebuilt at the new cell from the old one's fields, then placed after the
        // old cell's lot bits and object are cleared.
        moved = std::make_unique<mapdoc::cBUILDIN>(0, nx, ny, old->reserved, old->pictureIndex,
                                                   old->basePrice, old->baseFine, old->buildCost, old->owner,
                                                   old->name, old->tooltip);
        moved->buildingType = old->buildingType;
      }
      Data(ox, oy) &= ~kLotMask;
      Sym(ox, oy) &= ~sMapSymCell::kObjectMask;
    }
    Data(nx, ny) = (Data(nx, ny) & ~kLotMask) | LotBits(Opposite(side));
    // The direction bits were cleared above; the lot link bit stays.
    cell |= side << 20;
    if (moved) {
      mapdoc::cBUILDIN* lot = moved.get();
      // The direction is set only when PlaceObject accepts the building, which then owns it.
      if (map_.PlaceObject(std::move(moved))) lot->SetDirection(Opposite(side));
    }
    // The next new lot starts its search from this side.
    LastLotFacing = side;
    return;
  }
}

void cMapTools::DrawMapBuilding(const sBrushChoice& brush, int32_t x, int32_t y, bool erase) {
  const sMapDataCell cell{Data(x, y)};
  // Only a lot cell that is not a road takes a building.
  if (!cell.IsLotLink() || cell.IsRoad()) return;
  mapdoc::cPlacedObject* object = map_.ObjectAt(x, y);
  // An empty lot gets a new building facing the cell's lot direction. An existing building changes
  // level, and any other object is left alone.
  if (!object) {
    auto lot = std::make_unique<mapdoc::cBUILDIN>(map_.objectCount, x, y, 0, brush.picture, 0, 0, 0, -1,
                                                  gDefaultLotName.c_str(), "Test");
    mapdoc::cBUILDIN* placed = lot.get();
    if (map_.PlaceObject(std::move(lot))) placed->SetDirection(cell.LotDirection());
    return;
  }
  auto* lot = dynamic_cast<mapdoc::cBUILDIN*>(object);
  if (!lot) return;
  // A type above the last one is refused by the lot.
  lot->SetLevel(erase ? 0 : brush.variant);
}

void cMapTools::DrawMapSpecial(const sBrushChoice& brush, int32_t x, int32_t y, bool erase) {
  const sMapDataCell cell{Data(x, y)};
  // Only a road cell without a lot link takes a spot; erasing removes a spot and nothing else.
  if (!cell.IsRoad() || cell.IsLotLink()) return;
  const uint32_t kind = sMapSymCell{Sym(x, y)}.Kind();
  if (erase) {
    if (kind == mapdoc::kKindSpecial) Sym(x, y) &= ~sMapSymCell::kObjectMask;
    return;
  }
  // A spot already there is replaced; any other object stays.
  if (kind == mapdoc::kKindSpecial) Sym(x, y) &= ~sMapSymCell::kObjectMask;
  map_.PlaceObject(std::make_unique<mapdoc::cSPECIAL>(map_.objectCount, x, y, 0, 0, brush.picture, "Test"));
}

void cMapTools::DrawMapScene(const sBrushChoice& brush, int32_t x, int32_t y, bool erase) {
  const bool scenery = brush.kind == 8;
  mapdoc::cPlacedObject* object = map_.ObjectAt(x, y);
  // Erasing removes whatever object the cell holds, of any kind.
  if (erase) {
    if (object) Sym(x, y) &= ~sMapSymCell::kObjectMask;
    return;
  }
  // An existing object of the brush's kind gets SetDirection(kDirections) instead of a new
  // placement; an object of another kind leaves the cell as it is.
  if (object) {
    if (auto* s = dynamic_cast<mapdoc::cSCENERY*>(object); s && scenery) s->SetDirection(kDirections);
    if (auto* w = dynamic_cast<mapdoc::cWSCENE*>(object); w && !scenery) w->SetDirection(kDirections);
    return;
  }
  // A new object is placed only where the mode 1 placement test of its kind allows.
  if (scenery) {
    if (MapSceneryCheck(map_, x, y, 1))
      map_.PlaceObject(std::make_unique<mapdoc::cSCENERY>(map_.objectCount, x, y, 0, brush.picture, "Test"));
  } else if (MapWSceneCheck(map_, x, y, 1)) {
    map_.PlaceObject(std::make_unique<mapdoc::cWSCENE>(map_.objectCount, x, y, 0, brush.picture, "Test"));
  }
}

}  // namespace mapeditor
