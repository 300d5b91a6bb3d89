// The stock market: the random table, the seeded walk against a reference computed apart from this code,
// the price bands, limit moves, suspensions, free shares and the transfer of a third.
#include "localserver/economy/stock_market.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "economy_fixture.h"
#include "localserver/economy/random_table.h"
#include "localserver/economy/stock_holdings.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"

namespace localserver {
namespace {

using world_test::CompanyWords;

// kSeed seeds the market once; each of the five day seeds drives one tick, giving days 1 to 5.
constexpr int32_t kSeed = 1234;
constexpr int32_t kDaySeeds[] = {5, 1999, 777, 0, 1500};

// Each field is compared with the sCompany member of the same meaning in the walk test.
struct CompanyRow {
  int32_t opening, next, high, low, momentum, offered, wanted, period3;
};
struct MarketRow {
  int32_t indexBase, index, trend;
  std::array<CompanyRow, 5> companies;
};

// Printed by market_walk_reference.py: for rule 0 and then rule 1, the market after seeding and after each
// day seed.
const MarketRow kExpected[] = {
#include "market_walk_expected.inc"
};

// Every test starts from a fresh game state that TearDown destroys.
class StockMarketTest : public ::testing::Test {
 protected:
  void SetUp() override { gGameState = new cGameState(); }
  void TearDown() override { DestroyGameState(); }

  // A fresh game with the fixture's companies read from its news database.
  void ReadCompanies(int32_t rule,
                     const std::vector<CompanyWords>& companies = economy_test::MarketCompanies()) {
    // The previous game is destroyed first, so tests can call this once per case in a loop and
    // start each case clean.
    DestroyGameState();
    gGameState = new cGameState();
    // The rule is set before the companies are read; the tests below show it selects the band
    // width and the limit size.
    gGameState->FunRules = rule;
    ASSERT_TRUE(world_test::WriteCompanyDatabase("news.ndb", companies));
    ASSERT_TRUE(ReadNewsDatabase());
  }
  sCompany& Company(int i) { return gGameState->Companies[static_cast<size_t>(i)]; }
  // The player goes straight into the seat's slot of Players.
  cPLAYER& AddPlayer(int seat) {
    auto* player = new cPLAYER(seat, 4, 4, 0, 0, "p");
    gGameState->Players[static_cast<size_t>(seat)] = player;
    return *player;
  }

  room_test::ScratchFolder folder_;
  room_test::RecordingTransport send_;
};

// Sorting must give each value from -1000 upward exactly once; RandomTableAt wraps its index, so
// 2003 reads entry 3 (-543) and -1 reads entry 1999 (-395).
TEST_F(StockMarketTest, RandomTableIsAPermutationWithTheKnownEntries) {
  std::array<int32_t, kRandomTableSize> sorted = RandomTable;
  std::sort(sorted.begin(), sorted.end());
  std::array<int32_t, kRandomTableSize> expected{};
  std::iota(expected.begin(), expected.end(), -1000);
  EXPECT_EQ(sorted, expected);
  const int32_t first[] = {-592, -999, -161, -543, 112, 923, 978, -655, 702, 389};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(RandomTable[static_cast<size_t>(i)], first[i]);
  const int32_t last[] = {830, -99, -635, 998, -395};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RandomTable[static_cast<size_t>(1995 + i)], last[i]);
  EXPECT_EQ(RandomTableAt(2000 + 3), -543);
  EXPECT_EQ(RandomTableAt(-1), -395);
}

TEST_F(StockMarketTest, WalkFromOneSeedEqualsTheReference) {
  for (int32_t rule : {0, 1}) {
    ReadCompanies(rule);
    SeedStockMarket(kSeed);
    for (int day = 0; day <= 5; ++day) {
      SCOPED_TRACE(testing::Message() << "rule " << rule << " day " << day);
      if (day > 0) StockMarketTick(kDaySeeds[day - 1]);
      // Rows run six per rule, day 0 being the state after seeding: rule 1, day 3 reads row 9.
      const MarketRow& row = kExpected[rule * 6 + day];
      EXPECT_EQ(gGameState->IndexBase, row.indexBase);
      EXPECT_EQ(gGameState->MarketIndex, row.index);
      EXPECT_EQ(gGameState->MarketTrend, row.trend);
      for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const sCompany& c = Company(i);
        const CompanyRow& want = row.companies[static_cast<size_t>(i)];
        EXPECT_EQ(c.PriceHistory[0], want.opening);
        EXPECT_EQ(c.NextPrice, want.next);
        EXPECT_EQ(c.HighPrice, want.high);
        EXPECT_EQ(c.LowPrice, want.low);
        EXPECT_EQ(c.Momentum, want.momentum);
        EXPECT_EQ(c.SharesOffered, want.offered);
        EXPECT_EQ(c.SharesWanted, want.wanted);
        EXPECT_EQ(c.PeriodPrice[3], want.period3);
      }
    }
  }
  // The walk sends nothing: the game program computes it from the seeds.
  EXPECT_TRUE(send_.sent.empty());
}

TEST_F(StockMarketTest, PeriodsStayWithinTheDaysBand) {
  struct Case {
    int32_t rule, low, high;
  };
  // Rule 0 keeps each of the eight period prices within 7 percent of the opening 1000, rule 1
  // within 10 percent.
  for (const Case& c : {Case{0, 930, 1070}, Case{1, 900, 1100}}) {
    // Seeds 0, 37, ..., 1998 give 55 walks per rule, each on a freshly read company.
    for (int32_t seed = 0; seed < 2000; seed += 37) {
      ReadCompanies(c.rule, {{0, 0, 0, 0, 0, 1000, 1000, 1000, 0, 0, 1000, 999, 0, 0, 9, 0, 0, 1000, 1000}});
      StockMarketTick(seed);
      ASSERT_EQ(Company(0).PriceHistory[0], 1000);
      for (int k = 0; k < 8; ++k) {
        EXPECT_GE(Company(0).PeriodPrice[k], c.low) << seed;
        EXPECT_LE(Company(0).PeriodPrice[k], c.high) << seed;
      }
    }
  }
}

TEST_F(StockMarketTest, LimitMovesStopAtThePriceBounds) {
  struct Case {
    int32_t rule;
    bool up;
    int32_t price;
    int32_t next;  // 0: nothing happens
    uint8_t code;
  };
  // The expected prices match a move of price * limit / 10000, truncated: 799999 + 55999 = 855998
  // and 151 - 10 = 141; at 800000 a rise and at 150 a fall change nothing.
  const Case cases[] = {
      {0, true, 800000, 0, 0}, {0, true, 799999, 855998, '\\'}, {1, true, 1000, 1100, '\\'},
      {0, false, 150, 0, 0},   {0, false, 151, 141, ']'},       {1, false, 1000, 900, ']'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    ReadCompanies(c.rule, {{0, 0, 0, 0, 0, 1000, c.price, 5, 0, 0, 1000, 10, 0, 0, 1, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 1000, 1000, 1000, 0, 0, 1000, 10, 0, 0, 1, 0, 0, 0, 0}});
    send_.sent.clear();
    c.up ? StockLimitUp(0, 3) : StockLimitDown(0, 3);
    const sCompany& company = Company(0);
    // Nothing happened: the next price stays at the value read with the company (5), and no record
    // goes out.
    if (c.next == 0) {
      EXPECT_EQ(company.NextPrice, 5);
      EXPECT_EQ(company.LimitDays, 0);
      EXPECT_TRUE(send_.sent.empty());
      continue;
    }
    // The move is 700 under rule 0 and 1000 under rule 1, negative for a fall, and it is written
    // to Change, Momentum and the last period's noise alike.
    const int32_t limit = (c.rule == 0 ? 700 : 1000) * (c.up ? 1 : -1);
    EXPECT_EQ(company.NextPrice, c.next);
    EXPECT_EQ(company.PeriodPrice[7], c.next);
    EXPECT_EQ(company.Change, limit);
    EXPECT_EQ(company.Momentum, limit);
    EXPECT_EQ(company.PeriodNoise[7], limit);
    EXPECT_EQ(company.LimitDays, 3);
    ASSERT_EQ(send_.sent.size(), 1u);
    // Kind 17 carries 7 at byte 0, the move's code at byte 2, the days at offset 4 and -1 at
    // offset 8.
    EXPECT_EQ(send_.sent[0].bytes, room_test::Bytes(17).U8(0, 7).U8(2, c.code).I32(4, 3).I32(8, -1).Get());
  }
  // A company index outside the market changes and sends nothing.
  send_.sent.clear();
  // Only companies 0 and 1 were read, so indexes 2, -1 and 7 all fall outside the market.
  StockLimitUp(2, 1);
  StockLimitDown(-1, 1);
  SetTradingHalt(7, 1);
  EXPECT_TRUE(send_.sent.empty());
}

TEST_F(StockMarketTest, SuspensionOfThirtyHoursSkipsTwoWalks) {
  ReadCompanies(0);
  SeedStockMarket(kSeed);
  sCompany& c = Company(0);
  send_.sent.clear();
  SetTradingHalt(0, 30);
  ASSERT_EQ(send_.sent.size(), 1u);
  EXPECT_EQ(send_.sent[0].bytes, room_test::Bytes(17).U8(0, 7).U8(2, '[').I32(4, 30).I32(8, -1).Get());
  const sCompany before = c;
  StockMarketTick(100);
  // One tick takes 24 hours off the suspension: 30 becomes 6.
  EXPECT_EQ(c.SuspendHours, 6);
  EXPECT_EQ(c.Price, before.Price);
  EXPECT_EQ(c.NextPrice, before.NextPrice);
  EXPECT_EQ(c.Momentum, before.Momentum);
  // The price history still shifts by one day while the company is suspended.
  EXPECT_EQ(c.PriceHistory[0], before.Price);
  EXPECT_EQ(c.PriceHistory[1], before.PriceHistory[0]);
  StockMarketTick(200);
  // The second tick ends the suspension, since 6 hours is less than a tick; the price stays, but
  // the day seed, trend and offer are drawn again.
  EXPECT_EQ(c.SuspendHours, 0);
  EXPECT_EQ(c.DaySeed, 200);
  // The trend reads the table at the day seed + 19 (200 gives 219), scaled by 7 / 10.
  EXPECT_EQ(c.Trend, RandomTableAt(219) * 7 / 10);
  EXPECT_EQ(c.Price, before.Price);
  EXPECT_EQ(c.NextPrice, before.NextPrice);
  // The offer reads the table at the day seed + 97 (297).
  EXPECT_EQ(c.SharesOffered, 100000 / 100 + std::abs(RandomTableAt(297)) * (100000 - 1000) / 1000);
}

TEST_F(StockMarketTest, HoldingsOfActivePlayersMakeFreeSharesAndStockValue) {
  ReadCompanies(0);
  cPLAYER& a = AddPlayer(0);
  cPLAYER& b = AddPlayer(1);
  cPLAYER& out = AddPlayer(2);
  ASSERT_TRUE(a.AddStockHolding(0, 70000, 100));
  ASSERT_TRUE(a.AddStockHolding(0, 5, 100));  // only the first holding of a company counts
  ASSERT_TRUE(b.AddStockHolding(0, 20000, 300));
  ASSERT_TRUE(out.AddStockHolding(0, 50000, 1));
  out.Active = 0;
  // Only the first holding per company of active players counts: 100000 - 70000 - 20000 = 10000;
  // the inactive player's 50000 and the second 5 are ignored.
  EXPECT_EQ(FreeShares(0), 100000 - 90000);
  ASSERT_TRUE(b.AddStockHolding(1, 10, 1));
  // b's head is still its company 0 holding; 4000000000 shares exceed the total, and the free
  // count stops at 0.
  b.HoldingsHead->Shares = 4000000000u;
  EXPECT_EQ(FreeShares(0), 0);

  StockMarketTick(9);
  const int64_t price = Company(0).PriceHistory[0];
  // Each holding's value is truncated separately: shares * price / 100 for 70000 and again for 5.
  EXPECT_EQ(a.StockValue, 70000 * price / 100 + 5 * price / 100);
  EXPECT_EQ(out.StockValue, 0);
  a.UpdateStockTotals();
  // The cost sums shares * average / 100 per holding: 70000 + 5 = 70005.
  EXPECT_EQ(a.PlayerBlock.StockCost, 70000 + 5 * 100 / 100);
}

TEST_F(StockMarketTest, ThirdOfTheHoldingsMovesAtPriceZero) {
  ReadCompanies(0);
  cPLAYER& from = AddPlayer(0);
  cPLAYER& to = AddPlayer(1);
  ASSERT_TRUE(from.AddStockHolding(0, 2, 500));
  ASSERT_TRUE(from.AddStockHolding(1, 9, 500));
  ASSERT_TRUE(from.AddStockHolding(2, 30, 500));
  ASSERT_TRUE(to.AddStockHolding(1, 3, 100));
  TransferThirdOfStocks(&from, &to);
  // A third is taken with integer division: 2 moves none, 9 moves 3, 30 moves 10.
  EXPECT_EQ(from.HoldingsHead->Shares, 2u);  // 2 / 3 is nothing
  EXPECT_EQ(FindStockHolding(from.HoldingsHead, 1)->Shares, 6u);
  EXPECT_EQ(FindStockHolding(from.HoldingsHead, 2)->Shares, 20u);
  const sStockHolding* added = FindStockHolding(to.HoldingsHead, 1);
  EXPECT_EQ(added->Shares, 6u);
  // Moved shares come in at price 0, so 3 at 100 plus 3 at 0 average 300 / 6 = 50.
  EXPECT_EQ(added->AveragePrice, 3u * 100 / 6);
  // A transfer of zero shares creates no holding for the receiver.
  EXPECT_EQ(FindStockHolding(to.HoldingsHead, 0), nullptr);
  const sStockHolding* fresh = FindStockHolding(to.HoldingsHead, 2);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Shares, 10u);
  EXPECT_EQ(fresh->AveragePrice, 0u);
  // A company the receiver did not hold is appended at the tail.
  EXPECT_EQ(to.HoldingsTail, fresh);
  EXPECT_EQ(from.PlayerBlock.StockCost, (2 * 500 + 6 * 500 + 20 * 500) / 100);
  // Only the company 1 holding costs anything: 6 * 50 / 100 = 3; the fresh holding's average is 0.
  EXPECT_EQ(to.PlayerBlock.StockCost, 50 * 6 / 100);
}

}  // namespace
}  // namespace localserver
