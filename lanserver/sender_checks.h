// Which player may send which record: the check before a record reaches the rules.
#pragma once

#include <cstdint>

namespace localserver {
class cGameState;
}

namespace lanserver {

// The seat whose player is `player`, -1 when he holds none.
int SeatOfPlayer(const localserver::cGameState& game, uint32_t player);

// True when the player may send this record (kind = its length) to the game: create and join from anybody;
// everything else only from a seated player; records that name a seat only from that seat's player (the
// host also for a computer's seat, a team leader for his team's members); the room's host commands and the
// setting of the rules only from the host; the records of a running game (moves, cards, a seat's
// statistics, transactions, game actions, relays) only for the sender's own seat or a computer seat his
// machine hosts.
bool MaySend(const localserver::cGameState& game, uint32_t player, uint16_t kind, const uint8_t* record);

}  // namespace lanserver
