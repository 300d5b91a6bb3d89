// The stock market: the seeded daily walk of the companies' prices, the market index, the day's share
// volumes, limit moves and trading halts.
#pragma once

#include <cstdint>

namespace localserver {

// The market index and 201 days of walk from a seed (taken as 16 bits), then the wealth base.
void SeedStockMarket(int32_t seed);
// The sum of the players' total assets (of the active ones only, or of all), at most the largest 64-bit
// value.
int64_t PlayersWealth(bool activeOnly);
// One trading day (seed 0-1999, taken as 16 bits), then the active players' stock values.
void StockMarketTick(int32_t seed);
// The day's market trend and index.
void UpdateMarketIndex(int32_t seed);
// The day's shares offered and wanted of a company; also after each stock trade.
void UpdateShareVolumes(int32_t company, int32_t seed);
// True when the index names a listed company.
bool CompanyExists(int32_t company);
// Issued shares less those the active players hold, at least 0.
int32_t FreeShares(int32_t company);
// The change forced to the full limit up or down for a number of days, announced ('\' or ']'); nothing at
// the price bounds.
void StockLimitUp(int32_t company, int32_t days);
void StockLimitDown(int32_t company, int32_t days);
// Trading suspended for a number of game hours (0 resumes), announced ('[').
void SetTradingHalt(int32_t company, int32_t hours);

}  // namespace localserver
