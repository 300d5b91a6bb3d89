// How many seats a room made from a map has, and which of them the map closes or gives a computer player.
#pragma once

#include <cstdint>

#include "mapdoc/scenario_block.h"

namespace localserver {

// Types of a scenario's player slots.
enum : uint32_t { kSlotEmpty = 0, kSlotHuman = 1, kSlotComputer = 2 };

// The scenario's player count, at most 12.
int RoomSeatCount(const sMapScenario& scenario);
// A map that fixes its seats closes its empty slots and gives its computer slots computer players.
bool ClosesSlot(const sMapScenario& scenario, int seat);
bool SeatsComputerSlot(const sMapScenario& scenario, int seat);

}  // namespace localserver
