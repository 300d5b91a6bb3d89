// The sample maps: a ring road with lots on both sides, special spots, twelve start flags and scenery.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class cBANKREAD;
}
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
// Spot kinds every sample map has: airport, bank, go-this-way, jail, hospital, and the point spots.
constexpr uint32_t kSampleSpotKinds[] = {0, 2, 3, 8, 9, 10, 11, 12};
constexpr const char* kSampleNewsFile = "news.ndb";

// Makes the map on the theme and writes programFolder\MapData\<name>.YMD; spotBank (may be null) draws the
// spots on its small map. False when it cannot be made or written.
bool WriteSampleMap(const sSampleMapPlan& plan, mapdoc::cTHEME& theme, engine::cBANKREAD* spotBank,
                    const std::string& programFolder);

}  // namespace tools
