// Rules that the dispatcher and the heartbeat hand over to, whose bodies are not built yet.
#pragma once

#include <cstdint>

#include "localserver/protocol/game_records.h"

namespace localserver {

class cPLAYER;
class cBUILDIN;

// The economy's part of the per-tick rule chain.
void EconomyTick();
// The stock market's companies from a seed (0-1999).
void SeedStockMarket(int32_t seed);
// A lot's auction ends: its bidder is refunded.
void CancelLotAuction(cBUILDIN* lot);
// A leaving player's kick votes and auctions.
void ReleaseKickVotes(cPLAYER* player);
void SettleAuctionsOf(cPLAYER* player);

}  // namespace localserver
