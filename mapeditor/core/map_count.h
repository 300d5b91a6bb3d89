// The counts of a map that the save check and the map-information dialog show: road cells, lots and their
// fines, special spots by kind and special items by group.
#pragma once

#include <cstdint>
#include <vector>

namespace mapdoc {
class cZANDMAP;
}  // namespace mapdoc

namespace mapeditor {

constexpr uint32_t kKindCounters = 16;
// A jail or hospital spot that acts when passed counts under its kind + 5.
constexpr uint32_t kFlaggedSpotShift = 5;

struct sMapCount {
  uint32_t itemKinds[kKindCounters] = {};  // special items by picture base / 4
  uint32_t spotKinds[kKindCounters] = {};  // special spots by kind, flagged jail and hospital at 13 and 14
  bool spotPresent[kKindCounters] = {};
  uint32_t roads = 0;
  uint32_t emptyRoads = 0;
  bool loneRoad = false;
  uint32_t lots = 0;
  bool lotWithoutFine = false;
  // The distinct base fines in cell order, and the number of lots of each.
  std::vector<int32_t> fines;
  std::vector<uint32_t> lotsPerFine;
};

sMapCount CountMap(const mapdoc::cZANDMAP& map);

}  // namespace mapeditor
