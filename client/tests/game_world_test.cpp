// The world object: the game clock across a pause, the time limit's fields, the stamps' wrap, which Reset
// restores the static tables, and the seeding that gives a game its random numbers and lottery number.
#include "client/world/game_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "client/core/shell_state.h"
#include "client_fixture.h"
#include "engine/base/random.h"
#include "engine/tasks/task.h"
#include "platform/clock.h"

namespace {

using client::cGameWorld;

class GameWorldTest : public client::test::cClientTest {
 protected:
  GameWorldTest() : clock_(100000) { client::ResetShellState(); }
  ~GameWorldTest() override { client::ResetShellState(); }
  // A local game's board: any non-null task stands for the board screen, the world only asks whether one
  // exists.
  void ShowBoard() {
    client::gTransportMode = client::kTransportLocal;
    client::gBoardTask = reinterpret_cast<engine::cTASK*>(&boardStandIn_);
  }

  platform::VirtualClock clock_;
  int boardStandIn_ = 0;
};

TEST_F(GameWorldTest, PausedLocalGameClockStandsStill) {
  cGameWorld world;
  world.ClockBase = 100000;
  ShowBoard();
  clock_.Advance(5000);
  EXPECT_EQ(world.Now(), 5000u);
  world.PauseClock(1);
  EXPECT_EQ(world.Paused, 1);
  clock_.Advance(30000);
  EXPECT_EQ(world.Now(), 5000u) << "no step back at the resume: the clock stands during the pause";
  world.PauseClock(1);  // a second pause keeps the first one's start
  clock_.Advance(30000);
  world.PauseClock(0);
  EXPECT_EQ(world.Paused, 0);
  EXPECT_EQ(world.Now(), 5000u);
  clock_.Advance(10);
  EXPECT_EQ(world.Now(), 5010u);
  world.PauseClock(0);  // a resume without a pause moves nothing
  EXPECT_EQ(world.Now(), 5010u);
}

// A pause taken frames after the server's clock stopped stands at that earlier moment, so that both clocks
// skip the same time; a moment ahead of now counts as now.
TEST_F(GameWorldTest, APauseSinceAnEarlierMomentSkipsFromIt) {
  cGameWorld world;
  world.ClockBase = 100000;
  ShowBoard();
  clock_.Advance(5000);
  const uint32_t stopped = platform::TimeMilliseconds();
  clock_.Advance(66);
  world.PauseClockSince(stopped);
  EXPECT_EQ(world.Now(), 5000u);
  clock_.Advance(20000);
  world.PauseClock(0);
  clock_.Advance(10);
  EXPECT_EQ(world.Now(), 5010u);
  world.PauseClockSince(platform::TimeMilliseconds() + 500);
  EXPECT_EQ(world.Now(), 5010u);
  world.PauseClock(0);
}

TEST_F(GameWorldTest, PauseDoesNothingWithoutBoardOrInNetworkGame) {
  for (const bool board : {false, true}) {
    cGameWorld world;
    world.ClockBase = 100000;
    client::ResetShellState();
    if (board) {
      ShowBoard();
      client::gTransportMode = 1;
    }
    world.PauseClock(1);
    clock_.Advance(1000);
    world.PauseClock(0);
    EXPECT_EQ(world.Paused, 0) << board;
    EXPECT_EQ(world.ClockBase, 100000u) << board;
  }
}

TEST_F(GameWorldTest, TimeLimitFieldsCountAWholeSecondAhead) {
  cGameWorld world;
  world.ClockBase = 100000;
  world.GameStartTime = 0;
  world.TimeLimitEnd = 900 * 1000;  // 900 s from the start
  clock_.Advance(60 * 1000);
  world.UpdateClockFields();
  EXPECT_EQ(world.TimeLeft[3], 0);   // days
  EXPECT_EQ(world.TimeLeft[2], 0);   // hours
  EXPECT_EQ(world.TimeLeft[1], 14);  // minutes
  EXPECT_EQ(world.TimeLeft[0], 1);   // seconds
  EXPECT_EQ(world.GameHours, 60);
  EXPECT_EQ(world.HourOfDay, 12);
  EXPECT_EQ(world.Weekday, 2);

  clock_.Advance(900 * 1000);
  world.UpdateClockFields();
  EXPECT_EQ(world.TimeLeft[0], 0);
  EXPECT_EQ(world.TimeLeft[1], 14);  // only the seconds drop once the end has passed
  EXPECT_EQ(world.GameHours, 60);
}

TEST_F(GameWorldTest, OnlyLaterResetsRestoreTheStaticTables) {
  cGameWorld world;  // its constructor runs the first Reset
  EXPECT_EQ(world.FirstReset, 0);
  EXPECT_EQ(world.Characters[0].Word[1], 0) << "the first reset loads nothing";
  world.LoadStaticTables();
  const int32_t original = world.Characters[0].Word[1];
  ASSERT_NE(original, 0);
  world.Characters[0].Word[1] = -5;
  world.Reset();
  EXPECT_EQ(world.Characters[0].Word[1], original);
  EXPECT_EQ(world.FateOutcomes[13].Weight, 3);
}

TEST_F(GameWorldTest, StampsWrapBeforeFFFF) {
  cGameWorld world;
  world.EventStamp = 0xFFFD;
  world.PlayStep = 0xFFFE;
  world.AdvanceEventStamp();
  world.AdvancePlayStep();
  EXPECT_EQ(world.EventStamp, 0xFFFE);
  EXPECT_EQ(world.PlayStep, 0);
  world.AdvanceEventStamp();
  EXPECT_EQ(world.EventStamp, 0);
}

TEST_F(GameWorldTest, ResetGivesTheStartValues) {
  cGameWorld world;
  world.TimeLimitEnd = 5;
  world.LotteryPool = 7;
  world.PendingChoice = {1, 2, 3};
  world.ReadyFlags[4] = 1;
  world.MarketClosed = 1;
  world.StockIndexBase = 9;
  world.StockWords = {3, 4};
  world.Settings[283] = 8;
  world.EventFlags = 2;
  world.NewsWord = 6;
  world.Reset();
  EXPECT_EQ(world.TimeLimits[0], 900);
  EXPECT_EQ(world.TimeLimits[7], -999);
  EXPECT_EQ(world.TimeLimitEnd, 0);
  EXPECT_EQ(world.LotteryPool, 20000u);
  EXPECT_EQ(world.PendingChoice[2], -1);
  EXPECT_EQ(world.ReadyFlags[4], 0);
  EXPECT_EQ(world.MarketClosed, 0);
  EXPECT_EQ(world.StockIndexBase, 0);
  EXPECT_EQ(world.StockWords[1], 0);
  EXPECT_EQ(world.Settings[283], 0);
  EXPECT_EQ(world.EventFlags, 0);
  EXPECT_EQ(world.NewsWord, 0);
}

// The lottery's number is one draw of RandomBelow(36): when the world makes its lottery, and when the program
// resets the lottery after each seeding (at its start and at a game's end). The world's reset draws nothing,
// so the next game's number and the draws after it come from its seeding alone, as a fresh program's first
// game's do, and a second game seeded from another clock has that clock's number, not the first game's.
TEST_F(GameWorldTest, TheLotteryNumberIsDrawnWhenMadeAndAfterEachSeeding) {
  const auto draws = [] {
    std::vector<uint32_t> next;
    for (int i = 0; i < 4; ++i) next.push_back(engine::RandomBelow(1000));
    return next;
  };
  // The number a seeding from the clock gives, and the draws after it, from the generator alone.
  const auto seeded = [&](uint32_t clock) {
    engine::SeedRandom(clock);
    const auto number = static_cast<int32_t>(engine::RandomBelow(36));
    return std::make_pair(number, draws());
  };
  struct sCase {
    uint32_t first, second;  // the clocks of the program's start and of the first game's end
  };
  for (const sCase& c : {sCase{0, 4711}, sCase{4711, 86399999}, sCase{86399999, 1}}) {
    SCOPED_TRACE(c.first);
    const auto [firstNumber, firstDraws] = seeded(c.first);
    const auto [secondNumber, secondDraws] = seeded(c.second);
    ASSERT_NE(firstNumber, secondNumber) << "pick clocks whose numbers differ";
    // The world made: one draw.
    engine::gRandomSeed = 12345;
    const uint32_t made = engine::RandomBelow(36);
    engine::gRandomSeed = 12345;
    auto world = std::make_unique<cGameWorld>();
    client::gGameWorld = world.get();
    EXPECT_EQ(world->Lottery.Number, static_cast<int32_t>(made));
    EXPECT_EQ(engine::gRandomSeed, 12345u * engine::kRandomMultiplier + engine::kRandomIncrement);
    // The start-up seeding, then the first game.
    world->Lottery.Sold[3] = 1;
    client::SeedWorldRandom(c.first);
    EXPECT_EQ(world->Lottery.Number, firstNumber);
    EXPECT_EQ(world->Lottery.Sold[3], 0);
    EXPECT_EQ(draws(), firstDraws);
    // The first game's end: the world's reset draws nothing and keeps the number; the seeding draws anew.
    const uint32_t before = engine::gRandomSeed;
    world->Reset();
    EXPECT_EQ(engine::gRandomSeed, before) << "the reset drew";
    EXPECT_EQ(world->Lottery.Number, firstNumber);
    client::SeedWorldRandom(c.second);
    EXPECT_EQ(world->Lottery.Number, secondNumber);
    EXPECT_EQ(draws(), secondDraws);
    // A fresh program seeded from the second clock plays the same game.
    world->Reset();
    client::SeedWorldRandom(c.second);
    EXPECT_EQ(world->Lottery.Number, secondNumber);
    EXPECT_EQ(draws(), secondDraws);
    client::gGameWorld = nullptr;
  }
}

}  // namespace
