// Share trades through transactions: purchases paid from the deposit within the free shares and the money
// held, sales with their fee within the shares held, and the day's volumes and totals after each trade.
#include <gtest/gtest.h>

#include <cstring>

#include "economy_fixture.h"
#include "localserver/economy/economy_transactions.h"
#include "localserver/economy/random_table.h"
#include "localserver/economy/stock_holdings.h"
#include "localserver/economy/stock_market.h"

namespace localserver {
namespace {

// Player 1 starts every test with 1000 on deposit and no cash, so the first purchase in each test
// is paid from the deposit alone.
class ShareTradesTest : public economy_test::EconomyGame {
 protected:
  void SetUp() override {
    EconomyGame::SetUp();
    Block(1).Cash = 0;
    Block(1).Deposit = 1000;
  }
  // What a trade may change.
  std::vector<uint8_t> Snapshot() {
    // The player block is copied byte for byte first, so a change to any of its fields makes two
    // snapshots differ.
    std::vector<uint8_t> bytes(sizeof(sPlayerBlock));
    std::memcpy(bytes.data(), &Block(1), sizeof(sPlayerBlock));
    // Each holding then adds three 4-byte words (company, shares, average price) in list order, so
    // a changed count, price or list order changes the result.
    for (const sStockHolding* node = Player(1).HoldingsHead; node; node = node->Next) {
      for (uint32_t word : {static_cast<uint32_t>(node->Company), node->Shares, node->AveragePrice})
        bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&word), reinterpret_cast<uint8_t*>(&word) + 4);
    }
    // The whole companies array is appended last, which covers volumes, offers and suspensions
    // that a trade may touch.
    const auto* companies = reinterpret_cast<const uint8_t*>(gGameState->Companies.data());
    bytes.insert(bytes.end(), companies, companies + gGameState->Companies.size() * sizeof(sCompany));
    return bytes;
  }
  // The trade came back with the count and its seed, and the company's volumes follow that seed.
  int32_t ExpectAnswer(const std::vector<room_test::SentRecord>& sent, uint8_t code, int32_t count) {
    EXPECT_EQ(sent.size(), 1u);
    if (sent.empty()) return -1;
    int32_t value = 0;
    std::memcpy(&value, sent[0].bytes.data() + 4, 4);
    EXPECT_EQ(sent[0].bytes[2], code);
    EXPECT_EQ(value / 2000, count);
    return value % 2000;
  }
};

TEST_F(ShareTradesTest, BuyingAndSellingMoveDepositHoldingsAndVolumes) {
  // Ten shares at 1234 cost 10 * 1234 / 100 = 123 after integer division, taken from the 1000
  // deposit.
  const int32_t seed = ExpectAnswer(Transact(1, 8, 1, 10, 1234), 8, 10);
  EXPECT_EQ(Block(1).Deposit, 1000 - 123);
  const sStockHolding* holding = FindStockHolding(Player(1).HoldingsHead, 1);
  ASSERT_NE(holding, nullptr);
  EXPECT_EQ(holding->Shares, 10u);
  EXPECT_EQ(holding->AveragePrice, 1234u);
  EXPECT_EQ(Block(1).StockCost, 123);
  EXPECT_EQ(Player(1).StockSpending, 123u);
  const sCompany& company = gGameState->Companies[1];
  // Free shares fall by exactly the ten bought.
  const int32_t free = 500000 - 10;
  EXPECT_EQ(FreeShares(1), free);
  // The offer is redrawn from the answered seed, e.g. a table entry of -592 gives 592 * (499990 -
  // 5000) / 1000 + 5000 = 298034.
  EXPECT_EQ(company.SharesOffered, std::abs(RandomTableAt(seed)) * (free - 5000) / 1000 + 5000);

  // With the deposit emptied, the next 30 * 1000 / 100 = 300 must come from cash, leaving it at
  // zero.
  Block(1).Deposit = 0;
  Block(1).Cash = 300;
  ExpectAnswer(Transact(1, 8, 1, 30, 1000), 8, 30);
  EXPECT_EQ(Block(1).Deposit, 0);
  EXPECT_EQ(Block(1).Cash, 0);
  EXPECT_EQ(holding->Shares, 40u);
  // The average is weighted by shares and truncated: (30000 + 12340) / 40 = 1058.
  EXPECT_EQ(holding->AveragePrice, (30u * 1000 + 10u * 1234) / 40);

  // The sale yields 123 less a fee of 1, and StockIncome records the net 122.
  ExpectAnswer(Transact(1, 7, 1, 10, 1234), 7, 10);
  EXPECT_EQ(Block(1).Deposit, 123 - 1);
  EXPECT_EQ(Player(1).StockIncome, 122u);
  EXPECT_EQ(holding->Shares, 30u);
  // Selling the last 30 shares removes the holding from the list, and the stock cost returns to 0.
  ExpectAnswer(Transact(1, 7, 1, 30, 0), 7, 30);
  EXPECT_EQ(Player(1).HoldingsHead, nullptr);
  EXPECT_EQ(Block(1).StockCost, 0);
}

TEST_F(ShareTradesTest, TradesBeyondMoneySharesOrMarketAreRefused) {
  // This purchase costs 20 * 1000 / 100 = 200, so 800 stays on deposit for the refusals below.
  ExpectAnswer(Transact(1, 8, 0, 20, 1000), 8, 20);
  // A purchase is answered with code 9 and changes nothing.
  struct Refusal {
    const char* name;
    uint8_t company;
    int32_t count, price;
  };
  for (const Refusal& r :
       {Refusal{"beyond the money", 0, 100, 1000}, Refusal{"beyond the free shares", 0, 100000 - 19, 1}}) {
    SCOPED_TRACE(r.name);
    const auto before = Snapshot();
    ExpectAnswer(Transact(1, 8, r.company, r.count, r.price), 9, r.count);
    EXPECT_EQ(Snapshot(), before);
  }
  // Five hours of suspension on company 1 make the suspended-company purchase below a refusal.
  gGameState->Companies[1].SuspendHours = 5;
  struct Case {
    const char* name;
    uint8_t code, company;
    int32_t count, price;
  };
  const Case cases[] = {
      {"sell more than held", 7, 0, 21, 1000},
      {"sell nothing", 7, 0, 0, 1000},
      {"sell at a negative price", 7, 0, 1, -5},
      {"sell a company not held", 7, 1, 1, 1000},
      {"buy nothing", 8, 0, 0, 1000},
      {"buy at a negative price", 8, 0, 5, -1000},
      {"buy a suspended company", 8, 1, 1, 10},
      {"buy a company that does not exist", 8, 9, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = Snapshot();
    // These requests get no answer at all, unlike the code 9 refusals above.
    EXPECT_TRUE(Transact(1, c.code, c.company, c.count, c.price).empty());
    EXPECT_EQ(Snapshot(), before);
  }
}

}  // namespace
}  // namespace localserver
