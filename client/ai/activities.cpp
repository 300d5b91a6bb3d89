// The computer player's activities besides the move: a card by its rule, a skill and a tool by theirs, stock
// trades and auction bids.
#include <algorithm>

#include "client/ai/board_probe.h"
#include "client/ai/computer_ai.h"
#include "client/ai/item_rules.h"
#include "client/board/lot.h"
#include "client/net/game_action_sends.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "engine/base/random.h"
#include "localserver/economy/auctions.h"

namespace client {
namespace {

// Each Last…Try field keeps the time of the last attempt; a call sooner than its gap returns at
// once, and an attempt uses up the gap even when nothing is sent.
constexpr uint32_t kCardTryGapMs = 500;
constexpr uint32_t kTradeTryGapMs = 500;
constexpr uint32_t kBidTryGapMs = 1000;
constexpr uint32_t kSkillTryGapMs = 500;
constexpr uint32_t kToolTryGapMs = 500;
// A skill sent puts off the next decision.
constexpr uint32_t kSkillPauseMs = 1000;
// Skills come from this many words of the character row, starting at kCharacterSkillWord.
constexpr uint32_t kSkillSlots = 5;
// The highest point bid ThingBid returns; a larger one stops bidding.
constexpr int32_t kMostPoints = 999;
// Sent as the target byte when a request has no target.
constexpr uint8_t kNoTarget = 255;

// Character profile columns.
constexpr int kInvestmentColumn = 15;
constexpr int kProfitTakingColumn = 17;
constexpr int kMostHoldingsColumn = 18;
constexpr int kStopLossColumn = 20;

uint32_t Random(uint32_t n) {
  return engine::RandomBelow(n);
}

int32_t Profile(const cPLAYER& player, int column) {
  return player.CharacterRow.Word[static_cast<size_t>(column)];
}

// The company's price in the market's phase of the game hour, in hundredths. The hours carried over from a
// loaded game count: the server's hours go on from the saved game's.
int32_t PhasePrice(const localserver::sCompany& company) {
  // The game hour falls into one of eight three-hour phases: hour 50 gives 50 % 24 = 2, phase 0;
  // hour 23 gives phase 7.
  const uint32_t phase = static_cast<uint32_t>(CarriedGameHours()) % 24 / 3;
  return company.PeriodPrice[phase];
}

int32_t HoldingCount(const cPLAYER& player) {
  int32_t count = 0;
  for (const localserver::sStockHolding* h = player.HoldingsHead; h; h = h->Next) ++count;
  return count;
}

// The price of a tool or card in the shop, in points.
int32_t ShopPrice(const localserver::sAuctionSlot& slot) {
  const cGameWorld& world = *gGameWorld;
  // A negative item, or a kind beyond the table, has price 0.
  if (slot.Item < 0) return 0;
  if (slot.Kind == localserver::kAuctionKindTool)
    return slot.Item < localserver::kToolKinds ? world.Tools[static_cast<size_t>(slot.Item)].Price : 0;
  return slot.Item < localserver::kCardKinds ? world.Cards[static_cast<size_t>(slot.Item)].Price : 0;
}

// A bid for a tool or card in points: the amount, 0 to pass this slot, -1 to stop bidding.
int32_t ThingBid(const cPLAYER& player, const localserver::sAuctionSlot& slot) {
  const int32_t points = player.Block.Points;
  // Passes when the standing bid or the asking price already reaches the player's points.
  if (slot.Bid >= points || slot.Price >= points) return 0;
  const int32_t floor = std::max(slot.Price, slot.Bid);
  const int32_t n = std::max((points - floor) / 5, 1);
  const int32_t m = floor + static_cast<int32_t>(Random(static_cast<uint32_t>(n)));
  const int32_t r = static_cast<int32_t>(Random(3)) + 1;
  // r is 1 to 3. With 1000 points, a price of 200 and a bid of 300, floor is 300 and m is 300 plus
  // a draw below 140; for a shop price of 150, r = 1 always stops, and r = 3 bids when m is 450 or
  // less.
  if (int64_t{r} * ShopPrice(slot) < m || m > kMostPoints) return -1;
  return m;
}

// A bid for a lot in cash: the amount, 0 to pass this slot, -1 to stop bidding.
int32_t LotBid(const cPLAYER& player, const localserver::sAuctionSlot& slot) {
  if (slot.Bid >= player.Block.Cash) return 0;
  const cBUILDIN* lot = LotAt(slot.Item);
  if (!lot) return 0;
  const cGameWorld& world = *gGameWorld;
  // Value of the lot: price index times (build cost × level + land price).
  const int64_t value = int64_t{world.PriceIndex} * (int64_t{lot->BuildCost} * lot->Level + lot->LandPrice);
  const int64_t lots = world.Lots.List.Count();
  int64_t owned = 0;
  for (const cPLAYER* p = world.Players.Head(); p; p = p->Next()) owned += p->LotsOwned;
  const int64_t free = std::max<int64_t>(lots - owned, 0);
  // Fewer free lots raise the worth: value 1000, 10 lots and 6 owned leave 4 free, so worth = 2000
  // − 400 = 1600.
  const int64_t worth = 2 * value - (lots > 0 ? value * free / lots : 0);
  if (worth < slot.Price || worth < slot.Bid) return -1;
  const int64_t floor = std::max(slot.Price, slot.Bid);
  const int64_t margin = worth - floor;
  if (margin < 1) return -1;
  // The bid adds a draw below margin / 5 + 1 to the floor: floor 1200 and margin 400 give 1200 to
  // 1280.
  return static_cast<int32_t>(floor + Random(static_cast<uint32_t>(margin / 5 + 1)));
}

}  // namespace

bool cComputerAi::UseCardByRule(cPLAYER& player, uint32_t time, int32_t slot) {
  sAiTurnState& turn = player.AiTurn;
  uint32_t flag = 1;
  // A negative slot asks for paced play: throttled, from slot 0, with the time as the rule's flag;
  // a given slot uses flag 1.
  if (slot < 0) {
    if (time < turn.LastCardTry + kCardTryGapMs) return false;
    turn.LastCardTry = time;
    slot = 0;
    flag = time;
  }
  if (slot >= localserver::kPlayerCardSlots) return false;
  const int32_t kind = player.Block.CardSlots[slot];
  if (kind < 0 || kind >= localserver::kCardKinds) return false;
  uint8_t target = kNoTarget;
  int32_t a = -1;
  int32_t b = -1;
  CardRules.Rules[static_cast<size_t>(kind)](player, flag, slot, target, a, b);
  // A negative slot after the rule sends no card.
  if (slot < 0) return false;
  Request = {localserver::kTransactionCard,
             static_cast<uint8_t>(player.Seat),
             static_cast<uint8_t>(slot),
             target,
             a,
             b};
  Send(localserver::sTransaction::kKind);
  return true;
}

void cComputerAi::UseSkill(cPLAYER& player, uint32_t time) {
  sAiTurnState& turn = player.AiTurn;
  if (time < turn.LastSkillTry + kSkillTryGapMs) return;
  turn.LastSkillTry = time;
  // One of the five skill words at random; a negative or out-of-range word ends the attempt.
  const int32_t skill =
      Profile(player, localserver::kCharacterSkillWord + static_cast<int>(Random(kSkillSlots)));
  if (skill < 0 || skill >= localserver::kSkillCount) return;
  const localserver::sSkillInfo& info = gGameWorld->Skills[static_cast<size_t>(skill)];
  const localserver::sPlayerBlock& block = player.Block;
  if (block.Level < info.Level || block.Points < info.PointsCost || block.Energy < info.StaminaCost ||
      !info.Enabled)
    return;
  sAiAim aim;
  if (!AimSkill(player, skill, &aim)) return;
  SendSkillUse(skill, player.Seat, aim.Target, aim.A, -1);
  // A sent skill moves LastDecision later by one second.
  turn.LastDecision += kSkillPauseMs;
}

void cComputerAi::UseTool(cPLAYER& player, uint32_t time) {
  sAiTurnState& turn = player.AiTurn;
  if (time < turn.LastToolTry + kToolTryGapMs) return;
  turn.LastToolTry = time;
  // A random tool slot; an empty one still uses up this try.
  const auto slot = static_cast<int32_t>(Random(localserver::kPlayerToolSlots));
  const int32_t kind = player.Block.ToolSlots[slot];
  if (kind < 0 || kind >= localserver::kToolKinds) return;
  sAiAim aim;
  if (!AimTool(player, kind, &aim)) return;
  Request = {localserver::kTransactionTool,
             static_cast<uint8_t>(player.Seat),
             static_cast<uint8_t>(slot),
             aim.Target,
             aim.A,
             aim.B};
  Send(localserver::sTransaction::kKind);
}

void cComputerAi::TradeStocks(cPLAYER& player, uint32_t time) {
  cGameWorld& world = *gGameWorld;
  sAiTurnState& turn = player.AiTurn;
  if (!world.Scenario.StockMarketEnabled || world.Companies.empty()) return;
  if (time < turn.LastTradeTry + kTradeTryGapMs) return;
  turn.LastTradeTry = time;

  const int64_t wealth = int64_t{player.Block.Cash} + player.Block.Deposit;
  const int64_t invest = Profile(player, kInvestmentColumn);
  // The investment column is the percent of total wealth to hold in stock, less what is held; it
  // is clamped to 0..Deposit. Cash 3000, deposit 2000, stock 1000 and column 30 give 6000 / 100 ×
  // 30 − 1000 = 800.
  int64_t budget = (wealth + player.StockValue) / 100 * invest - player.StockValue;
  budget = std::clamp<int64_t>(budget, 0, std::max<int64_t>(player.Block.Deposit, 0));
  const bool shortOfMoney = wealth < player.OpeningWealth;
  // Selling is chosen when wealth is below the opening wealth, when nothing is left to invest
  // under a nonzero column, or on a coin flip.
  const bool sell = shortOfMoney || (budget == 0 && invest != 0) || Random(2) == 1;

  if (!sell) {
    if (HoldingCount(player) >= Profile(player, kMostHoldingsColumn)) return;
    // The company follows the time, modulo the market's count.
    const int32_t index = static_cast<int32_t>(time % static_cast<uint32_t>(world.StockCount()));
    const localserver::sCompany& company = world.Companies[static_cast<size_t>(index)];
    if (company.Bankrupt || company.SuspendHours > 0) return;
    const int32_t price = PhasePrice(company);
    if (price <= 0) return;
    // Prices are in hundredths, hence the × 100: budget 800 at price 250 allows 320 shares, halved
    // to 160 (fewer if less are offered).
    const int64_t shares = std::min<int64_t>(company.SharesOffered, budget * 100 / price) / 2;
    if (shares < 1) return;
    SendTransaction(player, localserver::kBuyShares, static_cast<uint8_t>(index),
                    static_cast<int32_t>(shares), price);
    turn.MayTrade = 0;
    return;
  }

  const localserver::sStockHolding* gain = nullptr;
  const localserver::sStockHolding* loss = nullptr;
  int32_t gainRatio = 0;
  int32_t lossRatio = 0;
  for (const localserver::sStockHolding* h = player.HoldingsHead; h; h = h->Next) {
    if (h->Company < 0 || h->Company >= world.StockCount()) continue;
    const int16_t price = static_cast<int16_t>(PhasePrice(world.Companies[static_cast<size_t>(h->Company)]));
    const int16_t d = static_cast<int16_t>(price - static_cast<int16_t>(h->AveragePrice));
    if (d == 0) continue;
    // ratio = price / (price − average): 110 over 100 gives 11 and 200 over 100 gives 2, so a
    // smaller positive ratio is a larger gain; 90 over 100 gives −9 and 50 gives −1, so the loss
    // kept is the one whose ratio is nearest −1.
    const int32_t ratio = price / d;
    if (ratio >= 1 && ratio <= 9999 && (!gain || ratio < gainRatio)) {
      gain = h;
      gainRatio = ratio;
    } else if (ratio >= -9999 && ratio <= -1 && (!loss || ratio > lossRatio)) {
      loss = h;
      lossRatio = ratio;
    }
  }
  const auto sellWhole = [&](const localserver::sStockHolding& h) {
    const int32_t price = PhasePrice(world.Companies[static_cast<size_t>(h.Company)]);
    SendTransaction(player, localserver::kSellShares, static_cast<uint8_t>(h.Company),
                    static_cast<int32_t>(h.Shares), price);
    turn.MayTrade = 0;
  };
  const int32_t takeProfit = Profile(player, kProfitTakingColumn) * 10;
  // Profit taking sells only at ratio 10 or under, for example price 100 on average 90; the call
  // returns either way, so the stop-loss is not checked in it.
  if ((static_cast<int32_t>(Random(60)) > takeProfit || shortOfMoney) && gain) {
    if (gainRatio <= 10) sellWhole(*gain);
    return;
  }
  if (!loss) return;
  const int32_t price = PhasePrice(world.Companies[static_cast<size_t>(loss->Company)]);
  // Stop-loss floor: average 100 with column 20 gives 80; a phase price of 80 or less sells the
  // whole holding.
  const int64_t floor = int64_t{loss->AveragePrice} * (100 - Profile(player, kStopLossColumn)) / 100;
  if (price <= floor) sellWhole(*loss);
}

void cComputerAi::BidAtAuctions(cPLAYER& player, uint32_t time) {
  sAiTurnState& turn = player.AiTurn;
  // Unless Random(10) gives 0 or 1 the call ends; the gap starts only after that draw.
  if (Random(10) > 1 || time < turn.LastBidTry + kBidTryGapMs) return;
  turn.LastBidTry = time;
  if (turn.AuctionSellers == 0) return;
  // Each round that passes raises BidPatience, so the draw reaches above 10 more often and stops
  // more calls.
  if (Random(turn.BidPatience + 1u) > 10) return;
  ++turn.BidPatience;
  for (int32_t seat = 0; seat < kSeatCount; ++seat) {
    // AuctionSellers holds one bit per seat; the player's own auctions are skipped.
    if (!(turn.AuctionSellers >> seat & 1) || seat == player.Seat) continue;
    const cPLAYER* seller = PlayerAtSeat(seat);
    if (!seller) continue;
    for (int32_t index = 0; index < localserver::kAuctionSlots; ++index) {
      const localserver::sAuctionSlot& slot = seller->AuctionSlots[static_cast<size_t>(index)];
      if (slot.Kind == localserver::kAuctionEmpty || slot.Bidder == player.Seat) continue;
      const int32_t bid =
          slot.Kind == localserver::kAuctionKindLot ? LotBid(player, slot) : ThingBid(player, slot);
      // A −1 from either rule ends all bidding in this call, later sellers included.
      if (bid < 0) return;
      if (bid == 0) continue;
      // The last argument packs seller and slot as seat × kAuctionSlots + index.
      SendTransaction(player, localserver::kBid, kNoTarget, bid, seat * localserver::kAuctionSlots + index);
    }
  }
}

}  // namespace client
