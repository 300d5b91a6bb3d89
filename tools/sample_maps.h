// The sample maps: a ring road with lots on both sides, special spots, twelve start flags and scenery.
#pragma once

#include <cstdint>
#include <string>

#include "mapdoc/placed_objects.h"
#include "mapdoc/scenario_block.h"

namespace mapdoc {
class cTHEME;
}

namespace tools {

struct sSampleMapPlan {
  const char* name;
  int32_t width;
  int32_t height;
  bool crossRoad;  // a road through the middle of the ring
};
constexpr uint32_t kSampleMapCount = 2;
extern const sSampleMapPlan kSampleMaps[kSampleMapCount];
constexpr uint32_t kSampleStartFlags = 12;
// Spot kinds every sample map has: the five a usable map needs, the point spots 10-12, and the jail (13) and
// hospital (14) spots to which the servers send players.
constexpr uint32_t kSampleSpotKinds[] = {mapdoc::kSpotAirport,
                                         mapdoc::kSpotBank,
                                         mapdoc::kSpotGoThisWay,
                                         mapdoc::kSpotJail,
                                         mapdoc::kSpotHospital,
                                         10,
                                         11,
                                         12,
                                         13,
                                         14};
constexpr const char* kSampleNewsFile = "news.ndb";

// Makes the map on the theme and writes programFolder\MapData\<name>.YMD; the spots take their pictures from
// mapdoc::gSpecialBank when it is set, for the small map. False when it cannot be made or written.
bool WriteSampleMap(const sSampleMapPlan& plan, mapdoc::cTHEME& theme, const std::string& programFolder);
// The same map written to path, its scenario changed by adjust (when given) after the sample's is filled.
bool WriteSampleMapAs(const sSampleMapPlan& plan, mapdoc::cTHEME& theme, const std::string& path,
                      void (*adjust)(sMapScenario&));

}  // namespace tools
