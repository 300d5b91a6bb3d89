// The receivers: routing by kind, the message queue's order, the world's records (ready marks, game start,
// clock sync, computer hosts) and the room handlers on the rooms of the three transports.
#include <cstring>
#include <vector>

#include "client/core/shell_state.h"
#include "client/net/game_action_hooks.h"
#include "client/net/game_core_hooks.h"
#include "client/net/message_queue.h"
#include "client/net/receive_entries.h"
#include "client/net/room_handlers.h"
#include "client/net/room_sends.h"
#include "client/net/send_records.h"
#include "client/net/waiting_rooms.h"
#include "client/play/game_start_task.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "engine/tasks/task_list.h"
#include "localserver/protocol/game_records.h"
#include "localserver/protocol/room_command_codes.h"
#include "transport_fakes_fixture.h"

namespace client::test {
namespace {

using namespace localserver;

// What the handlers ran, in order: (kind, code) of each record they took into the send layer's copies, a
// relayed chat line by its seat.
std::vector<std::pair<int, int>> gRan;

constexpr uint8_t kNoSeat = 0xFF;

class ReceiverTest : public cNetTest {
 protected:
  void SetUp() override {
    cNetTest::SetUp();
    gRan.clear();
    // What the panels, the saved games and the end screen do with the actions is theirs: only the handlers
    // run here.
    gGameActionHooks = {};
    gPlayerHooks.OpenEndScreen = nullptr;
    ClearCopies();
  }

  static void ClearCopies() {
    gSendRecords.GameAction.Code = 0;
    gSendRecords.PlayerStat.Code = 0;
    gSendRecords.RelayMessage.Seat = kNoSeat;
  }
  // The records the handlers took since the last look go to gRan.
  static void TakeRan() {
    if (gSendRecords.PlayerStat.Code != 0) gRan.push_back({6, gSendRecords.PlayerStat.Code});
    if (gSendRecords.GameAction.Code != 0) gRan.push_back({23, gSendRecords.GameAction.Code});
    if (gSendRecords.RelayMessage.Seat != kNoSeat) gRan.push_back({52, gSendRecords.RelayMessage.Seat});
    ClearCopies();
  }
  static void Action(eTransport from, uint8_t code) {
    sGameAction a{};
    a.Code = code;
    ReceiveRecord(from, sizeof a, &a);
    TakeRan();
  }
  static void RunQueue() {
    RunMessageQueue();
    TakeRan();
  }
};

TEST_F(ReceiverTest, ThreeActionsInOneFrameRunOnThreeFrames) {
  for (uint8_t code : {60, 70, 80}) Action(kTransportLan, code);
  EXPECT_EQ(gGameWorld->EventStamp, 3);
  for (int frame = 1; frame <= 3; ++frame) {
    RunQueue();
    ASSERT_EQ(gRan.size(), static_cast<size_t>(frame));
  }
  EXPECT_EQ(gRan, (std::vector<std::pair<int, int>>{{23, 60}, {23, 70}, {23, 80}}));
  EXPECT_EQ(gGameWorld->PlayStep, 3);
}

TEST_F(ReceiverTest, LocalServerCodesThatRunAtOnceAndThoseQueued) {
  Action(kTransportLocal, 60);
  Action(kTransportLocal, 61);
  for (uint8_t code : {110, 120, 121, 122, 127}) Action(kTransportLocal, code);
  EXPECT_EQ(gRan, (std::vector<std::pair<int, int>>{{23, 110}, {23, 120}, {23, 121}, {23, 122}, {23, 127}}));
  EXPECT_EQ(gMessageQueue.size(), 2u);
  // The same codes from a network server wait their turn.
  Action(kTransportLan, 110);
  EXPECT_EQ(gMessageQueue.size(), 3u);
  EXPECT_EQ(gMessageQueue.back().Stamp, 2);
}

TEST_F(ReceiverTest, AHeadAheadOfThePlayStepHoldsEverythingBehindIt) {
  sPlayerStat stat{};
  stat.Code = 9;
  ASSERT_TRUE(QueueServerMessage(5, sizeof stat, &stat, 1));
  sRelayMessage chat{};
  ASSERT_TRUE(QueueServerMessage(0, sizeof chat, &chat, 1));
  for (int frame = 0; frame < 10; ++frame) RunQueue();
  EXPECT_TRUE(gRan.empty());
  EXPECT_EQ(gGameWorld->EventStamp, 0);  // keep stamp: the counter stays
  gGameWorld->PlayStep = 5;              // another event source moved the step on
  RunQueue();
  RunQueue();  // the chat's stamp 0 now lags: it waits
  EXPECT_EQ(gRan, (std::vector<std::pair<int, int>>{{6, 9}}));
  EXPECT_EQ(gMessageQueue.size(), 1u);
}

TEST_F(ReceiverTest, AnUnknownLengthIsDroppedAndTheStepStillAdvances) {
  const uint8_t odd[7] = {};
  ASSERT_TRUE(QueueServerMessage(0, sizeof odd, odd, 0));
  RunQueue();
  EXPECT_TRUE(gRan.empty());
  EXPECT_TRUE(gMessageQueue.empty());
  EXPECT_EQ(gGameWorld->PlayStep, 1);
  // Lengths the entry cannot hold are refused.
  const std::vector<uint8_t> big(201);
  EXPECT_FALSE(QueueServerMessage(0, 201, big.data(), 0));
  EXPECT_FALSE(QueueServerMessage(0, 0, big.data(), 0));
  EXPECT_TRUE(gMessageQueue.empty());
  EXPECT_EQ(gGameWorld->EventStamp, 1);
}

TEST_F(ReceiverTest, UnlistedLengthsGoToTheWorldAndItsBlocks) {
  const uint8_t order2[2] = {3, 4};
  ReceiveRecord(kTransportLocal, 2, order2);
  const uint8_t dice[7] = {1, 2, 3, 4, 5, 6, 7};
  ReceiveRecord(kTransportLan, 7, dice);
  const uint8_t command[19] = {9};
  ReceiveRecord(kTransportLobby, 19, command);
  const uint8_t nothing[33] = {};
  ReceiveRecord(kTransportLocal, 33, nothing);
  EXPECT_EQ(gGameWorld->Messages.Order2.Code, 4);
  EXPECT_EQ(gGameWorld->Messages.Dice.Slots[2], 7);
  EXPECT_EQ(gGameWorld->Messages.ReceivedCommandFlag, 1);
}

TEST_F(ReceiverTest, ComputerHostsTakeTheEventStamp) {
  sComputerHosts hosts{};
  for (int i = 0; i < 12; ++i) hosts.Host[i] = static_cast<uint8_t>(i == 3 ? 0 : 255);
  gGameWorld->EventStamp = 7;
  ReceiveRecord(kTransportLocal, sizeof hosts, &hosts);
  EXPECT_EQ(gGameWorld->Messages.Hosts.Received, 1);
  EXPECT_EQ(gGameWorld->Messages.Hosts.Stamp, 7);
  EXPECT_EQ(gGameWorld->Messages.Hosts.Host[3], 0);
  EXPECT_EQ(gGameWorld->EventStamp, 8);
}

TEST_F(ReceiverTest, ReadyMarks) {
  gTransportMode = 1;
  gGameWorld->LocalSeat = 2;
  struct sCase {
    uint8_t Mark;
    int ReadySeat;  // -1: none set
    bool Answer;
    int StartSignal;
  };
  const std::vector<sCase> cases = {
      {105, 5, false, 0},                        // seat 5 ready
      {111, 11, false, 0},                       // the last seat
      {112, -1, false, 0},                       // past the last seat: ignored
      {248, -1, false, 0}, {249, -1, false, 1},  // start
      {2, -1, false, 0},                         // the local seat asked, not ready, network: no answer
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.Mark);
    gGameWorld->ReadyFlags.fill(0);
    gGameWorld->StartSignal = 0;
    sent_.clear();
    const sReadyMark mark{c.Mark};
    ReceiveRecord(kTransportLan, 1, &mark);
    for (int seat = 0; seat < 12; ++seat) EXPECT_EQ(gGameWorld->ReadyFlags[seat], seat == c.ReadySeat);
    EXPECT_EQ(sent_.empty(), !c.Answer);
    EXPECT_EQ(gGameWorld->StartSignal, c.StartSignal);
  }
  // Ready, the question is answered with the block; locally always, unless the game-start task is open.
  gGameWorld->ReadyFlags[2] = 1;
  const sReadyMark ask{2};
  ReceiveRecord(kTransportLan, 1, &ask);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].Bytes, std::vector<uint8_t>{2});
  gTransportMode = 0;
  gGameWorld->ReadyFlags.fill(0);
  ReceiveRecord(kTransportLocal, 1, &ask);
  EXPECT_EQ(sent_.size(), 2u);
  engine::cTASKLIST list(engine::kListNoTimer);
  gGameStartTask = list.NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  ReceiveRecord(kTransportLocal, 1, &ask);
  EXPECT_EQ(sent_.size(), 2u);
  gGameStartTask = nullptr;
}

TEST_F(ReceiverTest, GameStartSetsTheClocksOnceThenOnlyRefreshesSyncedTime) {
  gTransportMode = kTransportLocal;
  gGameWorld->ClockOffset = 40;
  gGameWorld->RoomData.TimeLimitChoice = 1;
  static uint32_t clocks = 0;
  gGameCoreHooks.SetPlayerClocks = [](uint32_t t) { clocks = t; };
  TakeStartHold();
  const uint32_t seed = engine::gRandomSeed;
  const sGameStart first{12345};
  ReceiveRecord(kTransportLocal, 4, &first);
  EXPECT_EQ(gGameWorld->SyncedTime, 100000u - 40);
  EXPECT_EQ(gGameWorld->GameStartTime, 100000 - 40);
  EXPECT_EQ(gGameWorld->TimeLimitEnd, 100000 - 40 + 1800 * 1000);
  EXPECT_EQ(clocks, 100000u - 40);
  EXPECT_EQ(gOpenDialogCount, 0);
  EXPECT_NE(engine::gRandomSeed, seed);  // one draw

  clock_->Advance(500);
  const uint32_t afterFirst = engine::gRandomSeed;
  const sGameStart second{999};
  ReceiveRecord(kTransportLocal, 4, &second);
  EXPECT_EQ(gGameWorld->SyncedTime, 100500u - 40);
  EXPECT_EQ(gGameWorld->GameStartTime, 100000 - 40);
  EXPECT_EQ(int32_t{gGameWorld->Messages.GameStartRecord.GameStartTime}, 999);
  EXPECT_EQ(engine::gRandomSeed, afterFirst);
  EXPECT_EQ(gOpenDialogCount, 0);
}

TEST_F(ReceiverTest, AFirstGameStartOfZeroDrawsNothingAndChoiceSevenHasNoLimit) {
  gGameWorld->RoomData.TimeLimitChoice = localserver::kNoTimeLimit;
  const uint32_t seed = engine::gRandomSeed;
  const sGameStart zero{0};
  ReceiveRecord(kTransportLan, 4, &zero);
  EXPECT_EQ(engine::gRandomSeed, seed);
  EXPECT_EQ(gGameWorld->TimeLimitEnd, 0);
  EXPECT_EQ(gGameWorld->GameStartTime, 100000);
}

TEST_F(ReceiverTest, ClockSync) {
  gGameWorld->LocalSeat = 3;
  sClockSync sync{};
  sync.SenderValue = 99000;
  sync.Clock = 5000;
  sync.SyncCode = 4;  // another seat, before the game: ignored
  ReceiveRecord(kTransportLan, sizeof sync, &sync);
  EXPECT_EQ(int32_t{gGameWorld->Messages.ClockSync.SenderValue}, 0);
  EXPECT_EQ(gGameWorld->ClockOffset, 0u);

  sync.SyncCode = 3;
  ReceiveRecord(kTransportLan, sizeof sync, &sync);
  EXPECT_EQ(int32_t{gGameWorld->Messages.ClockSync.Clock}, 100000);
  EXPECT_EQ(gGameWorld->ClockOffset, 500u);

  // In the game: a network game measures the offset, a local game takes the server's clock base.
  cPLAYER local(0, 1, 1, 0, 0, "L");
  gGameWorld->LocalPlayer = &local;
  gTransportMode = 1;
  gGameWorld->Messages.GameStartRecord.GameStartTime = 200;
  sync.SenderValue = 99800;
  ReceiveRecord(kTransportLan, sizeof sync, &sync);
  EXPECT_EQ(gGameWorld->ClockOffset, 100u);
  EXPECT_EQ(gGameWorld->SyncedTime, 200u + 100000u - 100u - 5000u);
  gTransportMode = 0;
  sync.Clock = 4242;
  ReceiveRecord(kTransportLocal, sizeof sync, &sync);
  EXPECT_EQ(gGameWorld->ClockBase, 4242u);
  EXPECT_EQ(gGameWorld->Now(), 100000u - 4242u);
  gGameWorld->LocalPlayer = nullptr;
}

TEST_F(ReceiverTest, RoomRecordsReachTheRoomOfTheTransportOnlyWhenOpen) {
  gTransportMode = 1;
  sSeatInfo info{};
  info.Seat = 4;
  info.Character = 9;
  std::memset(info.Name, 'n', sizeof info.Name);  // no zero: cut
  ReceiveRecord(kTransportLan, sizeof info, &info);
  EXPECT_EQ(gLanRoom.Seats[4].Character, -1);     // room closed: nothing
  EXPECT_EQ(gSendRecords.SeatInfo.Character, 9);  // but the record is kept

  gLanRoom.Open("Harbour", false);
  ReceiveRecord(kTransportLan, sizeof info, &info);
  EXPECT_EQ(gLanRoom.Seats[4].Character, 9);
  EXPECT_EQ(std::strlen(gLanRoom.Seats[4].Name), 20u);
  EXPECT_EQ(gLocalRoom.Seats[4].Character, -1);
  info.Seat = 12;  // no such seat
  info.Character = 5;
  ReceiveRecord(kTransportLan, sizeof info, &info);
  for (const sRoomSeat& seat : gLanRoom.Seats) EXPECT_NE(seat.Character, 5);
  info.Seat = 4;
  info.SubCode = 1;  // only sub-code 0 is a seat's state
  ReceiveRecord(kTransportLan, sizeof info, &info);
  EXPECT_EQ(gLanRoom.Seats[4].Character, 9);

  sRoomChat chat{};
  chat.Seat = 2;
  std::memset(chat.Text, 'c', sizeof chat.Text);
  ReceiveRecord(kTransportLan, sizeof chat, &chat);
  ASSERT_EQ(gLanRoom.ChatLines.size(), 1u);
  // Seat 2 has no name yet; the text is cut at the chat's 44 characters.
  EXPECT_EQ(gLanRoom.ChatLines[0], ":" + std::string(44, 'c') + "    ");

  sRoomRules rules{};
  rules.TimeLimitIndex = 3;
  ReceiveRecord(kTransportLan, sizeof rules, &rules);
  EXPECT_EQ(gLanRoom.Rules.TimeLimitIndex, 3);

  sRoomCommand command{};
  command.SubCode = kRoomRemovePlayer;
  ReceiveRecord(kTransportLan, sizeof command, &command);
  EXPECT_EQ(gLanRoom.State, 2);
  command.SubCode = kRoomClose;
  ReceiveRecord(kTransportLan, sizeof command, &command);
  EXPECT_TRUE(gLanRoom.Left);

  sRoomSignal signal{};
  signal.Values[11] = 77;
  ReceiveRecord(kTransportLan, sizeof signal, &signal);  // the LAN server sends none: not routed
  EXPECT_EQ(gLanRoom.Seats[11].LinkValue, 0u);
}

TEST_F(ReceiverTest, JoinAnswersByTransport) {
  sJoinGame answer{};
  answer.Type = 1;
  answer.Seat = 3;
  answer.Colour = 6;
  answer.IsFirstSeat = 0;
  answer.SeatCount = 8;
  answer.SeatState = 1;
  answer.Team = 5;
  answer.Address[0] = 2;
  gTransportMode = 0;
  ReceiveRecord(kTransportLocal, sizeof answer, &answer);
  EXPECT_EQ(gLanRoom.JoinState, 0);
  EXPECT_EQ(gSendRecords.JoinGame.Seat, 3);  // the shared join record

  gTransportMode = 1;
  ReceiveRecord(kTransportLan, sizeof answer, &answer);
  EXPECT_EQ(gLanRoom.JoinState, 1);
  EXPECT_EQ(gLanRoom.JoinSeat, 3);
  EXPECT_EQ(gLanRoom.JoinColour, 6);
  EXPECT_EQ(gLanRoom.JoinHost, 0);
  EXPECT_EQ(gLanRoom.JoinSeatCount, 8);
  EXPECT_EQ(gLanRoom.JoinKind, 1);
  EXPECT_EQ(gLanRoom.JoinTeam, 5);
  EXPECT_LT(gLanRoom.JoinCharacter, 18);
  answer.Type = 2;
  ReceiveRecord(kTransportLan, sizeof answer, &answer);
  EXPECT_EQ(gLanRoom.JoinState, 2);

  // The Internet room asks for a key, which is sent back with the join.
  gTransportMode = 2;
  answer.Type = 0;
  answer.Carried21 = 55;
  answer.Carried25 = 0x1234;
  ReceiveRecord(kTransportLobby, sizeof answer, &answer);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].Transport, 2);
  EXPECT_EQ(sent_[0].Kind, 35);
  EXPECT_EQ(sent_[0].Bytes[0], 0);
  EXPECT_EQ(sent_[0].Bytes[25], 0x34);
  EXPECT_EQ(gInternetRoom.JoinKey, 0x1234);
}

TEST_F(ReceiverTest, StartCommandHandsTheRoomsSeatsToTheWorld) {
  static int entered = 0;
  entered = 0;
  gGameCoreHooks.EnterGameStart = [] { ++entered; };
  gTransportMode = 1;
  gLanRoom.Open("Harbour", false);
  gLanRoom.Rules.TimeLimitIndex = 2;
  gSendRecords.JoinGame.SeatCount = 4;
  gLanRoom.Seats[3].Character = 11;
  std::strcpy(gLanRoom.Seats[3].Name, "Dee");
  sRoomCommand start{};
  start.SubCode = kRoomStart;
  ReceiveRecord(kTransportLan, sizeof start, &start);
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(gLanRoom.Hidden);
  EXPECT_EQ(gGameWorld->RoomData.SeatCount, 4);
  EXPECT_STREQ(gGameWorld->RoomData.MapFile, "Harbour.ymd");
  EXPECT_EQ(gGameWorld->RoomData.TimeLimitMs, 2700000);
  EXPECT_EQ(gGameWorld->Seats[3].Character, 11);
  EXPECT_EQ(gGameWorld->Seats[3].Seat, 3);
  EXPECT_STREQ(gGameWorld->Seats[3].Name, "Dee");
  EXPECT_EQ(gGameWorld->RoomData.StartMoneyGiven, 0) << "no rules came: the map's seats' money";
  EXPECT_EQ(gGameWorld->LocalSeat, 0) << "the host's row";

  gTransportMode = 2;
  gInternetRoom.Open("Island", false);
  ReceiveRecord(kTransportLobby, sizeof start, &start);
  EXPECT_STREQ(gGameWorld->RoomData.MapFile, "\\Island.ymd");
}

// A guest's own row becomes the world's local seat at the start: the server's ready question to that seat is
// answered once the board is up, so the ready screen (and the count of open dialogs that keeps the HUD's keys
// away) closes; the question to another seat is not.
TEST_F(ReceiverTest, AGuestsStartTakesItsOwnSeatAndAnswersTheReadyQuestionToIt) {
  gGameCoreHooks.EnterGameStart = [] {};
  gTransportMode = 1;
  gSendRecords.JoinGame.SeatCount = 4;
  gLanRoom.Open("Harbour", false);
  gLanRoom.OwnSeat = 3;
  gGameWorld->LocalSeat = 0;
  sRoomCommand start{};
  start.SubCode = kRoomStart;
  ReceiveRecord(kTransportLan, sizeof start, &start);
  ASSERT_EQ(gGameWorld->LocalSeat, 3);
  gGameWorld->ReadyFlags[3] = 1;  // the board's first frame
  sent_.clear();
  for (uint8_t asked : {0, 3}) {
    const sReadyMark ask{asked};
    ReceiveRecord(kTransportLan, 1, &ask);
  }
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].Kind, 1);
  EXPECT_EQ(sent_[0].Bytes, std::vector<uint8_t>{3});

  // An own seat past the table's end is not taken.
  gLanRoom.OwnSeat = 40;
  ReceiveRecord(kTransportLan, sizeof start, &start);
  EXPECT_EQ(gGameWorld->LocalSeat, 0);
}

// The rules' answers give each seat's starting cash and points, a change of the rules every seat's; the
// game's start hands them to the world, where the board's set-up takes them as the server's seats do.
TEST_F(ReceiverTest, TheRoomsRulesGiveEachSeatsStartingMoney) {
  gGameCoreHooks.EnterGameStart = [] {};
  gTransportMode = 1;
  gLanRoom.Open("Harbour", false);
  gSendRecords.JoinGame.SeatCount = 3;
  sRoomRules rules{};
  for (uint8_t seat = 0; seat < 3; ++seat) {
    rules.Seat = seat;
    rules.StartCash = 1000 * (seat + 1);
    rules.StartPoints = seat;
    ReceiveRecord(kTransportLan, sizeof rules, &rules);
  }
  EXPECT_EQ(gLanRoom.StartCash[1], 2000);
  EXPECT_EQ(gLanRoom.StartPoints[2], 2);
  rules.Flag = 1;
  rules.Seat = 0;
  rules.StartCash = 200000;
  rules.StartPoints = 30;
  ReceiveRecord(kTransportLan, sizeof rules, &rules);
  rules.Flag = 2;  // neither an answer nor a change
  rules.StartCash = 5;
  ReceiveRecord(kTransportLan, sizeof rules, &rules);
  sRoomCommand start{};
  start.SubCode = kRoomStart;
  ReceiveRecord(kTransportLan, sizeof start, &start);
  const sRoomData& data = gGameWorld->RoomData;
  EXPECT_EQ(data.StartMoneyGiven, 1);
  for (int seat = 0; seat < 3; ++seat) {
    EXPECT_EQ(data.StartCash[static_cast<size_t>(seat)], 200000) << seat;
    EXPECT_EQ(data.StartPoints[static_cast<size_t>(seat)], 30) << seat;
  }
}

}  // namespace
}  // namespace client::test
