// Rules whose bodies come with the checked requests, market, votes and auctions; each does nothing yet.
#include "localserver/protocol/pending_rules.h"

namespace localserver {

// Refuses every board command until its checks exist.
int ValidateRequest(int) {
  return 0;
}

void EconomyTick() {}

void SeedStockMarket(int32_t) {}

void CancelLotAuction(cBUILDIN*) {}

void ReleaseKickVotes(cPLAYER*) {}

void SettleAuctionsOf(cPLAYER*) {}

}  // namespace localserver
