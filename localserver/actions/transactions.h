// Transactions of a running game (kind 17): money between cash and deposit, cards and tools given back,
// given to another seat or reordered, and the points; share trades, auctions and kick votes go to the
// economy.
#pragma once

namespace localserver {

// Checks the game's incoming transaction and, when it is allowed, applies it and sends it back as it now
// stands. A transaction for a seat without a player, beyond what the player holds, naming slots or seats
// out of range, or of a code not handled here changes nothing and is not answered.
void ApplyTransaction();

}  // namespace localserver
