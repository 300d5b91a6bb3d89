// Board commands (kind 19) on a running game through the record intake: moves with step cards and their
// walks, buying and building beside the player, resuming a held walk, and the refusals with their orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "localserver/board/lot_passing.h"
#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_objects.h"
#include "platform/clock.h"
#include "room_fixture.h"
#include "world_fixture.h"

namespace localserver {
namespace {

using room_test::Bytes;
using room_test::SentRecord;

// Marks a step slot the command leaves unplayed; the cast writes it as the byte 0xFF.
constexpr int8_t kNone = -1;

// Builds a kind-19 board command for the player. It carries his pixel position at bytes 8 and 10,
// his seat plus 10 at byte 14, the command at byte 15 and the three slot bytes at 16 to 18.
Bytes Command(const cPLAYER& player, uint8_t command, std::array<int8_t, 3> slots = {kNone, kNone, kNone}) {
  Bytes record(19);
  // The words at 0 and 4 are filler. An accepted reply replaces them with the arrival time and the
  // current game time, as the expected records below show.
  record.I32(0, 0x7777)
      .I32(4, 0x5555)
      .I16(8, static_cast<int16_t>(player.PixelX))
      .I16(10, static_cast<int16_t>(player.PixelY))
      .U8(14, static_cast<uint8_t>(player.SeatIndex + 10))
      .U8(15, command);
  for (size_t i = 0; i < slots.size(); ++i) record.U8(16 + i, static_cast<uint8_t>(slots[i]));
  return record;
}

Bytes Order2(int seat, uint8_t code) {
  // A kind-2 order record: the seat it concerns, then the order code.
  return std::move(Bytes(2).U8(0, static_cast<uint8_t>(seat)).U8(1, code));
}

// Each test starts with a fresh running game. Tests that loop over cases call TearDown and SetUp
// themselves, so every case starts from an untouched game.
class BoardCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A four-seat ring world, started as a room game; each assertion aborts SetUp if the world
    // cannot be written or started.
    ASSERT_TRUE(world_test::WriteWorld("ring", {.seats = 4}));
    ASSERT_TRUE(world_test::StartRoomGame("ring", 3, 3));
    // One beat after the start puts the game in motion. The records sent meanwhile are cleared so
    // a test sees only its own.
    clock_.Advance(500);
    ServerHeartBeat();
    send_.sent.clear();
  }
  // Frees the global game state, so the next SetUp or the next test builds a new one.
  void TearDown() override { DestroyGameState(); }

  // Returns only the records sent while this one record was dispatched, because the transport is
  // cleared first.
  std::vector<SentRecord> Send(Bytes record) {
    send_.sent.clear();
    DispatchClientRecord(0, record.Kind(), record.Data());
    return send_.sent;
  }

  cPLAYER& Player(int seat) { return *gGameState->Players[seat]; }

  void Hold(int seat, std::array<int32_t, 3> cards) {
    // The three card kinds go into the slots in order. A command's slot byte i then refers to the
    // card at index i.
    std::copy(cards.begin(), cards.end(), Player(seat).PlayerBlock.StepSlots);
  }

  // A seat's player beside a lot: his cell is moved to the first ring cell with a lot beside it.
  cBUILDIN* PutBesideALot(cPLAYER& player) {
    for (const auto& [x, y] : world_test::RingCells(40, 40)) {
      cBUILDIN* lot = LotBeside(x, y);
      if (!lot) continue;
      // The count of player units moves with him from the old cell to the new one. Cell tallies
      // such as CellPlayers stay right only if both sides of the move are counted.
      CountOnCell(player.CellX, player.CellY, mapdoc::sMapSymCell::kPlayerUnit, -1);
      player.CellX = x;
      player.CellY = y;
      player.SetPixelPosition();
      CountOnCell(x, y, mapdoc::sMapSymCell::kPlayerUnit, +1);
      return lot;
    }
    // No ring cell has a lot beside it; callers assert against this.
    return nullptr;
  }

  room_test::ScratchFolder folder_;
  // Game time moves only when a test advances this clock.
  platform::VirtualClock clock_{50000};
  room_test::RecordingTransport send_;
};

// Accepted moves come back with the cards held and the arrival time; the played counts follow.
TEST_F(BoardCommandTest, MovesWithStepCards) {
  struct Case {
    const char* name;
    int32_t vehicle;
    std::array<int32_t, 3> held;
    std::array<int8_t, 3> played;
    uint32_t arrivalAfter;
    int32_t steps;
    uint8_t flags;
  };
  // Steps, flags and arrival follow the cards. The 3-step card on foot arrives 1500 ms on, while
  // three cards by car walk 1 + 2 + 4 = 7 steps and arrive 3500 ms on. Minus with a 0 card leaves
  // nothing to walk: arrival 0 and flags 32.
  const Case cases[] = {
      {"the 3-step card", 0, {3, 5, 7}, {0, kNone, kNone}, 1500, 3, 0},
      {"3 steps and a jump", 1, {3, 11, 7}, {0, 0, kNone}, 1000, 3, 2},
      {"minus and 2 steps backwards", 1, {12, 2, 7}, {0, 0, kNone}, 1000, 2, 4},
      {"minus and 0 steps: nothing to walk", 1, {12, 0, 7}, {0, 0, kNone}, 0, 0, 32},
      {"three cards by car", 2, {1, 2, 4}, {0, 0, 0}, 3500, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    // SetUp already ran once before the body, so the first pass discards that game.
    SetUp();
    cGameState& game = *gGameState;
    cPLAYER& player = Player(1);
    player.PlayerBlock.Vehicle = c.vehicle;
    Hold(1, c.held);
    // Taken before the move, so the leaving of the cell can be checked afterwards.
    const uint32_t cellPlayers = CellPlayers(player.CellX, player.CellY);
    // The record goes back with the slots' real kinds, whatever the client wrote there.
    std::array<int8_t, 3> sentSlots = c.played;
    // Every played slot is sent as 5. The expected reply then proves the server writes back the
    // card kind it holds in that slot.
    for (int8_t& slot : sentSlots) slot = slot == kNone ? kNone : 5;
    const auto sent = Send(Command(player, 10, sentSlots));
    ASSERT_EQ(sent.size(), 1u);
    const uint32_t now = game.Now();
    Bytes expected = Command(player, 10);
    expected.I32(0, static_cast<int32_t>(now + c.arrivalAfter)).I32(4, static_cast<int32_t>(now));
    for (int i = 0; i < 3; ++i)
      expected.U8(16 + i, static_cast<uint8_t>(c.played[i] == kNone ? kNone : c.held[i]));
    EXPECT_EQ(sent[0].bytes, expected.Get());
    EXPECT_EQ(player.StepsLeft, c.steps);
    EXPECT_EQ(player.WalkFlags, c.flags);
    EXPECT_EQ(player.Walking, 1);
    EXPECT_EQ(player.NextActionTime, now + c.arrivalAfter);
    // He leaves his cell for a walk that ends on a cell again.
    EXPECT_EQ(CellPlayers(player.CellX, player.CellY), c.flags == 32 ? cellPlayers : cellPlayers - 1);
    for (int i = 0; i < 3; ++i) {
      if (c.played[i] == kNone) continue;
      const sStepCardInfo& row = game.StepCardTable[c.held[i]];
      // Only the column of the active rule set is checked, fun or strategy, chosen by FunRules.
      EXPECT_GE(game.FunRules ? row.FunPlayed : row.StrategyPlayed, 1);
    }
    EXPECT_EQ(game.Request19Result, 0);
  }
}

TEST_F(BoardCommandTest, QuestionCardDrawsFromTheRecordsClock) {
  cPLAYER& player = Player(2);
  player.PlayerBlock.Vehicle = 1;
  Hold(2, {13, 13, 0});
  ASSERT_EQ(Send(Command(player, 10, {0, 0, kNone})).size(), 1u);
  const uint32_t now = gGameState->Now();
  // Each draw is one linear congruential step: bits 16 to 30 of the result, modulo 10. The first
  // draw is seeded by the record's game time and the second by the first result. At time 0,
  // 2531011 >> 16 = 38 gives 8, and then 4243115 >> 16 = 64 gives 4, so he walks 12 steps.
  const uint32_t first = ((now * 214013u + 2531011u) >> 16 & 0x7FFF) % 10;
  const uint32_t second = ((first * 214013u + 2531011u) >> 16 & 0x7FFF) % 10;
  EXPECT_EQ(player.QuestionResult, second);
  EXPECT_EQ(player.StepsLeft, static_cast<int32_t>(first + second));
  const sStepCardInfo& row = gGameState->StepCardTable[13];
  // Both played slots hold card 13, so its count rises by 2.
  EXPECT_EQ(gGameState->FunRules ? row.FunPlayed : row.StrategyPlayed, 2);
}

TEST_F(BoardCommandTest, PlayedCountStopsAtTheDeckCount) {
  cGameState& game = *gGameState;
  game.FunRules = 1;
  // The played count already equals the deck count for card 13 under fun rules.
  game.StepCardTable[3].FunPlayed = game.StepCardTable[3].FunCount;
  Hold(1, {3, 3, 3});
  ASSERT_EQ(Send(Command(Player(1), 10, {0, kNone, kNone})).size(), 1u);
  // Playing one more leaves it at the deck count, and the strategy column is never touched.
  EXPECT_EQ(game.StepCardTable[3].FunPlayed, game.StepCardTable[3].FunCount);
  EXPECT_EQ(game.StepCardTable[3].StrategyPlayed, 0);
}

// Every refused command is dropped and changes nothing; a refused move is told with order 57 to all.
TEST_F(BoardCommandTest, RefusedBoardCommandIsNotSentBack) {
  struct Case {
    const char* name;
    void (*prepare)(cPLAYER&);
    std::array<int8_t, 3> played;
    // Moves the pixel X written in the record away from the position the server holds.
    int16_t pixelShift;
    // The kind-2 order codes expected, each sent for seat 1.
    std::vector<uint8_t> orders;
  };
  auto nothing = [](cPLAYER&) {};
  const Case cases[] = {
      {"three step cards on foot", nothing, {0, 0, 0}, 0, {57}},
      {"two step cards on foot", nothing, {0, kNone, 0}, 0, {57}},
      {"a position the server does not hold", nothing, {0, kNone, kNone}, 80, {57}},
      {"in hospital",
       [](cPLAYER& p) { p.PlayerBlock.Condition = kConditionHospital; },
       {0, kNone, kNone},
       0,
       {57}},
      {"frozen", [](cPLAYER& p) { p.PlayerBlock.Condition = kConditionFrozen; }, {0, kNone, kNone}, 0, {57}},
      {"carrying death", [](cPLAYER& p) { p.PlayerBlock.God = 4; }, {0, kNone, kNone}, 0, {57}},
      {"already walking", [](cPLAYER& p) { p.Walking = 1; }, {0, kNone, kNone}, 0, {57}},
      {"in a jump", [](cPLAYER& p) { p.ActionState = kStateJump; }, {0, kNone, kNone}, 0, {57}},
      {"a slot that holds no card",
       [](cPLAYER& p) { p.PlayerBlock.StepSlots[0] = -1; },
       {0, kNone, kNone},
       0,
       {57}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    cPLAYER& player = Player(1);
    Hold(1, {3, 4, 5});
    c.prepare(player);
    // Snapshots taken after prepare, so the checks below prove the refusal changed nothing.
    const int32_t walking = player.Walking;
    const int32_t steps = player.StepsLeft;
    const uint32_t arrival = player.NextActionTime;
    Bytes record = Command(player, 10, c.played);
    record.I16(8, static_cast<int16_t>(player.PixelX + c.pixelShift));
    const auto sent = Send(record);
    ASSERT_EQ(sent.size(), c.orders.size());
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i].bytes, Order2(1, c.orders[i]).Get());
    EXPECT_EQ(player.Walking, walking);
    EXPECT_EQ(player.StepsLeft, steps);
    EXPECT_EQ(player.NextActionTime, arrival);
    // The game is fresh for each case, so any nonzero count for card 3 would mean the refused move
    // was counted anyway.
    EXPECT_EQ(gGameState->StepCardTable[3].StrategyPlayed + gGameState->StepCardTable[3].FunPlayed, 0);
  }
  // A command whose check byte is set, a seat with no player and a command without a rule are dropped
  // without an order.
  Hold(1, {3, 4, 5});
  Bytes checkByte = Command(Player(1), 10, {0, kNone, kNone});
  // Byte 13 is the check byte; the builder leaves it 0.
  checkByte.U8(13, 1);
  EXPECT_TRUE(Send(checkByte).empty());
  Bytes noSeat = Command(Player(1), 10, {0, kNone, kNone});
  noSeat.U8(14, 4 + 10);
  EXPECT_TRUE(Send(noSeat).empty());
  // Command 12 with all slots unplayed.
  EXPECT_TRUE(Send(Command(Player(1), 12)).empty());
  EXPECT_EQ(Player(1).Walking, 0);
}

// An accepted move walks beat by beat to its arrival, where order 'c' tells that he stands.
TEST_F(BoardCommandTest, AcceptedMoveWalksToItsArrival) {
  cPLAYER& player = Player(1);
  // Only slot 0 is played, and the server answers with an arrival 2000 ms on.
  Hold(1, {4, 0, 0});
  const int32_t startX = player.CellX;
  const int32_t startY = player.CellY;
  ASSERT_EQ(Send(Command(player, 10, {0, kNone, kNone})).size(), 1u);
  const uint32_t arrival = gGameState->Now() + 2000;
  bool stood = false;
  // Up to 8 beats of 500 ms, which is twice the walk. The loop stops at the first beat that sends
  // order 'c' for seat 1.
  for (int beat = 0; beat < 8 && !stood; ++beat) {
    clock_.Advance(500);
    send_.sent.clear();
    ServerHeartBeat();
    for (const SentRecord& record : send_.sent) stood = stood || record.bytes == Order2(1, 'c').Get();
    if (stood) {
      EXPECT_GE(gGameState->Now(), arrival);
    }
  }
  EXPECT_TRUE(stood);
  EXPECT_EQ(player.Walking, 0);
  EXPECT_NE(std::make_pair(player.CellX, player.CellY), std::make_pair(startX, startY));
  // He counts alone on the cell where the walk ended.
  EXPECT_EQ(CellPlayers(player.CellX, player.CellY), 1u);
}

TEST_F(BoardCommandTest, ResumeGoesOnWithTheStepsLeft) {
  cPLAYER& player = Player(2);
  // A walk that is going but held, with 4 steps left; only such a walk takes command 26.
  player.Walking = 1;
  player.WalkHold = 1;
  player.StepsLeft = 4;
  player.FirstStep = 0;
  const uint32_t cellPlayers = CellPlayers(player.CellX, player.CellY);
  const auto sent = Send(Command(player, 26));
  ASSERT_EQ(sent.size(), 1u);
  const uint32_t now = gGameState->Now();
  EXPECT_EQ(
      sent[0].bytes,
      Command(player, 26, {4, kNone, kNone}).I32(0, now + 2000).I32(4, static_cast<int32_t>(now)).Get());
  EXPECT_EQ(player.WalkHold, 0);
  // Its first step chooses the direction again.
  EXPECT_EQ(player.FirstStep, 1);
  EXPECT_EQ(CellPlayers(player.CellX, player.CellY), cellPlayers - 1);
  // Not held: refused with order 57.
  EXPECT_EQ(Send(Command(player, 26)).size(), 1u);
}

TEST_F(BoardCommandTest, BuyingAndBuildingBesideThePlayer) {
  struct Case {
    const char* name;
    uint8_t command;
    int32_t level;
    int32_t owner;  // -1 none, 1 the buyer
    int32_t cash;
    int32_t god;
    int32_t wantLevel;
    int32_t wantCash;
    int32_t wantLots;
    int32_t wantHouses;
    int32_t wantLevel9;
    // An empty list means the kind-19 record came back. A lone 0 means the command was dropped
    // with no record.
    std::vector<uint8_t> orders;  // kind-2 orders; none means the record came back
  };
  // Lot price 1000, build cost 500, price index 2; level-9 price 7000.
  const Case cases[] = {
      {"bare land costs land and building", 16, 0, -1, 10000, -1, 1, 7000, 1, 1, 0, {}},
      {"bare land with fortune gets two levels", 16, 0, -1, 10000, 1, 2, 7000, 1, 2, 0, {}},
      {"a built lot without owner costs the land", 16, 3, -1, 10000, -1, 3, 8000, 1, 3, 0, {}},
      {"his own lot gains a level for the build cost", 16, 3, 1, 10000, -1, 4, 9000, 1, 4, 0, {}},
      {"his lot at level 8 takes no more", 16, 8, 1, 10000, -1, 8, 10000, 1, 8, 0, {0}},
      {"negative cash cannot buy", 16, 0, -1, -5, -1, 0, -5, 0, 0, 0, {58}},
      {"too little cash", 16, 0, -1, 2999, -1, 0, 2999, 0, 0, 0, {58}},
      {"a level-9 building on his house lot", 18, 2, 1, 20000, -1, 9, 13000, 1, 0, 1, {}},
      {"a house on his level-9 lot", 20, 9, 1, 20000, -1, 1, 19000, 1, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    cGameState& game = *gGameState;
    game.PriceIndex = 2;
    // With price index 2 this gives the 7000 that the level-9 row pays (20000 to 13000).
    game.Level9Price = 3500;
    cPLAYER& player = Player(1);
    cBUILDIN* lot = PutBesideALot(player);
    ASSERT_NE(lot, nullptr);
    lot->BasePrice = 1000;
    lot->BuildCost = 500;
    lot->SetLevel(c.level);
    lot->Owner = c.owner;
    // The buyer's tallies are made to match the lot he owns: levels up to 8 count as house levels,
    // and level 9 counts in Level9Count.
    if (c.owner == 1) {
      player.LotsOwned = 1;
      player.HouseLevels = c.level <= 8 ? c.level : 0;
      player.Level9Count = c.level == 9 ? 1 : 0;
    }
    player.PlayerBlock.Cash = c.cash;
    player.PlayerBlock.God = c.god;
    const auto sent = Send(Command(player, c.command));
    if (c.orders.empty()) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].kind, 19);
    } else if (c.orders[0] == 0) {
      EXPECT_TRUE(sent.empty());
    } else {
      ASSERT_EQ(sent.size(), 1u);
      // A refusal is a kind-2 order sent to the buyer's seat only.
      EXPECT_EQ(sent[0].bytes, Order2(1, c.orders[0]).Get());
      EXPECT_EQ(sent[0].seat, 1);
    }
    EXPECT_EQ(lot->Level, c.wantLevel);
    EXPECT_EQ(player.PlayerBlock.Cash, c.wantCash);
    EXPECT_EQ(player.LotsOwned, c.wantLots);
    EXPECT_EQ(player.HouseLevels, c.wantHouses);
    EXPECT_EQ(player.Level9Count, c.wantLevel9);
    // Owning a lot after the command is exactly having it counted in LotsOwned.
    EXPECT_EQ(lot->Owner, c.wantLots ? 1 : -1);
  }
}

TEST_F(BoardCommandTest, BuildingRefusedBesideAnotherPlayersLotOrWhileWalking) {
  cPLAYER& player = Player(1);
  cBUILDIN* lot = PutBesideALot(player);
  ASSERT_NE(lot, nullptr);
  lot->SetLevel(2);
  lot->Owner = 2;
  player.PlayerBlock.Cash = 100000;
  // Beside another player's lot the build is dropped with no record at all, and the level stays.
  EXPECT_TRUE(Send(Command(player, 16)).empty());
  EXPECT_EQ(lot->Level, 2);
  lot->Owner = -1;
  player.Walking = 1;
  // Walking refuses with order 69; in jail the refusal is order 112.
  EXPECT_EQ(Send(Command(player, 16))[0].bytes, Order2(1, 69).Get());
  player.Walking = 0;
  player.PlayerBlock.Condition = kConditionJail;
  EXPECT_EQ(Send(Command(player, 16))[0].bytes, Order2(1, 112).Get());
  EXPECT_EQ(lot->Owner, -1);
  // Neither refusal sold the lot or took any cash.
  EXPECT_EQ(player.PlayerBlock.Cash, 100000);
}

}  // namespace
}  // namespace localserver
