// The relay budget: what a record costs in its game, a second's budget spent at once and owed past it, the
// account's budget kept across its connections, and its busiest second told once.
#include "tools/lobby_server/relay_budget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "localserver/protocol/game_records.h"
#include "localserver/protocol/room_command_codes.h"

namespace lobby_server {
namespace {

using namespace std::chrono_literals;

template <class T>
std::vector<uint8_t> Bytes(const T& record) {
  std::vector<uint8_t> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

TEST(RelayCostTest, ARecordCostsWhatTheGamesServerSendsForIt) {
  localserver::sSeatInfo one{};
  one.SubCode = localserver::kSeatOne;
  localserver::sSeatInfo all = one;
  all.SubCode = localserver::kSeatOneAndAll;
  localserver::sRoomRules ask{};
  ask.Flag = localserver::kRulesRequest;
  localserver::sRoomRules set = ask;
  set.Flag = localserver::kRulesSet;
  const localserver::sRoomCommand ready{localserver::kRoomReady, 1, 0, {}};
  const localserver::sRoomCommand team{localserver::kRoomChooseTeam, 1, 2, {}};
  struct sCase {
    const char* what;
    std::vector<uint8_t> record;
    // In a game of three members and four seats.
    uint32_t records;
    size_t bytes;
  };
  const size_t seat = sizeof(localserver::sSeatInfo);
  const sCase kCases[] = {
      {"one seat, echoed to every member", Bytes(one), 3, 3 * seat},
      {"one seat and every seat back to every member", Bytes(all), 12, 12 * seat},
      {"the rules asked for: every seat's to the sender", Bytes(ask), 4, 4 * sizeof ask},
      {"the rules set, echoed", Bytes(set), 3, 3 * sizeof set},
      // The old team's new leader's seat (32 bytes), the team table (18) and the seat's own record (32), to
      // every member.
      {"a change of team that makes a new leader", Bytes(team), 9, 3 * 82},
      {"the ready toggle, a room command: as much", Bytes(ready), 9, 3 * 82},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const sRelayCost cost = RelayCostOf(c.record.data(), c.record.size(), 3, 4);
    EXPECT_EQ(cost.Records, c.records);
    EXPECT_EQ(cost.Bytes, c.bytes);
  }
}

TEST(RelayBudgetTest, ASecondsBudgetIsSpentAtOnceThenOwedAndEarnedBackAtItsRate) {
  struct sCase {
    const char* what;
    sRelayCost each;
    int sent;
    std::chrono::milliseconds room;  // after the last, from the start
  };
  // 100 records and 1000 bytes a second.
  const sCase kCases[] = {
      {"within both", {1, 10}, 100, 0ms},
      {"records owed", {2, 10}, 60, 200ms},
      {"bytes owed", {1, 20}, 75, 500ms},
      {"one record past the whole budget", {150, 150}, 1, 500ms},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    cRelayBudget budget(100, 1000);
    const auto start = SteadyClock::now();
    EXPECT_EQ(budget.RoomAt("ann", start), start);
    SteadyClock::time_point room = start;
    for (int i = 0; i < c.sent; ++i) room = budget.Charge("ann", c.each, start);
    EXPECT_EQ(room, start + c.room);
    EXPECT_EQ(budget.RoomAt("ann", start), start + c.room);
    // Others pay from their own.
    EXPECT_EQ(budget.RoomAt("bob", start), start);
    // Earned back at the rate: room once the debt is paid, and never more than a second's budget.
    EXPECT_EQ(budget.RoomAt("ann", start + c.room), start + c.room);
    budget.Charge("ann", {100, 1000}, start + c.room + 10s);
    EXPECT_EQ(budget.RoomAt("ann", start + c.room + 10s), start + c.room + 10s);
    budget.Charge("ann", {1, 1}, start + c.room + 10s);
    EXPECT_GT(budget.RoomAt("ann", start + c.room + 10s), start + c.room + 10s);
  }
}

TEST(RelayBudgetTest, TheBusiestSecondIsToldOnceAndAFullBudgetIsForgotten) {
  cRelayBudget budget(1000, 100000);
  const auto start = SteadyClock::now();
  for (int i = 0; i < 5; ++i) budget.Charge("ann", {2, 40}, start + 100ms * i);
  for (int i = 0; i < 3; ++i) budget.Charge("ann", {2, 40}, start + 1500ms + 100ms * i);
  const sRelayCost busiest = budget.TakeBusiestSecond("ann");
  EXPECT_EQ(busiest.Records, 10u);
  EXPECT_EQ(busiest.Bytes, 200u);
  EXPECT_EQ(budget.TakeBusiestSecond("ann").Records, 0u);
  // Its budget full again and nothing left to tell, the account goes with the next look.
  budget.Charge("bob", {1, 1}, start + 5s);
  EXPECT_EQ(budget.Size(), 1u);
}

}  // namespace
}  // namespace lobby_server
