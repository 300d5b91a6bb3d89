// A player's money and points: the table's cases, then random sequences of every operation against a model
// of the table written here with exact sums; the card and tool stock; the holdings and their totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "client/players/card_tool_stock.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "client_fixture.h"
#include "world_swap_fixture.h"

namespace {

using client::cPLAYER;
using Wide = __int128;

// The bound on both sides of cash and deposit. Wide is 128 bits, so the model's sums of any two
// 64-bit amounts stay exact: INT64_MAX plus kCap does not overflow.
constexpr Wide kCap = 1000000000;

class PlayerMoneyTest : public client::test::cClientTest {
 protected:
  PlayerMoneyTest() { world_.LoadStaticTables(); }
  // Besides the world, the stock phase is reset, since HoldingsTotalsAndSharing sets it to 5.
  ~PlayerMoneyTest() override {
    world_.Reset();
    client::gStockPhase = 0;
  }
  // The caller deletes the player; the last test expects that deleting them leaves the world's
  // player count at 0.
  cPLAYER* NewPlayer(int32_t cash, int32_t deposit) {
    auto* player = new cPLAYER(0, 10, 20, 0, 0, "P");
    player->Block.Cash = cash;
    player->Block.Deposit = deposit;
    return player;
  }

  client::test::cWorldSwap worldSwap_;
  client::cGameWorld& world_ = worldSwap_.world();
};

TEST_F(PlayerMoneyTest, CasesOfTheTable) {
  struct Case {
    const char* what;
    void (*operation)(cPLAYER*);
    int32_t cash, deposit, wantCash, wantDeposit;
  };
  // First case traced: 999999900 + 300 = 1000000200, so cash stops at 1000000000 and the 200 above
  // the cap goes into the deposit.
  const Case cases[] = {
      {"gain over the cap spills", [](cPLAYER* p) { p->AddCash(300); }, 999999900, 0, 1000000000, 200},
      {"gain past both caps", [](cPLAYER* p) { p->AddCash(2000000000); }, 0, 900000000, 1000000000,
       1000000000},
      {"change below 0 beyond the deposit", [](cPLAYER* p) { p->ChangeCash(-500); }, 200, 100, -200, 0},
      {"change below 0 covered", [](cPLAYER* p) { p->ChangeCash(-500); }, 200, 1000, 0, 700},
      {"deposit change mirrors", [](cPLAYER* p) { p->ChangeDeposit(-500); }, 100, 200, 0, -200},
      {"several billion end at the caps", [](cPLAYER* p) { p->ChangeCash(int64_t{7} << 32); }, 5, 5,
       1000000000, 1000000000},
      {"a debt stops at the floor", [](cPLAYER* p) { p->ChangeCash(-(int64_t{7} << 32)); }, 5, 5, -1000000000,
       0},
      {"payment takes the shortfall from the deposit", [](cPLAYER* p) { p->SubtractCash(300); }, 100, 1000, 0,
       800},
      // The payment's shortfall below the deposit stops at the lowest debt, as a change does.
      {"payment's debt floored", [](cPLAYER* p) { p->SubtractCash(2000000000); }, 0, -900000000, 0,
       -1000000000},
      // A negative payment is a gain, within the caps.
      {"negative payment gains", [](cPLAYER* p) { p->SubtractCash(-500); }, 999999800, 0, 1000000000, 300},
      {"gain never below the floor", [](cPLAYER* p) { p->AddCash(-2000000000); }, -900000000, 0, -1000000000,
       0},
  };
  // Each case gets a fresh player, so no case sees another's result.
  for (const Case& c : cases) {
    cPLAYER* player = NewPlayer(c.cash, c.deposit);
    c.operation(player);
    EXPECT_EQ(player->Block.Cash, c.wantCash) << c.what;
    EXPECT_EQ(player->Block.Deposit, c.wantDeposit) << c.what;
    delete player;
  }
}

TEST_F(PlayerMoneyTest, PointsAndReserveCases) {
  cPLAYER* player = NewPlayer(0, 0);
  auto set = [player](int32_t points, int32_t reserve) {
    player->Block.Points = points;
    player->Block.StoredPoints = reserve;
  };
  set(980, 990);
  // 980 + 50 = 1030: points stop at 999 and the excess 31 goes to the reserve, where 990 + 31 is
  // clamped to 999.
  player->ChangePoints(50);
  EXPECT_EQ(player->Block.Points, 999);
  EXPECT_EQ(player->Block.StoredPoints, 999);
  set(10, 30);
  // 10 - 25 = -15: points go to 0 and the reserve of 30 covers the 15, leaving 15.
  player->ChangePoints(-25);
  EXPECT_EQ(player->Block.Points, 0);
  EXPECT_EQ(player->Block.StoredPoints, 15);
  set(10, 30);
  // 10 - 50 = -40 is more than the reserve of 30 can cover, so both end at 0.
  player->ChangePoints(-50);
  EXPECT_EQ(player->Block.Points, 0);
  EXPECT_EQ(player->Block.StoredPoints, 0);
  set(990, 0);
  // AddPoints clamps at 999 and, unlike ChangePoints, puts nothing into the reserve.
  player->AddPoints(50);
  EXPECT_EQ(player->Block.Points, 999);
  EXPECT_EQ(player->Block.StoredPoints, 0);
  player->SubtractPoints(2000);
  EXPECT_EQ(player->Block.Points, 0);
  // The reserve alone is clamped to 0..999 in both directions.
  player->AddToPointsReserve(5000);
  EXPECT_EQ(player->Block.StoredPoints, 999);
  player->AddToPointsReserve(-5000);
  EXPECT_EQ(player->Block.StoredPoints, 0);
  delete player;
}

// The table's operations on exact numbers; the one-way payments treat a negative amount as a gain and stop at
// the lowest debt like the two-way ones.
struct Model {
  // Exact mirrors of Block.Cash, Deposit, Points and StoredPoints.
  Wide cash, deposit, points, reserve;

  // A sum at or below the cap stays in first, floored at -kCap; above the cap, first is set to
  // kCap and the excess goes into second, which is itself capped at kCap.
  static void Gain(Wide* first, Wide* second, Wide amount) {
    const Wide s = *first + amount;
    if (s <= kCap) {
      *first = std::max(s, -kCap);
    } else {
      *first = kCap;
      *second = std::min(*second + s - kCap, kCap);
    }
  }
  // A negative amount is a gain of its size. One that first covers is taken from it; otherwise
  // first becomes 0 and the shortfall comes off second, floored at -kCap: cash 100, deposit 1000,
  // pay 300 gives deposit 1000 + 100 - 300 = 800.
  static void Pay(Wide* first, Wide* second, Wide amount) {
    if (amount < 0) {
      Gain(first, second, -amount);
    } else if (amount <= *first) {
      *first -= amount;
    } else {
      *second = std::max(*first + *second - amount, -kCap);
      *first = 0;
    }
  }
  // A sum from 0 to the cap stays in first. A negative sum is taken from second; when second
  // cannot cover it, first keeps the remaining debt, floored at -kCap, and second goes to 0. For
  // cash 200, deposit 100 and a change of -500, s = -300 and t = -200, so cash becomes -200 and
  // the deposit 0.
  static void Change(Wide* first, Wide* second, Wide amount) {
    const Wide s = *first + amount;
    if (s > kCap) {
      *first = kCap;
      *second = std::min(*second + s - kCap, kCap);
    } else if (s >= 0) {
      *first = s;
    } else {
      const Wide t = *second + s;
      if (t >= 0) {
        *second = t;
        *first = 0;
      } else {
        *first = std::max(t, -kCap);
        *second = 0;
      }
    }
  }
  void Reserve(Wide amount) { reserve = std::clamp<Wide>(reserve + amount, 0, 999); }
  // At 1000 or more, points stop at 999 and t - 999 goes into the reserve; below 0, the deficit
  // comes off the reserve, which stops at 0.
  void ChangePoints(Wide amount) {
    const Wide t = points + amount;
    if (t >= 1000) {
      points = 999;
      Reserve(t - 999);
    } else if (t < 0) {
      points = 0;
      if (reserve + t < 0) {
        reserve = 0;
      } else {
        reserve += t;
      }
    } else {
      points = t;
    }
  }
};

TEST_F(PlayerMoneyTest, RandomSequencesAgreeWithTheTable) {
  // A fixed seed, so a failing sequence and step come out the same on every run.
  std::mt19937_64 random(20261213);
  auto pick = [&random](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  // Five bands: small amounts, about the 32-bit range, a few times past the cap, the whole 64-bit
  // range, and its two extremes.
  auto amount64 = [&]() -> int64_t {
    switch (pick(0, 4)) {
      case 0:
        return pick(-1000, 1000);
      case 1:
        return pick(-2000000000, 2000000000);
      case 2:
        return pick(-6000000000, 6000000000);
      case 3:
        return pick(INT64_MIN, INT64_MAX);
      default:
        return pick(0, 1) ? INT64_MAX : INT64_MIN;
    }
  };
  auto amount32 = [&]() {
    return static_cast<int32_t>(pick(0, 1) ? pick(-5000, 5000) : pick(INT32_MIN, INT32_MAX));
  };

  for (int sequence = 0; sequence < 200; ++sequence) {
    cPLAYER* player =
        NewPlayer(static_cast<int32_t>(pick(-kCap, kCap)), static_cast<int32_t>(pick(-kCap, kCap)));
    player->Block.Points = static_cast<int32_t>(pick(0, 999));
    player->Block.StoredPoints = static_cast<int32_t>(pick(0, 999));
    // The model starts from the player's own values, so both sides begin alike.
    Model m{player->Block.Cash, player->Block.Deposit, player->Block.Points, player->Block.StoredPoints};
    for (int step = 0; step < 300; ++step) {
      const int operation = static_cast<int>(pick(0, 9));
      const int64_t wide = amount64();
      const int32_t narrow = amount32();
      switch (operation) {
        case 0:
          player->AddCash(wide);
          Model::Gain(&m.cash, &m.deposit, wide);
          break;
        case 1:
          player->AddDeposit(wide);
          Model::Gain(&m.deposit, &m.cash, wide);
          break;
        case 2: {
          // The expected return is the balance before the payment minus the amount, without
          // clamping; it is taken from the model before Pay changes it.
          const Wide left = m.cash - narrow;
          EXPECT_EQ(player->SubtractCash(narrow), static_cast<int64_t>(left));
          Model::Pay(&m.cash, &m.deposit, narrow);
          break;
        }
        case 3: {
          const Wide left = m.deposit - narrow;
          EXPECT_EQ(player->SubtractDeposit(narrow), static_cast<int64_t>(left));
          Model::Pay(&m.deposit, &m.cash, narrow);
          break;
        }
        case 4:
          player->ChangeCash(wide);
          Model::Change(&m.cash, &m.deposit, wide);
          break;
        case 5:
          player->ChangeDeposit(wide);
          Model::Change(&m.deposit, &m.cash, wide);
          break;
        case 6:
          player->AddPoints(narrow);
          // AddPoints and SubtractPoints clamp points to 0..999 and never touch the reserve; Wide
          // keeps m.points - INT32_MIN exact.
          m.points = std::clamp<Wide>(m.points + narrow, 0, 999);
          break;
        case 7:
          player->SubtractPoints(narrow);
          m.points = std::clamp<Wide>(m.points - narrow, 0, 999);
          break;
        case 8:
          player->ChangePoints(narrow);
          m.ChangePoints(narrow);
          break;
        default:
          player->AddToPointsReserve(narrow);
          m.Reserve(narrow);
          break;
      }
      ASSERT_EQ(player->Block.Cash, static_cast<int64_t>(m.cash))
          << sequence << ":" << step << " op " << operation;
      ASSERT_EQ(player->Block.Deposit, static_cast<int64_t>(m.deposit)) << sequence << ":" << step;
      ASSERT_EQ(player->Block.Points, static_cast<int64_t>(m.points)) << sequence << ":" << step;
      ASSERT_EQ(player->Block.StoredPoints, static_cast<int64_t>(m.reserve)) << sequence << ":" << step;
      // Whatever the operation, cash and deposit never leave ±kCap.
      for (const int32_t word : {player->Block.Cash, player->Block.Deposit}) {
        ASSERT_GE(word, -1000000000);
        ASSERT_LE(word, 1000000000);
      }
    }
    delete player;
  }
}

TEST_F(PlayerMoneyTest, CardAndToolStock) {
  auto& card = world_.Cards[3];
  card.MaxStock = 2;
  card.ShopStock = 1;
  card.UseCount = 0;
  EXPECT_TRUE(client::TakeCardFromStock(3));
  EXPECT_EQ(card.ShopStock, 0);
  // None left refuses and leaves the stock at 0.
  EXPECT_FALSE(client::TakeCardFromStock(3));
  EXPECT_EQ(card.ShopStock, 0);
  // Three returns take the stock from 0 to 2, its MaxStock, and the use count from 0 to 1.
  client::ReturnCardToStock(3, 0);
  client::ReturnCardToStock(3, 1);
  client::ReturnCardToStock(3, 1);
  EXPECT_EQ(card.ShopStock, 2);
  EXPECT_EQ(card.UseCount, 1);
  auto& tool = world_.Tools[14];
  tool.MaxStock = 5;
  tool.ShopStock = 4;
  client::ReturnToolToStock(14, 1);
  EXPECT_EQ(tool.ShopStock, 5);
  EXPECT_TRUE(client::TakeToolFromStock(14));
  // Kinds past the tables, and negative kinds, change nothing.
  const auto cards = world_.Cards;
  const auto tools = world_.Tools;
  for (const int32_t kind : {-1, 25, 99, INT32_MIN}) {
    EXPECT_FALSE(client::TakeCardFromStock(kind));
    client::ReturnCardToStock(kind, 0);
  }
  for (const int32_t kind : {-1, 15, 99, INT32_MAX}) {
    EXPECT_FALSE(client::TakeToolFromStock(kind));
    client::ReturnToolToStock(kind, 0);
  }
  // Whole tables are compared bytewise, so any field touched by an out-of-range kind would show.
  EXPECT_EQ(std::memcmp(&cards, &world_.Cards, sizeof cards), 0);
  EXPECT_EQ(std::memcmp(&tools, &world_.Tools, sizeof tools), 0);
}

TEST_F(PlayerMoneyTest, BlockKeepsFifteenCardAndToolWords) {
  cPLAYER* player = NewPlayer(0, 0);
  for (int slot = 0; slot < client::kBlockItemSlots; ++slot) {
    *player->CardSlot(slot) = 100 + slot;
    *player->ToolSlot(slot) = 200 + slot;
  }
  // CardSlots[13] holding 113 and CardSlotsEnd holding 114 show that slot 14 is stored in the End
  // word after the array; index 15 and -1 give nullptr.
  EXPECT_EQ(player->Block.CardSlots[13], 113);
  EXPECT_EQ(player->Block.CardSlotsEnd, 114);
  EXPECT_EQ(player->Block.ToolSlotsEnd, 214);
  EXPECT_EQ(player->CardSlot(15), nullptr);
  EXPECT_EQ(player->ToolSlot(-1), nullptr);
  delete player;
}

TEST_F(PlayerMoneyTest, HoldingsTotalsAndSharing) {
  localserver::sCompany company{};
  company.PeriodPrice[0] = 1000;
  company.PeriodPrice[5] = 2550;
  world_.Companies.assign(2, company);
  client::gStockPhase = 5;
  cPLAYER* giver = NewPlayer(0, 0);
  cPLAYER* taker = NewPlayer(0, 0);
  ASSERT_TRUE(giver->AddStockHolding(0, 9, 1200));
  ASSERT_TRUE(giver->AddStockHolding(1, 2, 500));
  ASSERT_TRUE(giver->AddStockHolding(7, 30, 100));  // a company the world does not list
  ASSERT_TRUE(taker->AddStockHolding(0, 6, 900));
  giver->UpdateStockTotals();
  // Cost is shares times purchase price / 100 and counts the unlisted company 7 too: 108 + 10 + 30
  // = 148. Value uses the phase-5 price of the listed companies only: 22950 / 100 + 5100 / 100 =
  // 229 + 51 = 280.
  EXPECT_EQ(giver->Block.StockCost, 9 * 12 + 2 * 5 + 30 * 1);
  EXPECT_EQ(giver->StockValue, 9 * 2550 / 100 + 2 * 2550 / 100);

  giver->ShareHoldingsWith(taker);
  // 9 shares pass 3 onto the taker's 6 at the weighted price; 2 shares pass nothing; 30 pass 10 as new.
  EXPECT_EQ(giver->HoldingsHead->Shares, 6u);
  EXPECT_EQ(giver->HoldingsHead->Next->Shares, 2u);
  EXPECT_EQ(giver->HoldingsTail->Shares, 20u);
  EXPECT_EQ(taker->HoldingsHead->Shares, 9u);
  // The passed shares count at price 0 in the average: (6 × 900 + 3 × 0) / 9 = 600, and the new
  // company-7 holding also averages 0.
  EXPECT_EQ(taker->HoldingsHead->AveragePrice, 900u * 6 / 9);
  ASSERT_NE(taker->HoldingsHead->Next, nullptr);
  EXPECT_EQ(taker->HoldingsHead->Next->Company, 7);
  EXPECT_EQ(taker->HoldingsHead->Next->AveragePrice, 0u);
  EXPECT_EQ(taker->HoldingsTail, taker->HoldingsHead->Next);
  EXPECT_EQ(taker->StockValue, 9 * 2550 / 100);
  EXPECT_EQ(giver->StockValue, 6 * 2550 / 100 + 2 * 2550 / 100);

  // Removing the middle holding relinks head and tail in both directions.
  giver->RemoveStockHolding(giver->HoldingsHead->Next);
  EXPECT_EQ(giver->HoldingsHead->Next, giver->HoldingsTail);
  EXPECT_EQ(giver->HoldingsTail->Previous, giver->HoldingsHead);
  delete giver;
  delete taker;
  // Deleting both players leaves the world's player count at 0.
  EXPECT_EQ(world_.Players.Count(), 0u);
}

}  // namespace
