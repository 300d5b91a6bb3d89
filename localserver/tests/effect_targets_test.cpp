// The targets of an effect: random choices by the table, ranked players, companies and lots, and the
// selectors' edge cases.
#include "localserver/news/effect_targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <vector>

#include "localserver/board/lot_passing.h"
#include "localserver/economy/random_table.h"
#include "localserver/news/effect_engine.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"
#include "news_fixture.h"
#include "world_fixture.h"

namespace localserver {
namespace {

using news_test::MakeItem;

enum : int32_t { kAdd = 7 };
constexpr int32_t kCashSubject = 10;

class EffectTargetsTest : public news_test::NewsGame {
 protected:
  void SetUp() override {
    NewsGame::SetUp();
    for (int seat = 0; seat < 4; ++seat) {
      sPlayerBlock& block = Block(seat);
      block.Cash = 1000;
      block.Deposit = 0;
      block.Vehicle = 0;
      Player(seat).CharacterRow.Word[kCharacterSexWord] = 0;
    }
  }
  // The seats whose cash transaction an effect sent, in order.
  std::vector<int> CashSeats(const news_test::EffectFields& fields, int32_t seed = 0) {
    send_.sent.clear();
    ApplyNewsEffect(MakeItem(fields), seed, 0);
    std::vector<int> seats;
    for (const auto& record : news_test::OfKind(send_.sent, 17)) {
      if (record[2] == '2') seats.push_back(record[1]);
    }
    return seats;
  }
  // The companies (argument byte) of the transactions sent by an effect.
  std::vector<int> Companies(const news_test::EffectFields& fields, int32_t seed) {
    send_.sent.clear();
    ApplyNewsEffect(MakeItem(fields), seed, 0);
    std::vector<int> companies;
    for (const auto& record : news_test::OfKind(send_.sent, 17)) companies.push_back(record[3]);
    return companies;
  }
};

TEST_F(EffectTargetsTest, RankedPlayersLaterFirstAmongEquals) {
  Player(3).Active = 0;
  Block(0).Cash = 500;
  Block(1).Cash = 900;
  Block(2).Cash = 900;
  // Assets 500, 900, 900: ordered C, B, A; the first two.
  EXPECT_EQ(CashSeats({9, 3, 2, kCashSubject, kAdd, 1}), (std::vector<int>{2, 1}));
  EXPECT_EQ(Block(0).AssetsCache, 500);
  Player(3).Active = 1;
  Block(3).Cash = 5000;
  // Half of four active players: the two with the most cash.
  EXPECT_EQ(CashSeats({23, 4, 0, kCashSubject, kAdd, 1}), (std::vector<int>{3, 2}));
  // Smallest first, the first one: among equals the later.
  Block(0).Cash = Block(1).Cash = 10;
  EXPECT_EQ(CashSeats({23, 5, 1, kCashSubject, kAdd, 1}), (std::vector<int>{1}));
  // Modes compare strictly; other modes choose nothing; the vehicle only compares.
  EXPECT_EQ(CashSeats({23, 0, 11, kCashSubject, kAdd, 1}).size(), 2u);
  EXPECT_TRUE(CashSeats({23, 7, 0, kCashSubject, kAdd, 1}).empty());
  EXPECT_TRUE(CashSeats({20, 3, 4, kCashSubject, kAdd, 1}).empty());
}

TEST_F(EffectTargetsTest, PlayersByTest) {
  // No woman: nothing.
  EXPECT_TRUE(CashSeats({6, 0, 1, kCashSubject, kAdd, 1}).empty());
  Player(1).CharacterRow.Word[kCharacterSexWord] = 1;
  Player(3).CharacterRow.Word[kCharacterSexWord] = 1;
  EXPECT_EQ(CashSeats({5, 0, 1, kCashSubject, kAdd, 1}), (std::vector<int>{1, 3}));
  // Only the player with a vehicle, whatever the seed.
  Block(2).Vehicle = 1;
  for (int32_t seed : {0, 1, 2, 3, 1999})
    EXPECT_EQ(CashSeats({21, 0, 0, kCashSubject, kAdd, 1}, seed), (std::vector<int>{2}));
  // One of the two women, number |t(s) mod 2|.
  for (int32_t seed : {0, 1, 2}) {
    const int expected = TableChoice(seed, 2) == 0 ? 1 : 3;
    EXPECT_EQ(CashSeats({6, 0, 1, kCashSubject, kAdd, 1}, seed), (std::vector<int>{expected}));
  }
}

TEST_F(EffectTargetsTest, RandomChoicesOfAClassAreDifferentAndBoundedByTheClass) {
  // Kind 3 with two active players: both, once each.
  Player(2).Active = Player(3).Active = 0;
  std::vector<int> seats = CashSeats({3, 0, 0, kCashSubject, kAdd, 1});
  std::sort(seats.begin(), seats.end());
  EXPECT_EQ(seats, (std::vector<int>{0, 1}));
  // Kind 3 with four companies: three different ones; kind 4: all four.
  for (int32_t seed : {0, 7, 1999}) {
    std::vector<int> three = Companies({3, 0, 1, 27, kAdd, 1}, seed);
    EXPECT_EQ(std::set<int>(three.begin(), three.end()).size(), 3u);
    EXPECT_EQ(three.front(), static_cast<int>(static_cast<uint32_t>(RandomTableAt(seed)) % 4));
    EXPECT_EQ(Companies({4, 0, 1, 27, kAdd, 1}, seed).size(), 4u);
  }
  // Kind 2 on lots with t(0) = -592: lot number 592 mod n.
  const std::vector<cBUILDIN*> lots = LotsInSlotOrder();
  const int32_t before = lots[592 % lots.size()]->BasePrice;
  ApplyNewsEffect(MakeItem({2, 0, 2, 36, kAdd, 5}), 0, 0);
  EXPECT_EQ(lots[592 % lots.size()]->BasePrice, before + 5);
}

TEST_F(EffectTargetsTest, CompaniesByRiskWithinACategory) {
  gGameState->Companies[1].Bankrupt = 1;
  // Category 0 without the bankrupt company 1: company 0 alone, for every kind.
  for (int32_t kind : {28, 29, 32, 33, 50, 51, 52, 53, 54, 55})
    EXPECT_EQ(Companies({kind, 0, 0, 27, kAdd, 1}, 3), (std::vector<int>{0})) << kind;
  // Category 1 (risks 4 and 1): the leading half is one company.
  EXPECT_EQ(Companies({54, 0, 1, 27, kAdd, 1}, 0), (std::vector<int>{2}));
  EXPECT_EQ(Companies({55, 0, 1, 27, kAdd, 1}, 0), (std::vector<int>{3}));
  // Risk at least 2: companies 0 and 2, one by the table.
  for (int32_t seed : {0, 1, 2}) {
    const int expected = TableChoice(seed, 2) == 0 ? 0 : 2;
    EXPECT_EQ(Companies({31, 0, 2, 27, kAdd, 1}, seed), (std::vector<int>{expected}));
  }
  // Without a market nothing.
  gGameState->Map->Scenario.StockMarketEnabled = 0;
  EXPECT_TRUE(Companies({28, 0, 0, 27, kAdd, 1}, 0).empty());
  EXPECT_TRUE(Companies({1, 0, 1, 27, kAdd, 1}, 0).empty());
}

TEST_F(EffectTargetsTest, LotsByPriceAndByOwner) {
  const std::vector<cBUILDIN*> lots = LotsInSlotOrder();
  for (cBUILDIN* lot : lots) lot->BasePrice = 100;
  lots[3]->BasePrice = lots[6]->BasePrice = 900;
  // The first of the greatest, extended through the equal one: the later comes first, then |t(s) mod 2|.
  for (int32_t seed : {0, 1, 2, 3}) {
    SCOPED_TRACE(seed);
    const cBUILDIN* expected = TableChoice(seed, 2) == 0 ? lots[6] : lots[3];
    send_.sent.clear();
    ApplyNewsEffect(MakeItem({36, 3, 1, 37, kAdd, 1}), seed, 0);
    const auto records = news_test::OfKind(send_.sent, 17);
    ASSERT_EQ(records.size(), 1u);
    int32_t slot = 0;
    std::memcpy(&slot, &records[0][4], 4);
    EXPECT_EQ(slot, static_cast<int32_t>(expected->ObjectIndex));
  }
  // The poorest are seats 2 and 3 (nothing owned): seat 2 is chosen, and owns nothing.
  for (int seat : {0, 1}) {
    lots[static_cast<size_t>(seat)]->Owner = seat;
    Player(seat).CountLot(*lots[static_cast<size_t>(seat)], 1);
  }
  send_.sent.clear();
  ApplyNewsEffect(MakeItem({44, 0, 0, 36, kAdd, 1}), 0, 0);
  EXPECT_TRUE(news_test::OfKind(send_.sent, 17).empty());
  // The richest is seat 0, the first of equals.
  ApplyNewsEffect(MakeItem({45, 0, 0, 36, kAdd, 1}), 0, 0);
  EXPECT_EQ(lots[0]->BasePrice, 101);
  EXPECT_EQ(lots[1]->BasePrice, 100);
}

// Kinds 40-43 walk the roads diagonally from every spot of kind 0, 2, 4 or 6. On the ring the walks follow
// its runs and round a corner that lies on the same diagonal; the lots beside every second ring cell carry
// base price 1000 plus that cell's ring index, which names the lots reached.
TEST_F(EffectTargetsTest, LotsAlongTheRoadsFromSpots) {
  const auto ring = world_test::RingCells(40, 40);
  const auto spotRing = world_test::SpotRingIndexes(ring.size());
  ASSERT_EQ(ring.size(), 68u);
  ASSERT_EQ(spotRing, (std::array<size_t, 4>{9, 26, 43, 60}));
  std::vector<cSPECIAL*> spots;
  for (size_t index : spotRing) {
    for (cSPECIAL* spot = gGameState->SpecialList.Head(); spot; spot = spot->Next()) {
      if (spot->X == ring[index].first && spot->Y == ring[index].second) spots.push_back(spot);
    }
  }
  ASSERT_EQ(spots.size(), 4u);
  struct Case {
    std::array<int32_t, 4> spotKinds;  // of the spots at ring 9, 26, 43, 60
    int32_t kind;
    int32_t steps;
    std::vector<int32_t> ringIndexes;  // the lots given the effect, in order
  };
  const std::vector<Case> cases = {
      // From ring 9: on along the run to the corner cell 17, then back to cell 0; the other two walks leave
      // the road at once.
      {{0, 2, 4, 6}, 40, 3, {10, 12, 8, 6}},
      {{0, 2, 4, 6}, 40, 100, {10, 12, 14, 16, 8, 6, 4, 2, 0}},
      // From ring 26: back to the corner cell 17; on past the corner at 34, whose lot stands off the ring.
      {{0, 2, 4, 6}, 41, 100, {24, 22, 20, 18, 28, 30, 32, 34}},
      // From ring 43: back to 34; on round the corner at 51.
      {{0, 2, 4, 6}, 42, 100, {42, 40, 38, 36, 34, 44, 46, 48, 50}},
      // From ring 60: on round the start cell 0; back to 51, whose neighbour 52 has its lot on the far side.
      {{0, 2, 4, 6}, 43, 100, {62, 64, 66, 0, 58, 56, 54, 52}},
      // Every spot of the kind in slot order (ring 60's spot holds a lower slot than ring 9's); lot 0 beside
      // two walks gets the effect twice.
      {{0, 2, 4, 0}, 40, 100, {62, 64, 66, 0, 58, 56, 54, 52, 10, 12, 14, 16, 8, 6, 4, 2, 0}},
      {{0, 2, 0, 6}, 40, 2, {10, 8, 42, 44}},
      // No spot of the kind, no steps or fewer: nothing.
      {{0, 2, 0, 6}, 42, 100, {}},
      {{0, 2, 4, 6}, 43, 0, {}},
      {{0, 2, 4, 6}, 43, -1, {}},
  };
  constexpr int32_t kBuildCostSubject = 38;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " steps " << c.steps);
    for (size_t i = 0; i < spots.size(); ++i) spots[i]->PictureIndex = c.spotKinds[i];
    send_.sent.clear();
    ApplyNewsEffect(MakeItem({c.kind, 0, c.steps, kBuildCostSubject, kAdd, 1}), 0, 0);
    std::vector<int32_t> reached;
    for (const auto& record : news_test::OfKind(send_.sent, 17)) {
      ASSERT_EQ(record[2], 'D');
      int32_t slot = 0;
      std::memcpy(&slot, &record[4], 4);
      const cBUILDIN* lot = LotAt(slot);
      ASSERT_NE(lot, nullptr);
      reached.push_back(lot->BasePrice - 1000);
    }
    EXPECT_EQ(reached, c.ringIndexes);
  }
}

}  // namespace
}  // namespace localserver
