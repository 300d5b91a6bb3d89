// The game core's entries filled by later parts.
#include "client/net/game_core_hooks.h"

namespace client {

sGameCoreHooks gGameCoreHooks{};

}  // namespace client
