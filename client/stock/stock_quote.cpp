// A company's quote and the local player's holding.
#include "client/stock/stock_quote.h"

#include "client/players/player.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "localserver/economy/stock_holdings.h"

namespace client {

// Rule mode 1 allows a 10 percent daily move; every other mode allows 7.
int32_t DailyLimitPercent() {
  return gGameWorld && gGameWorld->RuleMode == 1 ? 10 : 7;
}

// Phase p shows PeriodPrice[p] against PeriodPrice[p-1], or against the day's Price in phase 0.
// With reference 1000 and 7 percent the band is 70, so 1070 is up limit and 930 is down limit; up
// limit excludes down limit.
sStockQuote QuoteOf(const localserver::sCompany& company) {
  sStockQuote quote;
  const int phase = gStockPhase % 8;
  quote.Price = company.PeriodPrice[phase];
  quote.Reference = company.Price;
  quote.Previous = phase == 0 ? company.Price : company.PeriodPrice[phase - 1];
  const int64_t p = quote.Price, r = quote.Reference, band = r * DailyLimitPercent() / 100;
  quote.UpLimit = p - r >= band;
  quote.DownLimit = !quote.UpLimit && p < r && r - p >= band;
  return quote;
}

// Null for no world or an index outside the table.
localserver::sCompany* WorldCompany(int32_t company) {
  if (!gGameWorld || company < 0 || company >= gGameWorld->StockCount()) return nullptr;
  return &gGameWorld->Companies[static_cast<size_t>(company)];
}

// No local player or no holding gives a default-initialised holding.
sHeldShares LocalHolding(int32_t company) {
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  const localserver::sStockHolding* held =
      local ? localserver::FindStockHolding(local->HoldingsHead, company) : nullptr;
  if (!held) return {};
  return {held->Shares, held->AveragePrice, true};
}

int64_t LocalDeposit() {
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  return local ? local->Block.Deposit : 0;
}

}  // namespace client
