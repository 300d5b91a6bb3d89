// Two built programs at once, each in its own copy of the sample world, on the real clock and scripted input
// only, the LAN lobby's broadcasts pinned to the loopback range: the lobby's chat both ways, one program
// hosting a game from the map-file list and the other seeing it and joining by a double click, the missing
// and differing maps, a full room, the LAN server ending (closed, killed or stopped) under a room and under a
// running game or under its results, a LEAVE the stopped server leaves unanswered, a host hosting again over
// its stopped server, and a game the LAN server program makes from a slot saved on its machine.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client_fixture.h"
#include "lan_program_fixture.h"
#include "localserver/protocol/game_records.h"
#include "net/host_id.h"
#include "net/record_framing.h"
#include "platform/single_instance.h"
#include "testing/held_port.h"
#include "testing/loopback_client.h"
#include "testing/run_command.h"
#include "testing/test_deadline.h"
#include "testing/x_screen.h"

namespace {

namespace fs = std::filesystem;
using client::test::Big5;
using client::test::cInputScript;
using client::test::LanServerProcess;
using client::test::sProgramRun;
using testing_support::RunCommand;

// A LAN client of the test's own on loopback: records out framed, records in cut by the framing.
class cLanPeer {
 public:
  explicit cLanPeer(uint16_t port) : socket_(port) {}
  bool Connected() const { return socket_.Connected(); }
  template <class T>
  void Send(const T& record) {
    std::vector<uint8_t> bytes(net::kFrameHeaderSize + sizeof(T));
    net::WriteFrameHeader(bytes.data(), static_cast<uint16_t>(sizeof(T)));
    std::memcpy(bytes.data() + net::kFrameHeaderSize, &record, sizeof(T));
    socket_.SendAll(bytes.data(), bytes.size());
  }
  // The next record, or an empty one when none came within the time.
  std::vector<uint8_t> Next(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (records_.empty() && std::chrono::steady_clock::now() < end) {
      uint8_t buffer[4096];
      const ssize_t got = socket_.Receive(buffer, sizeof buffer, 100);
      if (got < 0) break;
      if (got > 0) decoder_.Feed(buffer, static_cast<size_t>(got), Collect, this);
    }
    if (records_.empty()) return {};
    std::vector<uint8_t> record = std::move(records_.front());
    records_.erase(records_.begin());
    return record;
  }

 private:
  static bool Collect(void* context, uint16_t kind, uint8_t* record) {
    static_cast<cLanPeer*>(context)->records_.emplace_back(record, record + kind);
    return true;
  }

  testing_support::cLoopbackClient socket_;
  net::cFrameDecoder decoder_{65535};
  std::vector<std::vector<uint8_t>> records_;
};

class LanProgramTest : public client::test::cLanProgramTest {
 protected:
  LanProgramTest() : cLanProgramTest("lan_program") {}
  // A server stopped by the test ends with it.
  ~LanProgramTest() override {
    if (stopped_ > 0) ::kill(stopped_, SIGKILL);
  }

  // A point of the lobby and of the room with no control under it.
  static constexpr const char* kNoControl = "5 5";

  // The programs' wait on a silent server, a thirtieth of the tests' deadline (10 s by default).
  static int ServerWaitMs() { return std::max(1000, testing_support::DeadlineMs() / 30 / 1000 * 1000); }
  static std::string ServerWaitSetting() {
    return "ZANDOR_SERVER_WAIT=" + std::to_string(ServerWaitMs() / 1000);
  }

  enum class eServerEnd { kClosed, kKilled, kStopped };
  // Ends the LAN server the host started: through its close request, by SIGKILL, or by SIGSTOP (a server
  // that no longer answers, its connections open).
  void EndServer(eServerEnd how) {
    if (how == eServerEnd::kClosed) {
      EXPECT_TRUE(platform::cSingleInstance::SendRequest(instance_, "close"));
      return;
    }
    const pid_t server = LanServerProcess(instance_);
    ASSERT_GT(server, 0);
    if (how == eServerEnd::kStopped) stopped_ = server;
    EXPECT_EQ(::kill(server, how == eServerEnd::kKilled ? SIGKILL : SIGSTOP), 0);
  }

  // A stopped server: each program took it for gone after its probe went unanswered.
  static void ExpectTheSilenceFound(const sProgramRun& run) {
    const int probed = run.TimeOf("LAN server probed");
    ASSERT_GE(probed, 0) << run.log;
    EXPECT_GT(run.TimeOf("LAN server silent for " + std::to_string(ServerWaitMs()) + " ms"), probed)
        << run.log;
  }

  pid_t stopped_ = -1;

  // What each program does once the server went: its screen written once the title opened, then closed.
  static cInputScript ShotAtTheTitle(int at) {
    return Wait(at, "title opened") + Line(at + 500, "shot shot.png") + Line(at + 1000, "close");
  }

  // Both programs, after the server went (once the log showed since), went through the end screen's lost
  // connection: the game's link destroyed, the lost-connection message, the title, a picture of 640 x 480.
  void ExpectBothAtTheTitleWithoutALink(const sProgramRun& runA, const sProgramRun& runB,
                                        const std::string& since) const {
    for (const auto* run : {&runA, &runB}) {
      ASSERT_EQ(run->exitCode, 0) << run->log;
      const int before = run->TimeOf(since);
      ASSERT_GE(before, 0) << run->log;
      const int end = run->TimeOf("end screen 0 -1");
      ASSERT_GT(end, before) << run->log;
      EXPECT_GE(run->TimeOf("Call DestroyZandorLanClient() !"), end) << run->log;
      const std::string lost = "message box 0: " + Big5("您的程式和伺服器已斷線，");
      EXPECT_GE(run->TimeOf(lost), end) << run->log;
      EXPECT_EQ(run->TimesOf(lost).size(), 1u) << run->log;
      ASSERT_FALSE(run->TimesOf("title opened").empty()) << run->log;
      EXPECT_GE(run->TimesOf("title opened").back(), end) << run->log;
      EXPECT_GT(run->TimeOf("screenshot to shot.png"), run->TimesOf("title opened").back()) << run->log;
    }
    for (const char* side : {"a", "b"}) {
      int status = 0;
      const std::string size =
          RunCommand(std::string("identify -format '%w x %h' ") + side + "/shot.png", &status);
      EXPECT_EQ(size, "640 x 480") << side;
    }
  }

  // A hosts, B joins; the server ends once A's room shows B's seat taken and B's script has seen its room
  // open (its wait for the title would miss a title opened before). B does what its steps say first. Both
  // stay until the picture is taken at the title.
  std::pair<sProgramRun, sProgramRun> SitUntilTheServerEnds(eServerEnd how,
                                                            const cInputScript& guestSteps = {}) {
    const cInputScript a = HostInTurn("Harbour") + ShotAtTheTitle(16500);
    const cInputScript b =
        JoinInTurn() + Wait(14400, "new cLanJoinGame") + guestSteps + ShotAtTheTitle(18000);
    std::thread killer([this, how] {
      const bool bothIn =
          LogShows("a", "of 2 seats ready") && LogShows("b", "input wait new cLanJoinGame seen");
      EXPECT_TRUE(bothIn);
      EndServer(how);
    });
    auto runs = RunBoth(a, b, eFirst::kClosesItself, ServerWaitSetting());
    killer.join();
    ExpectBothAtTheTitleWithoutALink(runs.first, runs.second, "new cLanJoinGame class !");
    return runs;
  }

  // A hosts, B joins, both ready and A starts; once both scripts have seen their first move cards dealt the
  // server ends.
  // Both stay until the picture is taken.
  void PlayUntilTheServerEnds(eServerEnd how) {
    const cInputScript a = HostInTurn("Harbour", 2) + PointedClick(18000, ReadyRow(0)) +
                           Wait(18400, "2 of 2 seats ready") + PointedClick(20000, kStart) +
                           Wait(20400, "move cards dealt") + ShotAtTheTitle(20500);
    const cInputScript b = JoinInTurn("Bob") + Wait(14400, "new cLanJoinGame") +
                           PointedClick(16000, ReadyRow(1)) + Wait(16400, "move cards dealt") +
                           ShotAtTheTitle(16500);
    std::thread killer([this, how] {
      if (LogShows("a", "input wait move cards dealt seen") &&
          LogShows("b", "input wait move cards dealt seen"))
        EndServer(how);
    });
    const auto [runA, runB] = RunBoth(a, b, eFirst::kClosesItself, ServerWaitSetting());
    killer.join();
    ASSERT_GE(runA.TimeOf("game start: 12 seats on Harbour.ymd"), 0) << runA.log;
    ASSERT_GE(runB.TimeOf("game start: 12 seats on Harbour.ymd"), 0) << runB.log;
    ExpectBothAtTheTitleWithoutALink(runA, runB, "move cards dealt");
    if (how == eServerEnd::kStopped) {
      ExpectTheSilenceFound(runA);
      ExpectTheSilenceFound(runB);
    }
    // No LAN lobby either: each one made was deleted, none made since.
    for (const auto* run : {&runA, &runB}) {
      const std::vector<int> made = run->TimesOf("new cLanLobby class !");
      const std::vector<int> gone = run->TimesOf("delete cLanLobby class !");
      EXPECT_TRUE(!made.empty() && gone.size() == made.size() && gone.back() >= made.back()) << run->log;
    }
  }
};

TEST_F(LanProgramTest, ChatBothWaysThenAHostedGameIsJoinedByADoubleClick) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  // Both leave the tip box once each lists the other. A: two lines within 1500 ms (the second is kept), then,
  // once B's line is heard, a game on Harbour named after its map; ready in seat 0. Enter held acts as the
  // left button: the lines are sent with the pointer off the buttons.
  cInputScript a = HostInTurn("Harbour", 2);
  a.Text(12000, "hello").KeyPress(12100, "Return").Text(12300, "again").KeyPress(12400, "Return");
  a.Wait(12800, "lobby chat 0: Bob:hi").Wait(16500, "room chat: Bob:").Move(16800, kNoControl);
  a.Text(17000, "in the room").KeyPress(17200, "Return");
  a += PointedClick(18000, ReadyRow(0)) + Wait(18400, "2 of 2 seats ready");
  // B: a line of its own, then the announced game joined by a double click; ready in seat 1. B leaves first.
  cInputScript b = EnterLobbyInTurn("Bob", 2);
  b.Text(14000, "hi").KeyPress(14200, "Return").Wait(14300, "lobby lists: 1 games");
  b.Move(15400, kFirstGameRow).DoubleClick(15800, kFirstGameRow).Wait(16500, "new cLanJoinGame");
  b.Move(16550, kNoControl)
      .Text(16600, "guest here")
      .KeyPress(16800, "Return")
      .Wait(17300, "room chat: Alice:");
  b += PointedClick(18000, ReadyRow(1)) + Wait(18400, "2 of 2 seats ready") + Line(18900, "close");
  const auto [runA, runB] = RunBoth(a, b, eFirst::kOutlivesTheOthers);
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
  // The room's chat takes typed lines on both sides: each hears the other's and its own.
  for (const sProgramRun* run : {&runA, &runB}) {
    EXPECT_GE(run->TimeOf("room chat: Bob:guest here"), 0) << run->log;
    EXPECT_GE(run->TimeOf("room chat: Alice:in the room"), 0) << run->log;
  }
  EXPECT_EQ(runA.TimeOf("message box 0"), -1) << runA.log;
  EXPECT_EQ(runB.TimeOf("message box 0"), -1) << runB.log;
}

TEST_F(LanProgramTest, AMissingOrDifferingMapIsToldAndNotJoined) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  // A hosts and stays until B is done; B clicks the listed game and leaves once told.
  const cInputScript a = HostInTurn("Harbour", 2);
  const cInputScript b = EnterLobbyAt("Bob", "lobby lists: 1 games") + PointedClick(13500, kFirstGameRow) +
                         Wait(13900, "message box 0") + Line(15000, "close");
  // B's copy of the map differs by one byte; in a second run it is gone.
  std::ofstream(fs::path("b") / "MapData" / "Harbour.YMD", std::ios::app) << 'x';
  const auto [runA, runB] = RunBoth(a, b, eFirst::kOutlivesTheOthers);
  ASSERT_EQ(runB.exitCode, 0) << runB.log;
  const int click = runB.TimeOf("input mouse left down " + std::string(kFirstGameRow));
  EXPECT_GT(click, runB.TimeOf("lobby lists: 1 games")) << runB.log;
  EXPECT_GT(runB.TimeOf("message box 0: " + Big5("您的地圖與伺服器的地圖不同，不允許加入遊戲！")), click)
      << runB.log;
  EXPECT_EQ(runB.TimeOf("new cLanJoinGame"), -1) << runB.log;
  fs::remove(fs::path("b") / "MapData" / "Harbour.YMD");
  const auto [againA, againB] = RunBoth(a, b, eFirst::kOutlivesTheOthers);
  ASSERT_EQ(againB.exitCode, 0) << againB.log;
  const int again = againB.TimeOf("input mouse left down " + std::string(kFirstGameRow));
  EXPECT_GT(again, againB.TimeOf("lobby lists: 1 games")) << againB.log;
  EXPECT_GT(againB.TimeOf("message box 0: " + Big5("抱歉！您沒有該張地圖，")), again) << againB.log;
  EXPECT_EQ(againB.TimeOf("new cLanJoinGame"), -1) << againB.log;
}

TEST_F(LanProgramTest, TheServerEndingUnderTheRoomTellsBothAndLeavesTheTitleWithoutALink) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  SitUntilTheServerEnds(eServerEnd::kClosed);
}

TEST_F(LanProgramTest, TheServerStoppedUnderTheRoomIsFoundAndTellsBothAndLeavesTheTitleWithoutALink) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  const auto [runA, runB] = SitUntilTheServerEnds(eServerEnd::kStopped);
  ExpectTheSilenceFound(runA);
  ExpectTheSilenceFound(runB);
}

// B's LEAVE goes to a server that no longer answers: B is out within the programs' wait all the same.
TEST_F(LanProgramTest, ALeaveTheStoppedServerLeavesUnansweredGetsThePlayerOutWithinTheWait) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  // B leaves once its room fell silent (the server is stopped as soon as both are in: long before B's probe).
  const cInputScript leave = PointedClick(16000, kLeave) + PointedClick(17000, kLeave);
  const auto [runA, runB] =
      SitUntilTheServerEnds(eServerEnd::kStopped, Wait(14600, "LAN server probed") + leave);
  const int left = runB.TimeOf("input mouse left down " + std::string(kLeave));
  ASSERT_GT(left, runB.TimeOf("LAN server probed")) << runB.log;
  const int told = runB.TimeOf("end screen 0 -1");
  ASSERT_GT(told, left) << runB.log;
  // The wait, and two late frames of a loaded machine.
  EXPECT_LE(told - left, ServerWaitMs() + 2000) << runB.log;
}

// The LAN server goes while both play: closed through its request, or killed; or stops answering, below.
TEST_F(LanProgramTest, TheServerClosedInARunningGameTellsBothAndLeavesTheTitleWithoutALink) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  PlayUntilTheServerEnds(eServerEnd::kClosed);
}

TEST_F(LanProgramTest, TheServerKilledInARunningGameTellsBothAndLeavesTheTitleWithoutALink) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  PlayUntilTheServerEnds(eServerEnd::kKilled);
}

// The LAN server stops answering while both play (SIGSTOP): each program finds it silent and goes as it would
// from a broken connection.
TEST_F(LanProgramTest, TheServerStoppedInARunningGameIsFoundAndTellsBothAndLeavesTheTitleWithoutALink) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  PlayUntilTheServerEnds(eServerEnd::kStopped);
}

// The host's LAN server stops answering under its room (SIGSTOP). Once told, back at the title, the host goes
// to the lobby and hosts again at once: the stopped server, which this program started, does not obey its
// close request and is ended and reaped while the screen goes on showing the wait message; then the new
// server makes the game.
TEST_F(LanProgramTest, AHostWhoseServerStoppedHostsAgainWhileTheStoppedOneIsEnded) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  // In a real window: the screen goes on being drawn while the stopped server is ended.
  testing_support::PrivateXServer screen;
  ASSERT_TRUE(screen.Start());
  // From the title (its lost-connection message closed) to the lobby under the account made before, the
  // lobby's picture taken; CREATE on Harbour, the screen's picture taken once the close is asked.
  constexpr int kBack = 20000;
  const cInputScript a =
      HostInTurn("Harbour") + Wait(16500, "LAN server silent") + Wait(16600, "title opened") +
      Click(18000, kNoControl) + TipClick(kBack, kMultiplayer, Big5("多人遊戲")) +
      Wait(kBack + 400, "new cMultiPlayer") + TipClick(kBack + 1900, kLan, Big5("連上區域網路")) +
      Wait(kBack + 2300, "new cSelectConnect") + TipClick(kBack + 3800, kLogIn, Big5("登入")) +
      Wait(kBack + 4200, "new cTipBox") + TipClick(kBack + 5700, kTipClose, Big5("關閉")) +
      Wait(kBack + 6100, "delete cTipBox") + Line(kBack + 6600, "shot lobby.png") +
      PointedClick(kBack + 7500, kCreate) + Wait(kBack + 7900, "new cLanListMapFile") +
      PointedClick(kBack + 9500, MapRowOf("Harbour")) + PointedClick(kBack + 10500, kMapOk) +
      Wait(kBack + 10900, "LAN server asked to close") + Line(kBack + 11000, "shot waiting.png") +
      Wait(kBack + 11100, "new cLanJoinGame") + Line(kBack + 11600, "close");
  // The server stops once the room is open; the stopped process must be gone (reaped) when the program
  // tells that it has closed.
  bool goneWhenClosed = false;
  pid_t old = -1;
  std::thread stopper([&] {
    if (!LogShows("a", "new cLanJoinGame class !")) return;
    EndServer(eServerEnd::kStopped);
    old = stopped_;
    if (!LogShows("a", "LAN server closed")) return;
    goneWhenClosed = !fs::exists("/proc/" + std::to_string(old));
    if (goneWhenClosed) stopped_ = -1;
  });
  const sProgramRun run = RunSides({a}, eFirst::kClosesItself,
                                   ServerWaitSetting() + " SDL_VIDEODRIVER=x11 DISPLAY=" + screen.display())
                              .front();
  stopper.join();
  ASSERT_EQ(run.exitCode, 0) << run.log;
  ExpectTheSilenceFound(run);
  ASSERT_GT(old, 0);
  EXPECT_TRUE(goneWhenClosed) << run.log;
  // Asked on the second CREATE, under the wait message; the screen taken during the wait, before the stopped
  // server was signalled: SIGTERM, which a stopped process keeps pending, then SIGKILL.
  const int asked = run.TimeOf("LAN server asked to close");
  ASSERT_GT(asked, run.TimesOf("new cLanListMapFile").back()) << run.log;
  const std::vector<int> waitMessages = run.TimesOf("message box 1: " + Big5("連線中，請稍待"));
  ASSERT_EQ(waitMessages.size(), 2u) << run.log;
  EXPECT_GT(waitMessages[1], run.TimeOf("screenshot to lobby.png")) << run.log;
  EXPECT_LE(waitMessages[1], asked) << run.log;
  const std::string signalled = "LAN server " + std::to_string(old) + " still runs after ";
  const std::vector<int> signals = run.TimesOf(signalled);
  ASSERT_EQ(run.LinesWith(signalled).size(), 2u) << run.log;
  EXPECT_TRUE(run.LinesWith(signalled)[0].ends_with("SIGTERM")) << run.log;
  EXPECT_TRUE(run.LinesWith(signalled)[1].ends_with("SIGKILL")) << run.log;
  const int shot = run.TimeOf("screenshot to waiting.png");
  EXPECT_GT(shot, asked) << run.log;
  EXPECT_LT(shot, signals[0]) << run.log;
  // The wait message on the screen: the lobby's middle differs where the box stands.
  constexpr int kBoxX = 220, kBoxY = 70, kBoxWidth = 240, kBoxHeight = 120;
  EXPECT_GT(Differing("a/lobby.png", kBoxX, kBoxY, "a/waiting.png", kBoxX, kBoxY, kBoxWidth, kBoxHeight),
            kBoxWidth * kBoxHeight / 4);
  // Closed once reaped, then the new server's game.
  const int closed = run.TimeOf("LAN server closed");
  EXPECT_GT(closed, signals[1]) << run.log;
  const std::vector<int> rooms = run.TimesOf("new cLanJoinGame class !");
  ASSERT_EQ(rooms.size(), 2u) << run.log;
  EXPECT_GT(rooms[1], closed) << run.log;
  const pid_t server = LanServerProcess(instance_);
  EXPECT_GT(server, 0);
  EXPECT_NE(server, old);
}

TEST_F(LanProgramTest, AGameIsPlayedToItsLimitAndBothComeBackToTheChatRoom) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  ShortenHarbour(sides_);
  // A hosts; B joins once the game is listed; both ready; A starts. In the game (its board shown from kPlay
  // on): A's chat line to all, B's P, A's "!time 30". Each side waits for its first move cards, which come
  // once the ready screen has closed (a wait sees only the lines logged after the wait before it), and
  // closes the statistics once they are open.
  constexpr int kPlay = 21000;
  const cInputScript a = HostInTurn("Harbour") + PointedClick(18000, ReadyRow(0)) +
                         Wait(18400, "2 of 2 seats ready") + PointedClick(20000, kStart) +
                         Wait(kPlay, "move cards dealt") + Line(kPlay, "focus in") + Key(kPlay + 2000, "T") +
                         Line(kPlay + 3000, "text hello all") + Key(kPlay + 4000, "Return") +
                         Key(kPlay + 8000, "T") + Line(kPlay + 9000, "text !time 30") +
                         Key(kPlay + 10000, "Return") + Wait(kPlay + 10400, "result statistics opened") +
                         Key(kPlay + 12000, "Escape") + Wait(kPlay + 12400, "new cLanChatRoom class");
  const cInputScript b = JoinInTurn() + Wait(14400, "new cLanJoinGame") + PointedClick(16000, ReadyRow(1)) +
                         Wait(kPlay, "move cards dealt") + Line(kPlay, "focus in") + Key(kPlay + 6000, "P") +
                         Wait(kPlay + 6400, "result statistics opened") + Key(kPlay + 8000, "Escape") +
                         Wait(kPlay + 8400, "new cLanChatRoom class") + Line(kPlay + 9000, "close");
  // Each closes its window once back in the chat room, B before the host, whose program holds the server.
  // The programs probe a server silent for a third of their wait: one that answers is never taken for gone.
  const auto [runA, runB] = RunBoth(a, b, eFirst::kOutlivesTheOthers, ServerWaitSetting());
  ASSERT_EQ(runA.exitCode, 0) << runA.log;
  ASSERT_EQ(runB.exitCode, 0) << runB.log;
  for (const sProgramRun* run : {&runA, &runB}) {
    ASSERT_GE(run->TimeOf("game start: 12 seats on Harbour.ymd"), 0) << run->log;
    ASSERT_GE(run->TimeOf("result line"), 0) << run->log;
    EXPECT_EQ(run->TimeOf("LAN server silent"), -1) << run->log;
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

// The LAN server the host started is killed as the results of his game show (a game of his alone, won as it
// starts). A LAN game's results end in a new LAN lobby, which needs no server: the loss is nothing to tell.
// He closes the statistics and is back in the LAN chat room, where his line is heard, and hosts again on a
// new server.
TEST_F(LanProgramTest, TheServerKilledUnderTheResultsLeavesTheHostInTheChatRoomToHostAgain) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  constexpr int kPlay = 18000;
  cInputScript a = HostInTurn("Harbour") + PointedClick(kPlay, ReadyRow(0)) +
                   Wait(kPlay + 400, "1 of 1 seats ready") + PointedClick(kPlay + 2000, kStart) +
                   Wait(kPlay + 2400, "end screen 2 -1") +
                   Wait(kPlay + 2500, "new cGameEndScreen but this class already exist!") +
                   Wait(kPlay + 2600, "result statistics opened") + Key(kPlay + 4000, "Escape") +
                   Wait(kPlay + 4400, "new cLanChatRoom class") +
                   TipClick(kPlay + 5900, kTipClose, Big5("關閉")) + Wait(kPlay + 6300, "delete cTipBox");
  a.Move(kPlay + 6800, kNoControl).Text(kPlay + 7300, "back").KeyPress(kPlay + 7500, "Return");
  a += Wait(kPlay + 7600, "lobby chat 0: Alice:back") + PointedClick(kPlay + 9000, kCreate) +
       Wait(kPlay + 9400, "new cLanListMapFile") + PointedClick(kPlay + 11000, MapRowOf("Harbour")) +
       PointedClick(kPlay + 12000, kMapOk) + Wait(kPlay + 12400, "new cLanJoinGame") +
       Line(kPlay + 13000, "close");
  pid_t killed = -1;
  std::thread killer([&] {
    if (!LogShows("a", "end screen 2 -1")) return;
    killed = LanServerProcess(instance_);
    EndServer(eServerEnd::kKilled);
  });
  const sProgramRun run = RunSides({a}, eFirst::kClosesItself, ServerWaitSetting()).front();
  killer.join();
  ASSERT_EQ(run.exitCode, 0) << run.log;
  ASSERT_GT(killed, 0);
  const int closed = run.TimeOf("input key Escape down");
  ASSERT_GT(closed, run.TimeOf("result statistics opened")) << run.log;
  // No lost connection told: the chat room over a new lobby, the line heard there, a new server's room.
  EXPECT_EQ(run.TimeOf("end screen 0"), -1) << run.log;
  EXPECT_EQ(run.TimeOf("message box 0"), -1) << run.log;
  const int room = run.TimesOf("new cLanChatRoom class !").back();
  EXPECT_GT(room, closed) << run.log;
  EXPECT_GT(run.TimeOf("lobby chat 0: Alice:back"), room) << run.log;
  EXPECT_GT(run.TimesOf("new cLanJoinGame class !").back(), room) << run.log;
  const pid_t server = LanServerProcess(instance_);
  EXPECT_GT(server, 0);
  EXPECT_NE(server, killed);
}

TEST_F(LanProgramTest, AJoinIntoAFullRoomIsToldAndLeavesTheJoinerInTheLobbyWithoutALink) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  // Market fixes its seats: one human seat and three computer players; the host takes the human seat, so
  // the room has no seat left for B. A stays in its room until B is done.
  const cInputScript a = HostInTurn("Market");
  const cInputScript b = JoinInTurn() + Wait(14400, "message box 0") + Line(17000, "close");
  const auto [runA, runB] = RunBoth(a, b, eFirst::kOutlivesTheOthers);
  ASSERT_EQ(runA.exitCode, 0) << runA.log;
  ASSERT_EQ(runB.exitCode, 0) << runB.log;
  ASSERT_GE(runA.TimeOf("new cLanJoinGame class !"), 0) << runA.log;
  // B is told the room is full, after its join went to the server.
  const int told = runB.TimeOf("message box 0: " + Big5("該遊戲人數已至上限！"));
  ASSERT_GE(told, 0) << runB.log;
  const int linked = runB.TimeOf("Call CreateZandorLanClient() !");
  ASSERT_GE(linked, 0) << runB.log;
  EXPECT_GT(told, linked) << runB.log;
  // B stays in the lobby, its link to the server gone, and never opens a room; its lobby closes only with
  // the program, when the script closes it.
  EXPECT_GE(runB.TimeOf("Call DestroyZandorLanClient() !"), told) << runB.log;
  EXPECT_EQ(runB.TimeOf("new cLanJoinGame"), -1) << runB.log;
  // The listed game's map told B the map's player limit: its four start flags.
  EXPECT_GE(runB.TimeOf("lobby map Market: player limit 4"), 0) << runB.log;
  const int left = runB.TimeOf("delete cLanChatRoom");
  EXPECT_TRUE(left == -1 || left > told + 2000) << runB.log;
}

// The game program saves a local game on this machine through the system menu; the LAN server program,
// started in the same folder, makes its one game from that slot (create kind 4) for the client that asks:
// answered with 4, the start handshake asks that client's seat 0 alone, and the game starts.
TEST_F(LanProgramTest, ASlotTheGameProgramSavedIsTheGameTheLanServerProgramMakes) {
  const sProgramRun saving = Run("--local-game Harbour --seats 4", 24000, client::test::SaveClicks(20000, 3));
  ASSERT_EQ(saving.exitCode, 0) << saving.log;
  ASSERT_GE(saving.TimeOf("save slot 3 written"), 0) << saving.log;
  ASSERT_TRUE(fs::exists("Save/Savedata003S.dat"));

  const uint16_t port = testing_support::HeldPort();
  std::system(("cd '" + folder_.path().string() + "' && ZANDOR_LAN_PORT=" + std::to_string(port) +
               " ZANDOR_LAN_INSTANCE=" + instance_ + " '" + ZANDOR_BINARY_DIR +
               "/lanserver/Zandor_Lan_Server' 8000 >/dev/null 2>&1 &")
                  .c_str());
  std::unique_ptr<cLanPeer> peer;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(testing_support::DeadlineMs());
  while (!(peer && peer->Connected()) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    peer = std::make_unique<cLanPeer>(port);
  }
  ASSERT_TRUE(peer->Connected());
  localserver::sCreateGame create{};
  create.Type = 4;
  create.Argument = 3;
  create.Version = 2100;
  peer->Send(create);
  std::vector<int> marks;
  std::vector<size_t> kinds;
  int answer = -1;
  const int wait = testing_support::DeadlineMs();
  for (std::vector<uint8_t> record = peer->Next(wait); !record.empty(); record = peer->Next(wait)) {
    kinds.push_back(record.size());
    if (record.size() == sizeof(localserver::sCreateGame)) answer = record[0];
    if (record.size() == sizeof(localserver::sReadyMark)) {
      marks.push_back(record[0]);
      if (record[0] == 0) peer->Send(localserver::sReadyMark{0});
    }
    if (record.size() == sizeof(localserver::sGameStart)) break;
  }
  EXPECT_EQ(answer, 4);
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ(marks.front(), 0);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), 100), 1);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), 249), 1);
  // The saved seats: the ranking that the world's loading sends, then the start.
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), sizeof(localserver::sComputerHosts)), kinds.end());
  ASSERT_EQ(kinds.back(), sizeof(localserver::sGameStart));
}

}  // namespace
