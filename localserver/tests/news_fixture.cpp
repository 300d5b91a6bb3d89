// The running game of the news tests.
#include "news_fixture.h"

#include "engine/base/random.h"
#include "localserver/economy/economy_tick.h"
#include "localserver/game/heartbeat.h"

namespace localserver::news_test {

namespace {

// Time the clock advances before the first heartbeat in SetUp.
constexpr uint32_t kBeat = 500;
// Base hour of the cycle used by PickAndApply, which picks at hour 12 and applies at hour 15 past
// it.
constexpr uint32_t kNewsCycle = 72;

}  // namespace

// Four companies, two in category 0 and two in category 1, each with a distinct risk.
const std::vector<CompanyRow> kCompanyRows = {
    {0, 2, 2500, 2500},
    {0, 5, 800, 100},
    {1, 4, 1200, 1200},
    {1, 1, 600, 600},
};

// Places each effect field at the word index the database reader maps it to; MakeItem fills the
// same fields directly on an item.
world_test::NewsWords ItemWords(const EffectFields& f) {
  world_test::NewsWords words{};
  words[1] = 1;  // usable
  words[4] = f.kind;
  words[5] = f.mode;
  words[6] = f.param;
  words[7] = f.subject;
  words[8] = f.op;
  words[9] = f.amount;
  words[10] = f.amount2;
  return words;
}

sNewsItem MakeItem(const EffectFields& f) {
  sNewsItem item{};
  item.Usable = 1;
  item.SelectorKind = f.kind;
  item.SelectorMode = f.mode;
  item.SelectorParam = f.param;
  item.Subject = f.subject;
  item.Operation = f.op;
  item.Amount = f.amount;
  item.Amount2 = f.amount2;
  return item;
}

void NewsGame::SetUp() {
  ASSERT_TRUE(world_test::WriteWorld("ring", {.seats = 4, .extras = true}));
  std::vector<world_test::CompanyWords> companies;
  for (size_t i = 0; i < kCompanyRows.size(); ++i) {
    const CompanyRow& row = kCompanyRows[i];
    world_test::CompanyWords words{};
    words[0] = row.category;
    words[5] = row.basePrice;
    words[6] = row.price;
    words[7] = row.price;
    // Change is 10, 20, 30, 40 by row, which the trend case divides.
    words[10] = 100000;
    words[11] = 40;
    words[12] = 10 * static_cast<int32_t>(i + 1);  // change
    words[14] = row.risk;
    words[17] = row.price;
    words[18] = row.price;
    companies.push_back(words);
  }
  std::vector<world_test::NewsWords> news;
  for (const EffectFields& fields : items_) news.push_back(ItemWords(fields));
  ASSERT_TRUE(world_test::WriteNewsItems("news.ndb", companies, news));
  // The ring world is written before the game starts; the heartbeat then settles it and the
  // records it sent are dropped so tests see only their own.
  ASSERT_TRUE(world_test::StartRoomGame("ring", 3, 3));
  clock_.Advance(kBeat);
  ServerHeartBeat();
  send_.sent.clear();
}

std::vector<room_test::SentRecord> NewsGame::RunHours(uint32_t from, uint32_t to) {
  cGameState& game = *gGameState;
  // EconomyTick runs over the hours from HourCounter to ElapsedSeconds with a zero base; only
  // records sent during that run are returned.
  game.HourCounter = from;
  game.HourBase = 0;
  game.ElapsedSeconds = static_cast<int32_t>(to);
  send_.sent.clear();
  EconomyTick();
  std::vector<room_test::SentRecord> sent = std::move(send_.sent);
  send_.sent.clear();
  return sent;
}

std::vector<room_test::SentRecord> NewsGame::PickAndApply(int32_t n, int32_t* seed) {
  std::vector<sNewsItem>& items = gGameState->NewsItems;
  // Making only item n usable forces the pick at hour 12 to choose it.
  for (size_t i = 0; i < items.size(); ++i) items[i].Usable = static_cast<int32_t>(i) == n ? 1 : 0;
  const auto picked = OfKind(RunHours(kNewsCycle + 11, kNewsCycle + 12), 12);
  EXPECT_EQ(picked,
            std::vector<std::vector<uint8_t>>{economy_test::MarketRecord(2, static_cast<int16_t>(n))});
  EXPECT_EQ(gGameState->CurrentNews, n);
  // The first draw of hour 15 is the effect's seed.
  const uint32_t next = engine::gRandomSeed * engine::kRandomMultiplier + engine::kRandomIncrement;
  // Bits 16 and up of the next draw, reduced modulo 2000, are what the effect receives as its
  // seed.
  if (seed) *seed = static_cast<int32_t>((next >> 16) % 2000);
  return RunHours(kNewsCycle + 14, kNewsCycle + 15);
}

// Keeps only the byte payloads of records of one kind, in the order they were sent.
std::vector<std::vector<uint8_t>> OfKind(const std::vector<room_test::SentRecord>& records, int16_t kind) {
  std::vector<std::vector<uint8_t>> bytes;
  for (const room_test::SentRecord& record : records) {
    if (record.kind == kind) bytes.push_back(record.bytes);
  }
  return bytes;
}

}  // namespace localserver::news_test
