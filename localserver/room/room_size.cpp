// How many seats a room made from a map has, and which of them the map closes or gives a computer player.
#include "localserver/room/room_size.h"

namespace localserver {

namespace {

uint32_t SlotType(const sMapScenario& scenario, int seat) {
  return scenario.MapSettingsUsable != 0 ? scenario.PlayerSlots[seat].SlotType : kSlotHuman;
}

}  // namespace

int RoomSeatCount(const sMapScenario& scenario) {
  const uint32_t players = scenario.StartFlagCount;
  return static_cast<int>(players < kScenarioSlotCount ? players : kScenarioSlotCount);
}

bool ClosesSlot(const sMapScenario& scenario, int seat) {
  return SlotType(scenario, seat) == kSlotEmpty;
}

bool SeatsComputerSlot(const sMapScenario& scenario, int seat) {
  return SlotType(scenario, seat) == kSlotComputer;
}

}  // namespace localserver
