// A LAN game through the server on loopback: rooms, the start handshake, play, leaving and who gets what.
#include <gtest/gtest.h>

#include <algorithm>

#include "lanserver/tests/lan_fixture.h"
#include "localserver/game/game_state.h"
#include "localserver/protocol/room_command_codes.h"
#include "localserver/save/save_slots.h"

namespace lan_test {
namespace {

using namespace localserver;
using lanserver::gGame;
using lanserver::gLanGameState;

class LanGameTest : public ::testing::Test, public cLanTable {
 protected:
  // Host (seat 0), guest (seat 1) and third (seat 2) in a room of the four-seat sample map.
  void SetUp() override {
    host = &Connect();
    guest = &Connect();
    third = &Connect();
    OpenRoom({host, guest, third});
  }

  std::vector<cLanClient*> All() const { return {host, guest, third}; }

  // Every record kind each client holds, in order.
  static std::vector<size_t> Kinds(const cLanClient& client) {
    std::vector<size_t> kinds;
    for (const Record& record : client.received) kinds.push_back(record.size());
    return kinds;
  }

  // A computer player on seat 3, every seat ready, the start, and the handshake answered.
  void StartGame() {
    host->Send(Command(26, 3));
    Settle();
    for (size_t seat = 0; seat < 3; ++seat)
      All()[seat]->Send(Command(kRoomReady, static_cast<uint8_t>(seat)));
    Settle();
    host->Send(Command(3, 0));
    Settle();
    ASSERT_EQ(gGameState->Mode, kModeStarting);
    for (int beat = 0; beat < 10 && gGameState->Mode != kModeRunning; ++beat) {
      Advance(500);
      for (size_t seat = 0; seat < 3; ++seat) {
        for (const sReadyMark& question : All()[seat]->TakeAs<sReadyMark>()) {
          if (question.Value < 12) All()[seat]->Send(sReadyMark{question.Value});
        }
      }
      Settle();
    }
    ASSERT_EQ(gGameState->Mode, kModeRunning);
  }

  cLanClient* host = nullptr;
  cLanClient* guest = nullptr;
  cLanClient* third = nullptr;
};

TEST_F(LanGameTest, JoinsSeatTheHostFirstAndAnswerOnlyTheJoiner) {
  const std::vector<sJoinGame> hostJoin = host->TakeAs<sJoinGame>();
  const std::vector<sJoinGame> guestJoin = guest->TakeAs<sJoinGame>();
  ASSERT_EQ(hostJoin.size(), 1u);
  ASSERT_EQ(guestJoin.size(), 1u);
  EXPECT_EQ(hostJoin[0].Type, 1);
  EXPECT_EQ(hostJoin[0].Seat, 0);
  EXPECT_EQ(hostJoin[0].IsFirstSeat, 1);
  EXPECT_EQ(hostJoin[0].SeatState, kSeatHost);
  EXPECT_EQ(hostJoin[0].SeatCount, 4);
  EXPECT_EQ(guestJoin[0].Seat, 1);
  EXPECT_EQ(guestJoin[0].IsFirstSeat, 0);
  EXPECT_EQ(guestJoin[0].SeatState, kSeatTeamLeader);
  // The room's answer to the create went to the creator only.
  EXPECT_EQ(host->OfKind(sCreateGame::kKind).size(), 1u);
  EXPECT_TRUE(guest->OfKind(sCreateGame::kKind).empty());
  EXPECT_TRUE(third->OfKind(sCreateGame::kKind).empty());
}

// Who receives what, checked at the clients: a row per request of the room.
TEST_F(LanGameTest, RoomRecordsReachTheirReceivers) {
  struct Case {
    const char* what;
    size_t from;  // 0 host, 1 guest, 2 third
    Record record;
    std::array<bool, 3> reaches;  // host, guest, third
    uint16_t kind;                // the kind that arrives
  };
  sRoomChat chat{};
  chat.Seat = 1;
  std::snprintf(chat.Text, sizeof(chat.Text), "hello");
  sRoomChat chatForOther = chat;
  chatForOther.Seat = 2;
  sRoomRules rules{};
  rules.Flag = 1;
  rules.StartCash = 1000;
  sRoomRules askRules{};
  const std::vector<Case> cases = {
      {"chat of the guest's own seat", 1, Bytes(chat), {true, true, true}, 46},
      {"chat naming another seat", 1, Bytes(chatForOther), {false, false, false}, 46},
      {"rules set by the host", 0, Bytes(rules), {true, true, true}, 28},
      {"rules set by a guest", 1, Bytes(rules), {false, false, false}, 28},
      {"rules asked by a guest: one per seat", 1, Bytes(askRules), {false, true, false}, 28},
      {"team table", 2, Bytes(Command(10, 2)), {false, false, true}, 18},
      {"deck seed", 2, Bytes(Command(60, 2)), {false, false, true}, 18},
      {"colour chosen", 1, Bytes(Command(41, 1, 7)), {true, true, true}, 18},
      {"colour taken", 2, Bytes(Command(41, 2, 7)), {false, false, true}, 18},
      {"a guest readies his own seat", 1, Bytes(Command(50, 1)), {true, true, true}, 32},
      {"a guest readies another's seat", 1, Bytes(Command(50, 2)), {false, false, false}, 32},
      {"a guest adds a computer", 1, Bytes(Command(26, 3)), {false, false, false}, 32},
      {"a guest kicks", 1, Bytes(Command(22, 2)), {false, false, false}, 18},
      {"a guest closes the room", 1, Bytes(Command(2, 0)), {false, false, false}, 18},
      {"the host kicks an empty seat", 0, Bytes(Command(22, 3)), {true, false, false}, 18},
      {"start before all are ready", 0, Bytes(Command(3, 0)), {true, false, false}, 18},
      {"the host adds a computer", 0, Bytes(Command(26, 3)), {true, true, true}, 32},
  };
  for (const Case& c : cases) {
    ClearAll();
    All()[c.from]->SendRecord(c.record);
    Settle();
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(!All()[i]->OfKind(c.kind).empty(), c.reaches[i]) << c.what << ", client " << i;
    }
  }
  EXPECT_EQ(gGameState->Mode, kModeRoom);
  EXPECT_EQ(gGameState->SeatState[3], kSeatRoomComputer);
}

TEST_F(LanGameTest, StartBeforeEveryoneIsReadyAnswersFiveToTheHost) {
  ClearAll();
  host->Send(Command(3, 0));
  Settle();
  const std::vector<sRoomCommand> answer = host->TakeAs<sRoomCommand>();
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(answer[0].SubCode, 5);
  EXPECT_EQ(gGameState->Mode, kModeRoom);
}

TEST_F(LanGameTest, TheHandshakeStartsTheGameForEveryone) {
  StartGame();
  for (cLanClient* client : All()) {
    const std::vector<size_t> kinds = Kinds(*client);
    // The ranking (13), the start (4) and the market (12) reached every player.
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), 13u), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), 4u), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), 12u), kinds.end());
  }
  EXPECT_EQ(gGame.Open, 0);
  // A few turns of play; every client saw the same game records.
  ClearAll();
  Advance(3000);
  ASSERT_NE(gGameState, nullptr);
  EXPECT_EQ(gGameState->Mode, kModeRunning);
  EXPECT_EQ(Kinds(*host), Kinds(*guest));
  EXPECT_EQ(Kinds(*guest), Kinds(*third));
}

TEST_F(LanGameTest, ReadyMarksAreBroadcastOncePerSeat) {
  StartGame();
  ClearAll();
  // The game runs; ready marks still mark their seat once.
  gGameState->ReadyMark[1] = 0;
  guest->Send(sReadyMark{1});
  guest->Send(sReadyMark{1});
  guest->Send(sReadyMark{40});
  Settle();
  for (cLanClient* client : All()) EXPECT_EQ(client->OfKind(1).size(), 1u);
}

TEST_F(LanGameTest, ClockSyncIsStampedFrom180AndAnsweredToTheSenderOnly) {
  StartGame();
  ClearAll();
  for (uint8_t code : {179, 180}) {
    sClockSync sync{};
    sync.SenderValue = 77;
    sync.Clock = -5;
    sync.SyncCode = code;
    guest->Send(sync);
    Settle();
    const std::vector<sClockSync> answer = guest->TakeAs<sClockSync>();
    ASSERT_EQ(answer.size(), 1u) << int(code);
    EXPECT_EQ(int32_t{answer[0].SenderValue}, 77);
    EXPECT_EQ(int32_t{answer[0].Clock}, code < 180 ? -5 : static_cast<int32_t>(gGameState->Now()));
    EXPECT_TRUE(host->OfKind(10).empty());
    EXPECT_TRUE(third->OfKind(10).empty());
  }
}

TEST_F(LanGameTest, CheckedRequestsGoOnOnlyWhenCheckedButKindSevenAlways) {
  StartGame();
  ClearAll();
  sCheckedRequest7 deal{};
  deal.DeckPositionAndSeat = 1u << 24;  // the guest's own seat, every slot kept: nothing dealt
  deal.Slots[0] = deal.Slots[1] = deal.Slots[2] = -1;
  sCheckedRequest7 foreignDeal{};
  foreignDeal.DeckPositionAndSeat = 9u << 24;  // a seat that is not the guest's: refused before the rules
  sCheckedRequest19 command{};
  command.MustBeZero = 1;
  command.SeatPlus10 = 11;
  sTransaction transaction{};
  transaction.Seat = 9;
  guest->Send(deal);
  guest->Send(foreignDeal);
  guest->Send(command);
  guest->Send(transaction);
  Settle();
  for (cLanClient* client : All()) {
    ASSERT_EQ(client->OfKind(7).size(), 1u);
    EXPECT_EQ(As<sCheckedRequest7>(client->OfKind(7)[0]).DeckPositionAndSeat, 1u << 24);
    EXPECT_TRUE(client->OfKind(19).empty());
    EXPECT_TRUE(client->OfKind(17).empty());
  }
}

TEST_F(LanGameTest, AQuitTellsTheLeaverAloneAndNamesHisSeatToTheRest) {
  StartGame();
  ClearAll();
  sGameAction quit{};
  quit.Code = 100;
  quit.B.LastArg = 2;
  guest->Send(quit);  // not his seat: refused
  Settle();
  EXPECT_TRUE(third->OfKind(23).empty());
  third->Send(quit);
  Settle();
  const std::vector<sGameAction> left = third->TakeAs<sGameAction>();
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(left.back().Code, 100);
  for (cLanClient* stays : {host, guest}) {
    std::vector<sGameAction> told = stays->TakeAs<sGameAction>();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].Code, 101);
    EXPECT_EQ(int16_t{told[0].B.LastArg}, 2);
  }
  EXPECT_EQ(gGameState->SeatConnected[2], 0);
}

TEST_F(LanGameTest, LocalOnlyActionsAndCreatesChangeNothing) {
  StartGame();
  ClearAll();
  for (uint8_t code : {110, 120, 121, 122, 127}) {
    sGameAction action{};
    action.Code = code;
    host->Send(action);
  }
  host->Send(Create("lanmap", 2100, 3));
  Settle();
  EXPECT_TRUE(host->OfKind(23).empty());
  EXPECT_TRUE(host->OfKind(54).empty());
  EXPECT_EQ(gGameState->Paused, 0);
  EXPECT_EQ(gGameState->Mode, kModeRunning);
}

TEST_F(LanGameTest, SeatOrdersGoToTheSeatComputersToAllEmptySeatsToNobody) {
  StartGame();
  struct Case {
    int seat;
    std::array<bool, 3> reaches;
  };
  // Seat 1 is the guest's, seat 3 the computer's; seat 2 empties when the third quits.
  third->Close();
  Settle();
  for (const Case& c : std::vector<Case>{{1, {false, true, false}},
                                         {3, {true, true, false}},
                                         {2, {false, false, false}},
                                         {-1, {true, true, false}}}) {
    ClearAll();
    gGameState->SendOrder2(0, 77, c.seat);
    Settle();
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(!All()[i]->OfKind(2).empty(), c.reaches[i]) << "seat " << c.seat << ", client " << i;
  }
}

TEST_F(LanGameTest, RelaySkipsSeatsThatAreLeaving) {
  StartGame();
  ClearAll();
  gGameState->SeatQuit[2] = 1;
  sRelayMessage relay{};
  relay.Tag = 948;
  relay.Mask = 0b111;
  host->Send(relay);
  Settle();
  EXPECT_EQ(host->OfKind(52).size(), 1u);
  EXPECT_EQ(guest->OfKind(52).size(), 1u);
  EXPECT_TRUE(third->OfKind(52).empty());
}

TEST_F(LanGameTest, APlayerPutOutLeavesHisComputerPlayerToThoseWhoStay) {
  StartGame();
  const std::vector<sComputerHosts> dealt = host->TakeAs<sComputerHosts>();
  ASSERT_FALSE(dealt.empty());
  ASSERT_EQ(dealt.back().Host[3], 1);  // the guest's machine runs the computer player
  ClearAll();
  gGameState->SeatQuit[1] = 1;  // the rules put the guest out at the next tick
  Advance(500);
  ASSERT_NE(gGameState, nullptr);
  EXPECT_EQ(gGameState->SeatConnected[1], 0);
  for (cLanClient* stays : {host, third}) {
    const std::vector<sComputerHosts> ranking = stays->TakeAs<sComputerHosts>();
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_TRUE(ranking[0].Host[3] == 0 || ranking[0].Host[3] == 2) << int{ranking[0].Host[3]};
  }
  EXPECT_TRUE(guest->OfKind(sComputerHosts::kKind).empty());
  // Dealt once: the next ticks send nothing more.
  Advance(1500);
  for (cLanClient* client : All()) EXPECT_TRUE(client->OfKind(sComputerHosts::kKind).empty());
}

TEST_F(LanGameTest, TheLastPlayerOutEndsTheGame) {
  StartGame();
  for (cLanClient* client : All()) {
    EXPECT_NE(gLanGameState, nullptr);
    client->Close();
    Settle();
  }
  EXPECT_EQ(gLanGameState, nullptr);
  EXPECT_EQ(gGameState, nullptr);
}

TEST_F(LanGameTest, AGameSavedOnTheHostingMachineGoesOnFromItsSlotWithItsCreatorAlone) {
  StartGame();
  Advance(3000);
  // The slot as the local server writes it on this machine (the LAN server itself saves nothing).
  ASSERT_TRUE(SaveSlot(3));
  const sGameSettings settings = gGameState->GameSettings;
  const std::vector<sSeatRow> rows = gGameState->SeatRows;
  const int32_t deckSeed = gGameState->DeckSeed, deckPosition = gGameState->StepDeckPos;
  for (cLanClient* client : All()) client->Close();
  Settle();
  ASSERT_EQ(gLanGameState, nullptr);

  cLanClient& again = Connect();
  sCreateGame request = Create("", 2100, 4);
  request.Argument = 3;
  again.Send(request);
  Settle();
  const std::vector<sCreateGame> answers = again.TakeAs<sCreateGame>();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Type, 4);
  EXPECT_EQ(answers[0].Argument, 3);
  EXPECT_EQ(gGameState->StepDeckPos, deckPosition);
  // The start handshake asks the creator's seat 0 alone; the slot's two other human seats, nobody's now,
  // are counted ready and announced; then 249 and the start.
  std::vector<int> marks;
  for (int beat = 0; beat < 20 && gGameState->Mode == kModeRunning && !gGameState->GameRunning; ++beat) {
    Advance(500);
    for (const sReadyMark& mark : again.TakeAs<sReadyMark>()) {
      marks.push_back(mark.Value);
      if (mark.Value == 0) again.Send(sReadyMark{0});
    }
    Settle();
  }
  ASSERT_NE(gGameState, nullptr);
  ASSERT_EQ(gGameState->GameRunning, 1);
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ(marks.front(), 0);
  // Seat 0 once it answered; a seat nobody holds when it is marked and again when it is announced.
  const std::vector<std::pair<int, int>> announcements = {{100, 1}, {101, 2}, {102, 2}, {249, 1}};
  for (const auto& [announced, times] : announcements)
    EXPECT_EQ(std::count(marks.begin(), marks.end(), announced), times) << announced;
  const std::vector<size_t> kinds = Kinds(again);
  for (size_t kind : {13u, 4u, 12u})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
  // The game is the saved one: its map, seats and deck.
  EXPECT_EQ(gGameState->LoadedFromSave, 1);
  EXPECT_STREQ(gGameState->GameSettings.MapFile, settings.MapFile);
  const int32_t seatCount = gGameState->GameSettings.SeatCount, savedSeatCount = settings.SeatCount;
  EXPECT_EQ(seatCount, savedSeatCount);
  ASSERT_EQ(gGameState->SeatRows.size(), rows.size());
  for (size_t row = 0; row < rows.size(); ++row) {
    const int32_t state = gGameState->SeatRows[row].State, savedState = rows[row].State;
    EXPECT_EQ(state, savedState) << row;
    EXPECT_STREQ(gGameState->SeatRows[row].Name, rows[row].Name) << row;
  }
  EXPECT_EQ(gGameState->DeckSeed, deckSeed);
  EXPECT_EQ(gGameState->PlayerCount, 4);
  // It runs on, and ends with its creator.
  const int32_t poll = gGameState->NextPoll;
  Advance(2000);
  ASSERT_NE(gLanGameState, nullptr);
  EXPECT_GT(gGameState->NextPoll, poll);
  again.Close();
  Settle();
  EXPECT_EQ(gLanGameState, nullptr);
}

}  // namespace
}  // namespace lan_test
