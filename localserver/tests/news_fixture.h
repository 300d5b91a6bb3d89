// A running game for the news tests: the ring world with its extras (a mine and a closed treasure box
// number 3), four companies in two categories and the fixture news database, driven through the economy's
// game hours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "economy_fixture.h"
#include "localserver/world/news_database.h"
#include "world_fixture.h"

namespace localserver::news_test {

// The effect fields of a news item.
struct EffectFields {
  int32_t kind = 0;
  int32_t mode = 0;
  int32_t param = 0;
  int32_t subject = 0;
  int32_t op = 0;
  int32_t amount = 0;
  int32_t amount2 = 0;
};

// The 21 words of a news item from offset 36 (usable, no chain) with these effect fields.
world_test::NewsWords ItemWords(const EffectFields& fields);
// A record with the fields, usable, outside any chain.
sNewsItem MakeItem(const EffectFields& fields);

class NewsGame : public economy_test::EconomyGame {
 protected:
  // The database's items; the default is empty.
  explicit NewsGame(std::vector<EffectFields> items = {}) : items_(std::move(items)) {}
  void SetUp() override;

  // The economy runs from hour `from` up to hour `to`; the records it sent.
  std::vector<room_test::SentRecord> RunHours(uint32_t from, uint32_t to);
  // Only item n is usable; hour 12 of a cycle picks it (the market record is checked), hour 15 applies it.
  // The seed that hour 15 drew and the records it sent.
  std::vector<room_test::SentRecord> PickAndApply(int32_t n, int32_t* seed = nullptr);

  std::vector<EffectFields> items_;
};

// Companies: category, risk, base price and price of company i.
struct CompanyRow {
  int32_t category;
  int32_t risk;
  int32_t basePrice;
  int32_t price;
};
extern const std::vector<CompanyRow> kCompanyRows;

// The records of a kind among those sent.
std::vector<std::vector<uint8_t>> OfKind(const std::vector<room_test::SentRecord>& records, int16_t kind);

}  // namespace localserver::news_test
