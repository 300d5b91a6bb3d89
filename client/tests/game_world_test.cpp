// The world object: the game clock across a pause, the time limit's fields, the stamps' wrap, which Reset
// restores the static tables, and the lottery number drawn once, when the world is made.
#include "client/world/game_world.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/app/client_state.h"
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

// The lottery's number is one draw of RandomBelow(36), taken when the world is made. Nothing draws it again:
// the world's reset keeps it, and so does a game's end, which resets the world and every module of the game
// and leaves the generator where the game left it, so that the next game draws on from there.
TEST_F(GameWorldTest, TheLotteryNumberIsDrawnWhenTheWorldIsMadeAndTheGeneratorGoesOnAcrossAGamesEnd) {
  for (const uint32_t seed : {engine::kRandomStartSeed, 12345u, 0xDEADBEEFu}) {
    SCOPED_TRACE(seed);
    engine::gRandomSeed = seed;
    const auto made = static_cast<int32_t>(engine::RandomBelow(localserver::kLotteryNumbers));
    const uint32_t afterOneDraw = engine::gRandomSeed;
    engine::gRandomSeed = seed;
    auto world = std::make_unique<cGameWorld>();
    client::gGameWorld = world.get();
    EXPECT_EQ(world->Lottery.Number, made);
    EXPECT_EQ(engine::gRandomSeed, afterOneDraw) << "the world made takes one draw";
    // A game played: its draws, and a number other than the made one, as a loaded game may bring.
    for (int i = 0; i < 5; ++i) engine::RandomBelow(1000);
    const int32_t held = (made + 7) % localserver::kLotteryNumbers;
    world->Lottery.Number = held;
    const uint32_t played = engine::gRandomSeed;
    world->Reset();
    EXPECT_EQ(engine::gRandomSeed, played) << "the world's reset drew";
    EXPECT_EQ(world->Lottery.Number, held);
    // The game's end: the world reset, then every module of the game.
    client::ResetGameState();
    EXPECT_EQ(engine::gRandomSeed, played) << "the game's end seeded or drew";
    EXPECT_EQ(world->Lottery.Number, held);
    client::gGameWorld = nullptr;
  }
}

}  // namespace
