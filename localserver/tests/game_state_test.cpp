// The game state: defaults, clock, destruction, lottery and the step deck.
#include "localserver/game/game_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "localserver/world/step_deck.h"
#include "platform/clock.h"
#include "room_fixture.h"

namespace localserver {
namespace {

class GameStateTest : public ::testing::Test {
 protected:
  // The clock member is built before SetUp, so the new game is constructed while the clock reads
  // 4242.
  void SetUp() override { gGameState = new cGameState(); }
  void TearDown() override { DestroyGameState(); }
  // The lottery draw is seeded from this value at construction.
  platform::VirtualClock clock_{4242};
};

TEST_F(GameStateTest, NewGameDefaults) {
  const cGameState& game = *gGameState;
  EXPECT_EQ(game.PrizePool, 20000);
  EXPECT_EQ(game.TimeLimitEnd, 0);
  EXPECT_EQ(game.Mode, kModeRoom);
  EXPECT_EQ(game.SeatCount, 0);
  for (int seat = 0; seat < kMaxSeats; ++seat) {
    EXPECT_EQ(game.SeatState[seat], kSeatOpen);
    EXPECT_EQ(game.SeatTeam[seat], -1);
    EXPECT_EQ(game.SeatCharacter[seat], -1);
    EXPECT_EQ(game.SeatColour[seat], -1);
    EXPECT_EQ(game.SeatTaken[seat], 0);
    EXPECT_EQ(game.TeamMembers[seat][2], -1);
    EXPECT_EQ(game.ComputerHost[seat], 255);
    EXPECT_EQ(game.SeatTemplates[seat].Colour, seat);
  }
  // Seven positive time limits, followed by -999 as the last choice.
  EXPECT_EQ(game.TimeLimitChoices, (std::array<int32_t, 8>{900, 1800, 2700, 3600, 5400, 7200, 10800, -999}));
  EXPECT_EQ(game.DirectionBits, (std::array<uint8_t, 4>{1, 2, 4, 8}));
  EXPECT_EQ(game.CurrentNews, -1);
  EXPECT_EQ(game.LotSerial, 40000);
  EXPECT_EQ(game.ItemSerial, 50000);
  EXPECT_EQ(game.NpcSerial, 60000);
  EXPECT_EQ(game.PlayerSerial, 30000);
  EXPECT_EQ(game.SpeItemSerial, 90000);
  EXPECT_EQ(int32_t{game.GameSettings.One}, 1);
  EXPECT_EQ(int32_t{game.GameSettings.SeatCount}, 0);
  EXPECT_EQ(uint32_t{game.Scenario.StartFlagCount}, 0u);
  EXPECT_EQ(game.CardTable[17].ShopStock, 0);
}

TEST_F(GameStateTest, LotteryDrawsFromTheClockSeed) {
  // The winning number comes from the draw seeded with the clock at construction, and no ticket is
  // sold yet.
  EXPECT_EQ(gGameState->Lottery.WinningNumber, static_cast<int32_t>(room_test::EngineDraw(4242, 1, 36)));
  for (uint8_t sold : gGameState->Lottery.Sold) EXPECT_EQ(sold, 0);
}

TEST_F(GameStateTest, ClockWrapsWithTheSystemClock) {
  // Now() is the clock minus ClockBase modulo 2^32: 4242-4252 wraps to 0xFFFFFFF6, and 20 units
  // later it reads 10.
  gGameState->ClockBase = 4252;
  EXPECT_EQ(gGameState->Now(), 0xFFFFFFF6u);
  clock_.Advance(20);
  EXPECT_EQ(gGameState->Now(), 10u);
}

TEST_F(GameStateTest, DestructorClearsTheGlobalEvenForAHeldPointer) {
  // Deleting the object the global points to clears the global, even when the delete goes through
  // another pointer.
  cGameState* held = gGameState;
  gGameState->GameRunning = 1;
  delete held;
  EXPECT_EQ(gGameState, nullptr);
  // A game that is not the current one leaves the current one alone.
  gGameState = new cGameState();
  cGameState* current = gGameState;
  delete new cGameState();
  EXPECT_EQ(gGameState, current);
  // The surviving game's Generation is nonzero.
  EXPECT_NE(current->Generation, 0u);
}

TEST_F(GameStateTest, HospitalAndJailSpots) {
  // Spots are appended in call order, so the second jail spot has X 7.
  gGameState->AddHospitalSpot(3, 4, 1);
  gGameState->AddJailSpot(5, 6, 2);
  gGameState->AddJailSpot(7, 8, 2);
  EXPECT_EQ(gGameState->HospitalSpots.size(), 1u);
  EXPECT_EQ(gGameState->JailSpots.size(), 2u);
  EXPECT_EQ(gGameState->JailSpots[1].X, 7);
}

struct DeckCase {
  uint8_t gameType;
  int32_t seed;
};

// Runs once per game type and seed given in the instantiation below.
class StepDeckTest : public GameStateTest, public ::testing::WithParamInterface<DeckCase> {};

TEST_P(StepDeckTest, MatchesTheGameProgramsShuffle) {
  cGameState& game = *gGameState;
  game.Scenario.GameType = GetParam().gameType;
  game.DeckSeed = GetParam().seed;
  // The expected deck comes from the fixture's shuffle model, applied to each card row's count:
  // strategy counts for game type 1, fun counts otherwise.
  BuildStepDeck(&game);
  std::vector<int> counts;
  for (const sStepCardInfo& row : kStepCardTable)
    counts.push_back(GetParam().gameType == 1 ? row.StrategyCount : row.FunCount);
  const std::vector<int32_t> expected =
      room_test::ExpectedDeck(static_cast<uint32_t>(GetParam().seed), counts);
  ASSERT_EQ(game.StepDeckCount, static_cast<int32_t>(expected.size()));
  EXPECT_EQ(std::vector<int32_t>(game.StepDeck.begin(), game.StepDeck.begin() + game.StepDeckCount),
            expected);
  // Afterwards the generator runs on from the clock.
  EXPECT_EQ(gDeckRandomState, game.Now());
}

// Seeds include 0 and a negative one; the negative seed is passed to the model as its unsigned
// value.
INSTANTIATE_TEST_SUITE_P(Decks, StepDeckTest,
                         ::testing::Values(DeckCase{1, 0}, DeckCase{1, 123456}, DeckCase{0, 123456},
                                           DeckCase{0, -7}));

}  // namespace
}  // namespace localserver
