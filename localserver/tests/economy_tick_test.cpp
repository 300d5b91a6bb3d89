// The economy's game hours: the days from one seed against a reference computed apart from this code,
// catching up with the clock, trading days and market closures, the periods' highs and lows, the end of
// suspensions and the price index.
#include "localserver/economy/economy_tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "economy_fixture.h"
#include "engine/base/random.h"
#include "localserver/game/economy_start.h"
#include "localserver/game/heartbeat.h"
#include "localserver/world/news_database.h"
#include "localserver/world/server_map.h"

namespace localserver {
namespace {

using economy_test::MarketRecord;
using economy_test::ServerTransaction;

class EconomyTickTest : public economy_test::EconomyGame {
 protected:
  // The economy runs from `from` up to hour `to`; the market records and transactions it sent.
  std::vector<room_test::SentRecord> RunHours(uint32_t from, uint32_t to) {
    cGameState& game = *gGameState;
    game.HourCounter = from;
    game.HourBase = 0;
    game.ElapsedSeconds = static_cast<int32_t>(to);
    send_.sent.clear();
    EconomyTick();
    return send_.sent;
  }
  std::vector<uint8_t> SubCodes(const std::vector<room_test::SentRecord>& records) {
    std::vector<uint8_t> codes;
    for (const auto& record : records) {
      if (record.kind == 12) codes.push_back(record.bytes[8]);
    }
    return codes;
  }
};

constexpr uint32_t kEngineSeed = 20261213;
constexpr int kDays = 6;

struct DayCompany {
  int32_t opening, next, high, low;
};
struct EconomyDay {
  int32_t seed, index;
  std::array<DayCompany, 5> companies;
};

// Printed by market_walk_reference.py economy, which repeats the engine's generator and the market's rules:
// for rule 0 and then rule 1, the market after the start and at the end of each day's last hour.
const EconomyDay kExpectedDays[] = {
#include "economy_days_expected.inc"
};

// The whole economy from one engine seed: the start draws the market's seed, each day start draws the day's,
// and every third hour keeps the period's price as high or low. The seeds go out as market records, and the
// prices equal the reference's.
TEST_F(EconomyTickTest, DaysFromOneSeedEqualTheReference) {
  for (int32_t rule : {0, 1}) {
    gGameState->FunRules = rule;
    ASSERT_TRUE(world_test::WriteCompanyDatabase("news.ndb", economy_test::MarketCompanies()));
    ASSERT_TRUE(ReadNewsDatabase());
    engine::gRandomSeed = kEngineSeed;
    gGameState->HourCounter = 0;
    gGameState->HourBase = 0;
    gGameState->ElapsedSeconds = 0;
    send_.sent.clear();
    StartEconomy();
    for (int day = 0; day <= kDays; ++day) {
      SCOPED_TRACE(testing::Message() << "rule " << rule << " day " << day);
      if (day > 0) {
        send_.sent.clear();
        gGameState->ElapsedSeconds = 24 * day;
        EconomyTick();
      }
      const EconomyDay& want = kExpectedDays[rule * (kDays + 1) + day];
      std::vector<std::vector<uint8_t>> seeds;
      for (const auto& record : send_.sent) {
        if (record.kind == 12 && record.bytes[8] <= 1) seeds.push_back(record.bytes);
      }
      const std::vector<std::vector<uint8_t>> announced = {
          MarketRecord(day == 0 ? 0 : 1, static_cast<int16_t>(want.seed))};
      EXPECT_EQ(seeds, announced);
      EXPECT_EQ(gGameState->MarketIndex, want.index);
      for (size_t i = 0; i < want.companies.size(); ++i) {
        SCOPED_TRACE(i);
        const sCompany& c = gGameState->Companies[i];
        EXPECT_EQ(c.PriceHistory[0], want.companies[i].opening);
        EXPECT_EQ(c.NextPrice, want.companies[i].next);
        EXPECT_EQ(c.HighPrice, want.companies[i].high);
        EXPECT_EQ(c.LowPrice, want.companies[i].low);
      }
    }
  }
}

TEST_F(EconomyTickTest, HeartbeatAfterAJumpRunsEveryHourInOrder) {
  cGameState& game = *gGameState;
  const uint32_t before = game.HourCounter;
  ASSERT_EQ(before, game.HourBase + static_cast<uint32_t>(game.ElapsedSeconds));
  clock_.Advance(5000);
  ServerHeartBeat();
  EXPECT_EQ(game.HourCounter, before + 5);
}

TEST_F(EconomyTickTest, ClosedMarketOpensWhenItsTimeIsUsed) {
  gGameState->WealthBase = 0;
  struct Case {
    int32_t closed;
    int32_t afterFirstDay;
    std::vector<uint8_t> firstDay, secondDay;
  };
  const Case cases[] = {
      {0, 0, {1}, {1}},
      {-5, -5, {1}, {1}},
      {48000, 24000, {}, {1, 5}},
      {30000, 6000, {}, {1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closed);
    gGameState->MarketClosedTime = c.closed;
    const int32_t opening = gGameState->Companies[0].PriceHistory[0];
    EXPECT_EQ(SubCodes(RunHours(23, 24)), c.firstDay);
    EXPECT_EQ(gGameState->MarketClosedTime, c.afterFirstDay);
    const auto second = RunHours(47, 48);
    EXPECT_EQ(SubCodes(second), c.secondDay);
    if (c.secondDay.size() == 2) {
      EXPECT_EQ(second.back().bytes, MarketRecord(5, -1));
    }
    // Each trading day moved the history by one.
    const auto days = std::count(c.firstDay.begin(), c.firstDay.end(), 1) +
                      std::count(c.secondDay.begin(), c.secondDay.end(), 1);
    EXPECT_EQ(gGameState->Companies[0].PriceHistory[days], opening);
  }
}

TEST_F(EconomyTickTest, EveryThirdHourKeepsThePeriodsHighsAndLows) {
  sCompany& c = gGameState->Companies[0];
  c.HighPrice = 1000;
  c.LowPrice = 900;
  c.PeriodPrice[1] = 1200;
  c.PeriodPrice[2] = 800;
  c.PeriodPrice[3] = 5000;
  RunHours(26, 28);  // hour 27: period 1
  EXPECT_EQ(c.HighPrice, 1200);
  EXPECT_EQ(c.LowPrice, 900);
  RunHours(29, 30);  // hour 30: period 2
  EXPECT_EQ(c.LowPrice, 800);
  gGameState->Map->Scenario.StockMarketEnabled = 0;
  RunHours(32, 33);
  EXPECT_EQ(c.HighPrice, 1200);
}

TEST_F(EconomyTickTest, SuspensionEndsAfterItsHours) {
  gGameState->Companies[1].SuspendHours = 2;
  EXPECT_TRUE(RunHours(30, 31).empty());
  EXPECT_EQ(gGameState->Companies[1].SuspendHours, 1);
  const auto sent = RunHours(31, 32);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].bytes, ServerTransaction(0, '[', 1, 0, -1));
  EXPECT_EQ(sent[1].bytes, MarketRecord(4, 1));
}

TEST_F(EconomyTickTest, PriceIndexFollowsWealthAndNeverFalls) {
  struct Case {
    int64_t wealthBase;
    int32_t before;
    int32_t after;
  };
  int64_t wealth = 0;
  for (const cPLAYER* p = gGameState->PlayerList.Head(); p; p = p->Next()) wealth += p->TotalAssets();
  const Case cases[] = {
      {0, 1, 1},          {-10, 0, 1},        {wealth, 1, 1},
      {wealth / 3, 1, 3}, {wealth / 3, 5, 5}, {1, 1, static_cast<int32_t>(wealth)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wealthBase);
    gGameState->WealthBase = c.wealthBase;
    gGameState->PriceIndex = c.before;
    gGameState->Map->Scenario.StockMarketEnabled = 0;
    const auto sent = RunHours(47, 48);
    EXPECT_EQ(gGameState->PriceIndex, c.after);
    if (c.after == c.before) {
      EXPECT_TRUE(sent.empty());
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].bytes, MarketRecord(6, static_cast<int16_t>(c.after)));
    }
  }
}

}  // namespace
}  // namespace localserver
