// What the player rules fill for the board's items: a dog's bite sends its player to the hospital by
// ambulance and writes the notice line; a ride's player enters the hospital (ambulance) or the jail
// (police car). An empty entry does nothing.
#pragma once

#include <array>
#include <string_view>

#include "client/core/hook_entries.h"

namespace client {

class cITEM;
class cPLAYER;

struct sItemHooks {
  // The player rules' dog bite at the end of a dog's walk (players/).
  void (*DogBite)(cITEM* dog) = nullptr;
  // The player rules' arrival at the end of a ride (players/).
  void (*RideArrived)(cITEM* vehicle, cPLAYER* player) = nullptr;
};
extern sItemHooks gItemHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kItemHooksStillEmpty{};
std::array<sHookEntry, 2> HookEntries(const sItemHooks& hooks);

}  // namespace client
