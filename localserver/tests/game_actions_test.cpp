// Game actions (kind 23) on a running game through the record intake: lottery, jail and hospital,
// insurance, the magic house, the points roll, pause, closing and quitting; refused requests change
// nothing and send nothing. Also the statistics and relayed messages of a running game.
#include "localserver/actions/game_actions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "localserver/game/leave_game.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/world/board_objects.h"
#include "platform/clock.h"
#include "room_fixture.h"
#include "world_fixture.h"

namespace localserver {
namespace {

using room_test::Bytes;
using room_test::SentRecord;

// Clock step advanced before each heartbeat here; the leave test advances one unit more than this
// so that its tick has a full beat to act on.
constexpr uint32_t kBeat = 500;

// Builds a 23-byte kind-23 record: byte 0 is the action code, bytes 1-4 hold the fixed value
// 0x11223344, arguments go at offsets 5, 9, 13 and 17, and the int16 goes at 21. At most four
// arguments fit before offset 21. Expected replies are built the same way, so the server must send
// back those four bytes at offset 1 unchanged.
Bytes Action(uint8_t code, std::vector<int32_t> args = {}, int16_t last = 0) {
  Bytes record(23);
  record.U8(0, code).I32(1, 0x11223344);
  for (size_t i = 0; i < args.size(); ++i) record.I32(5 + 4 * i, args[i]);
  // Quit uses this field as the seat; the tests below expect several replies to carry the seat
  // here as well.
  record.I16(21, last);
  return record;
}

// What the game holds that an action may change.
std::vector<uint8_t> Snapshot() {
  // Serialises everything an action may change into one byte string, so that two snapshots compare
  // equal only if no player, lot, pool, lottery, shop table or clock base changed.
  const cGameState& game = *gGameState;
  std::vector<uint8_t> bytes;
  auto add = [&bytes](const void* data, size_t size) {
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
  };
  // Players are walked in list order, so equal snapshots also mean the order and count of players
  // are the same.
  for (const cPLAYER* player = game.PlayerList.Head(); player; player = player->Next()) {
    add(&player->PlayerBlock, sizeof(player->PlayerBlock));
    // Each listed field is copied into a local int32 first, so fields of other integer types are
    // compared after conversion.
    for (int32_t word : {player->CellX, player->CellY, player->Direction, player->Active, player->Walking,
                         player->LotsOwned, player->HouseLevels})
      add(&word, sizeof(word));
  }
  for (const cBUILDIN* lot = game.LotList.Head(); lot; lot = lot->Next()) {
    for (int32_t word : {lot->Level, lot->Owner, lot->MarkFlags, lot->TransactionSeat})
      add(&word, sizeof(word));
  }
  add(&game.PrizePool, sizeof(game.PrizePool));
  add(&game.Lottery.WinningNumber, sizeof(game.Lottery.WinningNumber));
  // Sold holds one byte per ticket, so its element count is also its size in bytes.
  add(game.Lottery.Sold.data(), game.Lottery.Sold.size());
  add(game.CardTable.data(), sizeof(game.CardTable));
  add(game.ToolTable.data(), sizeof(game.ToolTable));
  // The clock base is included so that a pause or resume that shifts the game clock counts as a
  // change.
  add(&game.ClockBase, sizeof(game.ClockBase));
  return bytes;
}

class GameActionsTest : public ::testing::Test {
 protected:
  // Writes a four-seat world named "ring", starts a room game on it and runs one heartbeat a full
  // beat later. The records sent during setup are then cleared, so each test sees only what its
  // own actions send.
  void SetUp() override {
    ASSERT_TRUE(world_test::WriteWorld("ring", {.seats = 4}));
    ASSERT_TRUE(world_test::StartRoomGame("ring", 3, 3));
    clock_.Advance(kBeat);
    ServerHeartBeat();
    send_.sent.clear();
  }
  void TearDown() override { DestroyGameState(); }

  // Sends the record as client 0 under the record's own kind and returns only the records sent in
  // reply to it.
  std::vector<SentRecord> Act(Bytes record) {
    send_.sent.clear();
    DispatchClientRecord(0, record.Kind(), record.Data());
    return send_.sent;
  }

  // Indexes the seat directly without a range check, so callers stay within the four seats of the
  // fixture world.
  cPLAYER& Player(int seat) { return *gGameState->Players[seat]; }
  sPlayerBlock& Block(int seat) { return Player(seat).PlayerBlock; }

  room_test::ScratchFolder folder_;
  // Starts at 50000, and the game's Now() follows it, so advancing it moves the game clock.
  platform::VirtualClock clock_{50000};
  room_test::RecordingTransport send_;
};

TEST_F(GameActionsTest, LotteryTickets) {
  struct Case {
    const char* name;
    int32_t fun;
    bool win;
    int32_t wantCash;
    int64_t wantPool;
  };
  // Ticket price and pool gain in each rule set: normal rules take 2500 and add 5000 to the pool,
  // while fun rules take 1000 and add 1000. A win pays the whole pool of 50000 and resets the pool
  // to 20000; under fun rules the winning ticket costs nothing. For example, a normal loss leaves
  // 7500 cash and a pool of 55000.
  const Case cases[] = {
      {"losing", 0, false, 10000 - 2500, 50000 + 5000},
      {"losing, fun", 1, false, 10000 - 1000, 50000 + 1000},
      {"winning", 0, true, 10000 + 50000 - 2500, 20000},
      {"winning, fun", 1, true, 10000 + 50000, 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The game persists across cases, so the pool, the sold tickets, the winning number and the
    // cash are reset each time.
    cGameState& game = *gGameState;
    game.FunRules = c.fun;
    game.PrizePool = 50000;
    game.Lottery.Sold.fill(0);
    // Ticket 33 sold beforehand shows up as bit 1 of the high word in the state record.
    game.Lottery.Sold[33] = 1;
    // The bought ticket is number 5, so 5 makes it the winner and 6 does not.
    game.Lottery.WinningNumber = c.win ? 5 : 6;
    Block(1).Cash = 10000;
    // Seat 1 buys ticket 5; the reply carries seat 1 in the trailing field.
    const auto sent = Act(Action(2, {5, 1}));
    EXPECT_EQ(Block(1).Cash, c.wantCash);
    EXPECT_EQ(game.PrizePool, c.wantPool);
    ASSERT_EQ(sent.size(), 2u);
    // Second argument: on a loss the pool after the sale (55000, or 51000 under fun rules); on a
    // win the prize of 50000. The third argument is the win flag and the fourth the buyer's new
    // cash.
    EXPECT_EQ(sent[0].bytes,
              Action(2, {5, c.win ? 50000 : 55000 - (c.fun ? 4000 : 0), c.win, c.wantCash}, 1).Get());
    // The state: the pool, then tickets 0-31 and 32-35; a win starts a new draw with nothing sold.
    const int32_t sold = c.win ? 0 : 1 << 5;
    const int32_t soldHigh = c.win ? 0 : 1 << 1;
    EXPECT_EQ(sent[1].bytes,
              Action(3, {static_cast<int32_t>(c.wantPool), sold, soldHigh, c.wantCash}, 1).Get());
  }
}

TEST_F(GameActionsTest, JailAndHospitalStays) {
  const uint32_t now = gGameState->Now();
  cPLAYER& player = Player(2);
  player.PlayerBlock.InsuranceEnd = 0;
  // Sends seat 2 to jail with a requested end of now+30000. The first record sent is a code-125
  // record. The second is the jail event, which carries now+2000 and now+24000 along with the cell
  // packed as X in the high half and Y in the low half.
  auto sent = Act(Action(11, {2, static_cast<int32_t>(now + 30000)}));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].bytes[0], 125);
  EXPECT_EQ(player.PlayerBlock.Condition, kConditionJail);
  const int32_t cell = player.CellX << 16 | player.CellY;
  EXPECT_EQ(sent[1].bytes,
            Action(11, {2, static_cast<int32_t>(now + 2000), static_cast<int32_t>(now + 24000), cell}).Get());
  // A jailed player cannot be sent again; the hospital takes him neither.
  EXPECT_TRUE(Act(Action(11, {2, 1000})).empty());
  EXPECT_TRUE(Act(Action(21, {2, 1000})).empty());

  // Lengthening costs 40 points and stops three days from now.
  Block(0).Points = 100;
  // Seat 0 pays for lengthening seat 2's jail stay (third argument): 100 points become 60, the new
  // end is now+72000, and the reply ends with the payer's remaining points.
  sent = Act(Action(12, {2, 500000, 0}));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(player.PlayerBlock.ConditionEnd, static_cast<int32_t>(now + 72000));
  EXPECT_EQ(sent[0].bytes, Action(12, {2, static_cast<int32_t>(now + 72000), 0, 60}).Get());
  // Lengthening a hospital stay of a jailed player, or paying with 39 points, does nothing.
  EXPECT_TRUE(Act(Action(22, {2, 1000, 0})).empty());
  Block(0).Points = 39;
  EXPECT_TRUE(Act(Action(12, {2, 1000, 0})).empty());
  // Bail with 19 points is refused; with 20 the event goes out and the stay ends.
  Block(0).Points = 19;
  EXPECT_TRUE(Act(Action(13, {2, 0})).empty());
  Block(0).Points = 20;
  // Bail paid by seat 0 costs exactly 20 points, so 20 drops to 0 and the jail condition clears.
  sent = Act(Action(13, {2, 0}));
  ASSERT_GE(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes, Action(13, {2, 0, 0}).Get());
  EXPECT_EQ(Block(0).Points, 0);
  EXPECT_EQ(player.PlayerBlock.Condition, kConditionNone);

  // Hospital: the stay is measured from now.
  sent = Act(Action(21, {3, 10000}));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Block(3).Condition, kConditionHospital);
  EXPECT_NEAR(Block(3).ConditionEnd, static_cast<int32_t>(now + 10000), 12);
  Block(1).Points = 25;
  // Discharge (code 23) paid by seat 1 costs 20 points: 25 drops to 5.
  ASSERT_FALSE(Act(Action(23, {3, 1})).empty());
  EXPECT_EQ(Block(3).Condition, kConditionNone);
  EXPECT_EQ(Block(1).Points, 5);
}

TEST_F(GameActionsTest, InsuranceAndPointsRoll) {
  gGameState->PrizePool = 20000;
  Block(1).Cash = 3000;
  Block(1).Deposit = 5000;
  const uint32_t now = gGameState->Now();
  // Seat 1 buys insurance for 10000. The deposit is used up first (5000) and the remaining 5000
  // comes from cash, so 3000 goes to -2000. The price is added to the prize pool (20000 to 30000),
  // and the cover runs until now+240000.
  auto sent = Act(Action(31, {10000, 2, 1}));
  EXPECT_EQ(Block(1).Cash, -2000);
  EXPECT_EQ(Block(1).Deposit, 0);
  EXPECT_EQ(Block(1).InsuranceEnd, static_cast<int32_t>(now + 240000));
  ASSERT_EQ(sent.size(), 1u);
  // The reply carries the new pool, the insurance end, the cash and the deposit, with the buyer's
  // seat in the trailing field.
  EXPECT_EQ(sent[0].bytes, Action(31, {30000, static_cast<int32_t>(now + 240000), -2000, 0}, 1).Get());

  Block(2).Points = 980;
  Block(2).StoredPoints = 10;
  // Seat 2 rolls 50 points: 980+50 would be 1030, so Points is capped at 999 and the excess of 31
  // is added to StoredPoints (10 becomes 41).
  sent = Act(Action(50, {50, 2}));
  EXPECT_EQ(Block(2).Points, 999);
  EXPECT_EQ(Block(2).StoredPoints, 41);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes, Action(50, {2, 999, 41}).Get());
}

TEST_F(GameActionsTest, MagicHouse) {
  // Kind 3 with two possessed players: one event each, in seat order; choice 1 turns them back.
  Block(1).God = 2;
  Block(3).God = 4;
  const int32_t direction1 = Player(1).Direction;
  // Arguments are kind, choice and chooser seat. Other records may be sent too, so only the
  // code-40 events are collected and counted.
  auto sent = Act(Action(40, {3, 1, 0}, 3));
  std::vector<SentRecord> events;
  for (const auto& record : sent) {
    if (record.bytes[0] == 40) events.push_back(record);
  }
  ASSERT_EQ(events.size(), 2u);
  // Turning back reverses the walking direction: the value goes two steps round the four
  // directions, modulo 4.
  EXPECT_EQ(Player(1).Direction, (direction1 - 2) & 3);
  EXPECT_EQ(Player(1).WalkDirection, Player(1).Direction);
  EXPECT_EQ(events[0].bytes, Action(40, {2, 1, Player(1).Direction, 0}, 3).Get());
  EXPECT_EQ(events[1].bytes, Action(40, {2, 3, Player(3).Direction, 0}, 3).Get());

  // Kind 1 (most cash, ties to the higher seat) gets a jail stay.
  for (int seat = 0; seat < 4; ++seat) Block(seat).Cash = seat == 0 ? 100 : 500;
  // Possession is cleared first so that only the cash decides the target.
  Block(1).God = Block(3).God = -1;
  sent = Act(Action(40, {1, 2, 0}, 1));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Block(3).Condition, kConditionJail);
  EXPECT_EQ(sent[1].bytes[0], 40);

  // Kind 0 (nearest to the chooser) gets a card or a tool in a free slot, taken from the shop.
  cPLAYER& chooser = Player(0);
  // Seats 1 and 2 are placed one and two cells from the chooser along X.
  for (int seat = 1; seat < 3; ++seat) {
    Player(seat).CellX = chooser.CellX + seat;
    Player(seat).CellY = chooser.CellY;
  }
  std::fill(std::begin(Block(1).CardSlots), std::end(Block(1).CardSlots), -1);
  std::fill(std::begin(Block(1).ToolSlots), std::end(Block(1).ToolSlots), -1);
  // The handover is sent first as a kind-17 record, followed by the magic-house event.
  sent = Act(Action(40, {0, 0, 0}, 0));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].kind, 17);
  const std::vector<uint8_t>& event = sent[1].bytes;
  int32_t item = 0;
  int32_t who = 0;
  // The event carries the item at offset 13 and the receiver at offset 17, with the seat in the
  // high half. Byte 5 selects a card (0) or a tool.
  std::memcpy(&item, &event[13], 4);
  std::memcpy(&who, &event[17], 4);
  EXPECT_EQ(who, 1 << 16);
  EXPECT_EQ(event[5] == 0 ? Block(1).CardSlots[0] : Block(1).ToolSlots[0], item);

  // With every slot taken, the shop keeps its stock and nothing is sent.
  std::fill(std::begin(Block(1).CardSlots), std::end(Block(1).CardSlots), 0);
  std::fill(std::begin(Block(1).ToolSlots), std::end(Block(1).ToolSlots), 0);
  const auto before = Snapshot();
  EXPECT_TRUE(Act(Action(40, {0, 0, 0}, 0)).empty());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(GameActionsTest, RefusedRequestsChangeNothing) {
  struct Case {
    const char* name;
    Bytes record;
    void (*prepare)(cGameState&);
  };
  // A preparation that leaves the reset state as it is.
  auto none = [](cGameState&) {};
  // Each case is a malformed or disallowed request. Code 0xF0 is negative as a signed byte,
  // INT32_MIN stands for a negative seat, and seat 4 is just past a four-seat game.
  const Case cases[] = {
      {"unknown code", Action(99, {1, 1, 1, 1}), none},
      {"negative code", Action(0xF0, {1, 1, 1, 1}), none},
      {"ticket 36", Action(2, {36, 1}), none},
      {"ticket -1", Action(2, {-1, 1}), none},
      {"ticket for seat 12", Action(2, {3, 12}), none},
      {"ticket for seat 4 of a four-seat game", Action(2, {3, 4}), none},
      {"ticket for a negative seat", Action(2, {3, INT32_MIN}), none},
      {"ticket for a player who is out", Action(2, {3, 2}), [](cGameState& g) { g.Players[2]->Active = 0; }},
      {"jail for seat 40", Action(11, {40, 1000}), none},
      {"jail for a walking player", Action(11, {1, 1000}),
       [](cGameState& g) {
         // A walking player with steps left cannot be sent to jail.
         g.Players[1]->Walking = 1;
         g.Players[1]->StepsLeft = 3;
       }},
      {"hospital for a jailed player", Action(21, {1, 1000}),
       [](cGameState& g) { g.Players[1]->PlayerBlock.Condition = kConditionJail; }},
      {"lengthen a stay nobody has", Action(12, {1, 1000, 0}),
       [](cGameState& g) { g.Players[0]->PlayerBlock.Points = 999; }},
      {"lengthen paid by seat -1", Action(12, {1, 1000, -1}),
       [](cGameState& g) { g.Players[1]->PlayerBlock.Condition = kConditionJail; }},
      {"bail for the wrong stay", Action(13, {1, 0}),
       [](cGameState& g) {
         g.Players[1]->PlayerBlock.Condition = kConditionHospital;
         g.Players[0]->PlayerBlock.Points = 999;
       }},
      {"discharge paid with 19 points", Action(23, {1, 0}),
       [](cGameState& g) {
         g.Players[1]->PlayerBlock.Condition = kConditionHospital;
         g.Players[0]->PlayerBlock.Points = 19;
       }},
      {"insurance for seat 12", Action(31, {100, 1, 12}), none},
      {"magic house kind 10", Action(40, {10, 0, 0}), none},
      {"magic house choice 3", Action(40, {1, 3, 0}), none},
      {"magic house chosen by seat 9", Action(40, {1, 1, 9}), none},
      {"magic house jail of a hospital patient", Action(40, {1, 2, 0}),
       [](cGameState& g) {
         // Seat 1 has the most cash and so is the magic house's jail target, but a hospital
         // patient may not be jailed.
         for (int seat = 0; seat < 4; ++seat) g.Players[seat]->PlayerBlock.Cash = seat == 1 ? 900 : 10;
         g.Players[1]->PlayerBlock.Condition = kConditionHospital;
       }},
      {"points roll for seat 12", Action(50, {5, 12}), none},
      {"quit of seat 12", Action(100, {}, 12), none},
      {"quit of seat -1", Action(100, {}, -1), none},
      {"resume without a pause", Action(122), none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All seats are made active, standing, free and holding 1000 cash with no points before each
    // case, so one case's preparation does not leak into the next.
    for (int seat = 0; seat < 4; ++seat) {
      cPLAYER& player = Player(seat);
      player.Active = 1;
      player.Walking = player.StepsLeft = 0;
      player.PlayerBlock.Condition = kConditionNone;
      player.PlayerBlock.Points = 0;
      player.PlayerBlock.Cash = 1000;
    }
    c.prepare(*gGameState);
    const auto before = Snapshot();
    Bytes record = c.record;
    const auto sent = Act(record);
    // A refused request must not end or destroy the game.
    ASSERT_NE(gGameState, nullptr);
    EXPECT_EQ(Snapshot(), before);
    // Resume without a pause may still send a reply, so for that code only the unchanged state is
    // checked.
    if (c.record.Get()[0] != 122) {
      EXPECT_TRUE(sent.empty());
    }
  }
}

TEST_F(GameActionsTest, PauseResumeAndClose) {
  const uint32_t now = gGameState->Now();
  // Pause, then a second pause 10000 later, then resume. Now() comes back to its value at the
  // first pause. If the second pause had restarted the count, Now() would be ahead by the 10000
  // that passed between the two pauses.
  ASSERT_EQ(Act(Action(121)).size(), 1u);
  clock_.Advance(10000);
  EXPECT_EQ(Act(Action(121)).size(), 1u);  // a second pause keeps the first one's start
  ASSERT_EQ(Act(Action(122)).size(), 1u);
  EXPECT_EQ(gGameState->Now(), now);

  // Closing with argument 7 destroys the game state and echoes the record unchanged.
  const auto sent = Act(Action(120, {7}));
  EXPECT_EQ(gGameState, nullptr);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes, Action(120, {7}).Get());
}

// The local player quits: he is released and retired, the others are told, and the local game ends.
TEST_F(GameActionsTest, QuitEndsTheLocalGame) {
  // The trailing field names seat 0, which is the local player here.
  const auto sent = Act(Action(100, {}, 0));
  EXPECT_EQ(gGameState, nullptr);
  ASSERT_FALSE(sent.empty());
  // The last record sent is the kind-23 quit notice (code 100).
  EXPECT_EQ(sent.back().kind, 23);
  EXPECT_EQ(sent.back().bytes[0], 100);
}

// A seat that leaves while the game is starting is taken out by the first tick; the game goes on.
TEST(GameLeaveTest, SeatLeavingAStartingGameIsTakenOutByTheTick) {
  // This test builds its own game without the fixture, so it owns the folder, the clock and the
  // transport, and destroys the game itself at the end.
  room_test::ScratchFolder folder;
  platform::VirtualClock clock{50000};
  room_test::RecordingTransport send;
  ASSERT_TRUE(world_test::WriteWorld("ring", {.seats = 4}));
  sCreateGame create{};
  create.Version = 1100;
  std::snprintf(create.MapName, sizeof(create.MapName), "ring");
  // Creates a game on "ring" (kind 54) and joins it (kind 35); then room command 26 runs for seats
  // 1-3 and command 3 runs once, which leaves the game in the starting mode.
  DispatchClientRecord(0, 54, reinterpret_cast<uint8_t*>(&create));
  sJoinGame join{};
  DispatchClientRecord(0, 35, reinterpret_cast<uint8_t*>(&join));
  sRoomCommand command{};
  command.SubCode = 26;
  for (uint8_t seat = 1; seat < 4; ++seat) {
    command.Seat = seat;
    DispatchClientRecord(0, 18, reinterpret_cast<uint8_t*>(&command));
  }
  command = sRoomCommand{};
  command.SubCode = 3;
  DispatchClientRecord(0, 18, reinterpret_cast<uint8_t*>(&command));
  ASSERT_EQ(gGameState->Mode, kModeStarting);
  // A second client of a network host, on seat 1, drops out.
  gGameState->SeatKey[1] = 7;
  gGameState->SeatConnected[1] = 1;
  LeaveStartingGame(7);
  EXPECT_EQ(gGameState->SeatQuit[1], 1);
  EXPECT_EQ(gGameState->SeatKey[1], -1);
  // At most four heartbeats, each followed by a kind-1 ready mark from client 0, until the game
  // reaches the running mode.
  for (int beat = 0; beat < 4 && gGameState->Mode != kModeRunning; ++beat) {
    ServerHeartBeat();
    sReadyMark ready{};
    DispatchClientRecord(0, 1, &ready.Value);
  }
  ASSERT_EQ(gGameState->Mode, kModeRunning);
  // One unit past a full beat, so the next heartbeat runs its tick.
  clock.Advance(kBeat + 1);
  send.sent.clear();
  ServerHeartBeat();
  ASSERT_NE(gGameState, nullptr);
  ASSERT_FALSE(send.sent.empty());
  EXPECT_EQ(send.sent[0].bytes, Bytes(2).U8(0, 1).U8(1, 'g').Get());
  // The tick takes the quitting seat 1 out while seat 0 stays in.
  EXPECT_EQ(gGameState->Players[1]->Active, 0);
  EXPECT_EQ(gGameState->Players[0]->Active, 1);
  DestroyGameState();
}

// Builds a 17-byte transaction: a kind byte (7 by default), the seat, the code, a one-byte
// argument (a target seat for gifts), then the int32 values a at offset 4 and b at offset 8.
Bytes Transaction(uint8_t code, uint8_t seat, uint8_t argument, int32_t a, int32_t b, uint8_t kind = 7) {
  return std::move(Bytes(17).U8(0, kind).U8(1, seat).U8(2, code).U8(3, argument).I32(4, a).I32(8, b));
}

// Transactions: each allowed one changes what it names and comes back with the arrival clock; a client that
// asks for more than it holds, for slots or seats out of range, or for a code not handled gets nothing.
TEST_F(GameActionsTest, TransactionsAndLies) {
  struct Case {
    const char* name;
    Bytes record;
    bool accepted;
    void (*check)(cGameState&);
  };
  auto none = [](cGameState&) {};
  // Seat 1 owns the first lot, at level 2.
  cBUILDIN& lot = *gGameState->LotList.Head();
  const auto lotIndex = static_cast<int32_t>(lot.ObjectIndex);
  // Start of every case: 1000 cash, 500 deposit and 10 points. Seat 1 holds card 4 in slot 1 and
  // tool 2 in slot 0. For example, withdrawing 300 gives 1300 cash and 200 deposit, and a
  // withdrawal of 501 exceeds the deposit and is refused.
  const Case cases[] = {
      {"withdraw", Transaction(1, 1, 0, 300, 0), true,
       [](cGameState& g) {
         EXPECT_EQ(g.Players[1]->PlayerBlock.Cash, 1300);
         EXPECT_EQ(g.Players[1]->PlayerBlock.Deposit, 200);
       }},
      {"deposit", Transaction(2, 1, 0, 1000, 0), true,
       [](cGameState& g) {
         EXPECT_EQ(g.Players[1]->PlayerBlock.Cash, 0);
         EXPECT_EQ(g.Players[1]->PlayerBlock.Deposit, 1500);
       }},
      {"give back card slot 1 and tool slot 0", Transaction(3, 1, 0, 0b10, 0b1), true,
       [](cGameState& g) {
         EXPECT_EQ(g.Players[1]->PlayerBlock.CardSlots[1], -1);
         EXPECT_EQ(g.Players[1]->PlayerBlock.ToolSlots[0], -1);
         EXPECT_EQ(g.CardTable[4].ShopStock, kCardTable[4].ShopStock + 1);
         EXPECT_EQ(g.ToolTable[2].ShopStock, kToolTable[2].ShopStock + 1);
       }},
      // Cards 3 and 25 (digits 4 and 25 of base 27), then card 1 from B; digits 0 and 26 name nothing.
      {"receive cards", Transaction(4, 1, 0, 4 + 25 * 27 + 26 * 27 * 27, 2 * 27), true,
       [](cGameState& g) {
         const auto& slots = g.Players[1]->PlayerBlock.CardSlots;
         EXPECT_EQ(slots[0], 3);
         EXPECT_EQ(slots[1], 4);
         EXPECT_EQ(slots[2], 24);
         EXPECT_EQ(slots[3], 1);
         EXPECT_EQ(slots[4], -1);
         EXPECT_EQ(g.CardTable[3].ShopStock, kCardTable[3].ShopStock + 1);
         EXPECT_EQ(g.CardTable[24].ShopStock, kCardTable[24].ShopStock + 1);
       }},
      {"receive tools; digit 16 names nothing", Transaction(5, 1, 0, 15 + 16 * 17, 0), true,
       [](cGameState& g) {
         const auto& slots = g.Players[1]->PlayerBlock.ToolSlots;
         EXPECT_EQ(slots[0], 2);
         EXPECT_EQ(slots[1], 14);
         EXPECT_EQ(slots[2], -1);
         EXPECT_EQ(g.ToolTable[14].ShopStock, kToolTable[14].ShopStock + 1);
       }},
      {"receive a card into full slots", Transaction(4, 1, 0, 8, 0), true,
       [](cGameState& g) {
         const auto& slots = g.Players[1]->PlayerBlock.CardSlots;
         EXPECT_EQ(slots[kPlayerCardSlots - 2], 0);
         EXPECT_EQ(slots[kPlayerCardSlots - 1], 7);
       }},
      {"set points", Transaction(6, 1, 0, 321, 0), true,
       [](cGameState& g) { EXPECT_EQ(g.Players[1]->PlayerBlock.Points, 321); }},
      {"give the lot up for seat 2", Transaction(31, 1, 2, lotIndex, 0), true,
       [](cGameState& g) {
         const cBUILDIN& given = *g.LotList.Head();
         EXPECT_EQ(given.Owner, -1);
         EXPECT_EQ(given.MarkFlags, cBUILDIN::kMarkTransaction);
         EXPECT_EQ(given.TransactionSeat, 2);
         EXPECT_EQ(given.Level, 2);
         EXPECT_EQ(g.Players[1]->LotsOwned, 0);
         EXPECT_EQ(g.Players[1]->HouseLevels, 0);
       }},
      {"give a tool to seat 2", Transaction(32, 1, 2, 0, 0), true,
       [](cGameState& g) {
         EXPECT_EQ(g.Players[1]->PlayerBlock.ToolSlots[0], -1);
         EXPECT_EQ(g.Players[2]->PlayerBlock.ToolSlots[0], 2);
       }},
      {"give a card to seat 3", Transaction(33, 1, 3, 1, 0), true,
       [](cGameState& g) {
         EXPECT_EQ(g.Players[1]->PlayerBlock.CardSlots[1], -1);
         EXPECT_EQ(g.Players[3]->PlayerBlock.CardSlots[0], 4);
       }},
      {"reorder cards", Transaction(37, 1, 0, 1, 0), true,
       [](cGameState& g) {
         EXPECT_EQ(g.Players[1]->PlayerBlock.CardSlots[0], 4);
         EXPECT_EQ(g.Players[1]->PlayerBlock.CardSlots[1], -1);
       }},
      {"another kind goes back untouched", Transaction(99, 1, 0, 5, 6, 9), true, none},
      {"withdraw more than the deposit", Transaction(1, 1, 0, 501, 0), false, none},
      {"deposit more than the cash", Transaction(2, 1, 0, 1001, 0), false, none},
      {"negative deposit", Transaction(2, 1, 0, -5, 0), false, none},
      {"give back an empty card slot", Transaction(3, 1, 0, 0b1, 0), false, none},
      {"give back a good card and an empty tool slot", Transaction(3, 1, 0, 0b10, 0b10), false, none},
      {"give back slot 14", Transaction(3, 1, 0, 1 << 14, 0), false, none},
      {"receive cards from a negative number", Transaction(4, 1, 0, -27, 0), false, none},
      {"points above 999", Transaction(6, 1, 0, 1000, 0), false, none},
      {"give a tool to seat 12", Transaction(32, 1, 12, 0, 0), false, none},
      {"give a tool to himself", Transaction(32, 1, 1, 0, 0), false, none},
      {"give a tool he does not hold", Transaction(32, 1, 2, 5, 0), false, none},
      {"give card slot 14", Transaction(33, 1, 2, 14, 0), false, none},
      {"reorder tool slot -1", Transaction(38, 1, 0, -1, 0), false, none},
      {"seat 4 of a four-seat game", Transaction(1, 4, 0, 1, 0), false, none},
      {"a player who is out", Transaction(1, 2, 0, 1, 0), false, none},
      {"give up a lot he does not own", Transaction(31, 3, 2, lotIndex, 0), false, none},
      {"give up a lot for seat 12", Transaction(31, 1, 12, lotIndex, 0), false, none},
      {"give up lot -1", Transaction(31, 1, 2, -1, 0), false, none},
      {"code not handled", Transaction(30, 1, 0, 0, 0), false, none},
      {"tool use", Transaction(1, 1, 0, 0, 0, 2), false, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cGameState& game = *gGameState;
    game.CardTable = kCardTable;
    game.ToolTable = kToolTable;
    for (int seat = 0; seat < 4; ++seat) {
      sPlayerBlock& block = Block(seat);
      // Only the "a player who is out" case takes seat 2 out of play.
      Player(seat).Active = std::strcmp(c.name, "a player who is out") == 0 && seat == 2 ? 0 : 1;
      block.Cash = 1000;
      block.Deposit = 500;
      block.Points = 10;
      std::fill(std::begin(block.CardSlots), std::end(block.CardSlots), -1);
      std::fill(std::begin(block.ToolSlots), std::end(block.ToolSlots), -1);
    }
    // This case needs every card slot taken before seat 1's usual card is put back in slot 1.
    if (std::strcmp(c.name, "receive a card into full slots") == 0) {
      std::fill(std::begin(Block(1).CardSlots), std::end(Block(1).CardSlots), 0);
    }
    // Done after the fill, so seat 1 always holds card 4 in slot 1 and tool 2 in slot 0.
    Block(1).CardSlots[1] = 4;
    Block(1).ToolSlots[0] = 2;
    for (int seat = 0; seat < 4; ++seat) {
      Player(seat).LotsOwned = seat == 1 ? 1 : 0;
      Player(seat).HouseLevels = seat == 1 ? 2 : 0;
    }
    lot.SetLevel(2);
    lot.Owner = 1;
    lot.MarkFlags = 0;
    lot.TransactionSeat = -1;
    const auto before = Snapshot();
    Bytes record = c.record;
    const auto sent = Act(record);
    if (!c.accepted) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(Snapshot(), before);
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, 17);
    int32_t time = 0;
    // Each accepted transaction comes back with the arrival clock at offset 13.
    std::memcpy(&time, &sent[0].bytes[13], 4);
    EXPECT_EQ(time, static_cast<int32_t>(game.Now()));
    c.check(game);
  }
}

TEST_F(GameActionsTest, StatisticsAreStoredAndSentOn) {
  struct Case {
    uint8_t code;
    uint8_t seat;
    int32_t value;
    int32_t* field;
    int32_t sentValue;
  };
  cGameState& game = *gGameState;
  const int32_t now = static_cast<int32_t>(game.Now());
  // Each six-byte record carries a code, a seat and a value. Code 103 with seat 11 shows that
  // game-wide fields do not depend on the seat byte. Code 106 stores and echoes a time limit
  // counted from now, so 600000 becomes now+600000.
  const Case cases[] = {
      {31, 2, 12345, &Block(2).Cash, 12345},   {33, 1, 77, &Block(1).Points, 77},
      {19, 3, 2, &Player(3).Direction, 2},     {55, 1, 9, &Block(1).CardSlots[6], 9},
      {78, 1, 99, &Block(1).ToolSlotsEnd, 99}, {85, 0, 4, &Player(0).Level9Count, 4},
      {103, 11, 3, &game.PriceIndex, 3},       {106, 0, 600000, &game.TimeLimitEnd, now + 600000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto sent = Act(Bytes(6).U8(0, c.code).U8(1, c.seat).I32(2, c.value));
    EXPECT_EQ(*c.field, c.sentValue);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, Bytes(6).U8(0, c.code).U8(1, c.seat).I32(2, c.sentValue).Get());
  }
  // A notice code is sent on unchanged; a player's code for a seat without a player is dropped.
  auto before = Snapshot();
  // Notice code 102 is passed on even for seat 9, while player code 31 for seat 9 or 200 is
  // dropped; none of them changes the game.
  EXPECT_EQ(Act(Bytes(6).U8(0, 102).U8(1, 9).I32(2, 5)).size(), 1u);
  EXPECT_TRUE(Act(Bytes(6).U8(0, 31).U8(1, 9).I32(2, 5)).empty());
  EXPECT_TRUE(Act(Bytes(6).U8(0, 31).U8(1, 200).I32(2, 5)).empty());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(GameActionsTest, RelayGoesToEachConnectedSeatOfTheMask) {
  // Kind-52 relay record: byte 1 at offset 0, and the seat mask as int32 at offset 3.
  auto relay = [](uint32_t mask) { return std::move(Bytes(52).U8(0, 1).I32(3, static_cast<int32_t>(mask))); };
  EXPECT_TRUE(Act(relay(0)).empty());
  // Only seat 0 is connected in the local game; bits above the player count are ignored.
  const auto sent = Act(relay(0xFFFFFFFF));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].seat, 0);
  EXPECT_EQ(sent[0].bytes, relay(0xFFFFFFFF).Get());
  // Connecting seat 2 makes mask 0b101 reach seats 0 and 2; once seat 2 has quit, only seat 0 gets
  // the relay.
  gGameState->SeatKey[2] = 5;
  gGameState->SeatConnected[2] = 1;
  EXPECT_EQ(Act(relay(0b101)).size(), 2u);
  gGameState->SeatQuit[2] = 1;
  EXPECT_EQ(Act(relay(0b101)).size(), 1u);
}

}  // namespace
}  // namespace localserver
