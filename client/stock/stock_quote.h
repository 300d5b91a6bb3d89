// A company's quote as the stock windows show it: the price of the current stock phase against the
// reference price, the change against the phase before, the daily limits of the rule mode, and the local
// player's holding.
#pragma once

#include <cstdint>

#include "localserver/world/news_database.h"

namespace client {

struct sStockQuote {
  int32_t Price = 0;      // the current phase's
  int32_t Reference = 0;  // the previous close
  int32_t Previous = 0;   // the phase before (the reference in phase 0)
  bool UpLimit = false;   // p - r >= r x L / 100
  bool DownLimit = false;
};

// L: 7 in rule mode 0, 10 in mode 1.
int32_t DailyLimitPercent();
sStockQuote QuoteOf(const localserver::sCompany& company);
// The world's company, null for a number outside the table.
localserver::sCompany* WorldCompany(int32_t company);

struct sHeldShares {
  uint32_t Shares = 0;
  uint32_t Average = 0;
  bool Held = false;
};
sHeldShares LocalHolding(int32_t company);
// The local player's deposit (0 without one).
int64_t LocalDeposit();

}  // namespace client
