// The world's entries filled by the folders above.
#include "client/world/world_hooks.h"

namespace client {

sWorldHooks gWorldHooks;

std::array<sHookEntry, 1> HookEntries(const sWorldHooks& hooks) {
  return {{{"ClearBoardEffects", hooks.ClearBoardEffects != nullptr}}};
}

}  // namespace client
