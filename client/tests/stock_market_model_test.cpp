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
#include "client/players/player.h"
#include "client/stock/announced_lots.h"
#include "client/stock/stock_hooks.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "client_fixture.h"
#include "effect_bank_fixture.h"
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
  // Three seats with the same holdings on both sides (two of one company in seat 0's list); seat 2 out of
  // the game on both. The world deletes its players when it is reset, the game state its own.
  void HoldTheSameShares() {
    struct Holding {
      int seat;
      int32_t company;
      uint32_t shares;
    };
    const Holding holdings[] = {{0, 1, 400}, {0, 1, 7}, {1, 1, 250}, {1, 3, 90}, {2, 1, 600}, {2, 3, 50}};
    for (int seat = 0; seat < 3; ++seat) {
      auto* theirs = new localserver::cPLAYER(seat, 4, 4, 0, 0, "p");
      localserver::gGameState->Players[static_cast<size_t>(seat)] = theirs;
      auto* mine = new cPLAYER(0, 4, 4, 0, 0, "p");
      for (const Holding& h : holdings) {
        if (h.seat != seat) continue;
        ASSERT_TRUE(theirs->AddStockHolding(h.company, h.shares, 100));
        ASSERT_TRUE(mine->AddStockHolding(h.company, h.shares, 100));
      }
      if (seat == 2) {
        theirs->Active = 0;
        mine->InGame = 0;
      }
    }
  }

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
  HoldTheSameShares();
  struct Market {
    int32_t mode;
    size_t companies;  // 10 or fewer listed change nothing in the rules
  };
  for (const Market market : {Market{0, 14}, Market{1, 14}, Market{1, 10}}) {
    const int32_t mode = market.mode;
    SCOPED_TRACE(testing::Message() << "rule " << mode << ", " << market.companies << " companies");
    std::vector<sCompany> companies = MakeCompanies(77 + static_cast<uint32_t>(mode));
    companies.resize(market.companies);
    UseCompanies(companies, mode);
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
    std::printf(
        "rule %d, %zu companies: %d limit days, %d suspended days, %d news items, %d limits refused at a "
        "bound\n",
        mode, market.companies, limitDays, suspendedDays, news, refusedLimits);
    EXPECT_GT(limitDays, 0);
    EXPECT_GT(suspendedDays, 0);
    EXPECT_GT(news, 0);
  }
}

// The free shares, and with them the day's books, count the same holdings on both sides: those of the
// players still in the game, the first holding of a company in each list.
TEST_F(StockMarketModelTest, ClientAndServerCountTheSameFreeShares) {
  UseCompanies(MakeCompanies(21), 0);
  HoldTheSameShares();
  for (int32_t company = 0; company < static_cast<int32_t>(Server().size()); ++company)
    EXPECT_EQ(FreeFloat(company), localserver::FreeShares(company)) << "company " << company;
  EXPECT_EQ(FreeFloat(1), Server()[1].TotalShares - 650) << "seat 2 is out; seat 0's second holding";
  localserver::StockMarketTick(333);
  SendMarket(1, 333);
  PlayQueuedEvents();
  EXPECT_EQ(Differences(Server(), world_.Companies), "");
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

// A news pick plays its sound (its sound word past 68, or 83 without one), empties the list of lots
// announced for the types that announce lots one by one, and hands the news page a random animation kind,
// its two picture words (at least 0) and its line.
struct sShownNews {
  int32_t Kind = -1, Group = -1, Picture = -1;
  std::string Text;
};
sShownNews gShownNews;

TEST_F(StockMarketModelTest, ANewsPickPlaysItsSoundAndPictures) {
  cScratchFolder folder("news_sound");
  cRecordedEffects effects(90);
  world_.News.assign(2, localserver::sNewsItem{});
  localserver::sNewsItem& landNews = world_.News[0];
  landNews.First = 3;
  landNews.Word36 = 5;
  landNews.Words44[0] = 4;
  landNews.Words44[1] = -2;
  std::strcpy(landNews.NewsLine, "Land prices fall");
  localserver::sNewsItem& plainNews = world_.News[1];
  plainNews.First = 20;
  plainNews.Word36 = -1;
  world_.Expansion = 0;
  const sStockHooks saved = gStockHooks;
  gStockHooks.ShowNews = [](int32_t kind, int32_t group, int32_t picture, const char* text) {
    gShownNews = {kind, group, picture, text};
  };
  gAnnouncedLots.fill(-1);
  gAnnouncedLots[0] = 17;

  SendMarket(2, 1);
  EXPECT_TRUE(effects.Holds(83));
  EXPECT_EQ(gAnnouncedLots[0], 17) << "a news of another type keeps the list";
  SendMarket(2, 0);
  EXPECT_TRUE(effects.Holds(73));
  EXPECT_EQ(gAnnouncedLots[0], -1);
  EXPECT_GE(gShownNews.Kind, 0);
  EXPECT_LT(gShownNews.Kind, 2);
  EXPECT_EQ(gShownNews.Group, 4);
  EXPECT_EQ(gShownNews.Picture, 0);
  EXPECT_EQ(gShownNews.Text, "Land prices fall");
  EXPECT_EQ(world_.GameEvents.ActiveHead(), nullptr) << "a news pick is no game event";
  gStockHooks = saved;
}

// The revaluation keeps each player's stock performance: cost + proceeds - spending in 32-bit words, at
// least 0, and 0 before the first purchase.
TEST_F(StockMarketModelTest, TheRevaluationKeepsTheStockPerformance) {
  UseCompanies(MakeCompanies(4), 0);
  struct Case {
    uint32_t shares, average;
    uint64_t income, spent;
    int32_t want;
  };
  const Case cases[] = {
      {0, 0, 5000, 0, 0},                         // nothing bought yet
      {100, 2000, 500, 1500, 2000 + 500 - 1500},  // a holding of 100 at 20.00 costs 2000
      {10, 100, 0, 900, 0},                       // a loss counts as 0
      {0, 0, (uint64_t{1} << 32) + 7, 3, 4},      // the low words only
  };
  for (const Case& t : cases) {
    auto* player = new cPLAYER(0, 1, 1, 0, 0, "P");
    if (t.shares) player->AddStockHolding(2, t.shares, t.average);
    player->StockIncome = t.income;
    player->StockSpent = t.spent;
    RevalueAllHoldings();
    EXPECT_EQ(player->StockPerformance, t.want) << t.shares << " " << t.income << " " << t.spent;
    player->InGame = 0;
    RevalueAllHoldings();
    EXPECT_EQ(player->StockPerformance, t.want) << "a player out of the game keeps his";
    delete player;
  }
}

}  // namespace
}  // namespace client::test
