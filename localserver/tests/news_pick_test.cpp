// Picking the news of a cycle: usable candidates, the map's test, the walk after a refusal and the chains;
// damaged items are refused or clamped and never reach outside the tables.
#include "localserver/news/news_pick.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/base/random.h"
#include "localserver/news/effect_codes.h"
#include "localserver/news/effect_engine.h"
#include "localserver/news/effect_targets.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"
#include "news_fixture.h"

namespace localserver {
namespace {

using news_test::EffectFields;
using news_test::MakeItem;

// Five game-wide items; tests reshape them.
class NewsPickTest : public news_test::NewsGame {
 protected:
  NewsPickTest() : NewsGame(std::vector<EffectFields>(5, EffectFields{0, 0, 0, 0, kOpAdd, 1})) {}

  std::vector<sNewsItem>& Items() { return gGameState->NewsItems; }
  // The engine's next draw below n.
  static uint32_t NextDraw(uint32_t n) {
    return ((engine::gRandomSeed * engine::kRandomMultiplier + engine::kRandomIncrement) >> 16) % n;
  }
};

TEST_F(NewsPickTest, NothingUsableOrNothingTheMapAcceptsSendsNothingAndAppliesNothing) {
  for (sNewsItem& item : Items()) item.Usable = 0;
  gGameState->CurrentNews = 3;
  EXPECT_TRUE(news_test::OfKind(RunHours(83, 84), 12).empty());
  EXPECT_EQ(gGameState->CurrentNews, -1);
  const int64_t pool = gGameState->PrizePool;
  EXPECT_TRUE(news_test::OfKind(RunHours(86, 87), 17).empty());
  EXPECT_EQ(gGameState->PrizePool, pool);

  // One company news on a map without a stock market: refused on every try.
  Items()[2] = MakeItem({1, 0, 1, 27, kOpSet, 5});
  gGameState->Map->Scenario.StockMarketEnabled = 0;
  EXPECT_TRUE(news_test::OfKind(RunHours(83, 84), 12).empty());
  EXPECT_EQ(gGameState->CurrentNews, -1);
  EXPECT_EQ(Items()[2].Usable, 1);
}

TEST_F(NewsPickTest, AfterARefusalTheWalkStartsAtTheFirstCandidatesNewsIndex) {
  // Candidates are items 1, 3 and 4; only the map refuses the special-item news (no closed box 9).
  const EffectFields refused{49, 0, 9, 41, 0, 1};
  for (int first = 0; first < 3; ++first) {
    SCOPED_TRACE(first);
    const int32_t candidates[] = {1, 3, 4};
    for (sNewsItem& item : Items()) item = MakeItem(refused);
    Items()[0].Usable = Items()[2].Usable = 0;
    const uint32_t r = NextDraw(3);
    const int32_t v = candidates[r];
    // The item the walk takes first after list[r]: list[v mod 3].
    const int32_t expected = candidates[v % 3] == v ? candidates[(v + 1) % 3] : candidates[v % 3];
    Items()[static_cast<size_t>(expected)] = MakeItem({0, 0, 0, 0, kOpAdd, 1});
    PickNews();
    EXPECT_EQ(gGameState->CurrentNews, expected);
    engine::RandomBelow(7 + static_cast<uint32_t>(first));  // another start next time
  }
}

TEST_F(NewsPickTest, ChainsOpenTheirNextItemsAndCloseThePicked) {
  struct Case {
    int32_t kind, sequence;
    std::vector<int32_t> sequences;  // of the group's items
    std::vector<int32_t> usableBefore, usableAfter;
  };
  const Case cases[] = {
      {1, 3, {2, 3, 5, 6, 7}, {1, 1, 0, 0, 0}, {0, 0, 1, 1, 0}},
      {1, 20, {19, 20, 21}, {1, 1, 0}, {0, 0, 0}},
      {2, 4, {3, 4, 7, 8, 9}, {1, 1, 0, 0, 0}, {1, 0, 1, 1, 0}},
      {0, 3, {2, 3, 5}, {1, 1, 0}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.sequence);
    std::vector<sNewsItem>& items = Items();
    size_t picked = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      items[i].ChainKind = c.kind;
      items[i].ChainGroup = i < c.sequences.size() ? 4 : 5;
      items[i].ChainSequence = i < c.sequences.size() ? c.sequences[i] : c.sequence;
      items[i].Usable = i < c.sequences.size() ? c.usableBefore[i] : 0;
      if (items[i].ChainSequence == c.sequence && items[i].ChainGroup == 4) picked = i;
    }
    MarkRelatedNews(static_cast<int32_t>(picked));
    for (size_t i = 0; i < c.sequences.size(); ++i) EXPECT_EQ(items[i].Usable, c.usableAfter[i]) << i;
    // Another group is left alone.
    EXPECT_EQ(items.back().Usable, 0);
  }
}

TEST_F(NewsPickTest, DamagedItemsAreRefusedByTheMapTest) {
  const EffectFields refused[] = {
      {8, 0, 0, 8, 0, 12},             // god kind past the map's ten
      {2, 0, 0, 8, 0, -1},             // negative god kind
      {1, 0, 0, 19, kOpAdd, 25},       // card kind past the table
      {1, 0, 0, 20, 0, -3},            //
      {1, 0, 0, 21, kOpAdd, 15},       // tool kind past the table
      {1, 0, 0, 22, 0, INT32_MIN},     //
      {1, 0, 0, 23, kOpAdd, 999, 15},  // the tool of a card and a tool
      {1, 0, 0, 23, kOpAdd, 40, 999},  // the card of a card and a tool
      {49, 0, 3, 10, kOpAdd, 5},       // special items with another subject
      {49, 0, 3, 41, 0, 0},            // closes a box group that has no open box
      {49, 0, INT32_MAX, 41, 0, 1},    // no such group
  };
  for (const EffectFields& fields : refused) {
    SCOPED_TRACE(testing::Message() << fields.kind << " " << fields.subject << " " << fields.amount);
    Items()[1] = MakeItem(fields);
    EXPECT_EQ(CheckNewsApplicable(1), -1);
  }
  gGameState->CardTable[6].Enabled = 0;
  Items()[1] = MakeItem({1, 0, 0, 19, kOpAdd, 6});
  EXPECT_EQ(CheckNewsApplicable(1), -1);
  // Selector kinds 8 and 19-23 choose players; their amounts are money here, not kinds.
  for (int32_t kind : {8, 19, 20, 21, 22, 23}) {
    Items()[1] = MakeItem({kind, 0, 0, 10, kOpAdd, 5000});
    EXPECT_EQ(CheckNewsApplicable(1), 1) << kind;
  }
  EXPECT_EQ(CheckNewsApplicable(-1), -1);
  EXPECT_EQ(CheckNewsApplicable(5), -1);
}

// A damaged item applied anyway (the effect engine does not rely on the pick's test) changes nothing it
// should not, and what it changes stays in range.
TEST_F(NewsPickTest, DamagedItemsApplySoundly) {
  cGameState& game = *gGameState;
  cPLAYER& player = Player(0);
  sPlayerBlock& block = player.PlayerBlock;
  cBUILDIN& lot = *LotsInSlotOrder()[0];
  const auto apply = [](const EffectFields& fields, int32_t seed = 5) {
    ApplyNewsEffect(MakeItem(fields), seed, 1);
  };
  const auto cardStock = game.CardTable;

  apply({1, 0, 0, 19, kOpAdd, 25});
  apply({1, 0, 0, 19, kOpSubtract, -7});
  apply({1, 0, 0, 20, 0, 12345});
  apply({1, 0, 0, 23, kOpAdd, -2, 99});
  for (int i = 0; i < kPlayerCardSlots; ++i) EXPECT_EQ(block.CardSlots[i], -1);
  for (int i = 0; i < kPlayerToolSlots; ++i) EXPECT_EQ(block.ToolSlots[i], -1);
  for (size_t k = 0; k < cardStock.size(); ++k) EXPECT_EQ(game.CardTable[k].MaxStock, cardStock[k].MaxStock);

  apply({2, 0, 0, 8, 0, 40});
  EXPECT_EQ(block.God, -1);
  apply({1, 0, 0, 6, kOpSet, 9});
  EXPECT_EQ(block.Vehicle, 2);
  apply({1, 0, 0, 6, kOpSubtract, INT32_MAX});
  EXPECT_EQ(block.Vehicle, 0);
  apply({1, 0, 0, 18, kOpSet, -5});
  EXPECT_EQ(block.Points, 0);
  apply({1, 0, 0, 18, kOpPercent, INT32_MAX});
  EXPECT_LE(block.Points, 999);
  apply({1, 0, 0, 7, 0, 57, 100});
  apply({1, 0, 0, 7, 0, 4, 100});
  EXPECT_EQ(block.Condition, -1);
  apply({1, 0, 0, 10, kOpSet, INT32_MAX});
  EXPECT_EQ(block.Cash, 1000000000);
  apply({1, 0, 0, 11, kOpPercent, INT32_MAX});
  EXPECT_EQ(block.Deposit, 1000000000);
  player.HouseLevels = 3;
  apply({1, 0, 0, 15, 0, INT32_MIN});
  EXPECT_EQ(block.Deposit, -1000000000);
  player.HouseLevels = 0;

  apply({0, 0, 0, 1, kOpSet, -5});
  EXPECT_EQ(game.PriceIndex, 1);
  apply({0, 0, 0, 0, kOpSubtract, INT32_MAX});
  EXPECT_EQ(game.PrizePool, 0);
  apply({0, 0, 0, 0, kOpSet, INT32_MAX});
  apply({0, 0, 0, 0, kOpPercent, INT32_MAX});
  apply({0, 0, 0, 0, kOpPercent, INT32_MAX});
  EXPECT_GT(game.PrizePool, 0);
  apply({0, 0, 0, 2, kOpSet, INT32_MIN});
  EXPECT_EQ(game.Level9Price, 1);

  lot.SetLevel(3);
  apply({1, 0, 2, 39, kOpSet, 57});
  EXPECT_EQ(lot.Level, 3);
  apply({1, 0, 2, 39, kOpPercent, -4});
  EXPECT_EQ(lot.Level, 0);
  apply({1, 0, 2, 39, kOpAdd, INT32_MAX});
  EXPECT_EQ(lot.Level, 8);
  apply({1, 0, 2, 39, kOpSubtract, INT32_MIN});
  EXPECT_EQ(lot.Level, 8);
  apply({1, 0, 2, 36, kOpAdd, INT32_MAX});
  EXPECT_EQ(lot.BasePrice, INT32_MAX);
  apply({1, 0, 2, 37, kOpSet, -9});
  EXPECT_EQ(lot.BaseFine, 1);

  // Selectors and classes outside the tables choose nothing; walks and modes end.
  for (const EffectFields& fields : std::vector<EffectFields>{{9999, 0, 0, 10, kOpAdd, 1},
                                                              {-7, 0, 0, 10, kOpAdd, 1},
                                                              {3, 0, 99, 10, kOpAdd, 1},
                                                              {9, 77, 0, 10, kOpAdd, 1},
                                                              {9, 3, INT32_MAX, 10, kOpAdd, 0},
                                                              {9, 5, INT32_MIN, 10, kOpAdd, 0},
                                                              {20, 4, 0, 10, kOpAdd, 1},
                                                              {31, 4, 0, 27, kOpAdd, 1},
                                                              {36, 3, INT32_MIN, 36, kOpAdd, 0},
                                                              {40, 0, INT32_MAX, 36, kOpAdd, 0},
                                                              {43, 0, -5, 36, kOpAdd, 0},
                                                              {47, 0, 77, 46, 0, 0},
                                                              {48, 0, 0, 46, 0, 0},
                                                              {49, 0, -1, 41, 0, 7},
                                                              {46, 0, 0, 36, kOpAdd, 0}}) {
    SCOPED_TRACE(testing::Message() << fields.kind << " " << fields.mode << " " << fields.param);
    for (int32_t seed : {0, 1999, -1, INT32_MAX, INT32_MIN}) apply(fields, seed);
  }
  game.PlayerCount = 0;
  apply({46, 0, 0, 36, kOpAdd, 0});
}

}  // namespace
}  // namespace localserver
