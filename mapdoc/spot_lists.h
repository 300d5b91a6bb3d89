// The jail and hospital spots of a map, listed in the one order the server and the game program share.
#pragma once

#include <cstdint>
#include <vector>

#include "mapdoc/map_grid.h"
#include "mapdoc/placed_objects.h"

namespace mapdoc {

// The jail and hospital that take the characters sent there; spots 8 and 9 are listed with them.
enum : int32_t { kSpotJailMain = 13, kSpotHospitalMain = 14 };

// A jail or hospital spot of the server's and the game program's lists: its cell and its kind.
struct sSpotNode {
  int32_t X;
  int32_t Y;
  int32_t Kind;
};

constexpr bool IsJailSpot(int32_t kind) {
  return kind == static_cast<int32_t>(kSpotJail) || kind == kSpotJailMain;
}
constexpr bool IsHospitalSpot(int32_t kind) {
  return kind == static_cast<int32_t>(kSpotHospital) || kind == kSpotHospitalMain;
}

// Appends the map's jail and hospital spots to their lists as {x, y, kind}: the cells with both coordinates
// even first, then both odd, x outer and y inner. spotKind(x, y) is the kind of the special spot on a cell,
// or -1 for none.
template <class SpotKind>
void ListSpots(const sMapGrid& grid, SpotKind spotKind, std::vector<sSpotNode>* jail,
               std::vector<sSpotNode>* hospital) {
  for (int32_t parity = 0; parity < 2; ++parity) {
    for (int32_t x = parity; x < grid.width; x += 2) {
      for (int32_t y = parity; y < grid.height; y += 2) {
        const int32_t kind = spotKind(x, y);
        if (IsJailSpot(kind)) jail->push_back({x, y, kind});
        if (IsHospitalSpot(kind)) hospital->push_back({x, y, kind});
      }
    }
  }
}

// From index seed mod count on, wrapping once: the first spot of the kind, in *x and *y. False, leaving them,
// when the list holds none.
inline bool FindSpotOfKind(const std::vector<sSpotNode>& spots, uint32_t seed, int32_t kind, int32_t* x,
                           int32_t* y) {
  if (spots.empty()) return false;
  const size_t start = seed % spots.size();
  for (size_t i = 0; i < spots.size(); ++i) {
    const sSpotNode& spot = spots[(start + i) % spots.size()];
    if (spot.Kind != kind) continue;
    *x = spot.X;
    *y = spot.Y;
    return true;
  }
  return false;
}

}  // namespace mapdoc
