// The stock market's walk. Every side runs it from the same seeds, so it keeps the one order of steps, its
// 32-bit arithmetic (which wraps, as the game program's does) and its few double-precision steps.
#include "localserver/economy/stock_market.h"

#include <algorithm>
#include <cstdlib>

#include "localserver/economy/random_table.h"
#include "localserver/economy/stock_holdings.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/player/shop_stock.h"

namespace localserver {

namespace {

constexpr int32_t kSeeds = 2000;
constexpr int32_t kSeedDays = 201;
constexpr int32_t kSeedDayStep = 67;
constexpr int32_t kIndexStart = 8000;
constexpr int32_t kIndexLow = 4000;
constexpr int32_t kIndexHigh = 24000;
constexpr int32_t kHoursPerDay = 24;
constexpr int32_t kLowestLimitPrice = 150;
constexpr int32_t kHighestLimitPrice = 800000;
constexpr uint8_t kServerTransaction = 7;
enum : uint8_t { kLimitUp = '\\', kLimitDown = ']', kTradingHalt = '[' };

// The limits of the 7% rule (0) and the 10% rule (1).
struct sMarketRule {
  int32_t TrendTimes, TrendPer;
  int32_t MomentumLimit;
  int32_t ChangeLimit;
  int32_t HalfLimit;
  int32_t MarketTrendTimes, MarketTrendPer;
};
constexpr sMarketRule kRules[2] = {{7, 10, 1000, 700, 500, 3, 10}, {1, 1, 1400, 1000, 700, 2, 5}};

// Signed 32-bit arithmetic that wraps.
int32_t Mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int32_t Add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t Abs(int32_t a) {
  return a < 0 ? Sub(0, a) : a;
}
// Truncating division; a divisor of 0 (only a damaged database gives one) yields 0.
int32_t Div(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return Sub(0, a);
  return a / b;
}
int32_t Sign(int32_t a) {
  return (a > 0) - (a < 0);
}
// A double truncated into 32 bits; values beyond the range stop at its ends.
int32_t Truncate(double value) {
  if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

int32_t t(int64_t x) {
  return RandomTableAt(x);
}

const sMarketRule& Rule(const cGameState& game) {
  return kRules[game.FunRules == 1 ? 1 : 0];
}

bool IsCompany(const cGameState& game, int32_t company) {
  return company >= 0 && static_cast<size_t>(company) < game.Companies.size();
}

// The seed of a company's share volumes on a day.
int32_t VolumeSeed(int32_t company, int32_t seed) {
  return static_cast<int32_t>(std::llabs(47 * int64_t{company} + seed + 97) % kSeeds);
}

// Steps 2a-2e: the day's seed, trend, momentum and change.
void SetDayValues(const cGameState& game, sCompany& c, int32_t i, int32_t s) {
  const sMarketRule& rule = Rule(game);
  c.DaySeed = static_cast<int32_t>((s + 37 * int64_t{i}) % kSeeds);
  c.Trend = Div(Mul(t(31 * int64_t{i} + s + 19), rule.TrendTimes), rule.TrendPer);
  const int32_t momentum = Add(c.Momentum, Div(Mul(Add(c.Volatility, 1), c.Trend), 100));
  c.Momentum = std::clamp(momentum, -rule.MomentumLimit, rule.MomentumLimit);
  c.Change = std::clamp(Add(c.Momentum, game.MarketTrend), -rule.ChangeLimit, rule.ChangeLimit);
  if (c.Price < Div(c.BasePrice, Add(c.Risk, 3))) {
    c.Change = Abs(c.Change);
  } else if (c.Price > Mul(Mul(Add(c.Risk, 5), c.BasePrice), 2)) {
    c.Change = Sub(0, Abs(c.Change));
  }
}

// Step 3: a day forced to the full or the half limit.
void SetLimitDay(const cGameState& game, sCompany& c) {
  const sMarketRule& rule = Rule(game);
  if (c.LimitDays > 0) {
    --c.LimitDays;
    c.Change = Sign(c.Change) * rule.ChangeLimit;
  } else if (c.HalfLimitDays > 0) {
    --c.HalfLimitDays;
    c.Change = Sign(c.Change) * rule.HalfLimit;
  }
  if (c.Price < kLowestLimitPrice) {
    c.Change = Abs(c.Change);
  } else if (c.Price > kHighestLimitPrice) {
    c.Change = Sub(0, Abs(c.Change));
  }
}

// A period's price is held within the day's band around the opening price.
int32_t WithinBand(const cGameState& game, int32_t period, int32_t price) {
  const int32_t rise = Sub(period, price);
  const int32_t fall = Sub(price, period);
  if (game.FunRules == 1) {
    const int32_t band = price / 10;
    if (rise >= band) return Div(Mul(price, 110), 100);
    if (fall >= band) return Div(Mul(price, 90), 100);
    return period;
  }
  if (rise >= 0.07 * price) return Div(Mul(price, 107), 100);
  if (fall >= 0.07 * price) return Div(Mul(price, 93), 100);
  return period;
}

int32_t PeriodPrice(const sCompany& c, int32_t noise, int32_t base) {
  return Add(Div(Mul(Mul(Add(c.Risk, 2), noise), c.Price), 100000), base);
}

// Step 5: the day's opening and closing prices and the eight periods between them.
void WalkPrice(const cGameState& game, sCompany& c) {
  c.Price = c.NextPrice;
  c.NextPrice = Div(Mul(Add(c.Change / 100, 100), c.Price), 100);
  const int32_t first = t(c.DaySeed);
  c.PeriodNoise[0] = game.FunRules == 1 ? first : static_cast<int32_t>(first * 0.7);
  c.PeriodPrice[0] = Add(PeriodPrice(c, c.PeriodNoise[0], 0), Div(Add(c.NextPrice, c.Price), 2));
  const int32_t step = Div(Sub(c.NextPrice, c.PeriodPrice[0]), 16);
  for (int32_t k = 0; k < 8; ++k) {
    c.PeriodBase[k] = Add(c.PeriodPrice[0], Mul(k, step));
    c.PeriodNoise[k] = t(int64_t{c.DaySeed} + k);
    c.PeriodPrice[k] = WithinBand(game, PeriodPrice(c, c.PeriodNoise[k], c.PeriodBase[k]), c.Price);
  }
}

// Step 6: the day's opening price goes into the history.
void EndDay(sCompany& c) {
  for (int day = kPriceHistoryDays - 1; day > 0; --day) c.PriceHistory[day] = c.PriceHistory[day - 1];
  c.PriceHistory[0] = c.Price;
  c.NextPrice = c.PeriodPrice[7];
  c.HighPrice = std::max(int32_t{c.HighPrice}, int32_t{c.Price});
  c.LowPrice = std::min(int32_t{c.LowPrice}, int32_t{c.Price});
}

void TickCompany(cGameState& game, int32_t i, int32_t s) {
  sCompany& c = game.Companies[static_cast<size_t>(i)];
  if (c.SuspendHours != 0) {
    c.SuspendHours = Sub(c.SuspendHours, kHoursPerDay);
    if (c.SuspendHours <= 0) {
      // The last day of a suspension sets the day's values but does not walk.
      c.SuspendHours = 0;
      SetDayValues(game, c, i, s);
      UpdateShareVolumes(i, VolumeSeed(i, s));
    }
    EndDay(c);
    return;
  }
  if (c.LimitDays == 0 && c.HalfLimitDays == 0) {
    SetDayValues(game, c, i, s);
  } else {
    SetLimitDay(game, c);
  }
  UpdateShareVolumes(i, VolumeSeed(i, s));
  WalkPrice(game, c);
  EndDay(c);
}

// The sum over the companies of shares times a price, each product in 32 bits, in double precision.
template <class Price>
double MarketValue(const cGameState& game, Price price) {
  double sum = 0;
  for (const sCompany& c : game.Companies) sum += Mul(c.TotalShares, price(c));
  return sum;
}

void SendLimitMove(uint8_t code, int32_t company, int32_t value) {
  SendTransaction(kServerTransaction, 0, code, static_cast<uint8_t>(company), value, -1);
}

}  // namespace

void SeedStockMarket(int32_t seed) {
  cGameState* game = gGameState;
  const double sum = MarketValue(*game, [](const sCompany& c) { return c.BasePrice; });
  game->MarketIndex = kIndexStart;
  game->IndexBase = Truncate(sum / kIndexStart);
  const int32_t s = static_cast<uint16_t>(seed);
  for (int32_t day = 0; day < kSeedDays; ++day) StockMarketTick((s + kSeedDayStep * day) % kSeeds);
  game->WealthBase = PlayersWealth(false);
}

int64_t PlayersWealth(bool activeOnly) {
  int64_t wealth = 0;
  for (const cPLAYER* player = gGameState->PlayerList.Head(); player; player = player->Next()) {
    if (activeOnly && !player->Active) continue;
    if (__builtin_add_overflow(wealth, player->TotalAssets(), &wealth)) wealth = INT64_MAX;
  }
  return wealth;
}

void UpdateMarketIndex(int32_t seed) {
  cGameState* game = gGameState;
  const sMarketRule& rule = Rule(*game);
  const int32_t s = static_cast<uint16_t>(seed);
  game->MarketTrend = Div(Mul(t(s + 19), rule.MarketTrendTimes), rule.MarketTrendPer);
  // Without a base the index keeps its value; only the trend's sign depends on it.
  if (game->IndexBase != 0)
    game->MarketIndex =
        Truncate(MarketValue(*game, [](const sCompany& c) { return c.Price; }) / game->IndexBase);
  if (game->MarketIndex < kIndexLow) {
    game->MarketTrend = Abs(game->MarketTrend);
  } else if (game->MarketIndex > kIndexHigh) {
    game->MarketTrend = Sub(0, Abs(game->MarketTrend));
  }
}

void StockMarketTick(int32_t seed) {
  cGameState* game = gGameState;
  const int32_t s = static_cast<uint16_t>(seed);
  UpdateMarketIndex(s);
  for (size_t i = 0; i < game->Companies.size(); ++i) {
    if (game->Companies[i].Bankrupt == 0) TickCompany(*game, static_cast<int32_t>(i), s);
  }
  for (cPLAYER* player = game->PlayerList.Head(); player; player = player->Next()) {
    if (player->Active) player->StockValue = player->HoldingsValue();
  }
}

void UpdateShareVolumes(int32_t company, int32_t seed) {
  cGameState* game = gGameState;
  if (!IsCompany(*game, company)) return;
  sCompany& c = game->Companies[static_cast<size_t>(company)];
  const int32_t total = c.TotalShares;
  const int32_t free = FreeShares(company);
  const int32_t v = Abs(t(seed));
  const int32_t a = total / 100;
  c.SharesOffered = free > a ? Add(Div(Mul(v, Sub(free, a)), 1000), a) : free;
  const int32_t b = total / 10;
  int32_t held = Sub(total, free);
  held = held < 1 ? 0 : Div(Mul(2, held), 5);
  c.SharesWanted = held >= b ? Add(Div(Mul(v, Sub(held, b)), 1000), b) : b;
  c.SharesWanted = Abs(Add(t(int64_t{seed} + 37), c.SharesWanted));
}

bool CompanyExists(int32_t company) {
  return IsCompany(*gGameState, company);
}

int32_t FreeShares(int32_t company) {
  const cGameState* game = gGameState;
  if (!IsCompany(*game, company)) return 0;
  int64_t free = game->Companies[static_cast<size_t>(company)].TotalShares;
  for (const cPLAYER* player = game->PlayerList.Head(); player; player = player->Next()) {
    if (!player->Active) continue;
    if (const sStockHolding* holding = FindStockHolding(player->HoldingsHead, company))
      free -= holding->Shares;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(free, 0, INT32_MAX));
}

void StockLimitUp(int32_t company, int32_t days) {
  cGameState* game = gGameState;
  if (!IsCompany(*game, company)) return;
  sCompany& c = game->Companies[static_cast<size_t>(company)];
  if (c.Price > kHighestLimitPrice - 1) return;
  const int32_t limit = Rule(*game).ChangeLimit;
  c.Change = c.Momentum = c.PeriodNoise[7] = limit;
  c.PeriodPrice[7] = c.NextPrice =
      Add(c.Price, game->FunRules == 1 ? c.Price / 10 : Div(Mul(c.Price, 7), 100));
  c.LimitDays = days;
  SendLimitMove(kLimitUp, company, days);
}

void StockLimitDown(int32_t company, int32_t days) {
  cGameState* game = gGameState;
  if (!IsCompany(*game, company)) return;
  sCompany& c = game->Companies[static_cast<size_t>(company)];
  if (c.Price <= kLowestLimitPrice) return;
  const int32_t limit = Rule(*game).ChangeLimit;
  c.Change = c.Momentum = c.PeriodNoise[7] = -limit;
  c.PeriodPrice[7] = c.NextPrice =
      Sub(c.Price, game->FunRules == 1 ? c.Price / 10 : Div(Mul(c.Price, 7), 100));
  c.LimitDays = days;
  SendLimitMove(kLimitDown, company, days);
}

void SetTradingHalt(int32_t company, int32_t hours) {
  cGameState* game = gGameState;
  if (!IsCompany(*game, company)) return;
  game->Companies[static_cast<size_t>(company)].SuspendHours = hours;
  SendLimitMove(kTradingHalt, company, hours);
}

}  // namespace localserver
