// Share trades, auctions and kick votes asked for by a client, checked against what the player holds.
#include "localserver/economy/economy_transactions.h"

#include <algorithm>

#include "engine/base/random.h"
#include "localserver/actions/action_steps.h"
#include "localserver/board/lot_passing.h"
#include "localserver/economy/auctions.h"
#include "localserver/economy/kick_votes.h"
#include "localserver/economy/stock_holdings.h"
#include "localserver/economy/stock_market.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/transaction_codes.h"
#include "localserver/world/board_objects.h"

namespace localserver {

namespace {

// The seed range for trades. A seed below it is packed into Value1 and then handed to
// UpdateShareVolumes.
constexpr uint32_t kTradeSeeds = 2000;

// A company that trades: listed, not bankrupt and not suspended.
sCompany* TradedCompany(int32_t index) {
  cGameState* game = gGameState;
  // A negative or out-of-range index gives null. Every trade path therefore rejects an unknown
  // company before it looks at money or holdings.
  if (index < 0 || static_cast<size_t>(index) >= game->Companies.size()) return nullptr;
  sCompany& company = game->Companies[static_cast<size_t>(index)];
  // A bankrupt company, or one with a nonzero SuspendHours (set by SetTradingHalt), is refused the
  // same way as an unknown index.
  return company.Bankrupt == 0 && company.SuspendHours == 0 ? &company : nullptr;
}

// The count is written back with the trade's seed beside it: count * 2000 + seed.
int32_t TradeSeed(sTransaction& record) {
  // The count is packed with unsigned arithmetic, so a huge count wraps instead of overflowing.
  // For example, count 5 with seed 123 is written back as 10123.
  const auto seed = static_cast<int32_t>(engine::RandomBelow(kTradeSeeds));
  record.Value1 =
      static_cast<int32_t>(static_cast<uint32_t>(record.Value1) * kTradeSeeds + static_cast<uint32_t>(seed));
  return seed;
}

void AfterTrade(cPLAYER& player, int32_t company, int32_t seed) {
  // The company's offered and wanted volumes are redrawn from the trade's seed. Then the player's
  // StockCost and StockValue are recomputed from his holdings.
  UpdateShareVolumes(company, seed);
  player.UpdateStockTotals();
}

// The proceeds less a fee of one percent go to the deposit.
bool SellShares(sTransaction& record, cPLAYER& player) {
  const int32_t company = record.Argument;
  const int64_t count = record.Value1;
  const int64_t price = record.Value2;
  sStockHolding* holding = FindStockHolding(player.HoldingsHead, company);
  // A sale needs an existing holding with at least count shares. A refused sale returns before
  // TradeSeed, so Value1 stays the plain count.
  if (!TradedCompany(company) || count < 1 || price < 0 || !holding || count > holding->Shares) return false;
  // Both terms truncate separately. For example, 10 shares at price 2550 give 255 less a fee of 2
  // (25500 / 10000), so 253 goes to the deposit.
  const int64_t proceeds = count * price / 100 - count * price / 10000;
  player.AddDepositKeepCash(proceeds);
  player.StockIncome += static_cast<uint64_t>(proceeds);
  holding->Shares -= static_cast<uint32_t>(count);
  // An emptied holding is unlinked, so FindStockHolding never finds a holding with zero shares.
  if (holding->Shares == 0) player.RemoveStockHolding(holding);
  AfterTrade(player, company, TradeSeed(record));
  return true;
}

// Paid from the deposit, a shortfall from cash; a purchase beyond the free shares or beyond both is
// answered with code 9 and changes nothing.
bool BuyShares(sTransaction& record, cPLAYER& player) {
  const int32_t company = record.Argument;
  const int64_t count = record.Value1;
  const int64_t price = record.Value2;
  if (!TradedCompany(company) || count < 1 || price < 0) return false;
  sStockHolding* holding = FindStockHolding(player.HoldingsHead, company);
  const uint64_t shares = (holding ? uint64_t{holding->Shares} : 0) + static_cast<uint64_t>(count);
  // The new total must fit the holding's 32-bit share field. An overflow is refused before any
  // seed is drawn.
  if (shares > UINT32_MAX) return false;
  const int64_t cost = count * price / 100;
  // The seed is drawn before the checks below. A refused purchase therefore still returns true, so
  // its reply carries the packed count and seed with the code rewritten.
  const int32_t seed = TradeSeed(record);
  if (count > FreeShares(company) || cost > int64_t{player.PlayerBlock.Deposit} + player.PlayerBlock.Cash) {
    record.Code = kBuyRefused;
    return true;
  }
  if (holding) {
    // Old and new shares are weighted together. For example, 100 shares at average 1000 plus 50
    // bought at 1600 give (80000 + 100000) / 150 = 1200.
    const uint64_t value =
        static_cast<uint64_t>(count * price) + uint64_t{holding->AveragePrice} * holding->Shares;
    holding->AveragePrice = static_cast<uint32_t>(value / shares);
    holding->Shares = static_cast<uint32_t>(shares);
  } else if (!player.AddStockHolding(company, static_cast<uint32_t>(count), static_cast<uint32_t>(price))) {
    return false;
  }
  // Money is taken only after the holding is in place. The check above compared the cost with
  // deposit and cash together.
  player.PayFromDeposit(cost);
  player.StockSpending += static_cast<uint64_t>(cost);
  AfterTrade(player, company, seed);
  return true;
}

// A player's own lot only.
bool PutLotUp(const sTransaction& record, cPLAYER& player) {
  // An unknown lot gives null. The lot's Owner must equal the player's seat before AuctionLot is
  // called.
  const cBUILDIN* lot = LotAt(record.Value2);
  return lot && lot->Owner == player.SeatIndex && AuctionLot(&player, record.Value2, record.Value1);
}

bool Vote(const sTransaction& record, const cPLAYER& player) {
  sKickVote* vote = FindKickVote(record.Argument);
  // The voter's column is his position among the active players. An inactive voter gets -1, which
  // SetVote ignores.
  if (!vote || (record.Value1 != 0 && record.Value1 != 1)) return false;
  vote->SetVote(ActivePosition(player), record.Value1);
  return true;
}

}  // namespace

bool ApplyEconomyTransaction(sTransaction& record, cPLAYER& player) {
  switch (record.Code) {
    case kSellShares:
      return SellShares(record, player);
    case kBuyShares:
      return BuyShares(record, player);
    case kCancelAuction:
      return CancelAuction(&player, record.Value2);
    case kAuctionLot:
      return PutLotUp(record, player);
    case kAuctionTool:
      return AuctionToolOrCard(&player, kAuctionKindTool, record.Value2, record.Value1);
    case kAuctionCard:
      return AuctionToolOrCard(&player, kAuctionKindCard, record.Value2, record.Value1);
    case kBid:
      return BidOnAuction(&player, record.Value2, record.Value1);
    case kOpenKickVote:
      // Only one vote may be open per seat, and only against an active player. Opening a vote
      // casts no ballot.
      if (FindKickVote(record.Argument) || !ActivePlayer(record.Argument)) return false;
      OpenKickVote(record.Argument);
      return true;
    case kKickVote:
      return Vote(record, player);
    default:
      return false;
  }
}

}  // namespace localserver
