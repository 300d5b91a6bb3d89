// The transactions of the economy: share trades, auctions and kick votes.
#pragma once

namespace localserver {

class cPLAYER;
struct sTransaction;

// Applies a transaction of codes 7, 8 and 11-17 for the player, writing back what the server decided.
// False when refused (nothing changed, nothing to send) or when the code is none of these.
bool ApplyEconomyTransaction(sTransaction& record, cPLAYER& player);

}  // namespace localserver
