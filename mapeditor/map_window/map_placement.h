// The rings of cells around a cell and the placement tests of the map window's tools.
#pragma once

#include <cstdint>

namespace mapdoc {
class cZANDMAP;
}  // namespace mapdoc

namespace mapeditor {

struct sCellOffset {
  int32_t dx, dy;
};

// Ring 1: up-right, down-right, down-left, up-left, left, right, up, down.
extern const sCellOffset kRing1[8];
// Ring 2 clockwise from (0, -4); its upper and lower seven.
extern const sCellOffset kRing2[16];
extern const sCellOffset kRing2Upper[7];
extern const sCellOffset kRing2Lower[7];

// Placement of a road (mode 0) or of scenery (mode 1) at (x, y): 1 when allowed.
int MapSceneryCheck(const mapdoc::cZANDMAP& map, int32_t x, int32_t y, int mode);
// Placement of ground (mode 0) or of a world scene (mode 1) at (x, y): 1 when allowed.
int MapWSceneCheck(const mapdoc::cZANDMAP& map, int32_t x, int32_t y, int mode);
// 1 when the hover marker of element kind selKind (0-13) shows placement allowed at (x, y).
int MarkerAllowed(const mapdoc::cZANDMAP& map, uint32_t selKind, int32_t x, int32_t y);
// 1 when a cell holds no object kind, is neither road nor lot link, and has no corner of excludedBase.
int IsFreeGround(uint32_t cell, uint32_t excludedBase, uint32_t sym);

}  // namespace mapeditor
