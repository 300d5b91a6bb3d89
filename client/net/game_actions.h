// The server's game actions (kind 23), player statistics (kind 6) and relayed chat lines (kind 52) brought
// into the client world. Seats, slots, kinds, lots, person rows and voice numbers outside their ranges
// change nothing.
#pragma once

#include "localserver/protocol/game_records.h"

namespace client {

class cPLAYER;

// The player's pending events are cut up to the record next in the queue; it looks at its events again.
void Interrupt(cPLAYER& player);

// The local player's game is over (the server's answer to his surrender): his result and the end screen.
void GameOver();

// Copies the record into the send layer's game-action record and acts on it there.
void OnGameAction(const localserver::sGameAction& record);
void OnPlayerStat(const localserver::sPlayerStat& record);
// Copies the record into the send layer's chat record; shown when it is addressed to the local seat.
void OnRelayChat(const localserver::sRelayMessage& record);

}  // namespace client
