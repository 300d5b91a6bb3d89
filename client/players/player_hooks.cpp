// The client player's entries filled by later parts.
#include "client/players/player_hooks.h"

namespace client {

sPlayerHooks gPlayerHooks{};

}  // namespace client
