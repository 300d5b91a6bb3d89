// The stock market's walk. Every side runs it from the same seeds, so it keeps the one order of steps, its
// 32-bit arithmetic (which wraps, computed unsigned) and its few double-precision steps, all in this file.
#include "localserver/economy/market_walk.h"

#include <algorithm>
#include <cstdlib>

#include "localserver/economy/random_table.h"

namespace localserver {

namespace {

constexpr int32_t kIndexStart = 8000;
constexpr int32_t kIndexLow = 4000;
constexpr int32_t kIndexHigh = 24000;
constexpr int32_t kHoursPerDay = 24;
constexpr int32_t kStartDayStep = 67;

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

// The seed of a company's share volumes on a day.
int32_t VolumeSeed(int32_t company, int32_t seed) {
  return static_cast<int32_t>(std::llabs(47 * int64_t{company} + seed + 97) % kMarketSeeds);
}

int32_t PeriodPrice(const sCompany& c, int32_t noise, int32_t base) {
  return Add(Div(Mul(Mul(Add(c.Risk, 2), noise), c.Price), 100000), base);
}

// The day's opening price goes into the history.
void EndDay(sCompany& c) {
  for (int day = kPriceHistoryDays - 1; day > 0; --day) c.PriceHistory[day] = c.PriceHistory[day - 1];
  c.PriceHistory[0] = c.Price;
  c.NextPrice = c.PeriodPrice[7];
  c.HighPrice = std::max(int32_t{c.HighPrice}, int32_t{c.Price});
  c.LowPrice = std::min(int32_t{c.LowPrice}, int32_t{c.Price});
}

// The sum over the companies of shares times a price, each product in 32 bits, in double precision.
template <class Price>
double MarketValue(const std::vector<sCompany>& companies, Price price) {
  double sum = 0;
  for (const sCompany& c : companies) sum += Mul(c.TotalShares, price(c));
  return sum;
}

const sMarketRule& RuleOf(int32_t mode) {
  return kRules[mode == 1 ? 1 : 0];
}

}  // namespace

bool sMarketWalk::IsCompany(int32_t company) const {
  return company >= 0 && static_cast<size_t>(company) < Companies.size();
}

void sMarketWalk::StartIndex() {
  const double sum = MarketValue(Companies, [](const sCompany& c) { return c.BasePrice; });
  MarketIndex = kIndexStart;
  IndexBase = Truncate(sum / kIndexStart);
}

int32_t sMarketWalk::StartDaySeed(int32_t seed, int32_t day) {
  return (static_cast<uint16_t>(seed) + kStartDayStep * day) % kMarketSeeds;
}

void sMarketWalk::Day(int32_t seed) {
  const int32_t s = static_cast<uint16_t>(seed);
  UpdateIndex(s);
  for (size_t i = 0; i < Companies.size(); ++i) {
    if (Companies[i].Bankrupt == 0) CompanyDay(static_cast<int32_t>(i), s);
  }
}

void sMarketWalk::UpdateIndex(int32_t seed) {
  const sMarketRule& rule = RuleOf(RuleMode);
  const int32_t s = static_cast<uint16_t>(seed);
  MarketTrend = Div(Mul(t(s + 19), rule.MarketTrendTimes), rule.MarketTrendPer);
  // Without a base the index keeps its value; only the trend's sign depends on it.
  if (IndexBase != 0)
    MarketIndex = Truncate(MarketValue(Companies, [](const sCompany& c) { return c.Price; }) / IndexBase);
  if (MarketIndex < kIndexLow) {
    MarketTrend = Abs(MarketTrend);
  } else if (MarketIndex > kIndexHigh) {
    MarketTrend = Sub(0, Abs(MarketTrend));
  }
}

void sMarketWalk::CompanyDay(int32_t i, int32_t s) {
  sCompany& c = Companies[static_cast<size_t>(i)];
  if (c.SuspendHours != 0) {
    c.SuspendHours = Sub(c.SuspendHours, kHoursPerDay);
    if (c.SuspendHours <= 0) {
      // The last day of a suspension sets the day's values but does not walk (intended).
      c.SuspendHours = 0;
      SetDayValues(c, i, s);
      UpdateVolumes(i, VolumeSeed(i, s));
    }
    EndDay(c);
    return;
  }
  if (c.LimitDays == 0 && c.HalfLimitDays == 0) {
    SetDayValues(c, i, s);
  } else {
    SetLimitDay(c);
  }
  UpdateVolumes(i, VolumeSeed(i, s));
  WalkPrice(c);
  EndDay(c);
}

// The day's seed, trend, momentum and change.
void sMarketWalk::SetDayValues(sCompany& c, int32_t i, int32_t s) const {
  const sMarketRule& rule = RuleOf(RuleMode);
  c.DaySeed = static_cast<int32_t>((s + 37 * int64_t{i}) % kMarketSeeds);
  c.Trend = Div(Mul(t(31 * int64_t{i} + s + 19), rule.TrendTimes), rule.TrendPer);
  const int32_t momentum = Add(c.Momentum, Div(Mul(Add(c.Volatility, 1), c.Trend), 100));
  c.Momentum = std::clamp(momentum, -rule.MomentumLimit, rule.MomentumLimit);
  c.Change = std::clamp(Add(c.Momentum, MarketTrend), -rule.ChangeLimit, rule.ChangeLimit);
  if (c.Price < Div(c.BasePrice, Add(c.Risk, 3))) {
    c.Change = Abs(c.Change);
  } else if (c.Price > Mul(Mul(Add(c.Risk, 5), c.BasePrice), 2)) {
    c.Change = Sub(0, Abs(c.Change));
  }
}

// A day forced to the full or the half limit; a negative counter leaves the change as it is. The day's seed
// stays the one of the last free day (intended: the server's order of steps).
void sMarketWalk::SetLimitDay(sCompany& c) const {
  const sMarketRule& rule = RuleOf(RuleMode);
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
int32_t sMarketWalk::WithinBand(int32_t period, int32_t price) const {
  const int32_t rise = Sub(period, price);
  const int32_t fall = Sub(price, period);
  if (RuleMode == 1) {
    const int32_t band = price / 10;
    if (rise >= band) return Div(Mul(price, 110), 100);
    if (fall >= band) return Div(Mul(price, 90), 100);
    return period;
  }
  if (rise >= 0.07 * price) return Div(Mul(price, 107), 100);
  if (fall >= 0.07 * price) return Div(Mul(price, 93), 100);
  return period;
}

// The day's opening and closing prices and the eight periods between them. The change counts in whole
// percents here (a change of 650 moves 6%, intended).
void sMarketWalk::WalkPrice(sCompany& c) const {
  c.Price = c.NextPrice;
  c.NextPrice = Div(Mul(Add(c.Change / 100, 100), c.Price), 100);
  const int32_t first = t(c.DaySeed);
  c.PeriodNoise[0] = RuleMode == 1 ? first : static_cast<int32_t>(first * 0.7);
  c.PeriodPrice[0] = Add(PeriodPrice(c, c.PeriodNoise[0], 0), Div(Add(c.NextPrice, c.Price), 2));
  const int32_t step = Div(Sub(c.NextPrice, c.PeriodPrice[0]), 16);
  for (int32_t k = 0; k < 8; ++k) {
    c.PeriodBase[k] = Add(c.PeriodPrice[0], Mul(k, step));
    c.PeriodNoise[k] = t(int64_t{c.DaySeed} + k);
    c.PeriodPrice[k] = WithinBand(PeriodPrice(c, c.PeriodNoise[k], c.PeriodBase[k]), c.Price);
  }
}

void sMarketWalk::UpdateVolumes(int32_t company, int32_t seed) {
  if (!IsCompany(company)) return;
  sCompany& c = Companies[static_cast<size_t>(company)];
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

int32_t sMarketWalk::FreeShares(int32_t company) const {
  if (!IsCompany(company)) return 0;
  const int64_t free = int64_t{Companies[static_cast<size_t>(company)].TotalShares} - HeldShares(company);
  return static_cast<int32_t>(std::clamp<int64_t>(free, 0, INT32_MAX));
}

bool sMarketWalk::LimitUp(int32_t company, int32_t days) {
  if (!IsCompany(company)) return false;
  sCompany& c = Companies[static_cast<size_t>(company)];
  // 799,999 is the last price that may rise.
  if (c.Price >= kHighestLimitPrice) return false;
  const int32_t limit = RuleOf(RuleMode).ChangeLimit;
  c.Change = c.Momentum = c.PeriodNoise[7] = limit;
  c.PeriodPrice[7] = c.NextPrice = Add(c.Price, RuleMode == 1 ? c.Price / 10 : Div(Mul(c.Price, 7), 100));
  c.LimitDays = days;
  return true;
}

bool sMarketWalk::LimitDown(int32_t company, int32_t days) {
  if (!IsCompany(company)) return false;
  sCompany& c = Companies[static_cast<size_t>(company)];
  if (c.Price <= kLowestLimitPrice) return false;
  const int32_t limit = RuleOf(RuleMode).ChangeLimit;
  c.Change = c.Momentum = c.PeriodNoise[7] = -limit;
  c.PeriodPrice[7] = c.NextPrice = Sub(c.Price, RuleMode == 1 ? c.Price / 10 : Div(Mul(c.Price, 7), 100));
  c.LimitDays = days;
  return true;
}

}  // namespace localserver
