// Rules whose bodies come with the actions, checks, events, market, votes and auctions; each does
// nothing yet.
#include "localserver/protocol/pending_rules.h"

namespace localserver {

void SetPlayerStat(const sPlayerStat&) {}

void RelayMessage(const sRelayMessage&) {}

void HandleGameAction(int32_t, const sGameAction&) {}

// Refuses every request until the request checks exist.
int ValidateRequest(int) {
  return 0;
}

void CarryOutTransaction(sTransaction*) {}

void SendLeaveNotices(int32_t) {}

void EconomyTick() {}

void SeedStockMarket(int32_t) {}

void CancelLotAuction(cBUILDIN*) {}

void ReleaseKickVotes(cPLAYER*) {}

void SettleAuctionsOf(cPLAYER*) {}

}  // namespace localserver
