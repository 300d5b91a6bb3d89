// The stock market's walk, the one computation that the server and the game program both run from the same
// seeds: the market index, a company's day, its share volumes and the limit moves. Each side hands in its own
// companies and market words and its own count of the shares its players hold.
#pragma once

#include <cstdint>
#include <vector>

#include "localserver/world/news_database.h"

namespace localserver {

constexpr int32_t kMarketSeeds = 2000;
constexpr int32_t kMarketStartDays = 201;
constexpr int32_t kLowestLimitPrice = 150;
constexpr int32_t kHighestLimitPrice = 800000;

// One side's market: its companies, its rule (0 the 7% rule, 1 the 10% rule) and its index words.
struct sMarketWalk {
  std::vector<sCompany>& Companies;
  int32_t RuleMode;
  int32_t& IndexBase;
  int32_t& MarketIndex;
  int32_t& MarketTrend;
  // The shares of a company that the side's players hold.
  int64_t (*HeldShares)(int32_t company);

  bool IsCompany(int32_t company) const;
  // IndexBase and MarketIndex from the issued shares at their base prices.
  void StartIndex();
  // The seed of the start's day `day` (seed taken as 16 bits).
  static int32_t StartDaySeed(int32_t seed, int32_t day);
  // One trading day (seed taken as 16 bits): the index and trend, then every company not bankrupt.
  void Day(int32_t seed);
  // The day's market trend and index.
  void UpdateIndex(int32_t seed);
  // The day's shares offered and wanted of a company; nothing for an index outside the table.
  void UpdateVolumes(int32_t company, int32_t seed);
  // Issued shares less those held, at least 0; 0 for an index outside the table.
  int32_t FreeShares(int32_t company) const;
  // The change forced to the full limit for a number of days; false (nothing changed) at the price bound or
  // for an index outside the table.
  bool LimitUp(int32_t company, int32_t days);
  bool LimitDown(int32_t company, int32_t days);

 private:
  void CompanyDay(int32_t company, int32_t s);
  void SetDayValues(sCompany& c, int32_t i, int32_t s) const;
  void SetLimitDay(sCompany& c) const;
  void WalkPrice(sCompany& c) const;
  int32_t WithinBand(int32_t period, int32_t price) const;
};

}  // namespace localserver
