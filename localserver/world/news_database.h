// The news database: the companies of the stock market and the news items, read when the world is loaded,
// and the part of them that a save slot carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace localserver {

constexpr int kCompanyNameBytes = 32;
constexpr int kCompanyFileWords = 19;
constexpr int kPriceHistoryDays = 100;
constexpr int kMarketPeriods = 16;
constexpr int kNewsTitleBytes = 32;
constexpr int kNewsWords = 21;
constexpr int kNewsTextBytes = 100;

#pragma pack(push, 1)

struct sCompany {
  char Name[kCompanyNameBytes];
  int32_t Category;
  int32_t Bankrupt;
  int32_t SuspendHours;
  int32_t LimitDays;
  int32_t HalfLimitDays;
  int32_t BasePrice;
  int32_t Price;
  int32_t NextPrice;
  int32_t SharesOffered;
  int32_t SharesWanted;
  int32_t TotalShares;
  int32_t Volatility;
  int32_t Change;
  int32_t Trend;
  int32_t Risk;
  int32_t DaySeed;
  int32_t Momentum;
  int32_t HighPrice;
  int32_t LowPrice;
  int32_t PriceHistory[kPriceHistoryDays];
  int32_t PeriodBase[kMarketPeriods];
  int32_t PeriodNoise[kMarketPeriods];
  int32_t PeriodPrice[kMarketPeriods];
};

struct sNewsItem {
  int32_t First;
  char Title[kNewsTitleBytes];
  int32_t Word36;
  int32_t Usable;
  int32_t Words44[2];
  int32_t SelectorKind;
  int32_t SelectorMode;
  int32_t SelectorParam;
  int32_t Subject;
  int32_t Operation;
  int32_t Amount;
  int32_t Amount2;
  int32_t Words80[5];
  int32_t ChainKind;
  int32_t ChainGroup;
  int32_t ChainSequence;
  int32_t Words112[2];
  char EffectText[kNewsTextBytes];
  char NewsLine[kNewsTextBytes];
};

#pragma pack(pop)

static_assert(sizeof(sCompany) == 700);
static_assert(offsetof(sCompany, Category) == 32 && offsetof(sCompany, LowPrice) == 104);
static_assert(offsetof(sCompany, PriceHistory) == 108 && offsetof(sCompany, PeriodBase) == 508);
static_assert(offsetof(sCompany, PeriodNoise) == 572 && offsetof(sCompany, PeriodPrice) == 636);
static_assert(sizeof(sNewsItem) == 320);
static_assert(offsetof(sNewsItem, Word36) == 36 && offsetof(sNewsItem, Usable) == 40);
static_assert(offsetof(sNewsItem, SelectorKind) == 52 && offsetof(sNewsItem, Amount2) == 76);
static_assert(offsetof(sNewsItem, ChainKind) == 100 && offsetof(sNewsItem, ChainSequence) == 108);
static_assert(offsetof(sNewsItem, EffectText) == 120 && offsetof(sNewsItem, NewsLine) == 220);

// Reads the news database the scenario names (".\News\<name>", a plain file name only, else
// ".\News\news.ndb") into the tables. False when neither opens or the file is damaged (a count past what
// the file holds included); the tables are then unchanged.
bool ReadNewsFile(const char (&scenarioName)[64], std::vector<sCompany>* companies,
                  std::vector<sNewsItem>* news);

// ReadNewsFile for the game's scenario, into the game state.
// False when neither opens or the file is damaged; the game state is then unchanged.
bool ReadNewsDatabase();

// The changing values of the companies and news of the tables in the open save stream (its direction
// decides). Reading refuses (false, nothing changed) counts that differ from the tables'.
bool SerializeNewsTables(int saving, std::vector<sCompany>* companies, std::vector<sNewsItem>* news);
// SerializeNewsTables on the game state's tables.
bool SerializeNewsState(int saving);

}  // namespace localserver
