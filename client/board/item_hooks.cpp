// The board items' entries filled by later parts.
#include "client/board/item_hooks.h"

namespace client {

sItemHooks gItemHooks;

std::array<sHookEntry, 3> HookEntries(const sItemHooks& hooks) {
  return {{{"CharacterAtSeat", hooks.CharacterAtSeat != nullptr},
           {"DogBite", hooks.DogBite != nullptr},
           {"RideArrived", hooks.RideArrived != nullptr}}};
}

}  // namespace client
