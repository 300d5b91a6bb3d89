// Rules whose bodies come with the market, votes and auctions; each does nothing yet.
#include "localserver/protocol/pending_rules.h"

namespace localserver {

void EconomyTick() {}

void SeedStockMarket(int32_t) {}

void CancelLotAuction(cBUILDIN*) {}

void ReleaseKickVotes(cPLAYER*) {}

void SettleAuctionsOf(cPLAYER*) {}

}  // namespace localserver
