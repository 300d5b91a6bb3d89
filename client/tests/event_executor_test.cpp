// The event executor: sequenced nodes in the server's order across characters, notices waiting for the
// orders before them, the wrap of the play step, the drain of a character out of play, the cut of stale
// instant nodes, urgent heads, and kinds outside the table.
#include <gtest/gtest.h>

#include <array>

#include "client/play/play_tick.h"
#include "client/players/board_event_lists.h"
#include "client/players/event_kinds.h"
#include "client/players/player_hooks.h"
#include "client/tests/replay_fixture.h"
#include "localserver/protocol/board_order_codes.h"

namespace {

using client::sCharacterEvent;
using client::StepReached;
using client::test::cReplayWorld;

constexpr uint8_t kPoints = 38;     // sequenced, plays at once
constexpr uint8_t kRefusal = 58;    // an unsequenced notice
constexpr uint8_t kPrompt = 20;     // an unsequenced dialog prompt
constexpr uint8_t kPlacement = 78;  // urgent, takes the walk step

TEST(StepReached, WrapsAtTheStampRange) {
  struct sCase {
    int32_t counter, stamp;
    bool reached;
  } const cases[] = {{5, 5, true},      {6, 5, true},       {4, 5, false},
                     {1, 0xFFFE, true}, {0, 0xFFFE, true},  {0xFFFE, 1, false},
                     {0x7FFF, 0, true}, {0x8000, 0, false}, {0, 0x8000, true}};
  for (const sCase& c : cases)
    EXPECT_EQ(StepReached(c.counter, c.stamp), c.reached) << c.counter << " " << c.stamp;
}

TEST(EventExecutor, LaterStepWaitsForTheEarlierStepOfAnotherCharacter) {
  cReplayWorld replay(2);
  auto& world = replay.world();
  world.EventStamp = 5;
  sCharacterEvent* five = replay.Append(1, kPoints);
  sCharacterEvent* six = replay.Append(0, kPoints);
  ASSERT_EQ(five->Step, 5);
  ASSERT_EQ(six->Step, 6);
  world.PlayStep = 5;
  // Seat 0 holds step 6 and is visited first: nothing runs until seat 1 has played step 5.
  replay.character(0).ExecuteEvents();
  EXPECT_EQ(replay.Active(0), 1);
  EXPECT_EQ(world.PlayStep, 5);
  replay.character(1).ExecuteEvents();
  EXPECT_EQ(replay.Active(1), 0);
  EXPECT_EQ(world.PlayStep, 6);
  replay.character(0).ExecuteEvents();
  EXPECT_EQ(replay.Active(0), 0);
  EXPECT_EQ(world.PlayStep, 7);
}

TEST(EventExecutor, NoticeWaitsForTheMoveBeforeIt) {
  cReplayWorld replay(2);
  auto& world = replay.world();
  replay.Append(1, kPoints);                                    // step 0, another character
  replay.Append(0, kPoints);                                    // step 1, the move of seat 0
  sCharacterEvent* notice = replay.Append(0, kRefusal, false);  // arrives at stamp 2
  EXPECT_EQ(notice->Step, -1);
  EXPECT_EQ(notice->Stamp, 2);
  EXPECT_EQ(world.EventStamp, 2);  // an unsequenced node takes no stamp
  for (int frame = 0; frame < 3; ++frame) replay.character(0).ExecuteEvents();
  EXPECT_EQ(replay.Active(0), 2);
  EXPECT_EQ(notice->Ready, 0);
  replay.character(1).ExecuteEvents();  // step 0
  replay.character(0).ExecuteEvents();  // step 1: the move
  EXPECT_EQ(world.PlayStep, 2);
  EXPECT_EQ(replay.Active(0), 1);
  replay.character(0).ExecuteEvents();  // the notice is found ready
  EXPECT_EQ(notice->Ready, 1);
  EXPECT_EQ(replay.Active(0), 1);
  replay.character(0).ExecuteEvents();  // and plays, leaving the play step alone
  EXPECT_EQ(replay.Active(0), 0);
  EXPECT_EQ(world.PlayStep, 2);
}

TEST(EventExecutor, PlayStepWrapsFromTheLastStampToZero) {
  cReplayWorld replay(1);
  auto& world = replay.world();
  world.EventStamp = world.PlayStep = 0xFFFE;
  sCharacterEvent* last = replay.Append(0, kPoints);
  sCharacterEvent* first = replay.Append(0, kPoints + 1);
  EXPECT_EQ(last->Step, 0xFFFE);
  EXPECT_EQ(first->Step, 0);
  replay.character(0).ExecuteEvents();
  EXPECT_EQ(world.PlayStep, 0);
  ASSERT_EQ(replay.Active(0), 1);
  EXPECT_EQ(replay.character(0).Events.Head()->Kind, kPoints + 1);
  replay.character(0).ExecuteEvents();
  EXPECT_EQ(world.PlayStep, 1);
  EXPECT_EQ(replay.Active(0), 0);
}

TEST(EventExecutor, FinishedNodesAreRecycledBeforeNewOnes) {
  cReplayWorld replay(1);
  sCharacterEvent* node = replay.Append(0, kPoints);
  node->A = 7;
  replay.character(0).ExecuteEvents();
  EXPECT_TRUE(node->IsFree());
  EXPECT_EQ(node->A, 0);
  EXPECT_EQ(replay.Append(0, kPoints), node);
  EXPECT_EQ(replay.character(0).Events.Head(), node);
  EXPECT_EQ(node->Next, nullptr);
}

TEST(EventExecutor, OneFinishedNodePerPass) {
  cReplayWorld replay(1);
  replay.Append(0, kRefusal, false);
  replay.Append(0, kRefusal, false);
  replay.character(0).ExecuteEvents();  // both found ready
  replay.character(0).ExecuteEvents();
  EXPECT_EQ(replay.Active(0), 1);
  replay.character(0).ExecuteEvents();
  EXPECT_EQ(replay.Active(0), 0);
}

TEST(EventExecutor, CharacterOutOfPlayDrainsOneDueNodePerFrame) {
  cReplayWorld replay(2);
  auto& world = replay.world();
  for (int i = 0; i < 3; ++i) replay.Append(1, kPoints);
  replay.character(1).InGame = 0;
  for (int frame = 1; frame <= 3; ++frame) {
    replay.character(1).DrainEventsOutOfPlay();
    EXPECT_EQ(replay.Active(1), 3 - frame);
    EXPECT_EQ(world.PlayStep, frame);
  }
  // A character in play keeps its nodes for the executor.
  replay.Append(0, kPoints);
  replay.character(0).DrainEventsOutOfPlay();
  EXPECT_EQ(replay.Active(0), 1);
}

TEST(EventExecutor, CutStopsAtTheStepAndTouchesAtMostSixteenNodes) {
  cReplayWorld replay(1);
  auto& world = replay.world();
  for (int i = 0; i < 20; ++i) replay.Append(0, kPrompt, false);
  replay.character(0).CutPendingEvents(world.EventStamp);
  EXPECT_EQ(replay.Active(0), 4);

  cReplayWorld second(1);
  auto& world2 = second.world();
  second.Append(0, kPrompt, false);
  sCharacterEvent* level = second.Append(0, localserver::kOrderLevelUp);  // step 0
  level->X = 4;
  second.Append(0, kPrompt, false);
  world2.EventStamp = 10;
  sCharacterEvent* reached = second.Append(0, kPoints);  // step 10 has reached the cut's step 10
  second.Append(0, kPrompt, false);
  second.character(0).CutPendingEvents(10);
  EXPECT_EQ(second.character(0).Block.Level, 4);
  EXPECT_EQ(world2.PlayStep, 1);  // the cut level-up was sequenced
  EXPECT_EQ(second.character(0).Events.Head(), reached);
  EXPECT_EQ(second.Active(0), 2);
}

TEST(EventExecutor, CutOfAWalkEndClearsTheContinueWhenStanding) {
  cReplayWorld replay(1);
  replay.character(0).Walk.PendingContinue = 1;
  replay.character(0).Walk.WalkEndFlag = 1;
  replay.Append(0, localserver::kOrderStands, false);
  replay.Append(0, kPoints);  // other kinds stay
  replay.character(0).CutPendingEvents(-1);
  EXPECT_EQ(replay.Active(0), 1);
  EXPECT_EQ(replay.character(0).Walk.PendingContinue, 0);
  EXPECT_EQ(replay.character(0).Walk.WalkEndFlag, 0);
}

TEST(EventExecutor, UrgentHeads) {
  struct sCase {
    uint8_t kind;
    bool computer;
    int skipsWalk;
    bool plays;
  } const cases[] = {{kPlacement, false, 1, true},
                     {localserver::kOrderLevelUp, false, 0, true},
                     {client::kEventMoveCards, true, 0, true},
                     {client::kEventMoveCards, false, 0, false},
                     {kPoints, false, 0, false}};
  for (const sCase& c : cases) {
    cReplayWorld replay(1);
    replay.character(0).Block.ComputerFlag = c.computer ? 1 : 0;
    replay.Append(0, c.kind);
    EXPECT_EQ(replay.character(0).RunUrgentEvent(), c.skipsWalk) << int(c.kind);
    EXPECT_EQ(replay.Active(0), c.plays ? 0 : 1) << int(c.kind);
  }
  // Not due: nothing.
  cReplayWorld replay(1);
  replay.world().EventStamp = 3;
  replay.Append(0, kPlacement);
  EXPECT_EQ(replay.character(0).RunUrgentEvent(), 0);
  EXPECT_EQ(replay.Active(0), 1);
}

TEST(EventExecutor, PassedOverNodes) {
  cReplayWorld replay(1);
  auto& world = replay.world();
  // A kind outside the table stays and does not hold back the node behind it.
  sCharacterEvent* unknown = replay.Append(0, kPoints);
  unknown->Kind = 200;
  world.PlayStep = 1;
  replay.Append(0, kPoints);
  replay.character(0).ExecuteEvents();
  EXPECT_EQ(replay.character(0).Events.Head(), unknown);
  EXPECT_EQ(replay.Active(0), 1);
  // A dialog prompt waits while a dialog is open.
  cReplayWorld prompts(1);
  prompts.character(0).Walk.DialogFree = 0;
  prompts.Append(0, kPrompt, false);
  for (int frame = 0; frame < 3; ++frame) prompts.character(0).ExecuteEvents();
  EXPECT_EQ(prompts.Active(0), 1);
  prompts.character(0).Walk.DialogFree = 1;
  prompts.character(0).ExecuteEvents();
  EXPECT_EQ(prompts.Active(0), 0);
  // Move cards for a seat past the game's seats are dropped.
  cReplayWorld cards(1);
  sCharacterEvent* deal = cards.Append(0, client::kEventMoveCards);
  deal->Seat = 5;
  cards.character(0).ExecuteEvents();
  EXPECT_EQ(cards.Active(0), 0);
  EXPECT_EQ(cards.world().PlayStep, 1);
}

TEST(EventExecutor, GodObjectAndGameEventListsTakeTheirTurns) {
  cReplayWorld replay(1);
  auto& world = replay.world();
  replay.god(3).QueueSignal(3, 77);            // step 0
  world.ObjectEvents.Append(world, 22, true);  // step 1
  world.GameEvents.Append(world, 7, true);     // step 2
  replay.Append(0, kPoints);                   // step 3
  for (int frame = 0; frame < 4; ++frame) {
    replay.character(0).ExecuteEvents();
    client::ApplyDueGameEvent();
    client::ObjectEventTick();
    client::GodEventTick();
  }
  // Each list plays its due node in the frame its step comes up, whatever order the ticks run in.
  EXPECT_EQ(world.PlayStep, 4);
  EXPECT_EQ(replay.Active(0), 0);
  EXPECT_EQ(replay.god(3).Events.ActiveHead(), nullptr);
  EXPECT_EQ(world.ObjectEvents.ActiveHead(), nullptr);
  EXPECT_EQ(world.GameEvents.ActiveHead(), nullptr);
}

int gCardBarsDrawn = 0;

// A deal puts the values that are not negative into the seat's move-card slots and clears its character's
// move-sent byte; the local seat's card bar is drawn again, and its automatic walk whose command went out is
// over once a card was dealt. A character out of play only takes the cards.
TEST(EventExecutor, MoveCardsOfASeat) {
  client::gPlayerHooks.RedrawCardBar = [] { ++gCardBarsDrawn; };
  struct sCase {
    const char* name;
    int seat;
    bool inPlay;
    int32_t condition;
    int8_t d, f3, f4;
    std::array<int32_t, 3> slots;
    int32_t autoWalk;  // of the local character afterwards
    int moveSent;
    int barsDrawn;
  } const cases[] = {
      {"local, automatic walk", 0, true, 8, 5, -1, 7, {5, 2, 7}, 20, 0, 1},
      {"local, nothing dealt", 0, true, 8, -1, -1, -1, {1, 2, 3}, 10, 0, 1},
      {"local, no automatic walk", 0, true, -1, 4, 4, 4, {4, 4, 4}, 10, 0, 1},
      {"another seat", 1, true, 8, 9, 8, 0, {9, 8, 0}, 10, 0, 0},
      {"another seat out of play", 1, false, 8, 6, -1, -1, {6, 2, 3}, 10, 1, 0},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    gCardBarsDrawn = 0;
    cReplayWorld replay(2);
    client::cPLAYER& local = replay.character(0);
    client::cPLAYER& dealtTo = replay.character(c.seat);
    local.Block.Condition = c.condition;
    local.Walk.AutoWalkState = 10;
    dealtTo.InGame = c.inPlay ? 1 : 0;
    dealtTo.AiTurn.MoveSent = 1;
    for (int slot = 0; slot < 3; ++slot) dealtTo.Block.StepSlots[slot] = slot + 1;
    sCharacterEvent* deal = replay.Append(c.seat, client::kEventMoveCards);
    deal->Seat = static_cast<uint8_t>(c.seat);
    deal->D = static_cast<uint8_t>(c.d);
    deal->F3 = static_cast<uint8_t>(c.f3);
    deal->F4 = static_cast<uint8_t>(c.f4);
    dealtTo.ExecuteEvents();
    EXPECT_EQ(replay.Active(c.seat), 0);
    EXPECT_EQ((std::array<int32_t, 3>{dealtTo.Block.StepSlots[0], dealtTo.Block.StepSlots[1],
                                      dealtTo.Block.StepSlots[2]}),
              c.slots);
    EXPECT_EQ(local.Walk.AutoWalkState, c.autoWalk);
    EXPECT_EQ(dealtTo.AiTurn.MoveSent, c.moveSent);
    EXPECT_EQ(gCardBarsDrawn, c.barsDrawn);
  }
  client::gPlayerHooks = {};
}

}  // namespace
