// Making, joining and leaving the one LAN game: versions, a full room, the three ways of leaving, the room's
// close and the end of the game with its last player.
#include <gtest/gtest.h>

#include "lanserver/sender_checks.h"
#include "lanserver/tests/lan_fixture.h"
#include "localserver/game/game_state.h"
#include "localserver/protocol/player_stat_codes.h"
#include "localserver/tests/room_fixture.h"

namespace lan_test {
namespace {

using namespace localserver;
using lanserver::gLanGameState;

class LanRoomsTest : public ::testing::Test, public cLanTable {};

TEST_F(LanRoomsTest, CreatesAreRefusedWithKindTwoAndChangeNothing) {
  cLanClient& a = Connect();
  cLanClient& b = Connect();
  struct Case {
    const char* what;
    sCreateGame create;
    int answer;  // -1: none
  };
  const std::vector<Case> cases = {
      {"version 2099", Create("lanmap", 2099), 2},
      {"a save slot that cannot be read", Create("lanmap", 2100, 4), 2},
      {"a one-player game", Create("lanmap", 2100, 3), -1},
      {"a room", Create(), 1},
      {"a second room while one exists", Create(), 2},
      {"a save slot while a room exists", Create("lanmap", 2100, 4), 2},
  };
  for (const Case& c : cases) {
    a.received.clear();
    b.received.clear();
    b.Send(c.create);
    Settle();
    const std::vector<sCreateGame> answers = b.TakeAs<sCreateGame>();
    if (c.answer < 0) {
      EXPECT_TRUE(answers.empty()) << c.what;
    } else {
      ASSERT_EQ(answers.size(), 1u) << c.what;
      EXPECT_EQ(answers[0].Type, c.answer) << c.what;
    }
    EXPECT_TRUE(a.received.empty()) << c.what;
  }
  ASSERT_NE(gLanGameState, nullptr);
  EXPECT_EQ(gLanGameState->Mode, kModeRoom);
}

TEST_F(LanRoomsTest, TheGameOfASaveSlotRunsAtOnceWithItsCreatorInSeatZero) {
  // The header of a two-seat game saved on this machine, as the local server's tests write it.
  room_test::Bytes header(83420);
  header.I32(0, 910).I32(4, 1000).I32(8, 1).I32(12, 2).Text(36, "saved.ymd");
  header.I32(292, 0).I32(296, 2).Text(312, "one").I32(332, 1).I32(336, 4).Text(352, "two");
  header.I32(772 + 72, 2).I32(82208, 4321);
  for (int i = 0; i < 300; ++i) header.I32(82212 + 4 * i, i < 100 ? i % 14 : -1);
  header.I32(83412, 100).I32(83416, 7);
  room_test::WriteSaveSlot(3, header.Get());
  cLanClient& host = Connect();
  cLanClient& other = Connect();
  sCreateGame request = Create("", 2100, 4);
  request.Argument = 3;
  host.Send(request);
  Settle();
  const std::vector<sCreateGame> answers = host.TakeAs<sCreateGame>();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Type, 4);
  EXPECT_TRUE(other.received.empty());
  ASSERT_NE(gLanGameState, nullptr);
  EXPECT_EQ(gLanGameState->Mode, kModeRunning);
  EXPECT_EQ(gLanGameState->LoadedFromSave, 1);
  EXPECT_EQ(lanserver::SeatOfPlayer(*gLanGameState, static_cast<uint32_t>(gLanGameState->SeatKey[0])), 0);
  EXPECT_EQ(lanserver::gGame.Open, 0);
  // The creator holds seat 0 and is a member of the game: his record goes through and comes back.
  host.Send(sPlayerStat{kStatPriceIndex, 0, 3});
  Settle();
  EXPECT_EQ(host.TakeAs<sPlayerStat>().size(), 1u);
  EXPECT_EQ(gLanGameState->PriceIndex, 3);
  // A second create and a join into the running game are refused.
  other.Send(Create());
  other.Send(Join());
  Settle();
  const std::vector<sCreateGame> refusedCreate = other.TakeAs<sCreateGame>();
  ASSERT_EQ(refusedCreate.size(), 1u);
  EXPECT_EQ(refusedCreate[0].Type, 2);
  const std::vector<sJoinGame> refusedJoin = other.TakeAs<sJoinGame>();
  ASSERT_EQ(refusedJoin.size(), 1u);
  EXPECT_EQ(refusedJoin[0].Type, 2);
  // The game ends with its creator's connection.
  host.Close();
  Settle();
  EXPECT_EQ(gLanGameState, nullptr);
}

TEST_F(LanRoomsTest, JoinsWithAnOldVersionTwiceOrIntoAFullRoomAreRefused) {
  cLanClient& host = Connect();
  host.Send(Create());
  Settle();
  struct Case {
    const char* what;
    int client;
    int32_t version;
    int answer;
  };
  std::vector<cLanClient*> players = {&host, &Connect(), &Connect(), &Connect(), &Connect()};
  const std::vector<Case> cases = {
      {"version 2099", 1, 2099, 3},    {"the host", 0, 2100, 1}, {"a guest", 1, 2100, 1},
      {"the guest again", 1, 2100, 2}, {"a third", 2, 2100, 1},  {"a fourth", 3, 2100, 1},
      {"a fifth: full", 4, 2100, 2},
  };
  for (const Case& c : cases) {
    players[static_cast<size_t>(c.client)]->Send(Join(c.version));
    Settle();
    const std::vector<sJoinGame> answers = players[static_cast<size_t>(c.client)]->TakeAs<sJoinGame>();
    ASSERT_EQ(answers.size(), 1u) << c.what;
    EXPECT_EQ(answers[0].Type, c.answer) << c.what;
  }
  int seated = 0;
  for (int32_t connected : gGameState->SeatConnected) seated += connected;
  EXPECT_EQ(seated, 4);
}

TEST_F(LanRoomsTest, LeavingTheRoomFreesTheSeatAndTellsTheOthers) {
  cLanClient& host = Connect();
  cLanClient& guest = Connect();
  cLanClient& third = Connect();
  OpenRoom({&host, &guest, &third});
  ClearAll();
  guest.Send(Command(1, 1));
  Settle();
  // The leaver gets his command back; the others see his seat open.
  EXPECT_EQ(guest.TakeAs<sRoomCommand>().size(), 1u);
  for (cLanClient* other : {&host, &third}) {
    const std::vector<sSeatInfo> seat = other->TakeAs<sSeatInfo>();
    ASSERT_EQ(seat.size(), 1u);
    EXPECT_EQ(seat[0].Seat, 1);
    EXPECT_EQ(seat[0].State, kSeatOpen);
  }
  EXPECT_EQ(gGameState->SeatTaken[1], 0);
  // The seat is free for the next joiner; a connection that drops leaves as well.
  third.Close();
  Settle();
  EXPECT_EQ(gGameState->SeatTaken[2], 0);
  guest.Send(Join());
  Settle();
  EXPECT_EQ(guest.TakeAs<sJoinGame>().at(0).Seat, 1);
}

TEST_F(LanRoomsTest, TheHostClosingTheRoomEndsTheGame) {
  cLanClient& host = Connect();
  cLanClient& guest = Connect();
  OpenRoom({&host, &guest});
  ClearAll();
  host.Send(Command(2, 0));
  Settle();
  EXPECT_FALSE(guest.OfKind(18).empty());
  EXPECT_EQ(gLanGameState, nullptr);
  EXPECT_EQ(gGameState, nullptr);
  // A new room can be made afterwards.
  guest.Send(Create());
  Settle();
  EXPECT_EQ(guest.TakeAs<sCreateGame>().at(0).Type, 1);
}

TEST_F(LanRoomsTest, ARoomThatNobodyJoinedEndsWithItsCreator) {
  cLanClient& creator = Connect();
  creator.Send(Create());
  Settle();
  ASSERT_NE(gLanGameState, nullptr);
  creator.Close();
  Settle();
  EXPECT_EQ(gLanGameState, nullptr);
}

TEST_F(LanRoomsTest, TheHandshakeNumbersSeatsAsThePlayersWithAComputerBetweenHumans) {
  cLanClient& host = Connect();
  cLanClient& guest = Connect();
  OpenRoom({&host});
  host.Send(Command(26, 1));
  Settle();
  JoinRoom({&guest});
  ASSERT_EQ(guest.TakeAs<sJoinGame>().at(0).Seat, 2);
  host.Send(Command(50, 0));
  guest.Send(Command(50, 2));
  Settle();
  host.Send(Command(3, 0));
  Settle();
  ClearAll();
  // Players and connections are numbered over the seats that get a player: host 0, computer 1, guest 2.
  // The guest, unanswering, is asked again 1500 ms after his first question.
  const auto askedAt = [&] {
    for (int step = 0; step < 40; ++step) {
      Advance(100);
      for (const Record& mark : guest.Take(1)) {
        if (mark[0] < 12) {
          EXPECT_EQ(mark[0], 2);
          return clock.Now();
        }
      }
    }
    return 0u;
  };
  const uint32_t first = askedAt();
  ASSERT_NE(first, 0u);
  const std::vector<Record> hostMarks = host.OfKind(1);
  ASSERT_EQ(hostMarks.size(), 1u);
  EXPECT_EQ(hostMarks[0][0], 0);
  host.Send(sReadyMark{0});
  Settle();
  ClearAll();  // the host's mark, told to everybody
  // At the first 100 ms beat past the 1500 ms.
  const uint32_t again = askedAt() - first;
  EXPECT_GT(again, 1500u);
  EXPECT_LE(again, 1600u);
  guest.Send(sReadyMark{2});
  Settle();
  Advance(3000);
  ASSERT_NE(gGameState, nullptr);
  EXPECT_EQ(gGameState->Mode, kModeRunning);
}

class LanLeavingTest : public LanRoomsTest {
 protected:
  void SetUp() override {
    host = &Connect();
    guest = &Connect();
    OpenRoom({host, guest});
    host->Send(Command(50, 0));
    guest->Send(Command(50, 1));
    Settle();
    host->Send(Command(3, 0));
    Settle();
  }

  // Answers the handshake's questions until the game runs.
  void RunGame() {
    for (int beat = 0; beat < 10 && gGameState && gGameState->Mode != kModeRunning; ++beat) {
      Advance(500);
      for (cLanClient* client : {host, guest}) {
        for (const Record& question : client->OfKind(1))
          if (question[0] < 12) client->Send(sReadyMark{question[0]});
        std::erase_if(client->received, [](const Record& r) { return r.size() == 1 && r[0] < 12; });
      }
      Settle();
    }
  }

  cLanClient* host = nullptr;
  cLanClient* guest = nullptr;
};

TEST_F(LanLeavingTest, APlayerWhoLeavesWhileStartingIsCountedReadyAnnouncedAndPutOut) {
  ASSERT_EQ(gGameState->Mode, kModeStarting);
  guest->Close();
  Settle();
  EXPECT_EQ(gGameState->SeatQuit[1], 1);
  ClearAll();
  RunGame();
  ASSERT_NE(gGameState, nullptr);
  EXPECT_EQ(gGameState->Mode, kModeRunning);
  std::vector<uint8_t> marks;
  for (const Record& record : host->OfKind(1)) marks.push_back(record[0]);
  EXPECT_NE(std::find(marks.begin(), marks.end(), 101), marks.end());
  EXPECT_NE(std::find(marks.begin(), marks.end(), 249), marks.end());
  // The first tick puts him out ('g' for seat 1); the host, the last one standing, wins and the game ends.
  ClearAll();
  Advance(1000);
  const std::vector<sBoardOrder2> orders = host->TakeAs<sBoardOrder2>();
  ASSERT_FALSE(orders.empty());
  EXPECT_EQ(orders[0].Target, 1);
  EXPECT_EQ(orders[0].Code, 'g');
  EXPECT_EQ(gLanGameState, nullptr);
}

TEST_F(LanLeavingTest, TheLastPlayerPutOutByTheTickEndsTheGameInsideTheBeat) {
  RunGame();
  ASSERT_EQ(gGameState->Mode, kModeRunning);
  // The time limit passes: every player is put out with reason 0, the last one ends the game.
  gGameState->TimeLimitEnd = static_cast<int32_t>(gGameState->Now());
  Advance(1000);
  EXPECT_EQ(gLanGameState, nullptr);
  EXPECT_EQ(gGameState, nullptr);
  EXPECT_FALSE(host->Closed());
}

TEST_F(LanLeavingTest, EveryoneLeavingInPlayEndsTheGame) {
  RunGame();
  ASSERT_EQ(gGameState->Mode, kModeRunning);
  guest->Close();
  Settle();
  ASSERT_NE(gLanGameState, nullptr);
  EXPECT_EQ(gGameState->SeatConnected[1], 0);
  host->Close();
  Settle();
  EXPECT_EQ(gLanGameState, nullptr);
}

}  // namespace
}  // namespace lan_test
