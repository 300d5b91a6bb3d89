// What the player rules fill for the board's objects: the character of a seat; a dog's bite sends its player
// to the hospital by ambulance and writes the notice line; a ride's player enters the hospital (ambulance) or
// the jail (police car). An empty entry does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"

namespace client {

class cBoardCharacter;
class cITEM;

struct sItemHooks {
  // The player of seat 0-11, or null (players/).
  cBoardCharacter* (*CharacterAtSeat)(int32_t seat) = nullptr;
  // The player rules' dog bite at the end of a dog's walk (players/).
  void (*DogBite)(cITEM* dog) = nullptr;
  // The player rules' arrival at the end of a ride (players/).
  void (*RideArrived)(cITEM* vehicle, cBoardCharacter* player) = nullptr;
};
extern sItemHooks gItemHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kItemHooksStillEmpty{};
std::array<sHookEntry, 3> HookEntries(const sItemHooks& hooks);

}  // namespace client
