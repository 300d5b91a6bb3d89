// The tool kinds (rows of the tool table) that the rules of the tools' uses name, on the server and in the
// game program.
#pragma once

#include <cstdint>

#include "localserver/world/rule_tables.h"

namespace localserver::tool_kind {

enum : int32_t {
  kMotorbike = 0,
  kCar = 1,
  kTruck = 2,
  kBuilder = 3,
  kSweeper = 4,
  kTeleporter = 5,
  kAirTicket = 6,
  kRoadblock = 7,
  kMine = 8,
  kTimeBomb = 9,
  kNuclear = 10,
  kMissile = 11,
  kFreezeMissile = 12,
  kDog = 13,
  kPotion = 14,
};

static_assert(kPotion + 1 == kToolKinds, "the tool table has a row per kind");

}  // namespace localserver::tool_kind
