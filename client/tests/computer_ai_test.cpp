// The computer player's turn: the thinking step's pacing and who is thought for, the move candidates, the
// simulated walk's flags, the move chosen and the requests it sends.
#include "client/ai/computer_ai.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/ai/board_probe.h"
#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/players/player.h"
#include "client/tests/computer_ai_fixture.h"
#include "client/world/stock_phase.h"
#include "engine/base/random.h"
#include "mapdoc/map_cells.h"

namespace client::test {
namespace {

using localserver::sCheckedRequest19;
using localserver::sCheckedRequest7;

// The moves of the valid candidates, in order.
std::vector<uint32_t> ValidMoves(std::array<int32_t, 3> cards, int32_t mode) {
  // Value-initialized and sized for the largest candidate count; only the first count entries that
  // MoveCandidates reports are read below.
  std::array<sAiMoveCandidate, kMostMoveCandidates> candidates{};
  // MoveCandidates takes a reference to a three-element int32_t array, so the std::array's storage
  // is viewed as one in place.
  const int32_t(&slots)[3] = *reinterpret_cast<const int32_t(*)[3]>(cards.data());
  // count is how many entries the mode wrote; whether each one is usable is told by its own Valid
  // flag, not by the count.
  const size_t count = MoveCandidates(slots, mode, &candidates);
  std::vector<uint32_t> moves;
  for (size_t i = 0; i < count; ++i) {
    // Invalid entries are dropped but order is kept, so each expected vector in the table lists
    // moves in the order MoveCandidates writes them.
    if (candidates[i].Valid) moves.push_back(candidates[i].Move);
  }
  return moves;
}

// Traced for cards {3, 9, 5}: walking gives the singles 3, 9, 5. Mode 1 adds the pairs 3+9, 3+5
// and 9+5, of which only 8 survives. Mode 2 adds the triple 3+9+5 = 17. With {8, 0, 7} in mode 1
// the pairs give 8+0 = 8, 8+7 = 15 and 0+7 = 7, and equal sums stay as separate entries. With {11,
// 12, 4} the pairs of 4 with each other card, and the triple, carry the jump or backwards flags on
// 4.
TEST(ComputerAiCandidates, TravelModeAndCardsGiveTheCandidateSets) {
  struct sCase {
    std::string name;
    std::array<int32_t, 3> cards;
    int32_t mode;
    std::vector<uint32_t> moves;
  };
  const std::vector<sCase> cases = {
      {"walking: the three singles", {3, 9, 5}, 0, {3, 9, 5}},
      {"motorbike: pairs with the 9 are no candidates", {3, 9, 5}, 1, {3, 9, 5, 8}},
      {"car: the triple sums every step card", {3, 9, 5}, 2, {3, 9, 5, 8, 17}},
      {"travel mode 3 counts as a car", {3, 9, 5}, 3, {3, 9, 5, 8, 17}},
      {"jump and minus alone are no candidates; with a step card they jump or reverse",
       {11, 12, 4},
       2,
       {4, 4 | kMoveJump, 4 | kMoveBackwards, 4 | kMoveBackwards | kMoveJump}},
      {"two step cards of 8 and 0", {8, 0, 7}, 1, {8, 0, 7, 8, 15, 7}},
      {"no step card in the triple keeps 1000", {11, 11, 12}, 2, {1000 | kMoveJump | kMoveBackwards}},
  };
  // The whole vector is compared, so a wrong order fails just as a wrong move does.
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValidMoves(c.cards, c.mode), c.moves);
  }
}

// One cards triple written by each mode in turn: 3 singles, then 3 singles plus 3 pairs, then
// those 6 plus the triple.
TEST(ComputerAiCandidates, EachModeWritesItsNumberOfCandidates) {
  std::array<sAiMoveCandidate, kMostMoveCandidates> candidates{};
  const int32_t cards[3] = {1, 2, 3};
  EXPECT_EQ(MoveCandidates(cards, 0, &candidates), 3u);
  EXPECT_EQ(MoveCandidates(cards, 1, &candidates), 6u);
  EXPECT_EQ(MoveCandidates(cards, 2, &candidates), 7u);
  // Entry 6 is the triple, whose sum is 1 + 2 + 3 = 6.
  EXPECT_EQ(candidates[6].CardSum, 6);
  // Entry 4 is the pair of slots 0 and 2; the slot left out of the pair holds kNoCard.
  EXPECT_EQ(candidates[4].Cards, (std::array<uint8_t, 3>{1, kNoCard, 3}));
}

// Each test gets the same diagonal road. Ahead(n) steps +1 on both axes, so cells along the way
// from (6, 6) are (7, 7), (8, 8) and so on.
class ComputerAiTurnTest : public ComputerAiTest {
 public:
  ComputerAiTurnTest() { StraightRoad(4, 4, 12); }

  // An empty board again with the road, for the next case of a table.
  void Fresh() {
    // Tables call this before each case, so the lots, items and players of one case set no flags
    // in the next. It rebuilds the 40 by 40 plain map, zeroes its symbol layer and lays the road
    // again.
    world_.Reset();
    world_.LoadStaticTables();
    world_.ClockBase = 100000;
    world_.Map = PlainMap(40, 40);
    world_.Map->MapSym.assign(world_.Map->Grid.CellCount(), 0);
    StraightRoad(4, 4, 12);
  }

  // The player on (6, 6) facing along the road.
  cPLAYER* Mover(int seat = 0, int32_t team = 0) {
    cPLAYER* player = Computer(seat, 6, 6, team);
    // Facing 1 points the walk along the road towards (7, 7); the walk flags and move choices
    // below are traced in that direction.
    player->Facing = 1;
    return player;
  }
  // The cell n steps along the road from (6, 6).
  static std::pair<int32_t, int32_t> Ahead(int32_t n) { return {6 + n, 6 + n}; }
  // A lot beside the cell n steps ahead (on its up-right side).
  cBUILDIN* LotAhead(int32_t n, uint32_t level, int32_t owner, const char* block = "Block") {
    const auto [x, y] = Ahead(n);
    // The lot sits one cell up-right of the road cell, e.g. for n = 2 the road cell (8, 8) is
    // linked to the lot at (9, 7).
    return LotBeside(x, y, x + 1, y - 1, level, owner, block);
  }
  cITEM* ItemAhead(int32_t n, uint32_t kind) {
    const auto [x, y] = Ahead(n);
    auto* item = new cITEM(world_.Map->Grid.CellIndex(x, y), x, y, 0, kind, "Item", 0);
    *world_.Map->SymAt(x, y) += mapdoc::sMapSymCell::kItemUnit;
    return item;
  }
  uint32_t Flags(const cPLAYER& player, uint32_t move) {
    uint32_t flags = 0;
    uint32_t cost = 0;
    // The cost output is discarded; only the flag bits are tested through this helper.
    gComputerAi.EvaluateMove(player, move, &flags, &cost);
    return flags;
  }
  // The move command's three card bytes, or none when no command went out.
  static std::vector<int> CommandCards(const std::vector<sAiSent>& sent) {
    // Only the first checked request of kind 19 is read; other kinds, such as the dice request,
    // are skipped. An empty result therefore means no move command was sent.
    for (const sAiSent& s : sent) {
      if (s.Kind != sCheckedRequest19::kKind) continue;
      const auto& block = s.As<sCheckedRequest19>();
      return {block.Slots[0], block.Slots[1], block.Slots[2]};
    }
    return {};
  }
  static std::vector<int> Kinds(const std::vector<sAiSent>& sent) {
    std::vector<int> kinds;
    for (const sAiSent& s : sent) kinds.push_back(s.Kind);
    return kinds;
  }
};

TEST_F(ComputerAiTurnTest, TheWalkFlagsWhatLiesOnTheWay) {
  struct sCase {
    std::string name;
    void (*place)(ComputerAiTurnTest&);
    uint32_t move;
    uint32_t want;
    uint32_t unwanted;
  };
  // Traced from (6, 6): a 3-step move passes (7, 7) and (8, 8) and lands on (9, 9), and a 2-step
  // move lands on (8, 8). A finish flag on the player's own cell (6, 6) counts as passed. Thirteen
  // steps run off the laid road.
  const std::vector<sCase> cases = {
      {"a roadblock passed", [](ComputerAiTurnTest& t) { t.ItemAhead(1, cITEM::kPlaced); }, 3, kMoveRoadblock,
       0},
      {"a mine passed", [](ComputerAiTurnTest& t) { t.ItemAhead(2, cITEM::kPlacedFacing); }, 3, kMoveMine, 0},
      {"a jump passes over a roadblock", [](ComputerAiTurnTest& t) { t.ItemAhead(1, cITEM::kPlaced); },
       3 | kMoveJump, 0, kMoveRoadblock},
      {"a time bomb at the destination", [](ComputerAiTurnTest& t) { t.ItemAhead(2, cITEM::kTimeBomb); }, 2,
       kMoveTimeBomb, 0},
      {"a teleporter at the destination", [](ComputerAiTurnTest& t) { t.ItemAhead(2, cITEM::kTransfer); }, 2,
       kMoveTeleporter, 0},
      {"a treasure box at the destination",
       [](ComputerAiTurnTest& t) { t.SpecialItem(8, 8, kTreasureBoxGroup); }, 2, kMoveTreasure,
       kMovePassesTreasure},
      {"a treasure box passed", [](ComputerAiTurnTest& t) { t.SpecialItem(7, 7, kTreasureBoxGroup); }, 2,
       kMovePassesTreasure, kMoveTreasure},
      {"a finish flag at the destination",
       [](ComputerAiTurnTest& t) { t.SpecialItem(9, 9, kFinishFlagGroup); }, 3, kMoveFinishFlag, 0},
      {"a finish flag passed", [](ComputerAiTurnTest& t) { t.SpecialItem(6, 6, kFinishFlagGroup); }, 3,
       kMovePassesFinish, 0},
      {"a start flag passed", [](ComputerAiTurnTest& t) { t.SpecialItem(7, 7, kStartFlagGroup); }, 3,
       kMoveStartFlag, 0},
      {"the road ends", [](ComputerAiTurnTest&) {}, 13, kMoveOffRoad, 0},
      {"a teammate at the destination", [](ComputerAiTurnTest& t) { t.Computer(1, 8, 8, 0); }, 2,
       kMoveTeammate, kMoveRival},
      {"a rival at the destination", [](ComputerAiTurnTest& t) { t.Computer(1, 8, 8, 5); }, 2, kMoveRival,
       kMoveTeammate},
      {"beside a lot of the team",
       [](ComputerAiTurnTest& t) {
         // Seat 1 shares team 0 with the mover, so its lot counts as the team's. In the next case
         // the same seat is on team 5, and the same lot becomes a rival's.
         t.Computer(1, 20, 2, 0);
         t.LotAhead(2, 1, 1);
       },
       2, kMoveOwnLot, 0},
      {"beside a rival's lot",
       [](ComputerAiTurnTest& t) {
         t.Computer(1, 20, 2, 5);
         t.LotAhead(2, 1, 1);
       },
       2, kMoveOtherLot, kMoveOwnLot},
      {"beside an ownerless lot", [](ComputerAiTurnTest& t) { t.LotAhead(2, 0, -1); }, 2, kMoveFreeLot, 0},
  };
  // The board is rebuilt per case. Every bit of want must be set and no bit of unwanted may be, so
  // each case also checks that a neighbouring flag is not raised by mistake.
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    cPLAYER* player = Mover();
    c.place(*this);
    const uint32_t flags = Flags(*player, c.move);
    EXPECT_EQ(flags & c.want, c.want);
    EXPECT_EQ(flags & c.unwanted, 0u);
  }
}

TEST_F(ComputerAiTurnTest, RoadDirectionsTurnRightBeforeTheyTurnBack) {
  // A crossing: every exit open, then exits removed one by one.
  struct sCase {
    uint32_t exits;
    int32_t facing;
    int32_t forward;
    int32_t back;
  };
  // Each row gives the exit mask laid at (20, 20), the facing, and what the forward and back
  // searches return. Even with no exits (0b0000) both functions still return a direction.
  const std::vector<sCase> cases = {
      {0b1111, 1, 1, 3}, {0b1101, 1, 2, 3}, {0b1001, 1, 0, 3}, {0b0001, 1, 0, 0},
      {0b0000, 1, 3, 1}, {0b0100, 0, 2, 2}, {0b0010, 0, 1, 1}, {0b1000, 2, 3, 3},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "exits " << c.exits << " facing " << c.facing);
    Road(20, 20, c.exits);
    EXPECT_EQ(NextRoadDirection(20, 20, c.facing), c.forward);
    EXPECT_EQ(NextRoadDirectionBack(20, 20, c.facing), c.back);
  }
}

TEST_F(ComputerAiTurnTest, TheMoveGoesWhereTheRulesWant) {
  struct sCase {
    std::string name;
    void (*place)(ComputerAiTurnTest&);
    std::vector<int> cards;
  };
  // The fixture's step slots are traced here as 1, 2 and 3. The chosen card stays in its slot and
  // the other slots are -1, e.g. a lot at Ahead(2) gives {-1, 2, -1}. A mine at (7, 7) lies on or
  // at the end of every one of the 1-, 2- and 3-step moves.
  const std::vector<sCase> cases = {
      {"nothing of note: move slot 0", [](ComputerAiTurnTest&) {}, {1, -1, -1}},
      {"the team's lot before an ownerless one",
       [](ComputerAiTurnTest& t) {
         t.LotAhead(1, 0, -1, "A");
         t.LotAhead(3, 1, 0, "B");
       },
       {-1, -1, 3}},
      {"an ownerless lot", [](ComputerAiTurnTest& t) { t.LotAhead(2, 0, -1); }, {-1, 2, -1}},
      {"a treasure box first",
       [](ComputerAiTurnTest& t) {
         t.LotAhead(1, 1, 0);
         t.SpecialItem(9, 9, kTreasureBoxGroup);
       },
       {-1, -1, 3}},
      {"no destination with a mine on the way",
       [](ComputerAiTurnTest& t) {
         t.LotAhead(3, 1, 0);
         t.ItemAhead(1, cITEM::kPlacedFacing);
       },
       {}},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    cPLAYER* player = Mover();
    c.place(*this);
    // Drains whatever the setup sent, so only ChooseMove's requests are counted.
    TakeSent();
    gComputerAi.ChooseMove(*player, world_.Now());
    const std::vector<sAiSent> sent = TakeSent();
    EXPECT_EQ(CommandCards(sent), c.cards);
    if (c.cards.empty()) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(player->AiTurn.MayMove, 1);
      continue;
    }
    // A made move sends exactly two requests: the move command, then the dice request with the
    // same card slots. For seat 0, SeatPlus10 is 10.
    EXPECT_EQ(Kinds(sent), (std::vector<int>{sCheckedRequest19::kKind, sCheckedRequest7::kKind}));
    const auto& command = sent[0].As<sCheckedRequest19>();
    EXPECT_EQ(command.SeatPlus10, 10);
    EXPECT_EQ(command.Command, kCommandMove);
    EXPECT_EQ(command.PixelX, player->PixelX);
    const auto& dice = sent[1].As<sCheckedRequest7>();
    EXPECT_EQ(dice.DeckPositionAndSeat, 0u);
    EXPECT_EQ(std::vector<int>(dice.Slots, dice.Slots + 3), c.cards);
    EXPECT_EQ(player->AiTurn.MayMove, 0);
    EXPECT_EQ(player->AiTurn.MoveSent, 1);
  }
}

TEST_F(ComputerAiTurnTest, AMoveThatCostsAllTheMoneyIsNotMade) {
  Computer(1, 30, 2, 5);
  cPLAYER* player = Mover();
  player->Block.StepSlots[0] = 1;
  player->Block.StepSlots[1] = 1;
  player->Block.StepSlots[2] = 1;
  // Each single step card moves one cell, to the level-8 lot of rival seat 1.
  LotAhead(1, 8, 1);  // a fine of 100 x 8 x 8 = 6,400
  struct sCase {
    int32_t cash;
    int32_t deposit;
    bool moves;
  };
  // Cash plus deposit must exceed the fine: 3000 + 3400 = 6400 equals it and the move is refused,
  // 3000 + 3401 moves, and zero money is refused.
  for (const sCase& c : {sCase{3000, 3400, false}, sCase{3000, 3401, true}, sCase{0, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.cash << " + " << c.deposit);
    player->Block.Cash = c.cash;
    player->Block.Deposit = c.deposit;
    // The turn restarts with 1 as the last decision, and the clock advances 10 before each case,
    // so a refusal visibly rewrites LastDecision to Now.
    player->AiTurn = {};
    player->AiTurn.Reset(1);
    clock_.Advance(10);
    gComputerAi.ChooseMove(*player, world_.Now());
    const std::vector<sAiSent> sent = TakeSent();
    EXPECT_EQ(!sent.empty(), c.moves);
    // Not moving starts the turn again from the clock: the player waits.
    EXPECT_EQ(player->AiTurn.LastDecision, c.moves ? 1u : world_.Now());
    EXPECT_EQ(player->AiTurn.MayMove, c.moves ? 0 : 1);
  }
}

TEST_F(ComputerAiTurnTest, CardsPlayedAloneAndJumpOrMinusCardsAlone) {
  cPLAYER* player = Mover();
  struct sCase {
    std::array<int32_t, 3> cards;
    bool command;
    std::vector<int> dice;
  };
  // In {2, 13, 10}, 13 is in slot 1, ahead of the 10 in slot 2, so 13 goes alone in its slot. In
  // {11, 12, 11} only slot 0's card is played, with no command, and MayMove stays 1.
  const std::vector<sCase> cases = {
      {{2, 13, 10}, true, {-1, 13, -1}},  // the first of 10, 13, 14 alone
      {{14, 1, 1}, true, {14, -1, -1}},
      {{11, 12, 11}, false, {11, -1, -1}},  // nothing but jump and minus: the card is played without a move
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cards[0] << " " << c.cards[1] << " " << c.cards[2]);
    for (int i = 0; i < 3; ++i) player->Block.StepSlots[i] = c.cards[static_cast<size_t>(i)];
    player->AiTurn = {};
    player->AiTurn.Reset(world_.Now());
    gComputerAi.ChooseMove(*player, world_.Now());
    const std::vector<sAiSent> sent = TakeSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(!CommandCards(sent).empty(), c.command);
    // The dice request is the last one sent, whether or not a command went before it.
    const auto& dice = sent.back().As<sCheckedRequest7>();
    EXPECT_EQ(std::vector<int>(dice.Slots, dice.Slots + 3), c.dice);
    EXPECT_EQ(player->AiTurn.MayMove, c.command ? 0 : 1);
    // A move already sent sends nothing more.
    gComputerAi.ChooseMove(*player, world_.Now());
    EXPECT_TRUE(TakeSent().empty());
  }
}

TEST_F(ComputerAiTurnTest, AThinkingStepMovesOnlyWhenTheTurnAllows) {
  struct sCase {
    std::string name;
    void (*set)(cPLAYER&);
    bool moves;
  };
  const std::vector<sCase> cases = {
      {"ready", [](cPLAYER&) {}, true},
      {"the death god attached", [](cPLAYER& p) { p.Block.God = localserver::kGodDeath; }, false},
      {"in hospital", [](cPLAYER& p) { p.Block.Condition = localserver::kConditionHospital; }, false},
      {"frozen", [](cPLAYER& p) { p.Block.Condition = localserver::kConditionFrozen; }, false},
      {"invisible", [](cPLAYER& p) { p.Block.Condition = localserver::kConditionInvisible; }, true},
      {"its move made", [](cPLAYER& p) { p.AiTurn.MayMove = 0; }, false},
      {"a request pending", [](cPLAYER& p) { p.RequestPending = 1; }, false},
      {"still thinking", [](cPLAYER& p) { p.AiTurn.LastDecision = gGameWorld->Now(); }, false},
      {"a human player", [](cPLAYER& p) { p.Block.ComputerFlag = 0; }, false},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    cPLAYER* player = Mover();
    // The last decision is set far in the past so the thinking delay has already passed; only the
    // case's change can hold the move back.
    player->AiTurn.Reset(world_.Now() - 100000);
    // Every activity but the move taken: the step moves.
    player->AiTurn.Activities = 16;
    c.set(*player);
    gComputerAi.Think(*player, world_.Now());
    const std::vector<sAiSent> sent = TakeSent();
    EXPECT_EQ(!sent.empty(), c.moves);
    // A made move counts as one more activity, 16 becoming 17; a held-back step leaves the count
    // untouched.
    EXPECT_EQ(player->AiTurn.Activities, c.moves ? 17 : 16);
  }
}

TEST_F(ComputerAiTurnTest, ASeatHostedElsewhereIsNeverThoughtFor) {
  cPLAYER* player = Mover(3);
  player->AiTurn.Reset(world_.Now() - 100000);
  player->AiTurn.Activities = 16;
  // The LAN transport with hosts assigned and seat 3 mapped to host 1 while the local seat is 0
  // makes the seat another host's.
  gTransportMode = kTransportLan;
  world_.HostsAssigned = 1;
  world_.LocalSeat = 0;
  world_.HostSeats[3] = 1;
  engine::gRandomSeed = 1234;
  gComputerAi.Think(*player, world_.Now());
  // Not a random draw taken, not an activity counted.
  EXPECT_EQ(engine::gRandomSeed, 1234u);
  EXPECT_EQ(player->AiTurn.Activities, 16);
  EXPECT_EQ(player->AiTurn.MoveSent, 0);
  // Hosted here, the same seat thinks.
  world_.HostSeats[3] = 0;
  // The same player, clock and seed, with only the host mapping changed, now sends its move.
  gComputerAi.Think(*player, world_.Now());
  EXPECT_NE(engine::gRandomSeed, 1234u);
  EXPECT_EQ(player->AiTurn.MoveSent, 1);
}

TEST_F(ComputerAiTurnTest, ASleepwalkerPlaysMoveSlotZeroEvery1500Ms) {
  cPLAYER* player = Mover();
  player->Block.Condition = localserver::kConditionSleepwalk;
  player->Block.StepSlots[0] = 4;
  const uint32_t start = world_.Now();
  player->AiTurn.Reset(start);
  struct sStep {
    uint32_t after;
    std::vector<int> kinds;
  };
  // The move waits until more than 1500 ms have passed: nothing at 1000 or at exactly 1500. At
  // 1501 two requests go out, of kinds 19 and 7. At 4000 nothing more is sent, since the move was
  // already made.
  for (const sStep& step : {sStep{1000, {}}, sStep{1500, {}}, sStep{1501, {19, 7}}, sStep{4000, {}}}) {
    SCOPED_TRACE(step.after);
    gComputerAi.Think(*player, start + step.after);
    EXPECT_EQ(Kinds(TakeSent()), step.kinds);
  }
  EXPECT_EQ(player->AiTurn.MoveSent, 1);
  EXPECT_EQ(player->AiTurn.MayMove, 0);
  // A special card in slot 0 goes out with the dice only, and the wait starts again.
  player->AiTurn = {};
  player->AiTurn.Reset(start);
  player->Block.StepSlots[0] = 12;
  // With card 12 in slot 0, only the kind-7 request is sent, and LastDecision moves to start +
  // 2000, so the next play waits another full interval.
  gComputerAi.Think(*player, start + 2000);
  const std::vector<sAiSent> sent = TakeSent();
  EXPECT_EQ(Kinds(sent), (std::vector<int>{7}));
  EXPECT_EQ(player->AiTurn.LastDecision, start + 2000);
}

TEST_F(ComputerAiTurnTest, TheActivitiesBeforeTheMoveStayWithinTheCaps) {
  cPLAYER* player = Mover();
  player->AiTurn.Reset(world_.Now() - 100000);
  // A fixed seed makes the random activity choices repeatable from run to run.
  engine::gRandomSeed = 99;
  int steps = 0;
  // Thinks repeatedly at one clock value; the 2000-step bound ends the loop if the move is never
  // sent.
  while (!player->AiTurn.MoveSent && steps < 2000) {
    gComputerAi.Think(*player, world_.Now());
    ++steps;
  }
  ASSERT_EQ(player->AiTurn.MoveSent, 1);
  // Victory condition 0: 16 activities, the move the last of them.
  const sAiTurnState& turn = player->AiTurn;
  EXPECT_EQ(turn.Activities, 16);
  EXPECT_LE(turn.Trades, 3);
  EXPECT_LE(turn.Skills, 3);
  EXPECT_LE(turn.Tools, 3);
  EXPECT_LE(turn.Bids, 2);
  EXPECT_LE(turn.Cards, 3);
  EXPECT_EQ(turn.MaySpeak, 0);
}

// A computer player short of money sells a holding that gained at the price of the market's phase of the
// game hour, the hours carried over from a loaded game counted.
TEST_F(ComputerAiTest, ASaleTakesThePriceOfThePhaseOfTheCarriedOverHour) {
  struct sCase {
    int32_t hours, carried, phase;
  };
  cPLAYER* player = Computer(1, 2, 2, 1);
  world_.Scenario.StockMarketEnabled = 1;
  world_.Companies.assign(1, localserver::sCompany{});
  // Company 0 gets a distinct price for each of the eight phases, 200 to 207, so the sale's Value2
  // shows which phase was used.
  for (int32_t k = 0; k < 8; ++k) world_.Companies[0].PeriodPrice[static_cast<size_t>(k)] = 200 + k;
  // Wealth one below the opening wealth makes the player count as short of money.
  player->OpeningWealth = int64_t{player->Block.Cash} + player->Block.Deposit + 1;
  // The rows agree with (hours + carried) mod 24 divided by 3: 4 + 0 = 4 gives 1, 4 + 8 = 12 gives
  // 4, 20 + 7 = 27 wraps to 3 and gives 1, and 0 + 23 = 23 gives 7.
  for (const sCase& c : {sCase{4, 0, 1}, sCase{4, 8, 4}, sCase{20, 7, 1}, sCase{0, 23, 7}}) {
    SCOPED_TRACE(c.carried);
    player->AddStockHolding(0, 10, 100);
    world_.GameHours = c.hours;
    gGameHourOffset = c.carried;
    TakeSent();
    // Clearing the last trade try and trading 1000 ms ahead lets the trade pacing allow a sale.
    player->AiTurn.LastTradeTry = 0;
    gComputerAi.TradeStocks(*player, world_.Now() + 1000);
    const std::vector<sAiSent> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    const auto& sale = sent[0].As<localserver::sTransaction>();
    EXPECT_EQ(sale.Code, localserver::kSellShares);
    EXPECT_EQ(sale.Value2, 200 + c.phase);
    while (player->HoldingsHead) player->RemoveStockHolding(player->HoldingsHead);
  }
  // The carried-over hours are a global, reset here so later tests start from zero.
  gGameHourOffset = 0;
}

}  // namespace
}  // namespace client::test
