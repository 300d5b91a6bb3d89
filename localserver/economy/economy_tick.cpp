// The economy's hourly step: a trading day every 24 hours, the periods' highs and lows every 3, a news item
// picked at hour 12 and applied at hour 15 of every 72, then suspensions, auctions and kick votes.
#include "localserver/economy/economy_tick.h"

#include <algorithm>

#include "engine/base/random.h"
#include "localserver/economy/auctions.h"
#include "localserver/economy/kick_votes.h"
#include "localserver/economy/stock_market.h"
#include "localserver/game/game_state.h"
#include "localserver/news/effect_engine.h"
#include "localserver/news/news_pick.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/server_transport.h"

namespace localserver {

namespace {

// A trading day falls on every hour that is a multiple of 24.
constexpr uint32_t kHoursPerDay = 24;
// The highs and lows are recorded on the other hours that are multiples of 3.
constexpr uint32_t kHoursPerPeriod = 3;
// News follows a 72-hour cycle. The pick and the apply hours below are positions within that
// cycle.
constexpr uint32_t kNewsCycle = 72;
constexpr uint32_t kNewsPick = 12;
constexpr uint32_t kNewsApply = 15;
// Seeds for the market day and for news effects are drawn in the range 0 to 1999.
constexpr uint32_t kMarketSeeds = 2000;
// The amount by which a closed market's remaining time shrinks each day.
constexpr int32_t kDayMilliseconds = 24000;

// Sub-codes of the market record.
enum : uint8_t { kMarketDay = 1, kSuspensionEnds = 4, kMarketOpens = 5, kPriceIndexRises = 6 };

void SendMarketRecord(uint8_t subCode, int32_t value) {
  cGameState* game = gGameState;
  // The record is cleared before each send, so fields from an earlier record do not carry over.
  // The value is cut to 16 bits.
  game->MarketRecord = sMarketNews{};
  game->MarketRecord.SubCode = subCode;
  game->MarketRecord.Value = static_cast<int16_t>(value);
  SendToAll(game->MarketRecord);
}

// The day is computed before its seed goes out, as at the start of the game.
void TradingDay() {
  const auto seed = static_cast<int32_t>(engine::RandomBelow(kMarketSeeds));
  StockMarketTick(seed);
  SendMarketRecord(kMarketDay, seed);
}

// False when a record's receiver replaced the game.
bool DayStart(cGameState* game, uint32_t generation) {
  if (game->BoardScenario().StockMarketEnabled) {
    // While the market is closed, no trading day runs. For example, 30000 left drops to 6000 and
    // then to 0; on the day it reaches 0, a trading day runs and the opening record goes out.
    if (game->MarketClosedTime <= 0) {
      TradingDay();
    } else {
      game->MarketClosedTime =
          game->MarketClosedTime > kDayMilliseconds ? game->MarketClosedTime - kDayMilliseconds : 0;
      if (game->MarketClosedTime == 0) {
        TradingDay();
        if (!GameIsCurrent(generation)) return false;
        SendMarketRecord(kMarketOpens, 65535);
      }
    }
    if (!GameIsCurrent(generation)) return false;
  }
  // The price index is checked every day, even when the scenario has no stock market.
  RaisePriceIndex();
  return GameIsCurrent(generation);
}

// The period is the hour within the day divided by 3, so it is 1 to 7. For example, hour 51 gives
// 3 and then period 1. Bankrupt companies keep their highs and lows.
void RecordPeriod(cGameState* game, uint32_t period) {
  for (sCompany& c : game->Companies) {
    if (c.Bankrupt != 0) continue;
    c.HighPrice = std::max(int32_t{c.HighPrice}, int32_t{c.PeriodPrice[period]});
    c.LowPrice = std::min(int32_t{c.LowPrice}, int32_t{c.PeriodPrice[period]});
  }
}

bool NewsCycle(cGameState* game, uint32_t hour, uint32_t generation) {
  // News is picked on hours 12, 84, 156 and so on. It is applied on hours 15, 87 and so on, but
  // only if the current news is a valid index.
  if (hour % kNewsCycle == kNewsPick) {
    PickNews();
  } else if (hour % kNewsCycle == kNewsApply && game->CurrentNews >= 0 &&
             static_cast<size_t>(game->CurrentNews) < game->NewsItems.size()) {
    const auto seed = static_cast<int32_t>(engine::RandomBelow(kMarketSeeds));
    ApplyNewsEffect(game->NewsItems[static_cast<size_t>(game->CurrentNews)], seed, game->CurrentNews);
  }
  return GameIsCurrent(generation);
}

bool EndSuspensions(cGameState* game, uint32_t generation) {
  for (size_t i = 0; i < game->Companies.size(); ++i) {
    sCompany& c = game->Companies[i];
    // Only a positive suspension counts down. On the hour it reaches 0, trading resumes and the
    // end record goes out.
    if (c.SuspendHours <= 0 || --c.SuspendHours != 0) continue;
    const auto company = static_cast<int32_t>(i);
    SetTradingHalt(company, 0);
    if (!GameIsCurrent(generation)) return false;
    SendMarketRecord(kSuspensionEnds, company);
    if (!GameIsCurrent(generation)) return false;
  }
  return true;
}

// Each step that sends records can replace the game, so the hour stops at the first step after
// which the game is no longer current.
bool RunHour(cGameState* game, uint32_t generation) {
  const uint32_t hour = ++game->HourCounter;
  const bool market = game->BoardScenario().StockMarketEnabled != 0;
  if (hour % kHoursPerDay == 0) {
    if (!DayStart(game, generation)) return false;
  } else if (hour % kHoursPerPeriod == 0 && market) {
    RecordPeriod(game, (hour % kHoursPerDay) / kHoursPerPeriod);
  }
  if (!NewsCycle(game, hour, generation)) return false;
  if (market && !EndSuspensions(game, generation)) return false;
  TickAuctions();
  if (!GameIsCurrent(generation)) return false;
  TickKickVotes();
  return GameIsCurrent(generation);
}

}  // namespace

// Catches up one hour at a time until the hour counter reaches the base plus the elapsed seconds.
// For example, with base 100, 5 seconds elapsed and counter 102, hours 103, 104 and 105 run.
void EconomyTick() {
  cGameState* game = gGameState;
  const uint32_t generation = game->Generation;
  while (game->HourCounter < game->HourBase + static_cast<uint32_t>(game->ElapsedSeconds)) {
    if (!RunHour(game, generation)) return;
  }
}

// The index is the players' wealth divided by the base, never below 1, and it only ever rises. For
// example, wealth 5000000 over a base of 1000000 gives 5, which replaces an index of 3 and is
// sent. A base of 0 or less gives 1.
void RaisePriceIndex() {
  cGameState* game = gGameState;
  const int64_t wealth = PlayersWealth(true);
  const int64_t quotient = game->WealthBase > 0 ? wealth / game->WealthBase : 1;
  const int64_t index = std::max<int64_t>(quotient, 1);
  if (static_cast<uint32_t>(game->PriceIndex) >= index) return;
  game->PriceIndex = static_cast<int32_t>(std::min<int64_t>(index, INT32_MAX));
  SendMarketRecord(kPriceIndexRises, game->PriceIndex);
}

}  // namespace localserver
