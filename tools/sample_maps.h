// The sample maps: a ring road with lots on both sides, special spots, start flags and scenery.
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
  // A market street: start flag 1 followed by the event spots (kSampleMarketSpots), which stop every
  // passer; the map has four start flags and fixes its four seats on them (the human at flag 1).
  bool market = false;
};
constexpr uint32_t kSampleMapCount = 3;
extern const sSampleMapPlan kSampleMaps[kSampleMapCount];
// The places for start flags spread along a sample map's ring, numbered from 1 in walking order: each holds a
// start flag of its number, on the market only those of kSampleMarketFlagPlaces.
constexpr uint32_t kSampleStartFlagPlaces = 12;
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
// The market street's spots in walking order from start flag 1: lottery, insurance, bank, item shop, magic
// house.
constexpr uint32_t kSampleMarketSpots[] = {7, 1, mapdoc::kSpotBank, 4, 5};
// The market's seats: the human's start money, and the start flags of the human and the three computers, its
// only start flags, which stand on these places of the ring.
constexpr uint32_t kSampleMarketCash = 30000;
constexpr uint32_t kSampleMarketDeposit = 50000;
constexpr uint32_t kSampleMarketFlags[] = {1, 2, 3, 4};
constexpr uint32_t kSampleMarketFlagPlaces[] = {1, 4, 7, 10};
// The human's start level and points for the shop, and the card and tool kinds he holds (turn-about and
// tortoise; road block and mine).
constexpr uint32_t kSampleMarketLevel = 5;
constexpr uint32_t kSampleMarketPoints = 100;
constexpr uint8_t kSampleMarketCards[] = {8, 10};
constexpr uint8_t kSampleMarketTools[] = {7, 8};
constexpr const char* kSampleNewsFile = "news.ndb";

// Makes the map on the theme and writes programFolder\MapData\<name>.YMD; the spots take their pictures from
// mapdoc::gSpecialBank when it is set, for the small map. False when it cannot be made or written.
bool WriteSampleMap(const sSampleMapPlan& plan, mapdoc::cTHEME& theme, const std::string& programFolder);
// The same map written to path, its scenario changed by adjust (when given) after the sample's is filled.
bool WriteSampleMapAs(const sSampleMapPlan& plan, mapdoc::cTHEME& theme, const std::string& path,
                      void (*adjust)(sMapScenario&));

}  // namespace tools
