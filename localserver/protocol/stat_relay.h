// Statistics from the clients (kind 6) and messages relayed to seats (kind 52).
#pragma once

#include "localserver/protocol/game_records.h"

namespace localserver {

// Stores a statistic of a seat or of the game by its code and sends it on to everybody; a player's
// statistic for a seat without a player is dropped. Nothing before the game runs.
void SetPlayerStat(const sPlayerStat& stat);
// Sends the message once to every connected seat of its mask.
void RelayToSeats(const sRelayMessage& message);

}  // namespace localserver
