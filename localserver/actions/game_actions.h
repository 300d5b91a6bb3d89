// Player actions of a running game (kind 23): each request is checked, carried out and answered from the
// one action buffer.
#pragma once

#include <cstdint>

#include "localserver/protocol/game_records.h"

namespace localserver {

// Requests of unknown codes, and those that name no player, a ticket or slot out of range, or a player
// whose state forbids the action, change nothing and get no answer. Nothing while no game runs.
void HandleGameAction(int32_t key, const sGameAction& request);

}  // namespace localserver
