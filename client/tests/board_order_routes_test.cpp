// The board order routes: each record through the world's receiver lands on the list the order code
// names, with the record's fields in the node and the sequencing of its kind; refused and unknown orders
// append nothing.
#include "client/net/board_order_routes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "client/net/receive_entries.h"
#include "client/players/event_kinds.h"
#include "client/tests/replay_fixture.h"
#include "localserver/protocol/board_order_codes.h"

namespace {

using namespace localserver;
using client::cEventList;
using client::sCharacterEvent;
using client::test::cReplayWorld;

// Which list of the replay world a case expects its single node on: a seat's character, a god
// actor, the world's object events or its game events.
enum class eTarget { kSeat, kGod, kObjects, kGameEvents };

// One routed order: the message number given to OnWorldMessage, a maker of its raw record, the
// list and row expected, the node's kind, whether it is sequenced, and a check of the node's own
// fields.
struct sRouteCase {
  std::string name;
  uint32_t message;
  std::function<std::vector<uint8_t>()> record;
  eTarget target;
  // Only read for kSeat and kGod; TargetList ignores it for the two world lists.
  int index;  // seat or god row
  uint8_t kind;
  // True: the node's Step takes the world's EventStamp, Stamp is -1 and the counter goes up by
  // one. False: the stamp lands in Stamp, Step is -1 and the counter stays.
  bool sequenced;
  std::function<void(const sCharacterEvent&)> fields;
};

// Copies the record's bytes as they lie in memory, so each case can hand OnWorldMessage a plain
// byte pointer whatever the record type.
template <typename T>
std::vector<uint8_t> Bytes(const T& record) {
  std::vector<uint8_t> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

// Distinct field values (A 0x11, B 0x22, C 0x33, seat 3, other 4) so that a swapped field shows
// up; the last field is the order code that picks the route.
sBoardOrder15 Order15(uint8_t code) {
  return {0x11, 0x22, 0x33, 3, 4, code};
}
// The same record lands differently per route: for a seat 0x1234 is C and 0x0506 is X; for the
// object list 0x1234 becomes A; for god row 2, 0x0506 becomes C and 0x1234 D.
sBoardOrder8 Order8(uint8_t code) {
  return {0x1234, 0x0506, 2, code};
}
// Code 17 sends this record to seat 5 (its sixth field) and code 86 to seat 1 (its first), so one
// record checks both targets.
sBoardOrder20 Order20(uint8_t code) {
  return {1, 2, 3, 4, 1, 5, code, 9};
}
sBoardOrder2 Order2(uint8_t seat, uint8_t code) {
  return {seat, code};
}
// A nonzero result is a refused command. SeatPlus10 of 12 routes to seat 2, yet the node keeps 12
// as sent; the third slot is -1.
sCheckedRequest19 Command(uint8_t command, uint8_t result) {
  sCheckedRequest19 request{};
  request.ArrivalTime = 5000;
  request.Time = 777;
  request.PixelX = 160;
  request.PixelY = 41;
  request.Unread12 = 6;
  request.MustBeZero = result;
  request.SeatPlus10 = 12;
  request.Command = command;
  request.Slots[0] = 3;
  request.Slots[1] = 13;
  request.Slots[2] = -1;
  return request;
}

// index picks the seat or god row; the world's two lists have no row.
const cEventList& TargetList(cReplayWorld& replay, eTarget target, int index) {
  switch (target) {
    case eTarget::kSeat:
      return replay.character(index).Events;
    case eTarget::kGod:
      return replay.god(index).Events;
    case eTarget::kObjects:
      return replay.world().ObjectEvents;
    default:
      return replay.world().GameEvents;
  }
}

// Counts from the head until the first free node, so it relies on active nodes standing before
// free ones in each list.
int ActiveNodes(const cEventList& list) {
  int count = 0;
  for (const sCharacterEvent* node = list.Head(); node && !node->IsFree(); node = node->Next) ++count;
  return count;
}

// Every list of the world, summed.
int AllActive(cReplayWorld& replay, int seats) {
  int count = ActiveNodes(replay.world().ObjectEvents) + ActiveNodes(replay.world().GameEvents);
  for (int row = 0; row < client::kGodActors; ++row) count += ActiveNodes(replay.god(row).Events);
  for (int seat = 0; seat < seats; ++seat) count += ActiveNodes(replay.character(seat).Events);
  return count;
}

TEST(BoardOrderRoutes, EachOrderReachesItsListWithItsFields) {
  const auto none = [](const sCharacterEvent&) {};
  const std::vector<sRouteCase> cases = {
      {"15 to the seat", 15, [] { return Bytes(Order15(24)); }, eTarget::kSeat, 3, 24, true,
       [](const sCharacterEvent& n) {
         EXPECT_EQ(n.A, 0x11);
         EXPECT_EQ(n.B, 0x22);
         EXPECT_EQ(n.C, 0x33);
         EXPECT_EQ(n.Seat, 3);
         EXPECT_EQ(n.Other, 4);
       }},
      {"15 to the other", 15, [] { return Bytes(Order15(87)); }, eTarget::kSeat, 4, 87, true, none},
      {"15 to a god", 15, [] { return Bytes(Order15(15)); }, eTarget::kGod, 3, 15, true,
       [](const sCharacterEvent& n) {
         EXPECT_EQ(n.C, 0x33);
         EXPECT_EQ(n.Other, 4);
       }},
      {"8 sequenced", 8, [] { return Bytes(Order8(41)); }, eTarget::kSeat, 2, 41, true,
       [](const sCharacterEvent& n) {
         EXPECT_EQ(n.C, 0x1234);
         EXPECT_EQ(n.X, 0x0506);
         EXPECT_EQ(n.Seat, 2);
       }},
      {"8 prompt", 8, [] { return Bytes(Order8(33)); }, eTarget::kSeat, 2, 33, false, none},
      {"8 objects", 8, [] { return Bytes(Order8(100)); }, eTarget::kObjects, 0, 100, true,
       [](const sCharacterEvent& n) {
         EXPECT_EQ(n.A, 0x1234);
         EXPECT_EQ(n.X, 0x0506);
         EXPECT_EQ(n.Seat, 2);
       }},
      {"8 god", 8, [] { return Bytes(Order8(114)); }, eTarget::kGod, 2, 114, true,
       [](const sCharacterEvent& n) {
         EXPECT_EQ(n.C, 0x0506);
         EXPECT_EQ(n.D, 0x1234);
       }},
      {"20 to the new holder", 20, [] { return Bytes(Order20(17)); }, eTarget::kSeat, 5, 17, true,
       [](const sCharacterEvent& n) {
         EXPECT_EQ(n.D, 4);
         EXPECT_EQ(n.Seat, 1);
         EXPECT_EQ(n.Other, 5);
         EXPECT_EQ(n.Extra, 9);
       }},
      {"20 to the seat", 20, [] { return Bytes(Order20(86)); }, eTarget::kSeat, 1, 86, true, none},
      {"2 sequenced", 2, [] { return Bytes(Order2(4, 110)); }, eTarget::kSeat, 4, 110, true,
       [](const sCharacterEvent& n) { EXPECT_EQ(n.Seat, 4); }},
      {"2 notice", 2, [] { return Bytes(Order2(4, 99)); }, eTarget::kSeat, 4, 99, false, none},
      {"2 god leaves", 2, [] { return Bytes(Order2(6, 68)); }, eTarget::kGod, 6, 68, true, none},
      {"2 to the local seat", 2, [] { return Bytes(Order2(4, 108)); }, eTarget::kSeat, 0, 108, true, none},
      {"9 god walks", 9,
       [] {
         return Bytes(sBoardOrder9{900, 0x40005, 7});
       },
       eTarget::kGod, 7, 77, true,
       [](const sCharacterEvent& n) {
         EXPECT_EQ(n.C, 900);
         EXPECT_EQ(n.D, 0x40005);
       }},
      {"7 move cards", 7,
       [] {
         // The first word packs seat 3 in its top byte over 17; the node keeps the whole word in
         // E.
         return Bytes(sCheckedRequest7{(3u << 24) | 17u, {4, 13, -1}});
       },
       eTarget::kSeat, 3, client::kEventMoveCards, true,
       [](const sCharacterEvent& n) {
         EXPECT_EQ(n.E, static_cast<int32_t>((3u << 24) | 17u));
         EXPECT_EQ(n.D, 4);
         EXPECT_EQ(n.F3, 13);
         // The slot sent as -1 reads back as 255 in this field.
         EXPECT_EQ(n.F4, 255);
       }},
      {"17 tool use stands as 72", 17,
       [] {
         // A first field of 2 makes this a tool use routed to the seat in the second field (5)
         // under kEventToolUse; the original kind is not kept, and KindCopy holds the tool slot 9.
         return Bytes(sTransaction{2, 5, 9, 1, 10, 20, 4, 4444});
       },
       eTarget::kSeat, 5, client::kEventToolUse, true,
       [](const sCharacterEvent& n) {
         EXPECT_EQ(n.KindCopy, 9);  // the tool slot
         EXPECT_EQ(n.F2, 1);
         EXPECT_EQ(n.A, 10);
         EXPECT_EQ(n.B, 20);
         EXPECT_EQ(n.Extra, 4);
       }},
      {"17 game event", 17,
       [] {
         // A first field of 7 goes to the game events list with 7 as its kind and the seat 5 kept
         // as a field.
         return Bytes(sTransaction{7, 5, 9, 1, 10, 20, 0, 0});
       },
       eTarget::kGameEvents, 0, 7, true,
       [](const sCharacterEvent& n) {
         EXPECT_EQ(n.Seat, 5);
         EXPECT_EQ(n.KindCopy, 9);
         EXPECT_EQ(n.A, 10);
         EXPECT_EQ(n.B, 20);
       }},
      {"19 walk with cards", 19, [] { return Bytes(Command(10, 0)); }, eTarget::kSeat, 2,
       client::kEventWalkWithCards, true,
       [](const sCharacterEvent& n) {
         EXPECT_EQ(n.C, 5000);
         EXPECT_EQ(n.X, 160);
         EXPECT_EQ(n.Y, 41);
         EXPECT_EQ(n.Seat, 12);  // as sent
         EXPECT_EQ(n.D, 3);
         EXPECT_EQ(n.F3, 13);
         EXPECT_EQ(n.F2, 6);
       }},
      {"19 walk steps", 19, [] { return Bytes(Command(26, 0)); }, eTarget::kSeat, 2, client::kEventWalkSteps,
       true, none},
      {"19 chain store", 19, [] { return Bytes(Command(18, 0)); }, eTarget::kSeat, 2, 64, true, none},
  };
  // Six seats, so that seat 5 routes land and the seat 12 case of the dropped tests falls outside.
  constexpr int kSeats = 6;
  for (const sRouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    cReplayWorld replay(kSeats);
    // Starting the stamp at 40 tells a real step from a zeroed field: sequenced nodes must show 40
    // and leave the counter at 41.
    replay.world().EventStamp = 40;
    const std::vector<uint8_t> record = c.record();
    client::OnWorldMessage(c.message, record.data());
    ASSERT_EQ(AllActive(replay, kSeats), 1);
    const cEventList& list = TargetList(replay, c.target, c.index);
    ASSERT_EQ(ActiveNodes(list), 1);
    const sCharacterEvent& node = *list.Head();
    EXPECT_EQ(node.Kind, c.kind);
    EXPECT_EQ(node.Step, c.sequenced ? 40 : -1);
    EXPECT_EQ(node.Stamp, c.sequenced ? -1 : 40);
    EXPECT_EQ(replay.world().EventStamp, c.sequenced ? 41 : 40);
    c.fields(node);
    // An accepted command leaves ReceivedCommandFlag at 0; only an unknown command sets it (see
    // CommandFlagOfRefusedAndUnknownCommands).
    if (c.message == 19) {
      EXPECT_EQ(replay.world().Messages.ReceivedCommandFlag, 0);
    }
  }
}

// Each case is a message number and its record; a dropped order must append to no list and leave
// EventStamp at its starting 0.
TEST(BoardOrderRoutes, DroppedOrders) {
  const std::vector<std::pair<std::string, std::pair<uint32_t, std::vector<uint8_t>>>> cases = {
      {"15 unknown code", {15, Bytes(Order15(50))}},
      {"15 seat past the seats", {15, Bytes(sBoardOrder15{0, 0, 0, 12, 0, 24})}},
      {"15 god past the gods", {15, Bytes(sBoardOrder15{0, 0, 0, 10, 0, 15})}},
      {"8 unknown code", {8, Bytes(Order8(60))}},
      {"8 seat past the seats", {8, Bytes(sBoardOrder8{0, 0, 200, 41})}},
      {"20 unknown code", {20, Bytes(Order20(60))}},
      {"2 unknown code", {2, Bytes(Order2(1, 60))}},
      {"2 empty seat", {2, Bytes(Order2(9, 38))}},
      {"9 god past the gods", {9, Bytes(sBoardOrder9{0, 0, 10})}},
      {"7 seat past the seats", {7, Bytes(sCheckedRequest7{255u << 24, {1, 1, 1}})}},
      {"17 other kind", {17, Bytes(sTransaction{3, 1, 0, 0, 0, 0, 0, 0})}},
  };
  // A fresh world per case, so nothing from one case can be counted in the next.
  for (const auto& [name, order] : cases) {
    SCOPED_TRACE(name);
    cReplayWorld replay(6);
    client::OnWorldMessage(order.first, order.second.data());
    EXPECT_EQ(AllActive(replay, 6), 0);
    EXPECT_EQ(replay.world().EventStamp, 0);
  }
}

// With god row 4's actor pointer cleared, orders 15, 8, 2 and 9 aimed at row 4 must not sequence
// anything, even though the actor itself is still on the board.
TEST(BoardOrderRoutes, GodOrdersWithoutAnActorOnTheBoardAreDropped) {
  const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> orders = {
      {15, Bytes(sBoardOrder15{0, 0, 0, 4, 0, 15})},
      {8, Bytes(sBoardOrder8{0, 0, 4, 114})},
      {2, Bytes(Order2(4, 68))},
      {9, Bytes(sBoardOrder9{0, 0, 4})}};
  for (const auto& [message, record] : orders) {
    SCOPED_TRACE(message);
    cReplayWorld replay(6);
    replay.world().GodActors[4] = nullptr;  // the actor stays in the board's NPC list
    client::OnWorldMessage(message, record.data());
    EXPECT_EQ(replay.world().EventStamp, 0);
  }
}

TEST(BoardOrderRoutes, CommandFlagOfRefusedAndUnknownCommands) {
  struct sCase {
    uint8_t command, result;
    int flagAfter;
  } const cases[] = {{10, 1, 0}, {17, 0, 0}, {99, 0, 1}};
  for (const sCase& c : cases) {
    cReplayWorld replay(3);
    const sCheckedRequest19 command = Command(c.command, c.result);
    client::OnWorldMessage(19, &command);
    EXPECT_EQ(AllActive(replay, 3), 0) << int(c.command);
    EXPECT_EQ(replay.world().Messages.ReceivedCommandFlag, c.flagAfter) << int(c.command);
  }
}

TEST(BoardOrderRoutes, TeamResultServesTheLocalCharacterLast) {
  cReplayWorld replay(4);
  auto& world = replay.world();
  world.LocalPlayer = &replay.character(2);
  const int32_t teams[4] = {1, 2, 1, 3};
  for (int seat = 0; seat < 4; ++seat) {
    replay.character(seat).Block.Team = teams[seat];
    replay.character(seat).Block.OwnTeam = -1;
  }
  replay.character(3).Block.OwnTeam = 1;  // allied away from team 1
  replay.character(1).InGame = 0;
  replay.character(2).InGame = 0;  // the local character hears the result also when out of play
  // Expected: seats 0 and 3 get the target kind with steps 0 and 1, the local seat 2 gets step 2
  // after them, and seat 1, out of play and not local, gets nothing.
  const sBoardOrder2 order = Order2(1, localserver::kOrderTeamTarget);
  client::OnWorldMessage(2, &order);
  const struct {
    int seat;
    int kind;
    int step;
  } expected[] = {{0, localserver::kOrderTeamTarget, 0},
                  {3, localserver::kOrderTeamTarget, 1},
                  {2, localserver::kOrderTeamTarget, 2}};
  for (const auto& e : expected) {
    const sCharacterEvent* node = replay.character(e.seat).Events.ActiveHead();
    ASSERT_NE(node, nullptr) << e.seat;
    EXPECT_EQ(node->Kind, e.kind);
    EXPECT_EQ(node->Step, e.step);
  }
  EXPECT_EQ(replay.character(1).Events.ActiveHead(), nullptr);
  // The losing side gets 106.
  cReplayWorld losing(2);
  losing.character(0).Block.Team = 5;
  losing.character(1).Block.OwnTeam = -1;
  const sBoardOrder2 second = Order2(2, localserver::kOrderTeamTarget);
  client::OnWorldMessage(2, &second);
  EXPECT_EQ(losing.character(0).Events.ActiveHead()->Kind, client::kEventTeamLoss);
  EXPECT_EQ(losing.character(1).Events.ActiveHead()->Kind, client::kEventTeamLoss);
}

TEST(BoardOrderRoutes, SeatLeftClearsItsStartMark) {
  cReplayWorld replay(3);
  // Code 71 for seat 1 clears its ready flag, sets its seat's Ready to 2, and appends no event to
  // any list.
  replay.world().ReadyFlags[1] = 1;
  const sBoardOrder2 order = Order2(1, 71);
  client::OnWorldMessage(2, &order);
  EXPECT_EQ(replay.world().ReadyFlags[1], 0);
  EXPECT_EQ(replay.world().Seats[1].Ready, 2);
  EXPECT_EQ(AllActive(replay, 3), 0);
}

}  // namespace
