// What an effect does to one player: money with the insurance rule, vehicle, cards from the shop,
// conditions (cure, counted, hospital and jail) and gods.
#include "localserver/news/player_effects.h"

#include <gtest/gtest.h>

#include "localserver/economy/random_table.h"
#include "localserver/news/effect_codes.h"
#include "localserver/news/effect_engine.h"
#include "localserver/news/effect_targets.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"
#include "news_fixture.h"

namespace localserver {
namespace {

using economy_test::ServerTransaction;
using news_test::MakeItem;
using Records = std::vector<std::vector<uint8_t>>;

constexpr int32_t kCause = 4;

class PlayerEffectsTest : public news_test::NewsGame {
 protected:
  void SetUp() override {
    NewsGame::SetUp();
    for (int seat = 0; seat < 4; ++seat) {
      sPlayerBlock& block = Block(seat);
      block.Condition = -1;
      block.God = -1;
      std::fill(std::begin(block.CardSlots), std::end(block.CardSlots), -1);
      std::fill(std::begin(block.ToolSlots), std::end(block.ToolSlots), -1);
    }
  }
  // Seat 1 receives the effect; the transactions it sent.
  std::vector<std::vector<uint8_t>> Apply(const news_test::EffectFields& fields, int32_t seed = 0) {
    send_.sent.clear();
    ApplyPlayerEffect(MakeItem(fields), seed, Player(1), kCause);
    return news_test::OfKind(send_.sent, 17);
  }
  static std::vector<uint8_t> Tx(char code, int argument, int32_t a, int32_t b) {
    return ServerTransaction(1, static_cast<uint8_t>(code), static_cast<uint8_t>(argument), a, b);
  }
  uint32_t Now() const { return gGameState->Now(); }
};

TEST_F(PlayerEffectsTest, MoneyAndTheInsuranceRule) {
  sPlayerBlock& block = Block(1);
  block.Cash = 1000;
  block.Deposit = 0;
  // The percentage applies twice: 500, then 250 - 500 added.
  EXPECT_EQ(Apply({0, 0, 0, 10, kOpPercent, 50}), (Records{Tx('2', kCause, 250, 0)}));
  EXPECT_EQ(block.Cash, 250);
  // Insured: the pool pays, announced after the player's transaction.
  block.InsuranceEnd = static_cast<int32_t>(Now() + 5000);
  const int64_t pool = gGameState->PrizePool;
  EXPECT_EQ(Apply({0, 0, 0, 10, kOpSubtract, 300}),
            (Records{Tx('2', kCause, 250, 0), Tx('U', 255, 0, static_cast<int32_t>(pool + 300))}));
  EXPECT_EQ(block.Cash, 250);
  EXPECT_EQ(gGameState->PrizePool, pool + 300);
  // Insurance that ran out covers nothing; the shortfall comes from the deposit.
  block.InsuranceEnd = static_cast<int32_t>(Now() - 1);
  block.Deposit = 1000;
  EXPECT_EQ(Apply({0, 0, 0, 10, kOpSubtract, 300}), (Records{Tx('2', kCause, 0, 950)}));
  // Deposit from cash: percent multiplies without dividing.
  block.Cash = 7;
  EXPECT_EQ(Apply({0, 0, 0, 11, kOpPercent, 3}), (Records{Tx('3', kCause, 21, 7)}));
  EXPECT_EQ(Apply({0, 0, 0, 11, kOpSet, 3}), (Records{Tx('3', kCause, 21, 7)}));
}

TEST_F(PlayerEffectsTest, VehicleChangesAreSentOnlyWhenTheyChange) {
  Block(1).Vehicle = 1;
  EXPECT_EQ(Apply({0, 0, 0, 6, kOpAdd, 5}), (Records{Tx('.', 255, 2, kCause)}));
  EXPECT_TRUE(Apply({0, 0, 0, 6, kOpAdd, 5}).empty());
  EXPECT_TRUE(Apply({0, 0, 0, 6, kOpPercent, 0}).empty());
  Block(1).Condition = kConditionJail;
  EXPECT_TRUE(Apply({0, 0, 0, 6, kOpSet, 0}).empty());
  EXPECT_EQ(Block(1).Vehicle, 2);
}

TEST_F(PlayerEffectsTest, CardsFromTheShopAndBack) {
  cGameState& game = *gGameState;
  sPlayerBlock& block = Block(1);
  // A full hand: the drawn card leaves the shop and is lost.
  for (int i = 0; i < kPlayerCardSlots; ++i) block.CardSlots[i] = 0;
  int32_t stock = 0;
  for (const sCardInfo& row : game.CardTable) stock += row.ShopStock;
  EXPECT_TRUE(Apply({0, 0, 0, 19, kOpAdd, 999}).empty());
  int32_t after = 0;
  for (const sCardInfo& row : game.CardTable) after += row.ShopStock;
  EXPECT_EQ(after, stock - 1);
  // Taking the first held card raises its kind's maximum stock.
  block.CardSlots[0] = -1;
  block.CardSlots[3] = 7;
  const int32_t max0 = game.CardTable[0].MaxStock;
  const int32_t max7 = game.CardTable[7].MaxStock;
  EXPECT_EQ(Apply({0, 0, 0, 19, kOpSubtract, 999}), (Records{Tx('5', 1, -1, kCause)}));
  EXPECT_EQ(game.CardTable[0].MaxStock, max0 + 1);
  // A random kind removed from every slot, back to the stock each time.
  const int32_t kind = std::abs(RandomTableAt(11) % kCardKinds);
  std::fill(std::begin(block.CardSlots), std::end(block.CardSlots), -1);
  block.CardSlots[2] = block.CardSlots[9] = kind;
  const int32_t max = game.CardTable[static_cast<size_t>(kind)].MaxStock;
  EXPECT_EQ(Apply({0, 0, 0, 20, 0, 999}, 11), (Records{Tx('5', 2, -1, kCause), Tx('5', 9, -1, kCause)}));
  EXPECT_EQ(game.CardTable[static_cast<size_t>(kind)].MaxStock, max + 2);
  EXPECT_EQ(game.CardTable[7].MaxStock, max7 + (kind == 7 ? 2 : 0));
}

TEST_F(PlayerEffectsTest, CountedConditionsGrowOrReplace) {
  sPlayerBlock& block = Block(1);
  block.Condition = kConditionRogue;
  block.ConditionEnd = 4;
  EXPECT_EQ(Apply({0, 0, 0, 7, 0, 10, 3}), (Records{Tx('d', 10, 7, kCause)}));
  block.Condition = kConditionFrozen;
  block.ConditionEnd = static_cast<int32_t>(Now() + 9000);
  EXPECT_EQ(Apply({0, 0, 0, 7, 0, 10, 3}), (Records{Tx('/', 10, 3, kCause)}));
  EXPECT_EQ(block.Condition, kConditionRogue);
  EXPECT_EQ(block.ConditionEnd, 3);
  // Missing, hospital and jail keep conditions away; the missing condition is never given.
  for (int32_t held : {kConditionMissing, kConditionHospital, kConditionJail}) {
    block.Condition = held;
    EXPECT_TRUE(Apply({0, 0, 0, 7, 0, 1, 3}).empty());
    EXPECT_EQ(block.Condition, held);
  }
  block.Condition = -1;
  EXPECT_TRUE(Apply({0, 0, 0, 7, 0, 4, 3}).empty());
  EXPECT_EQ(block.Condition, -1);
}

TEST_F(PlayerEffectsTest, HospitalStaysAreCappedAndCuresEndConditions) {
  sPlayerBlock& block = Block(1);
  block.Condition = kConditionHospital;
  block.ConditionEnd = static_cast<int32_t>(Now() + 60000);
  EXPECT_EQ(Apply({0, 0, 0, 7, 0, 5, 30000}), (Records{Tx('d', 5, static_cast<int32_t>(Now() + 72000), -1)}));
  // Jail refused while in hospital.
  EXPECT_TRUE(Apply({0, 0, 0, 7, 0, 6, 30000}).empty());
  // A cure: 'b', then the end as the board announces it (order 8), and he leaves the hospital.
  send_.sent.clear();
  ApplyPlayerEffect(MakeItem({0, 0, 0, 7, 0, -1, 0}), 0, Player(1), kCause);
  ASSERT_FALSE(send_.sent.empty());
  EXPECT_EQ(news_test::OfKind(send_.sent, 17), (Records{Tx('b', 255, -1, kCause)}));
  EXPECT_FALSE(news_test::OfKind(send_.sent, 8).empty());
  EXPECT_EQ(block.Condition, -1);
  // The missing condition is not cured: it may take a player out of the game.
  block.Condition = kConditionMissing;
  EXPECT_TRUE(Apply({0, 0, 0, 7, 0, -1, 0}).empty());
  EXPECT_EQ(block.Condition, kConditionMissing);
  // Jail from nothing: stopped on his cell, then sent away until now + b.
  block.Condition = -1;
  const auto records = Apply({0, 0, 0, 7, 0, 6, 20000});
  EXPECT_EQ(records.back(), Tx('/', 6, 20000, kCause));
  EXPECT_EQ(block.Condition, kConditionJail);
  // Sending away moves the end by up to 12 ms either way.
  EXPECT_NEAR(static_cast<int32_t>(static_cast<uint32_t>(block.ConditionEnd) - Now()), 20000, 12);
  // Frozen: its walk state follows.
  Block(2).Condition = -1;
  send_.sent.clear();
  ApplyPlayerEffect(MakeItem({0, 0, 0, 7, 0, 9, 1000}), 0, Player(2), kCause);
  const auto frozen = news_test::OfKind(send_.sent, 17);
  ASSERT_EQ(frozen.size(), 2u);
  EXPECT_EQ(frozen[0], ServerTransaction(2, '/', 9, 1000, kCause));
  EXPECT_EQ(frozen[1][2], 'e');
  EXPECT_EQ(Block(2).Condition, kConditionFrozen);
}

TEST_F(PlayerEffectsTest, GodsJoinThePlayer) {
  sPlayerBlock& block = Block(1);
  block.God = 3;
  EXPECT_TRUE(Apply({0, 0, 0, 8, 0, 3, 9}).empty());
  block.God = -1;
  block.Points = 10;
  const auto records = Apply({0, 0, 0, 8, 0, 1, 9});
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[0], Tx('a', 1, 9, kCause));
  EXPECT_EQ(records[1], Tx('0', 255, -1, kCause));
  EXPECT_EQ(block.God, 1);
  EXPECT_EQ(block.Points, 110);
  EXPECT_EQ(gGameState->Gods[1]->AttachedSeat, 1);
  // The god moves on to another player.
  send_.sent.clear();
  ApplyPlayerEffect(MakeItem({0, 0, 0, 8, 0, 1, 9}), 0, Player(2), kCause);
  EXPECT_EQ(block.God, -1);
  EXPECT_EQ(Block(2).God, 1);
  EXPECT_EQ(gGameState->Gods[1]->AttachedSeat, 2);
  // A god the map does not let appear does nothing.
  gGameState->Map->Scenario.GodEnabled[5] = 0;
  EXPECT_TRUE(Apply({0, 0, 0, 8, 0, 5, 9}).empty());
}

TEST_F(PlayerEffectsTest, LotLevelsKeepTheOwnersCountsInStep) {
  const std::vector<cBUILDIN*> lots = LotsInSlotOrder();
  cBUILDIN& lot = *lots[0];
  cPLAYER& owner = Player(2);
  const auto own = [&owner](cBUILDIN& l, int32_t level) {
    l.Owner = 2;
    l.SetLevel(level);
    owner.CountLot(l, 1);
  };
  const auto apply = [&lot](int32_t op, int32_t a) {
    ApplyLotEffect(MakeItem({1, 0, 2, 39, op, a}), lot, static_cast<int32_t>(lot.ObjectIndex), kCause);
  };
  own(lot, 3);
  // Set 0 on a level-3 lot: three house levels and the lot gone, ownerless at level 0.
  apply(kOpSet, 0);
  EXPECT_EQ(owner.LotsOwned, 0);
  EXPECT_EQ(owner.HouseLevels, 0);
  EXPECT_EQ(lot.Owner, -1);
  // An owned lot without houses is a lot all the same: losing it lowers the count.
  own(lot, 0);
  apply(kOpSet, 0);
  EXPECT_EQ(owner.LotsOwned, 0);
  own(lot, 2);
  apply(kOpSet, 9);
  EXPECT_EQ(owner.Level9Count, 1);
  EXPECT_EQ(owner.HouseLevels, 0);
  apply(kOpSet, 10);
  EXPECT_EQ(owner.Level9Count, 0);
  EXPECT_EQ(owner.Level10Count, 1);
  apply(kOpSet, 4);
  EXPECT_EQ(owner.Level10Count, 0);
  EXPECT_EQ(owner.HouseLevels, 4);
  apply(kOpAdd, 9);
  EXPECT_EQ(lot.Level, 8);
  EXPECT_EQ(owner.HouseLevels, 8);
  apply(kOpSubtract, 8);
  EXPECT_EQ(lot.Owner, -1);
  EXPECT_EQ(owner.LotsOwned, 0);
  EXPECT_EQ(owner.HouseLevels, 0);
  // Without an owner the level changes alone.
  apply(kOpSet, 5);
  EXPECT_EQ(lot.Level, 5);
  EXPECT_EQ(owner.HouseLevels, 0);
}

}  // namespace
}  // namespace localserver
