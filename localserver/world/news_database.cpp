// Reading the news database file and carrying its changing values through a save slot.
#include "localserver/world/news_database.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/files/file_sup.h"
#include "engine/files/save_stream.h"
#include "localserver/game/game_state.h"
#include "localserver/world/header_readers.h"

namespace localserver {

namespace {

using engine::SaveLoadGood;
using engine::SaveLoadInt;
using engine::SaveLoadString;

// The count Ints at a byte offset of a record: the records are packed, so no field is reached by pointer.
template <class Record>
void SerializeWords(Record* record, size_t offset, int count) {
  uint8_t* first = reinterpret_cast<uint8_t*>(record) + offset;
  std::vector<int32_t> words(static_cast<size_t>(count));
  std::memcpy(words.data(), first, words.size() * sizeof(int32_t));
  for (int32_t& word : words) SaveLoadInt(&word);
  std::memcpy(first, words.data(), words.size() * sizeof(int32_t));
}

// A count item: a negative count is a damaged file.
bool ReadCount(int32_t* count) {
  SaveLoadInt(count);
  return SaveLoadGood() && *count >= 0;
}

// Records are added one by one, so that a count that lies costs no more than the file holds.
bool ReadTables(std::vector<sCompany>* companies, std::vector<sNewsItem>* news) {
  int32_t count = 0;
  if (!ReadCount(&count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    sCompany& company = companies->emplace_back();
    SaveLoadString(company.Name, sizeof(company.Name));
    SerializeWords(&company, offsetof(sCompany, Category), kCompanyFileWords);
    if (!SaveLoadGood()) return false;
  }
  if (!ReadCount(&count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    sNewsItem& item = news->emplace_back();
    SerializeWords(&item, offsetof(sNewsItem, First), 1);
    SaveLoadString(item.Title, sizeof(item.Title));
    SerializeWords(&item, offsetof(sNewsItem, Word36), kNewsWords);
    SaveLoadString(item.EffectText, sizeof(item.EffectText));
    SaveLoadString(item.NewsLine, sizeof(item.NewsLine));
    if (!SaveLoadGood()) return false;
  }
  return true;
}

}  // namespace

bool ReadNewsFile(const char (&scenarioName)[64], std::vector<sCompany>* companies,
                  std::vector<sNewsItem>* news) {
  // The scenario's field need not end with a zero.
  char name[sizeof scenarioName + 1] = {};
  std::memcpy(name, scenarioName, sizeof scenarioName);
  char path[96];
  std::snprintf(path, sizeof(path), ".\\News\\%s", name);
  // A name with a folder in it is not looked for outside the News folder.
  if (!name[0] || !IsPlainMapName(name) || !engine::FileExists(path))
    std::snprintf(path, sizeof(path), ".\\News\\news.ndb");
  if (!engine::SaveLoadOpen(path, 0)) return false;
  std::vector<sCompany> readCompanies;
  std::vector<sNewsItem> readNews;
  const bool read = ReadTables(&readCompanies, &readNews);
  const int closed = engine::SaveLoadClose();
  if (!read || !closed) return false;
  *companies = std::move(readCompanies);
  *news = std::move(readNews);
  return true;
}

bool ReadNewsDatabase() {
  cGameState* game = gGameState;
  std::vector<sCompany> companies;
  std::vector<sNewsItem> news;
  if (!ReadNewsFile(game->GameScenario().NewsDatabase, &companies, &news)) return false;
  game->Companies = std::move(companies);
  game->NewsItems = std::move(news);
  game->NumCompanies = static_cast<int32_t>(game->Companies.size());
  game->NewsCount = static_cast<int32_t>(game->NewsItems.size());
  return true;
}

bool SerializeNewsTables(int saving, std::vector<sCompany>* tableCompanies,
                         std::vector<sNewsItem>* tableNews) {
  std::vector<sCompany> companies = *tableCompanies;
  std::vector<sNewsItem> news = *tableNews;
  int32_t count = static_cast<int32_t>(companies.size());
  SaveLoadInt(&count);
  if (!saving && count != static_cast<int32_t>(tableCompanies->size())) return false;
  for (sCompany& company : companies)
    SerializeWords(&company, offsetof(sCompany, Category), kCompanyFileWords);
  count = static_cast<int32_t>(news.size());
  SaveLoadInt(&count);
  if (!saving && count != static_cast<int32_t>(tableNews->size())) return false;
  for (sNewsItem& item : news) SerializeWords(&item, offsetof(sNewsItem, Usable), 1);
  for (sCompany& company : companies) {
    SerializeWords(&company, offsetof(sCompany, PriceHistory), kPriceHistoryDays);
    for (size_t k = 0; k < kMarketPeriods; ++k) {
      SerializeWords(&company, offsetof(sCompany, PeriodBase) + 4 * k, 1);
      SerializeWords(&company, offsetof(sCompany, PeriodNoise) + 4 * k, 1);
      SerializeWords(&company, offsetof(sCompany, PeriodPrice) + 4 * k, 1);
    }
  }
  if (!SaveLoadGood()) return false;
  if (!saving) {
    *tableCompanies = std::move(companies);
    *tableNews = std::move(news);
  }
  return true;
}

bool SerializeNewsState(int saving) {
  cGameState* game = gGameState;
  return SerializeNewsTables(saving, &game->Companies, &game->NewsItems);
}

}  // namespace localserver
