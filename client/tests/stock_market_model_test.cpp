// The game program's stock market against the server's: both fed the same seeds and the server's limit moves
// and halts, as records, for 100 game days in both rule modes, must hold the same companies every day; then
// the market's cases one by one.
#include "client/stock/stock_market_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "client/net/receive_entries.h"
#include "client/play/play_tick.h"
#include "client/play/stock_phase.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "localserver/economy/stock_market.h"
#include "localserver/game/game_state.h"
#include "localserver/protocol/game_records.h"
#include "localserver/protocol/server_transport.h"
#include "world_swap_fixture.h"

namespace client::test {
namespace {

using localserver::sCompany;

// The server's records go straight to the game program's receiver.
class cBridge final : public localserver::cServerTransport {
 public:
  void Send(localserver::SendTarget, int, int16_t kind, const void* record) override {
    ++records;
    OnWorldMessage(static_cast<uint32_t>(kind), record);
  }
  void EndGame(int32_t, int32_t) override {}
  int records = 0;
};

// Companies over the whole range of prices: cheap ones near the lowest limit price, dear ones near the
// highest, wide and narrow bands, one out of the market.
std::vector<sCompany> MakeCompanies(uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<sCompany> companies(14);
  for (size_t i = 0; i < companies.size(); ++i) {
    sCompany& c = companies[i];
    c = {};
    std::snprintf(c.Name, sizeof c.Name, "Company %zu", i);
    const int32_t prices[] = {160, 900, 5000, 25000, 120000, 700000, 790000};
    c.BasePrice = prices[i % 7];
    c.Price = c.NextPrice = c.BasePrice;
    c.HighPrice = c.LowPrice = c.BasePrice;
    c.TotalShares = static_cast<int32_t>(1000 + random() % 500000);
    c.Volatility = static_cast<int32_t>(random() % 100);
    c.Risk = static_cast<int32_t>(random() % 6);
    c.Momentum = static_cast<int32_t>(random() % 400) - 200;
  }
  companies[9].Bankrupt = 1;
  return companies;
}

class StockMarketModelTest : public cClientTest {
 protected:
  StockMarketModelTest() {
    world_.LoadStaticTables();
    localserver::gGameState = new localserver::cGameState();
    localserver::gServerTransport = &bridge_;
  }
  ~StockMarketModelTest() override {
    localserver::gServerTransport = nullptr;
    localserver::DestroyGameState();
    world_.Reset();
  }

  void UseCompanies(const std::vector<sCompany>& companies, int32_t mode) {
    localserver::gGameState->Companies = companies;
    localserver::gGameState->FunRules = mode;
    world_.Companies = companies;
    world_.RuleMode = mode;
  }
  // The server's market record, as the economy sends it.
  void SendMarket(uint8_t subCode, int32_t value) {
    localserver::sMarketNews record{};
    record.SubCode = subCode;
    record.Value = static_cast<int16_t>(value);
    localserver::SendToAll(record);
  }
  // Frames of the play tick until every queued game event has played.
  int PlayQueuedEvents() {
    int frames = 0;
    while (world_.GameEvents.ActiveHead()) {
      ApplyDueGameEvent();
      ++frames;
    }
    return frames;
  }
  const std::vector<sCompany>& Server() const { return localserver::gGameState->Companies; }

  cWorldSwap worldSwap_;
  cGameWorld& world_ = worldSwap_.world();
  cBridge bridge_;
};

std::string Differences(const std::vector<sCompany>& server, const std::vector<sCompany>& client) {
  std::string text;
  for (size_t i = 0; i < server.size(); ++i) {
    if (std::memcmp(&server[i], &client[i], sizeof(sCompany)) == 0) continue;
    text += " company " + std::to_string(i) + ": price " + std::to_string(server[i].Price) + "/" +
            std::to_string(client[i].Price) + ", offered " + std::to_string(server[i].SharesOffered) + "/" +
            std::to_string(client[i].SharesOffered) + ", suspended " +
            std::to_string(server[i].SuspendHours) + "/" + std::to_string(client[i].SuspendHours) + ";";
  }
  return text;
}

TEST_F(StockMarketModelTest, ClientAndServerHoldTheSameMarketForAHundredDays) {
  for (int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    UseCompanies(MakeCompanies(77 + static_cast<uint32_t>(mode)), mode);
    std::mt19937 random(1000 + static_cast<uint32_t>(mode));
    const int32_t start = static_cast<int32_t>(random() % 2000);
    localserver::SeedStockMarket(start);
    SendMarket(0, start);
    PlayQueuedEvents();
    ASSERT_EQ(Differences(Server(), world_.Companies), "") << "after the start";
    EXPECT_EQ(world_.StockIndexBase, localserver::gGameState->IndexBase);

    int limitDays = 0, suspendedDays = 0, news = 0, refusedLimits = 0;
    for (int day = 0; day < 100; ++day) {
      // A news item now and then: a limit move up or down, or a halt, of a random company.
      if (random() % 3 == 0) {
        ++news;
        const auto company = static_cast<int32_t>(random() % Server().size());
        const int32_t price = Server()[static_cast<size_t>(company)].Price;
        switch (random() % 3) {
          case 0:
            if (price >= localserver::kHighestLimitPrice) ++refusedLimits;
            localserver::StockLimitUp(company, static_cast<int32_t>(1 + random() % 3));
            break;
          case 1:
            if (price <= localserver::kLowestLimitPrice) ++refusedLimits;
            localserver::StockLimitDown(company, static_cast<int32_t>(1 + random() % 3));
            break;
          default:
            localserver::SetTradingHalt(company, static_cast<int32_t>(24 * (1 + random() % 3)));
            break;
        }
      }
      for (const sCompany& c : Server()) {
        if (c.Bankrupt) continue;
        limitDays += c.LimitDays > 0 || c.HalfLimitDays > 0;
        suspendedDays += c.SuspendHours > 0;
      }
      const int32_t seed = static_cast<int32_t>(random() % 2000);
      localserver::StockMarketTick(seed);
      SendMarket(1, seed);
      PlayQueuedEvents();
      ASSERT_EQ(Differences(Server(), world_.Companies), "") << "day " << day;
      ASSERT_EQ(world_.StockIndex, localserver::gGameState->MarketIndex) << "day " << day;
      ASSERT_EQ(world_.MarketTrend, localserver::gGameState->MarketTrend) << "day " << day;
    }
    std::printf("rule %d: %d limit days, %d suspended days, %d news items, %d limits refused at a bound\n",
                mode, limitDays, suspendedDays, news, refusedLimits);
    EXPECT_GT(limitDays, 0);
    EXPECT_GT(suspendedDays, 0);
    EXPECT_GT(news, 0);
  }
}

// One company of price p in a market of its own.
sCompany OneCompany(int32_t price) {
  sCompany c{};
  c.BasePrice = c.Price = c.NextPrice = price;
  c.TotalShares = 1000;
  return c;
}

TEST_F(StockMarketModelTest, LimitMovesStopAtThePriceBounds) {
  struct Case {
    int32_t mode, price;
    bool up;
    int32_t next;  // the close after the move; the price itself when refused
  };
  const Case cases[] = {
      {0, 800000, true, 800000}, {0, 799999, true, 855998}, {1, 799999, true, 879998},
      {0, 150, false, 150},      {0, 151, false, 141},      {1, 151, false, 136},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << t.mode << " price " << t.price << (t.up ? " up" : " down"));
    UseCompanies({OneCompany(t.price)}, t.mode);
    if (t.up) {
      ApplyStockLimitUp(0, 2);
    } else {
      ApplyStockLimitDown(0, 2);
    }
    const sCompany& c = world_.Companies[0];
    EXPECT_EQ(c.NextPrice, t.next);
    EXPECT_EQ(c.LimitDays, t.next == t.price ? 0 : 2);
  }
}

TEST_F(StockMarketModelTest, ARateOf650MovesTheCloseBySixPercent) {
  sCompany c = OneCompany(10000);
  c.Risk = -2;       // no noise in the phases
  c.Change = 650;    // kept: a negative limit counter leaves the rate as it is
  c.LimitDays = -1;  // the day's rate stays
  UseCompanies({c}, 1);
  StockMarketStep(5);
  // The phases start halfway to the close: (10600 + 10000) / 2, not (10650 + 10000) / 2.
  EXPECT_EQ(world_.Companies[0].PeriodBase[0], 10300);
  EXPECT_EQ(world_.Companies[0].PeriodBase[7], 10300 + 7 * (300 / 16));
}

TEST_F(StockMarketModelTest, ASuspensionOf48RunsOneMoreDayThenResumesWithoutAPrice) {
  sCompany c = OneCompany(5000);
  c.NextPrice = 5200;
  c.SuspendHours = 48;
  UseCompanies({c}, 0);
  StockMarketStep(11);
  EXPECT_EQ(world_.Companies[0].SuspendHours, 24);
  EXPECT_EQ(world_.Companies[0].Price, 5000);
  StockMarketStep(12);
  EXPECT_EQ(world_.Companies[0].SuspendHours, 0);
  EXPECT_EQ(world_.Companies[0].Price, 5000) << "the day trading resumes makes no price";
  StockMarketStep(13);
  EXPECT_NE(world_.Companies[0].Price, 5000);
  EXPECT_EQ(world_.Companies[0].PriceHistory[2], 5000);
}

TEST_F(StockMarketModelTest, AnUnlistedCompanyKeepsItsHistory) {
  std::vector<sCompany> companies = MakeCompanies(3);
  companies[2].PriceHistory[0] = 4321;
  UseCompanies(companies, 0);
  const sCompany before = world_.Companies[2];
  world_.Companies[2].Bankrupt = 1;
  for (int day = 0; day < 5; ++day) StockMarketStep(day * 100);
  EXPECT_EQ(world_.Companies[2].PriceHistory[0], 4321);
  EXPECT_EQ(world_.Companies[2].Price, before.Price);
  EXPECT_EQ(world_.Companies[3].PriceHistory[4], companies[3].Price) << "the others walked";
}

TEST_F(StockMarketModelTest, TheStepHoldsThePhaseAndMarksTheHour) {
  UseCompanies(MakeCompanies(5), 0);
  world_.GameHours = 49;
  gGameHourOffset = 3;
  gStockPhaseHold = 0;
  StockMarketStep(7);
  EXPECT_EQ(gStockPhaseHold, 0);
  EXPECT_EQ(gStockHourMark, 52) << "the hour the play tick counts";
}

TEST_F(StockMarketModelTest, MarketNewsOutOfRangeChangesNothing) {
  UseCompanies(MakeCompanies(9), 0);
  const std::vector<sCompany> before = world_.Companies;
  ApplyStockLimitUp(-1, 3);
  ApplyStockLimitDown(14, 3);
  SetStockSuspended(200, 24);
  UpdateStockOrders(-5, 3);
  EXPECT_EQ(FreeFloat(99), 0);
  // A news item past the news table, and the kinds the game does not use.
  for (uint8_t subCode : {2, 3, 7, 255}) SendMarket(subCode, 30000);
  EXPECT_EQ(world_.GameEvents.ActiveHead(), nullptr);
  EXPECT_EQ(Differences(before, world_.Companies), "");
}

}  // namespace
}  // namespace client::test
