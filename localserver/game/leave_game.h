// A seat leaves a running or a starting game.
#pragma once

#include <cstdint>

namespace localserver {

// The seat with the key leaves the running game. While nobody else is leaving (LeavingValue -1) its player
// is released and retired and the others are told (events 100 and 101); the seat is freed.
void LeaveRunningGame(int32_t key);
// The seat with the key is marked as quitting; the heartbeat takes its player out.
void LeaveStartingGame(int32_t key);

}  // namespace localserver
