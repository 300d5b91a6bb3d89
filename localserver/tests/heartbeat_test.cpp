// The heartbeat through the rules: start handshake, the start of the game, the tick's pace, the game clock
// with its countdown and pause, and the ways players and games end.
#include "localserver/game/heartbeat.h"

#include <gtest/gtest.h>

#include "localserver/game/game_clock.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"
#include "platform/clock.h"
#include "room_fixture.h"
#include "world_fixture.h"

namespace localserver {
namespace {

using room_test::Bytes;

constexpr uint32_t kBeat = 500;

class HeartbeatTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(world_test::WriteWorld("ring", {.seats = 4})); }
  void TearDown() override { DestroyGameState(); }

  // A running game of the local player and three computer players; returns the start clock.
  uint32_t StartGame(uint8_t timeIndex = 3) {
    EXPECT_TRUE(world_test::StartRoomGame("ring", 3, timeIndex));
    send_.sent.clear();
    return gGameState ? static_cast<uint32_t>(gGameState->GameStartTime) : 0;
  }

  // One beat 500 ms later; returns the records it sent.
  std::vector<room_test::SentRecord> Beat() {
    clock_.Advance(kBeat);
    send_.sent.clear();
    ServerHeartBeat();
    return send_.sent;
  }

  cPLAYER& Player(int seat) { return *gGameState->Players[seat]; }

  room_test::ScratchFolder folder_;
  platform::VirtualClock clock_{50000};
  room_test::RecordingTransport send_;
};

Bytes Order2(uint8_t target, uint8_t code) {
  return std::move(Bytes(2).U8(0, target).U8(1, code));
}

void ExpectRecords(const std::vector<room_test::SentRecord>& sent, const std::vector<Bytes>& expected) {
  ASSERT_EQ(sent.size(), expected.size());
  for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i].bytes, expected[i].Get()) << "record " << i;
}

TEST_F(HeartbeatTest, HandshakeAsksUntilAnsweredThenStartsOnTheNextDueBeat) {
  sCreateGame create{};
  std::snprintf(create.MapName, sizeof(create.MapName), "ring");
  DispatchClientRecord(0, 54, reinterpret_cast<uint8_t*>(&create));
  sJoinGame join{};
  DispatchClientRecord(0, 35, reinterpret_cast<uint8_t*>(&join));
  sRoomCommand start{};
  start.SubCode = 3;
  DispatchClientRecord(0, 18, reinterpret_cast<uint8_t*>(&start));
  const int32_t poll = gGameState->NextPoll;

  send_.sent.clear();
  ServerHeartBeat();
  ExpectRecords(send_.sent, {Bytes(1)});
  EXPECT_EQ(gGameState->NextPoll, poll + 100);
  send_.sent.clear();
  ServerHeartBeat();
  ExpectRecords(send_.sent, {Bytes(1)});
  sReadyMark ready{};
  DispatchClientRecord(0, 1, &ready.Value);
  send_.sent.clear();
  ServerHeartBeat();
  ExpectRecords(send_.sent, {Bytes(1).U8(0, 249)});
  EXPECT_EQ(gGameState->GameStartTime, 0);

  send_.sent.clear();
  ServerHeartBeat();
  // The host table (no computer player), the start and the market seed.
  ASSERT_EQ(send_.sent.size(), 3u);
  EXPECT_EQ(send_.sent[0].bytes, Bytes(13).Fill(0, 12, 255).U8(12, 0).Get());
  EXPECT_EQ(send_.sent[1].bytes, Bytes(4).I32(0, 50000).Get());
  EXPECT_EQ(send_.sent[2].kind, 12);
  const cGameState& game = *gGameState;
  EXPECT_EQ(game.Mode, kModeRunning);
  EXPECT_EQ(game.GameRunning, 1);
  EXPECT_EQ(game.ClockStart, 50000);
  EXPECT_EQ(game.StartTimeCopy, 50000);
  EXPECT_EQ(game.NextPoll, 50500);
  EXPECT_EQ(game.TimeLimitEnd, 50000 + 3600000);
  EXPECT_EQ(game.PriceIndex, 1);
  EXPECT_EQ(game.Level9Price, 500);
  EXPECT_EQ(game.Level10Fine, 10);
  EXPECT_TRUE(game.SeatRows.empty());
}

TEST_F(HeartbeatTest, StartGivesEveryPlayerTheClockAndASeedOfHisOwn) {
  const uint32_t start = StartGame();
  uint32_t n = 0;
  for (const cPLAYER* player = gGameState->PlayerList.Head(); player; player = player->Next(), ++n) {
    EXPECT_EQ(player->EnergyClock, start);
    EXPECT_EQ(player->RandomSeed, start + n);
  }
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(gGameState->ComputerHost[1], 0);
  EXPECT_EQ(gGameState->ComputerHost[3], 0);
  EXPECT_EQ(gGameState->ComputerHost[0], 255);
}

TEST_F(HeartbeatTest, OneTickPerHalfSecondOfGameClock) {
  const uint32_t start = StartGame();
  // The first due beat is 500 ms after the start; a beat at exactly NextPoll is early.
  Beat();
  EXPECT_EQ(static_cast<uint32_t>(gGameState->NextPoll), start + 500);
  Beat();
  EXPECT_EQ(static_cast<uint32_t>(gGameState->NextPoll), start + 1000);
  // A late call runs one tick only.
  clock_.Advance(5000);
  ServerHeartBeat();
  EXPECT_EQ(static_cast<uint32_t>(gGameState->NextPoll), start + 1500);
  EXPECT_EQ(gGameState->ElapsedSeconds, 6);
}

TEST_F(HeartbeatTest, TimeLimitEndsTheGameAtItsClockValue) {
  const uint32_t start = StartGame(3);
  clock_.Set(start + 3600000 - 2 * kBeat);
  gGameState->NextPoll = static_cast<int32_t>(start + 3600000 - 3 * kBeat);
  // The gods on the board send their orders; the game itself says nothing until its end.
  for (const auto& record : Beat()) EXPECT_NE(record.kind, 2);
  ExpectRecords(Beat(), {Order2(128, 'k')});
  EXPECT_EQ(gGameState, nullptr);
}

TEST_F(HeartbeatTest, BankruptComputerIsOutAndTheGameGoesOn) {
  StartGame();
  // A house of level 3 and a level-9 building: he gives both up, and his counts with them.
  cBUILDIN* house = gGameState->LotList.Head();
  cBUILDIN* tower = house->Next();
  for (auto [lot, level] : {std::pair{house, 3}, std::pair{tower, 9}}) {
    lot->SetLevel(level);
    lot->Owner = 1;
    Player(1).CountLot(*lot, +1);
  }
  Player(1).PlayerBlock.Cash = -1;
  Beat();
  ExpectRecords(Beat(), {Order2(1, 'g')});
  ASSERT_NE(gGameState, nullptr);
  EXPECT_EQ(Player(1).Active, 0);
  EXPECT_EQ(house->Owner, -1);
  EXPECT_EQ(tower->Owner, -1);
  EXPECT_EQ(Player(1).LotsOwned, 0);
  EXPECT_EQ(Player(1).HouseLevels, 0);
  EXPECT_EQ(Player(1).Level9Count, 0);
  EXPECT_EQ(Player(1).PlayerBlock.Condition, kConditionMissing);
  EXPECT_EQ(Player(1).PlayerBlock.ConditionEnd, -1);
  EXPECT_EQ(Player(1).CellX, 5000);
  EXPECT_EQ(Player(1).PixelY, 204959);
  EXPECT_TRUE(Beat().empty());

  // The local player's bankruptcy ends the game.
  Player(0).PlayerBlock.Deposit = -5;
  ExpectRecords(Beat(), {Order2(0, 'g')});
  EXPECT_EQ(gGameState, nullptr);
}

TEST_F(HeartbeatTest, QuitterIsOut) {
  StartGame();
  Beat();
  gGameState->SeatQuit[2] = 1;
  ExpectRecords(Beat(), {Order2(2, 'g')});
  ASSERT_NE(gGameState, nullptr);
  EXPECT_EQ(Player(2).Active, 0);
}

// A client that makes a new room from inside the callback while an elimination sends its orders: the
// record waits until the tick is over, so the old game is not swept away under the elimination.
TEST_F(HeartbeatTest, RecordFromTheCallbackDuringEliminationWaitsForTheTick) {
  StartGame();
  Beat();
  // A computer player carrying the wealth god goes bankrupt; the god leaves the board with order 'D'.
  Player(1).PlayerBlock.God = 0;
  Player(1).PlayerBlock.Cash = -1;
  int created = 0;
  send_.onSend = [&created](const room_test::SentRecord& record) {
    if (record.kind != 2 || record.bytes[1] != 'D' || created++ > 0) return;
    sCreateGame create{};
    std::snprintf(create.MapName, sizeof(create.MapName), "ring");
    DispatchClientRecord(0, sCreateGame::kKind, reinterpret_cast<uint8_t*>(&create));
  };
  const auto sent = Beat();
  send_.onSend = nullptr;
  EXPECT_EQ(created, 1);
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[0].bytes, Order2(1, 'g').Get());
  EXPECT_EQ(sent[1].bytes, Order2(0, 'D').Get());
  // The new room's answer comes after the tick.
  EXPECT_EQ(sent.back().kind, sCreateGame::kKind);
  ASSERT_NE(gGameState, nullptr);
  EXPECT_EQ(gGameState->Mode, kModeRoom);
}

TEST_F(HeartbeatTest, TeamFallsTogetherAndItsLoansEnd) {
  StartGame();
  gGameState->Map->Scenario.WinCondition = 5;
  Player(0).PlayerBlock.Team = 2;
  Player(1).PlayerBlock.Team = 0;
  Player(2).PlayerBlock.Team = 1;
  Player(3).PlayerBlock.Team = 3;
  Player(2).JoinTeamOf(Player(1), 999999);  // plays for team 0, his own team is 1
  Player(1).PlayerBlock.Cash = -100;
  Beat();
  const cPLAYER& loaned = Player(2);
  const auto cell = static_cast<int16_t>((loaned.CellX << 8) + loaned.CellY);
  ExpectRecords(Beat(), {Bytes(8).I32(0, 1).I16(4, cell).U8(6, 2).U8(7, ']'), Order2(1, 'm')});
  ASSERT_NE(gGameState, nullptr);
  EXPECT_EQ(Player(1).Active, 0);
  EXPECT_EQ(Player(2).Active, 1);
  EXPECT_EQ(Player(2).PlayerBlock.Team, 1);
  EXPECT_EQ(Player(2).PlayerBlock.OwnTeam, -1);
}

TEST_F(HeartbeatTest, TeamReachingTheLapTargetWins) {
  StartGame();
  gGameState->Map->Scenario.WinCondition = 7;
  gGameState->Map->Scenario.FinishLaps = 10;
  for (int seat = 0; seat < 4; ++seat) Player(seat).PlayerBlock.Team = seat / 2;
  gGameState->Teams.clear();
  BuildTeams();
  Beat();
  Player(2).PlayerBlock.EventCount = 6;
  Player(3).PlayerBlock.EventCount = 4;
  ExpectRecords(Beat(), {Order2(1, 'i')});
  EXPECT_EQ(gGameState, nullptr);
}

TEST_F(HeartbeatTest, NoActivePlayerLeftEndsTheGameForNobody) {
  StartGame();
  for (int seat = 0; seat < 4; ++seat) Player(seat).Active = 0;
  Beat();
  ExpectRecords(Beat(), {Order2(255, 'l')});
  EXPECT_EQ(gGameState, nullptr);
}

TEST_F(HeartbeatTest, CountdownAndCalendar) {
  const uint32_t start = StartGame(0);
  cGameState& game = *gGameState;
  clock_.Set(start + 77000);
  game.UpdateCountdown();
  const uint32_t left = 900000 - 77000 + 1000;
  EXPECT_EQ(game.Countdown[0], static_cast<int32_t>(left % 60000 / 1000));
  EXPECT_EQ(game.Countdown[1], static_cast<int32_t>(left % 3600000 / 60000));
  EXPECT_EQ(game.Countdown[2], 0);
  EXPECT_EQ(game.Countdown[3], 0);
  EXPECT_EQ(game.Countdown[4], static_cast<int32_t>(left / 24000 % 7));
  EXPECT_EQ(game.ElapsedSeconds, 77);
  EXPECT_EQ(game.HourOfDay, 77 % 24);
  EXPECT_EQ(game.Weekday, 3);

  // Past the limit nothing changes any more.
  const auto countdown = game.Countdown;
  clock_.Set(start + 900001);
  game.UpdateCountdown();
  EXPECT_EQ(game.Countdown, countdown);
  EXPECT_EQ(game.ElapsedSeconds, 77);
}

TEST_F(HeartbeatTest, PauseIsNotCounted) {
  const uint32_t start = StartGame();
  Beat();
  Beat();
  const uint32_t before = gGameState->Now();
  PauseClock(1);
  clock_.Advance(10000);
  // A beat during the pause still runs its tick.
  ServerHeartBeat();
  EXPECT_EQ(static_cast<uint32_t>(gGameState->NextPoll), start + 1500);
  PauseClock(0);
  EXPECT_EQ(gGameState->Now(), before);
  // After the resume no tick runs until the clock has caught up with NextPoll.
  Beat();
  EXPECT_EQ(static_cast<uint32_t>(gGameState->NextPoll), start + 1500);
  Beat();
  EXPECT_EQ(static_cast<uint32_t>(gGameState->NextPoll), start + 2000);
}

}  // namespace
}  // namespace localserver
