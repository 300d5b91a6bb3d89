// Two built programs at once, each in its own copy of the sample world, on the real clock and scripted input
// only, the LAN lobby's broadcasts pinned to the loopback range: the lobby's chat both ways, one program
// hosting a game from the map-file list and the other seeing it and joining by a double click, the missing
// and differing maps, and the LAN server killed under a running room.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "client_fixture.h"
#include "lan_program_fixture.h"
#include "net/host_id.h"
#include "platform/single_instance.h"
#include "testing/run_command.h"

namespace {

namespace fs = std::filesystem;
using client::test::Big5;
using client::test::sProgramRun;
using testing_support::RunCommand;

class LanProgramTest : public client::test::cLanProgramTest {
 protected:
  LanProgramTest() : cLanProgramTest("lan_program") {}
};

TEST_F(LanProgramTest, ChatBothWaysThenAHostedGameIsJoinedByADoubleClick) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  // Both leave the tip box once each lists the other. A: two lines within 1500 ms (the second is kept), then,
  // once B's line is heard, a game on Harbour named after its map; ready in seat 0.
  const std::string a = EnterLobbyInTurn("Alice", 2) + Line(12000, "text hello") +
                        Line(12200, "key Return press") + Line(12500, "text again") +
                        Line(12700, "key Return press") + Wait(12800, "lobby chat 0: Bob:hi") + HostInTurn() +
                        PointedClick(18000, ReadyRow(0).c_str()) + Wait(18400, "2 of 2 seats ready") +
                        Line(21400, "close");
  // B: a line of its own, then the announced game joined by a double click; ready in seat 1. B leaves first.
  const std::string b =
      EnterLobbyInTurn("Bob", 2) + Line(14000, "text hi") + Line(14200, "key Return press") +
      Wait(14300, "lobby lists: 1 games") + Line(15400, std::string("mouse move ") + kFirstGameRow) +
      Line(15800, std::string("mouse left double ") + kFirstGameRow) + Wait(16200, "new cLanJoinGame") +
      PointedClick(18000, ReadyRow(1).c_str()) + Wait(18400, "2 of 2 seats ready") + Line(18900, "close");
  const auto [runA, runB] = RunBoth(a, 120000, b, 120000);
  ASSERT_EQ(runA.exitCode, 0) << runA.log;
  ASSERT_EQ(runB.exitCode, 0) << runB.log;
  for (const sProgramRun* run : {&runA, &runB}) {
    EXPECT_GE(run->TimeOf("lobby chat 0: Alice:hello"), 0) << run->log;
    EXPECT_GE(run->TimeOf("lobby chat 0: Bob:hi"), 0) << run->log;
    EXPECT_EQ(run->TimeOf("lobby chat 0: Alice:again"), -1) << run->log;
  }
  EXPECT_GE(runA.TimeOf("lobby chat kept: again"), 0) << runA.log;
  // Both rooms open, the host's from its own server and the guest's from the announcement.
  EXPECT_GT(runA.TimeOf("new cLanJoinGame class !"), runA.TimeOf("new cLanListMapFile")) << runA.log;
  const int doubleClick = runB.TimeOf("input mouse left second down");
  EXPECT_GT(doubleClick, runB.TimeOf("lobby lists: 1 games")) << runB.log;
  EXPECT_GT(runB.TimeOf("new cLanJoinGame class !"), doubleClick) << runB.log;
  EXPECT_GT(runB.TimeOf("delete cLanChatRoom class !"), doubleClick) << runB.log;
  EXPECT_GE(runB.TimeOf("join reply 1 seat 1"), 0) << runB.log;
  EXPECT_EQ(runA.TimeOf("message box 0"), -1) << runA.log;
  EXPECT_EQ(runB.TimeOf("message box 0"), -1) << runB.log;
}

TEST_F(LanProgramTest, AMissingOrDifferingMapIsToldAndNotJoined) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  // A hosts and leaves 20 s after its room opened; B clicks the listed game and leaves once told.
  const std::string a = EnterLobbyInTurn("Alice", 2) + HostInTurn() + Line(36400, "close");
  const std::string b = EnterLobbyInTurn("Bob", 2) + Wait(12000, "lobby lists: 1 games") +
                        PointedClick(13500, kFirstGameRow) + Wait(13900, "message box 0") +
                        Line(15000, "close");
  // B's copy of the map differs by one byte; in a second run it is gone.
  std::ofstream(fs::path("b") / "MapData" / "Harbour.YMD", std::ios::app) << 'x';
  const auto [runA, runB] = RunBoth(a, 120000, b, 120000);
  ASSERT_EQ(runB.exitCode, 0) << runB.log;
  const int click = runB.TimeOf("input mouse left down " + std::string(kFirstGameRow));
  EXPECT_GT(click, runB.TimeOf("lobby lists: 1 games")) << runB.log;
  EXPECT_GT(runB.TimeOf("message box 0: " + Big5("您的地圖與伺服器的地圖不同，不允許加入遊戲！")), click)
      << runB.log;
  EXPECT_EQ(runB.TimeOf("new cLanJoinGame"), -1) << runB.log;
  fs::remove(fs::path("b") / "MapData" / "Harbour.YMD");
  const auto [againA, againB] = RunBoth(a, 120000, b, 120000);
  ASSERT_EQ(againB.exitCode, 0) << againB.log;
  const int again = againB.TimeOf("input mouse left down " + std::string(kFirstGameRow));
  EXPECT_GT(again, againB.TimeOf("lobby lists: 1 games")) << againB.log;
  EXPECT_GT(againB.TimeOf("message box 0: " + Big5("抱歉！您沒有該張地圖，")), again) << againB.log;
  EXPECT_EQ(againB.TimeOf("new cLanJoinGame"), -1) << againB.log;
}

TEST_F(LanProgramTest, TheServerEndingUnderTheRoomTellsBothAndLeavesTheTitleWithoutALink) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  const std::string b = EnterLobby("Bob") + Line(17000, std::string("mouse left double ") + kFirstGameRow);
  std::thread killer([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(21000));
    platform::cSingleInstance::SendRequest(instance_, "close");
  });
  const auto [runA, runB] = RunBoth(HostScript(), 26000, b, 26000, "ZANDOR_SHOT=25000:shot.png");
  killer.join();
  for (const auto* run : {&runA, &runB}) {
    ASSERT_EQ(run->exitCode, 0) << run->log;
    const int end = run->TimeOf("end screen 0 -1");
    ASSERT_GE(end, 17000) << run->log;
    EXPECT_GE(run->TimeOf("Call DestroyZandorLanClient() !"), end) << run->log;
    EXPECT_GE(run->TimeOf("message box 0: " + Big5("您的程式和伺服器已斷線，")), end) << run->log;
    EXPECT_GE(run->TimesOf("title opened").back(), end) << run->log;
  }
  for (const char* side : {"a", "b"}) {
    int status = 0;
    const std::string size =
        RunCommand(std::string("identify -format '%w x %h' ") + side + "/shot.png", &status);
    EXPECT_EQ(size, "640 x 480") << side;
  }
}

TEST_F(LanProgramTest, AGameIsPlayedToItsLimitAndBothComeBackToTheChatRoom) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  ShortenHarbour();
  // A hosts; B joins once the game is listed; both ready; A starts half a minute after its room opened. In
  // the game (its board shown from kPlay on): A's chat line to all, B's P, A's "!time 30". Each side waits
  // for its first move cards, which come once the ready screen has closed (a wait sees only the lines logged
  // after the wait before it).
  constexpr int kGame = 45000, kPlay = 46000;
  const std::string a =
      EnterLobbyInTurn("Alice") + PointedClick(13000, kCreate) + Wait(13400, "new cLanListMapFile") +
      PointedClick(15000, HarbourRow().c_str()) + PointedClick(16000, kMapOk) +
      Wait(16400, "new cLanJoinGame") + PointedClick(18000, kReady) + PointedClick(kGame - 500, kStart) +
      Wait(kPlay, "move cards dealt") + Line(kPlay, "focus in") + Key(kPlay + 2000, "T") +
      Line(kPlay + 3000, "text hello all") + Key(kPlay + 4000, "Return") + Key(kPlay + 8000, "T") +
      Line(kPlay + 9000, "text !time 30") + Key(kPlay + 10000, "Return") +
      Wait(kPlay + 10400, "result line") + Key(kPlay + 19000, "Escape");
  const std::string b = EnterLobbyInTurn("Bob") + Wait(12000, "lobby lists: 1 games") +
                        Line(13100, std::string("mouse move ") + kFirstGameRow) +
                        Line(13500, std::string("mouse left double ") + kFirstGameRow) +
                        Wait(14400, "new cLanJoinGame") + PointedClick(16000, "450 75") +
                        Wait(kPlay, "move cards dealt") + Line(kPlay, "focus in") + Key(kPlay + 6000, "P") +
                        Wait(kPlay + 6400, "result line") + Key(kPlay + 15000, "Escape");
  const auto [runA, runB] = RunBoth(a, 200000, b, 200000);
  ASSERT_EQ(runA.exitCode, 0) << runA.log;
  ASSERT_EQ(runB.exitCode, 0) << runB.log;
  for (const sProgramRun* run : {&runA, &runB}) {
    ASSERT_GE(run->TimeOf("game start: 12 seats on Harbour.ymd"), 0) << run->log;
    ASSERT_GE(run->TimeOf("result line"), 0) << run->log;
  }
  // The cheat moved the game's end to half a minute on; both ended there.
  EXPECT_EQ(runA.LinesWith("chat command "), std::vector<std::string>{"chat command 9 value 30"}) << runA.log;
  // Both end with the same ranking of both players.
  const std::vector<int> ranking = RankedSeats(runA);
  EXPECT_EQ(ranking.size(), 2u) << runA.log;
  EXPECT_EQ(RankedSeats(runB), ranking) << runB.log;
  // Both back in the LAN chat room over a new lobby, without the game's link.
  for (const sProgramRun* run : {&runA, &runB}) {
    const int end = run->TimeOf("end screen ");
    EXPECT_GE(run->TimeOf("Call DestroyZandorLanClient() !"), end) << run->log;
    EXPECT_GE(run->TimesOf("new cLanChatRoom class !").back(), run->TimeOf("statistics rank 0 ")) << run->log;
    EXPECT_EQ(run->TimeOf("message box 0"), -1) << run->log;
  }
  // A's line to everybody reached B through the LAN server.
  EXPECT_GE(runB.TimeOf("chat relay from seat 0 to 0x3"), runB.TimeOf("game start:")) << runB.log;
  // P in a LAN game does nothing: no pause.
  EXPECT_GE(runB.TimeOf("hud key P"), runB.TimeOf("game start:")) << runB.log;
  EXPECT_EQ(runB.TimeOf("end screen 7"), -1) << runB.log;
  EXPECT_EQ(runA.TimeOf("end screen 7"), -1) << runA.log;
}

}  // namespace
