// Two built programs and the lobby server program at once, each program in its own copy of the sample
// world, on the real clock and scripted input only, each step waiting for the log line of the one before:
// the host creates a game on a map whose digest is the server's; the joiner lacks the map, downloads it in
// chunks with the progress shown, and joins; the host closes the room and both are back in the Internet
// chat room with the link up; or both get ready and the game the host starts runs in both, or is played
// to its limit and goes off the list, or loses its server process and sends both back with the lost
// connection's message, or starts for the host once the lobby has let a joiner silent at the start go, after
// which both play the next game. A lobby that stops under a game's results is told once they close. A map the
// server withholds is refused with its message.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/lobby_protocol.h"
#include "net/md5_digest.h"
#include "sides_program_fixture.h"
#include "testing/lobby_test_client.h"
#include "testing/test_deadline.h"
#include "testing/x_screen.h"
#include "tools/lobby_server/server_process.h"

namespace {

namespace fs = std::filesystem;
using client::test::Big5;
using client::test::sProgramRun;
using lobby_server::cServerProcess;

constexpr const char* kServerProgram = ZANDOR_BINARY_DIR "/tools/lobby_server/lobby_server";
constexpr const char* kMaps = ZANDOR_BINARY_DIR "/data/MapData";
constexpr const char* kTipClose = "444 234";
constexpr const char* kNewAccount = "470 251";
constexpr const char* kAccountField = "500 131";
constexpr const char* kJoin = "596 37";
constexpr const char* kCreate = "596 73";
constexpr const char* kHarbourRow = "129 15";  // the server's first map
constexpr const char* kMapOk = "440 374";
constexpr const char* kFirstGameRow = "120 45";
constexpr const char* kQuestionOk = "248 221";
constexpr const char* kAnywhere = "320 240";
constexpr const char* kLeaveRoom = "515 455";
constexpr const char* kStartGame = "598 455";
constexpr const char* kPing = "206 20";
// The command panel of the 640 x 480 board: its first card and its go button.
constexpr const char* kFirstCard = "466 319";
constexpr const char* kGo = "604 319";

// An input script written in order, each step some time (ms) after the last line. A wait holds the lines
// after it until the log shows its text; it sees only what is logged once the wait before it was seen, so
// each waits for what an input after that one brings about.
class cScript : public client::test::cInputScript {
 public:
  cScript& Then(int ms, const std::string& line) {
    Line(End() + ms, line);
    return *this;
  }
  // A click held long enough for a frame of the slowest build to see it, the pointer brought there some
  // frames before (a press in the frame that moves the pointer finds no control under it), but not so long
  // that the control's tooltip, which would take the press, opens first.
  cScript& Click(int ms, const std::string& where) {
    const int at = End() + ms;
    Move(at, where).Press(at + 350, where, 300);
    return *this;
  }
  cScript& Key(int ms, const std::string& key) {
    cInputScript::Key(End() + ms, key, 300);
    return *this;
  }
  cScript& Wait(const std::string& text) {
    cInputScript::Wait(End() + 100, text);
    return *this;
  }
  // A line typed into the focused field and sent.
  cScript& Say(int ms, const std::string& text) {
    const int at = End() + ms;
    Text(at, text).KeyPress(at + 400, "Return");
    return *this;
  }
  // The game tips that open with the chat room closed.
  cScript& CloseTips() { return Wait("new cTipBox").Click(1000, kTipClose).Wait("delete cTipBox"); }
};

// The log-in's game tips closed, a new account and its log-in, the message after it closed; the Internet
// chat room opens next, with its game tips.
cScript LogIn(const std::string& account) {
  cScript script;
  script.Then(0, "focus in").Wait("new cTipBox").Click(900, kTipClose).Wait("delete cTipBox");
  script.Click(500, kNewAccount).Click(500, kAccountField).Then(500, "text " + account);
  script.Then(400, "key Tab press").Then(400, "text pw1").Then(400, "key Tab press").Then(400, "text pw1");
  script.Then(500, "key Return press").Wait("message box 0: " + Big5("新帳號註冊成功！"));
  return script.Click(900, kAnywhere);
}

// A: from the chat room, a game on Harbour from the server's map list; on in its room.
cScript HostToTheRoom() {
  cScript script = LogIn("Ann");
  script.CloseTips().Click(500, kCreate).Wait("new cInternetListMapFile");
  return script.Click(1500, kHarbourRow).Click(700, kMapOk).Wait("new cInternetJoinGame");
}

// B: once the host's game is listed (the list logs its games when it opens and when they change), the game
// chosen with its map missing and the download accepted: once the map is in, and is the server's, the message
// says so and is closed; the game is chosen again and joined; on in its room.
cScript JoinerToTheRoom() {
  cScript script = LogIn("Bob");
  script.Wait("lobby lists: 1 games").Click(1000, kTipClose).Wait("delete cTipBox");
  script.Click(500, kFirstGameRow).Wait("new cQuestionBox").Click(900, kQuestionOk);
  script.Wait("message box 0: " + Big5("地圖檔下載完成！")).Click(900, kAnywhere).Wait("delete cMessageBox");
  script.Click(500, kFirstGameRow).Wait("delete cMessageBox").Click(500, kJoin);
  return script.Wait("new cInternetJoinGame");
}

// The download's progress as the joiner's message box showed it, and its end.
void ExpectDownloadShown(const sProgramRun& run, const fs::path& served, const fs::path& fetched) {
  const std::vector<std::string> progress = run.LinesWith(Big5("下載中… 完成度"));
  EXPECT_EQ(progress, (std::vector<std::string>{"message box 1: " + Big5("下載中… 完成度 0 ％"),
                                                "message box 1: " + Big5("下載中… 完成度 29 ％"),
                                                "message box 1: " + Big5("下載中… 完成度 58 ％"),
                                                "message box 1: " + Big5("下載中… 完成度 87 ％")}))
      << run.log;
  EXPECT_GT(run.TimeOf("map download complete"), run.TimeOf("new cQuestionBox")) << run.log;
  std::ifstream servedFile(served, std::ios::binary);
  std::ifstream fetchedFile(fetched, std::ios::binary);
  std::stringstream servedBytes, fetchedBytes;
  servedBytes << servedFile.rdbuf();
  fetchedBytes << fetchedFile.rdbuf();
  EXPECT_TRUE(fetchedBytes.str() == servedBytes.str()) << fetchedBytes.str().size();
  EXPECT_FALSE(fs::exists(fetched.string() + ".part"));
}

// Whether a side's log holds the text now.
bool SideLogHas(const std::string& side, const std::string& text) {
  std::ifstream in(fs::path(side) / "zandor.log");
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return log.find(text) != std::string::npos;
}

// Whether a process ended and was waited for by the time the deadline passes.
bool Gone(pid_t pid) {
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(testing_support::DeadlineMs());
  while (fs::exists("/proc/" + std::to_string(pid))) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

class InternetProgramTest : public client::test::cSidesProgramTest {
 protected:
  InternetProgramTest() : cSidesProgramTest("internet_program") {}

  // A side's program from the Internet log-in on this port's lobby, its screen captured 300 ms before the
  // deadline (where a script stopped). extra: more "NAME=value" words.
  sProgramRun RunSide(const std::string& side, const cScript& input, uint16_t port,
                      const std::string& extra = "") const {
    return cSidesProgramTest::RunSide(side, input, "--internet-login", Environment(port) + " " + extra);
  }

  std::pair<sProgramRun, sProgramRun> RunBoth(const cScript& a, const cScript& b, uint16_t port) {
    const std::vector<sProgramRun> runs = RunAll({a, b}, "--internet-login", Environment(port));
    return {runs[0], runs[1]};
  }

  static std::string Environment(uint16_t port) {
    return "ZANDOR_SERVER_LIST=127.0.0.1:" + std::to_string(port) +
           " ZANDOR_SHOT=" + std::to_string(testing_support::DeadlineMs() - 300) + ":shot.png";
  }
};

TEST_F(InternetProgramTest, TheJoinerDownloadsTheMissingMapJoinsAndBothReturnToTheChatRoom) {
  fs::remove(fs::path("b") / "MapData" / "Harbour.YMD");
  const cServerProcess server(kServerProgram, {"--maps", kMaps});
  ASSERT_NE(server.Port(), 0) << server.Log();
  // Once the joiner is ready the host closes the room; back in the chat room, the joiner's line is heard by
  // both (the host back first: its leaving closes the joiner's room).
  cScript a = HostToTheRoom();
  a.Wait("seat 1 ready 1").Click(1000, kLeaveRoom).CloseTips();
  a.Wait("lobby chat 0: Bob:back").Then(1000, "close");
  cScript b = JoinerToTheRoom();
  b.Click(1500, ReadyRow(1)).CloseTips().Say(2000, "back").Wait("lobby chat 0: Bob:back").Then(1000, "close");
  const auto [runA, runB] = RunBoth(a, b, server.Port());
  ASSERT_EQ(runA.exitCode, 0) << runA.log;
  ASSERT_EQ(runB.exitCode, 0) << runB.log;
  // The host's map is the server's: the game is made and its room opened without a question.
  const int hostCreates = runA.TimeOf("new cInternetCreateGame class !");
  EXPECT_GE(hostCreates, 0) << runA.log;
  EXPECT_EQ(runA.TimeOf("new cQuestionBox class !"), -1) << runA.log;
  EXPECT_GT(runA.TimeOf("new cInternetJoinGame class !"), hostCreates) << runA.log;
  // The joiner is offered the download and shown its progress from 0 to the end, then told that the map is
  // in; the game is joined once he asks again.
  ExpectDownloadShown(runB, fs::path(kMaps) / "Harbour.YMD", fs::path("b") / "MapData" / "Harbour.Ymd");
  const int downloaded = runB.TimeOf("map download complete");
  const int told = runB.TimeOf("message box 0: " + Big5("地圖檔下載完成！"));
  EXPECT_GE(told, downloaded) << runB.log;
  const std::vector<int> tasks = runB.TimesOf("new cInternetCreateGame class !");
  ASSERT_EQ(tasks.size(), 2u) << runB.log;
  EXPECT_GT(tasks[1], told) << runB.log;
  EXPECT_GT(runB.TimeOf("new cInternetJoinGame class !"), told) << runB.log;
  EXPECT_GT(runB.TimeOf("delete cInternetChatRoom class !"), downloaded) << runB.log;
  // The host closes the room: both are back in the chat room (its game tips closed) with the link up, and a
  // line of one is heard by both.
  for (const sProgramRun* run : {&runA, &runB}) {
    const std::vector<int> rooms = run->TimesOf("new cInternetChatRoom class !");
    ASSERT_EQ(rooms.size(), 2u) << run->log;
    EXPECT_GE(rooms[1], run->TimeOf("delete cInternetJoinGame class !")) << run->log;
    const int heard = run->TimeOf("lobby chat 0: Bob:back");
    EXPECT_GT(heard, rooms[1]) << run->log;
    EXPECT_GT(run->TimeOf("Call DestroyZandorInternetClient() !"), heard) << run->log;
  }
}

TEST_F(InternetProgramTest, AGameStartedFromTheInternetRoomStartsInBothPrograms) {
  fs::remove(fs::path("b") / "MapData" / "Harbour.YMD");
  const cServerProcess server(kServerProgram, {"--maps", kMaps});
  ASSERT_NE(server.Port(), 0) << server.Log();
  // Both ready, then the host starts the game; each closes once its game clock runs.
  cScript a = HostToTheRoom();
  a.Click(500, ReadyRow(0)).Wait("seat 1 ready 1").Click(1000, kStartGame);
  a.Wait("game clock starts").Then(1000, "close");
  cScript b = JoinerToTheRoom();
  b.Click(1500, ReadyRow(1)).Wait("game clock starts").Then(1000, "close");
  const auto [runA, runB] = RunBoth(a, b, server.Port());
  // The game starts in both programs once the host pressed start: the game server's start of the game
  // reaches both once each has answered its own seat's ready question, and each program's clock runs.
  for (const sProgramRun* run : {&runA, &runB}) {
    ASSERT_EQ(run->exitCode, 0) << run->log;
    const int start = run->TimeOf("game start: 12 seats on \\Harbour.ymd");
    EXPECT_GT(start, run->TimeOf("seat 1 ready 1")) << run->log;
    EXPECT_GE(run->TimeOf("delete cInternetJoinGame class !"), start) << run->log;
    EXPECT_GT(run->TimeOf("game clock starts, time limit 3600000 ms"), start) << run->log;
    EXPECT_EQ(run->TimeOf("end screen"), -1) << run->log;
  }
  EXPECT_GT(runA.TimeOf("game start: "), runA.TimeOf("input mouse left up " + std::string(kStartGame)))
      << runA.log;
}

// The joiner's program stops (SIGSTOP) once its seat is ready, so that it never answers its seat's ready
// question after the host's start. Once the lobby's limit has passed it lets the joiner go, and the game
// starts for the host, who, alone in it, wins it as it starts. Woken, the joiner finds his room closed and is
// back in the chat room, still logged in. The host makes the next game and the joiner joins it: each walks
// the first card he plays there.
TEST_F(InternetProgramTest, AJoinerSilentAtTheStartIsLetGoAndBothPlayTheNextGame) {
  fs::remove(fs::path("b") / "MapData" / "Harbour.YMD");
  // Long enough for a loaded machine's program to load the board and answer: a tenth of the tests' deadline
  // (30 s by default, the lobby's own).
  const int limit = std::max(1, testing_support::DeadlineMs() / 10000);
  const cServerProcess server(kServerProgram,
                              {"--maps", kMaps, "--game-answer-timeout", std::to_string(limit)});
  ASSERT_NE(server.Port(), 0) << server.Log();
  const std::string gone = "message box 0: " + Big5("遊戲伺服器已停止運作，");
  // In the next game: the first card played once the cards are dealt, then its walk.
  const auto walk = [](cScript& script) {
    script.Wait("move cards dealt").Click(1500, kFirstCard).Click(300, kGo).Wait("local walk of");
  };
  cScript a = HostToTheRoom();
  a.Click(500, ReadyRow(0)).Wait("seat 1 ready 1").Click(1000, kStartGame).Wait("game clock starts");
  a.Wait("result statistics opened").Key(1500, "Escape").CloseTips();
  a.Click(1000, kCreate).Wait("new cInternetListMapFile").Click(1500, kHarbourRow).Click(700, kMapOk);
  a.Wait("new cInternetJoinGame").Click(500, ReadyRow(0)).Wait("seat 1 ready 1").Click(1000, kStartGame);
  // The one left in a game wins it: the host leaves the next game once the joiner has, who leaves it some
  // seconds after his walk, time for the host's.
  walk(a);
  a.Wait("OnPlayerLeaveGame!").Then(1000, "close");
  // Back in the chat room with the message, the joiner joins the host's next game once the first is off the
  // list and the next one on it.
  cScript b = JoinerToTheRoom();
  b.Click(1500, ReadyRow(1))
      .Wait("seat 1 ready 1")
      .Wait(gone)
      .Click(1500, kAnywhere)
      .Wait("delete cMessageBox");
  b.Click(1000, kTipClose).Wait("delete cTipBox").Wait("lobby lists: 0 games").Wait("lobby lists: 1 games");
  b.Click(1000, kFirstGameRow).Click(500, kJoin).Wait("new cInternetJoinGame").Click(1500, ReadyRow(1));
  walk(b);
  b.Then(10000, "close");
  // Stopped once his seat is ready, woken once the host's game clock runs.
  pid_t joiner = 0;
  std::thread stopper([&] {
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(testing_support::DeadlineMs());
    while (!SideLogHas("b", "seat 1 ready 1") && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const fs::path folder = fs::absolute("b");
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::error_code error;
      if (fs::read_symlink(entry.path() / "exe", error).filename() == "Zandor" &&
          fs::read_symlink(entry.path() / "cwd", error) == folder)
        joiner = static_cast<pid_t>(std::stoi(entry.path().filename().string()));
    }
    if (joiner <= 0) return;
    ::kill(joiner, SIGSTOP);
    while (!SideLogHas("a", "game clock starts") && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(joiner, SIGCONT);
  });
  const auto [runA, runB] = RunBoth(a, b, server.Port());
  stopper.join();
  ASSERT_GT(joiner, 0);
  ASSERT_EQ(runA.exitCode, 0) << runA.log;
  ASSERT_EQ(runB.exitCode, 0) << runB.log;
  // The lobby let the joiner go at the first start, and no one at the next.
  const std::string log = server.Log();
  const size_t letGo = log.find("lobby: game 100: Bob did not answer the start's ready question in time");
  ASSERT_NE(letGo, std::string::npos) << log;
  EXPECT_EQ(log.find("Ann did not answer"), std::string::npos) << log;
  EXPECT_EQ(log.find("did not answer", log.find('\n', letGo)), std::string::npos) << log;
  // The host's game waited for the joiner the lobby's limit, then started, and ended at once.
  const int started = runA.TimeOf("game start: 12 seats on \\Harbour.ymd");
  const std::vector<int> clocks = runA.TimesOf("game clock starts, ");
  ASSERT_GE(started, 0) << runA.log;
  ASSERT_EQ(clocks.size(), 2u) << runA.log;
  EXPECT_GT(clocks[0], started + limit * 1000 - 2000) << runA.log;
  EXPECT_LT(clocks[0], started + limit * 1000 + 10000) << runA.log;
  EXPECT_EQ(runA.TimeOf("end screen 9"), -1) << runA.log;
  // The joiner never played the first game: his room closed under the start, and he is back in the chat room
  // with the message; his game clock ran only in the next game.
  const int closed = runB.TimeOf("end screen 9 -1");
  EXPECT_GT(closed, runB.TimeOf("seat 1 ready 1")) << runB.log;
  const std::vector<int> rooms = runB.TimesOf("new cInternetChatRoom class !");
  ASSERT_GE(rooms.size(), 2u) << runB.log;
  EXPECT_GT(rooms.back(), closed) << runB.log;
  EXPECT_GT(runB.TimeOf(gone), closed) << runB.log;
  const std::vector<int> joined = runB.TimesOf("new cInternetJoinGame class !");
  ASSERT_EQ(joined.size(), 2u) << runB.log;
  EXPECT_GT(joined[1], closed) << runB.log;
  EXPECT_GT(runB.TimeOf("game clock starts, "), joined[1]) << runB.log;
  // In the next game each sent the move of the card he chose, and his character walked it.
  for (const auto& [run, seat] : {std::pair{&runA, 0}, std::pair{&runB, 1}}) {
    const int move = run->TimeOf("player command 10 seat " + std::to_string(seat) + " cards ");
    EXPECT_GT(move, run->TimesOf("game clock starts, ").back()) << run->log;
    EXPECT_GT(run->TimeOf("local walk of "), move) << run->log;
  }
}

TEST_F(InternetProgramTest, AGameIsPlayedToItsLimitAndBothComeBackToTheChatRoom) {
  // The server's Harbour and the host's are the short game; the joiner downloads it.
  // The server's folder (the scratch folder itself) and the host's.
  ShortenHarbour({".", "a"});
  fs::remove(fs::path("b") / "MapData" / "Harbour.YMD");
  const cServerProcess server(kServerProgram, {"--maps", (folder_.path() / "MapData").string()});
  ASSERT_NE(server.Port(), 0) << server.Log();
  // Both ready, the host starts; in the game the host's chat line "!time 30" moves the end half a minute
  // on. Both close their statistics; the joiner only once the host has left the game's room for the chat
  // room (the joiner's lobby link hears it under the statistics), so that the joiner's line after its return
  // reaches a host already listening.
  cScript a = HostToTheRoom();
  a.Click(500, ReadyRow(0)).Wait("seat 1 ready 1").Click(1000, kStartGame).Wait("move cards dealt");
  a.Key(2000, "T")
      .Then(1000, "text !time 30")
      .Key(1000, "Return")
      .Wait("result statistics opened")
      .Key(1500, "Escape")
      .CloseTips();
  a.Say(500, "here").Wait("lobby chat 0: Bob:back");
  // The ended game is off the list: the host makes a game on the same map again, with no question.
  a.Click(1000, kCreate).Wait("new cInternetListMapFile").Click(1500, kHarbourRow).Click(700, kMapOk);
  a.Wait("new cInternetJoinGame").Then(1000, "close");
  cScript b = JoinerToTheRoom();
  b.Click(1500, ReadyRow(1)).Wait("result statistics opened").Wait("OnPlayerLeaveGame!").Key(1500, "Escape");
  b.CloseTips()
      .Say(500, "back")
      .Wait("lobby chat 0: Bob:back")
      .Wait("lobby lists: 1 games")
      .Then(1000, "close");
  const auto [runA, runB] = RunBoth(a, b, server.Port());
  ASSERT_EQ(runA.exitCode, 0) << runA.log;
  ASSERT_EQ(runB.exitCode, 0) << runB.log;
  for (const sProgramRun* run : {&runA, &runB}) {
    ASSERT_GE(run->TimeOf("game start: 12 seats on \\Harbour.ymd"), 0) << run->log;
    ASSERT_GE(run->TimeOf("result line"), 0) << run->log;
  }
  // The joiner played on the server's short copy, downloaded in chunks.
  ExpectDownloadShown(runB, fs::path("MapData") / "Harbour.YMD", fs::path("b") / "MapData" / "Harbour.Ymd");
  // The cheat moved the game's end to half a minute on; both ended there, with the same ranking of both
  // players.
  EXPECT_EQ(runA.LinesWith("chat command "), std::vector<std::string>{"chat command 9 value 30"}) << runA.log;
  const std::vector<int> ranking = RankedSeats(runA);
  EXPECT_EQ(ranking.size(), 2u) << runA.log;
  EXPECT_EQ(RankedSeats(runB), ranking) << runB.log;
  // Both back in the Internet chat room with the lobby's link up: the joiner's line after its return is
  // heard by both.
  for (const sProgramRun* run : {&runA, &runB}) {
    const int ranked = run->TimeOf("statistics rank 0 ");
    EXPECT_GT(ranked, run->TimeOf("end screen ")) << run->log;
    const int room = run->TimesOf("new cInternetChatRoom class !").back();
    EXPECT_GT(room, ranked) << run->log;
    const int heard = run->TimeOf("lobby chat 0: Bob:back");
    EXPECT_GT(heard, room) << run->log;
    EXPECT_GT(run->TimeOf("Call DestroyZandorInternetClient() !"), heard) << run->log;
    EXPECT_EQ(run->TimeOf(Big5("您的程式和伺服器已斷線，")), -1) << run->log;
  }
  // Both left the ended game's room on the lobby: it went off the list and its process ended; the host's
  // new game on the same map was made without a question and listed for the joiner.
  const std::string log = server.Log();
  const size_t ended = log.find("lobby: game 100 ended");
  ASSERT_NE(ended, std::string::npos) << log;
  EXPECT_LT(log.find("lobby: game 100 started"), ended) << log;
  EXPECT_NE(log.find("lobby: game 100 runs in process", ended), std::string::npos) << log;
  const std::vector<int> rooms = runA.TimesOf("new cInternetJoinGame class !");
  ASSERT_EQ(rooms.size(), 2u) << runA.log;
  EXPECT_GT(rooms[1], runA.TimeOf("lobby chat 0: Bob:back")) << runA.log;
  EXPECT_EQ(runA.TimeOf("new cQuestionBox class !"), -1) << runA.log;
  const std::vector<int> empty = runB.TimesOf("lobby lists: 0 games");
  ASSERT_FALSE(empty.empty()) << runB.log;
  const int gone = empty.back();
  EXPECT_GT(gone, runB.TimeOf("result statistics opened")) << runB.log;
  const std::vector<int> listed = runB.TimesOf("lobby lists: 1 games");
  ASSERT_FALSE(listed.empty()) << runB.log;
  EXPECT_GT(listed.back(), gone) << runB.log;
}

// A third player of the lobby who asks to join a game under way: refused as started, not as full.
class cLateJoiner final : public testing_support::cLobbyTestClient {
 public:
  cLateJoiner() : cLobbyTestClient("Cid", "pw1") {}
  void OnLoginSucceeded(int32_t) override { Link().JoinGame(100, 0); }
  void OnJoinGameSucceeded() override { Refusal = 0; }
  void OnJoinGameFailed(int32_t code, int32_t, const char*) override { Refusal = code; }
  int32_t Refusal = -1;  // 0 when joined
};

// The game's own server process dies under a game that both play (a late joiner was refused it as started):
// the lobby's link stays, and both are back in its chat room, still logged in, with the message.
TEST_F(InternetProgramTest, AGameWhoseServerDiesSendsBothBackToTheChatRoomLoggedIn) {
  fs::remove(fs::path("b") / "MapData" / "Harbour.YMD");
  const cServerProcess server(kServerProgram, {"--maps", kMaps});
  ASSERT_NE(server.Port(), 0) << server.Log();
  const std::string gone = "message box 0: " + Big5("遊戲伺服器已停止運作，");
  // Each closes the message and the chat room's tips, and hears its own line.
  const auto back = [&](cScript& script, const std::string& name, const std::string& line) {
    script.Wait("game clock starts").Wait(gone).Click(1500, kAnywhere).Wait("delete cMessageBox");
    script.Click(1000, kTipClose).Wait("delete cTipBox");
    script.Say(500, line).Wait("lobby chat 0: " + name + ":" + line).Then(1000, "close");
  };
  cScript a = HostToTheRoom();
  a.Click(500, ReadyRow(0)).Wait("seat 1 ready 1").Click(1000, kStartGame);
  back(a, "Ann", "here");
  cScript b = JoinerToTheRoom();
  b.Click(1500, ReadyRow(1));
  back(b, "Bob", "back");
  // Once the clock runs in both, a late joiner asks for the game, then the game's process is killed.
  pid_t killed = 0;
  int32_t lateRefusal = -1;
  std::thread killer([&] {
    const std::regex running("game 100 runs in process ([0-9]+)");
    for (int waited = 0; waited < testing_support::DeadlineMs() && !killed; waited += 200) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      std::smatch match;
      const std::string log = server.Log();
      if (!SideLogHas("a", "game clock starts") || !SideLogHas("b", "game clock starts") ||
          !std::regex_search(log, match, running))
        continue;
      {
        cLateJoiner late;
        late.Connect(server.Port());
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(testing_support::DeadlineMs());
        while (late.Refusal == -1 && std::chrono::steady_clock::now() < until) late.Pump(50);
        lateRefusal = late.Refusal;
      }
      killed = static_cast<pid_t>(std::stoi(match[1]));
      ::kill(killed, SIGKILL);
    }
  });
  const auto [runA, runB] = RunBoth(a, b, server.Port());
  killer.join();
  ASSERT_GT(killed, 0) << server.Log();
  EXPECT_EQ(lateRefusal, net::lobby::kRefusedGameStarted) << server.Log();
  EXPECT_NE(server.Log().find("its process " + std::to_string(killed) + " was ended by signal 9"),
            std::string::npos)
      << server.Log();
  for (const auto& [run, line] : {std::pair{&runA, "Ann:here"}, std::pair{&runB, "Bob:back"}}) {
    ASSERT_EQ(run->exitCode, 0) << run->log;
    const int clock = run->TimeOf("game clock starts");
    ASSERT_GE(clock, 0) << run->log;
    // The lobby's word that the game's server is gone ends the game: the chat room with the message, the
    // link kept; the line typed there is heard.
    const int goneAt = run->TimeOf("the game's server is gone");
    EXPECT_GT(goneAt, clock) << run->log;
    EXPECT_GE(run->TimeOf("end screen 9 -1"), goneAt) << run->log;
    const int room = run->TimesOf("new cInternetChatRoom class !").back();
    EXPECT_GT(room, goneAt) << run->log;
    const int told = run->TimeOf(gone);
    EXPECT_GE(told, room) << run->log;
    const int heard = run->TimeOf("lobby chat 0: " + std::string(line));
    EXPECT_GT(heard, told) << run->log;
    EXPECT_GT(run->TimeOf("Call DestroyZandorInternetClient() !"), heard) << run->log;
    EXPECT_EQ(run->TimeOf(Big5("您的程式和伺服器已斷線，")), -1) << run->log;
    EXPECT_EQ(run->TimeOf("new cZandorTitle"), -1) << run->log;
  }
}

// The lobby stops while the results of the host's game show (a game of his alone, won as it starts), in a
// real window under a private X server; he closes the statistics once his program has heard the link break.
// The loss is told then: the lost connection's message over the title, where it takes him, and no chat room
// of the stopped lobby.
TEST_F(InternetProgramTest, TheLobbyStoppedUnderTheResultsIsToldWhenTheyCloseAndLeavesTheTitle) {
  testing_support::PrivateXServer screen;
  ASSERT_TRUE(screen.Start());
  cServerProcess server(kServerProgram, {"--maps", kMaps});
  ASSERT_NE(server.Port(), 0) << server.Log();
  const std::string lost = "message box 0: " + Big5("您的程式和伺服器已斷線，");
  cScript a = HostToTheRoom();
  a.Click(500, ReadyRow(0)).Wait("seat 0 ready 1").Click(1000, kStartGame).Wait("result statistics opened");
  a.Wait("OnDisonnected!").Key(1500, "Escape").Wait("title opened").Then(1000, "shot told.png");
  a.Click(500, kAnywhere).Wait("delete cMessageBox").Then(1000, "shot title.png").Then(500, "close");
  std::thread stopper([&] {
    if (LogShows("a", "result statistics opened")) server.Stop();
  });
  const sProgramRun run = RunSide("a", a, server.Port(), "SDL_VIDEODRIVER=x11 DISPLAY=" + screen.display());
  stopper.join();
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const int results = run.TimeOf("result statistics opened");
  ASSERT_GT(results, run.TimeOf("game start: 12 seats on \\Harbour.ymd")) << run.log;
  const int broken = run.TimeOf("OnDisonnected!");
  ASSERT_GT(broken, results) << run.log;
  // Told once the statistics closed, then at the title without a link; the stopped lobby's chat room never
  // entered again.
  const int closed = run.TimeOf("input key Escape down");
  ASSERT_GT(closed, broken) << run.log;
  const int end = run.TimeOf("end screen 0 -1");
  EXPECT_GT(end, closed) << run.log;
  EXPECT_GE(run.TimeOf("Call DestroyZandorInternetClient() !"), end) << run.log;
  EXPECT_EQ(run.TimesOf(lost).size(), 1u) << run.log;
  EXPECT_GE(run.TimeOf(lost), end) << run.log;
  EXPECT_GE(run.TimeOf("title opened"), end) << run.log;
  EXPECT_LT(run.TimesOf("new cInternetChatRoom class !").back(), results) << run.log;
  // The message over the title: the screen's middle differs where the box stands.
  constexpr int kBoxX = 220, kBoxY = 70, kBoxWidth = 240, kBoxHeight = 120;
  EXPECT_GT(Differing("a/told.png", kBoxX, kBoxY, "a/title.png", kBoxX, kBoxY, kBoxWidth, kBoxHeight),
            kBoxWidth * kBoxHeight / 4);
}

// A host of the lobby, out of the program: it makes a game on the server's Harbour once logged in and keeps
// its link (it asks for no seat).
class cLobbyHost final : public testing_support::cLobbyTestClient {
 public:
  cLobbyHost() : cLobbyTestClient("Cid", "pw1") {}
  void OnLoginSucceeded(int32_t) override {
    uint8_t property[net::lobby::kPropertyBytes] = {};
    std::strcpy(reinterpret_cast<char*>(property), "Harbour");
    std::ifstream in(fs::path(kMaps) / "Harbour.YMD", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const net::sDigest digest = net::Md5(bytes.data(), bytes.size());
    std::memcpy(property + 32, digest.data(), digest.size());
    Link().CreateGame("Cids", 0, 0, 4, sizeof property, property);
  }
};

// The step at which the game's process ends or hangs (see testing/stepped_game_server.cpp), who asks for the
// seat, and the message that ends the creation or join task.
struct sSeatFault {
  const char* step;
  bool host;   // the program creates the game; else it joins the game of a host out of the program
  bool made;   // the process made the room: the lobby closes it; else the lobby refuses the create
  bool hangs;  // the process hangs there past the lobby's limit for its answers; else it ends
  // The host breaks off the wait for his seat with Escape, within the lobby's limit (its default).
  bool escape = false;
};

std::ostream& operator<<(std::ostream& out, const sSeatFault& fault) {
  return out << (fault.host ? "host, " : "joiner, ") << fault.step << (fault.hangs ? ", hangs" : "")
             << (fault.escape ? ", escape" : "");
}

class InternetSeatFaultTest : public InternetProgramTest, public testing::WithParamInterface<sSeatFault> {};

// The lobby's game process ends, or hangs past the lobby's limit, at a step between the create or the join
// and the seat's answer: the lobby refuses the create, or closes the room it has made and takes the player
// back to its chat room. The task ends with the message that the game's server is gone (a crash is not the
// lobby being busy; the player's own Escape is told as his), the player closes it and is in the chat room,
// still logged in: a line typed there is heard.
TEST_P(InternetSeatFaultTest, TheTaskEndsWithTheMessageInTheChatRoom) {
  const sSeatFault& fault = GetParam();
  ASSERT_EQ(::setenv("ZANDOR_TEST_GAME_STEP", fault.step, 1), 0);
  ASSERT_EQ(::setenv("ZANDOR_TEST_GAME_HANGS", fault.hangs ? "1" : "0", 1), 0);
  std::vector<std::string> options = {"--maps", kMaps, "--game-server",
                                      ZANDOR_BINARY_DIR "/stepped_game_server"};
  // Long enough for the process to start and make the room when it hangs later: a sixtieth of the deadline
  // (a second at least).
  if (fault.hangs && !fault.escape) {
    const int seconds = std::max(1, testing_support::DeadlineMs() / 60000);
    options.insert(options.end(), {"--game-answer-timeout", std::to_string(seconds)});
  }
  const cServerProcess server(kServerProgram, options);
  ::unsetenv("ZANDOR_TEST_GAME_STEP");
  ::unsetenv("ZANDOR_TEST_GAME_HANGS");
  ASSERT_NE(server.Port(), 0) << server.Log();
  const std::string told =
      "message box 0: " + (fault.escape ? Big5("您已取消開啟或加入遊戲！") : Big5("該遊戲的伺服器已關閉！"));
  // A joiner's task that sees the game leave the lobby's list before the lobby's word on its end comes tells
  // that the game is not to be found instead.
  const std::string toldGone = "message box 0: " + Big5("無法取得該遊戲相關資訊！");
  cScript script;
  std::atomic<bool> done = false;
  std::thread hostThread;
  if (fault.host) {
    script = LogIn("Ann");
    script.CloseTips().Click(500, kCreate).Wait("new cInternetListMapFile");
    script.Click(1500, kHarbourRow).Click(700, kMapOk).Wait("new cInternetCreateGame");
  } else {
    // The host's game is made before the joiner logs in; the joiner has the server's map.
    hostThread = std::thread([&] {
      cLobbyHost host;
      host.Connect(server.Port());
      while (!done) host.Pump(50);
    });
    script = LogIn("Ann");
    script.Wait("lobby lists: 1 games").Click(1000, kTipClose).Wait("delete cTipBox");
    script.Click(500, kFirstGameRow).Wait("delete cMessageBox");
    script.Click(500, kJoin).Wait("new cInternetCreateGame");
  }
  if (fault.escape) script.Wait("create game reply 1").Key(1500, "Escape");
  script.Wait(fault.host ? told : "message box 0: ").Click(1500, kAnywhere).Wait("delete cMessageBox");
  script.Say(500, "still here").Wait("lobby chat 0: Ann:still here").Then(1000, "close");
  const sProgramRun run = RunSide("a", script, server.Port());
  done = true;
  if (hostThread.joinable()) hostThread.join();
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_NE(server.Log().find(std::string("stepped game server: ") + fault.step), std::string::npos)
      << server.Log();
  EXPECT_EQ(server.Log().find(" hung: ") != std::string::npos, fault.hangs && !fault.escape) << server.Log();
  // The game ends on the lobby: the host broken off left its room.
  EXPECT_NE(server.Log().find("game 100 ended"), std::string::npos) << server.Log();
  const int asked = run.TimeOf("new cInternetCreateGame class !");
  const bool seenGone = !fault.host && run.TimeOf("joined game 100 is gone") != -1;
  const int shown = run.TimeOf(seenGone ? toldGone : told);
  EXPECT_GT(shown, asked) << run.log;
  // A room never made is the create's refusal; a room made is closed under the player. A process that ends
  // right after making the room may be seen gone before its answer: then either is told, with one message.
  if (fault.hangs || std::string(fault.step) != "created") {
    EXPECT_EQ(run.TimeOf("OnCreateGameFailed!") != -1, !fault.made) << run.log;
  }
  EXPECT_GE(run.TimeOf("delete cInternetCreateGame class !"), shown) << run.log;
  EXPECT_EQ(run.TimeOf("new cInternetJoinGame"), -1) << run.log;
  EXPECT_EQ(run.TimeOf("delete cInternetChatRoom"), -1) << run.log;
  const int heard = run.TimeOf("lobby chat 0: Ann:still here");
  EXPECT_GT(heard, shown) << run.log;
  EXPECT_GT(run.TimeOf("Call DestroyZandorInternetClient() !"), heard) << run.log;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, InternetSeatFaultTest,
    testing::Values(sSeatFault{"create", true, false, false}, sSeatFault{"created", true, true, false},
                    sSeatFault{"seat", true, true, false}, sSeatFault{"hang", true, true, false},
                    sSeatFault{"link", false, true, false}, sSeatFault{"seat", false, true, false},
                    sSeatFault{"create", true, false, true}, sSeatFault{"created", true, true, true},
                    sSeatFault{"seat", true, true, true}, sSeatFault{"link", false, true, true},
                    sSeatFault{"seat", false, true, true}, sSeatFault{"created", true, true, true, true}),
    [](const testing::TestParamInfo<sSeatFault>& step) {
      return std::string(step.param.host ? "Host" : "Joiner") + "_" + step.param.step +
             (step.param.hangs ? "_hangs" : "") + (step.param.escape ? "_escape" : "");
    });

// Two programs in a game whose process hangs after it made the room (see testing/stepped_game_server.cpp),
// and where each player is when the lobby, past its limit for a seat's answer or for its silence, ends the
// game.
struct sRoomHang {
  const char* step;
  bool hostInRoom;  // the host's seat was granted: he is in his room; else he waits for it
};

std::ostream& operator<<(std::ostream& out, const sRoomHang& hang) {
  return out << hang.step << (hang.hostInRoom ? ", host in the room" : ", host waiting");
}

class InternetRoomHangTest : public InternetProgramTest, public testing::WithParamInterface<sRoomHang> {};

// A makes the game, B joins it from the list; the process hangs at the step. The lobby ends the game: the
// waiting joiner's task, and the host's wait or his room, end with the message that the game's server is
// gone; both close it and are in the chat room, still logged in: the line each types there is heard.
TEST_P(InternetRoomHangTest, BothAreToldAndBackInTheChatRoomLoggedIn) {
  const sRoomHang& hang = GetParam();
  ASSERT_EQ(::setenv("ZANDOR_TEST_GAME_STEP", hang.step, 1), 0);
  ASSERT_EQ(::setenv("ZANDOR_TEST_GAME_HANGS", "1", 1), 0);
  // The joiner logs in and joins within the lobby's limit while the host's seat waits: a tenth of the test
  // deadline (30 s by default; the lobby's own default), which a slow machine raises.
  const std::string limit = std::to_string(std::max(1, testing_support::DeadlineMs() / 10000));
  const cServerProcess server(kServerProgram,
                              {"--maps", kMaps, "--game-server", ZANDOR_BINARY_DIR "/stepped_game_server",
                               "--game-answer-timeout", limit});
  ::unsetenv("ZANDOR_TEST_GAME_STEP");
  ::unsetenv("ZANDOR_TEST_GAME_HANGS");
  ASSERT_NE(server.Port(), 0) << server.Log();
  const std::string told = "message box 0: " + Big5("該遊戲的伺服器已關閉！");
  const auto back = [&](cScript& script, bool inRoom, const std::string& name, const std::string& line) {
    script.Wait(told).Click(1500, kAnywhere).Wait("delete cMessageBox");
    // The chat room entered again opens its game tips.
    if (inRoom) script.Click(1000, kTipClose).Wait("delete cTipBox");
    script.Say(500, line).Wait("lobby chat 0: " + name + ":" + line).Then(1000, "close");
  };
  cScript a = LogIn("Ann");
  a.CloseTips().Click(500, kCreate).Wait("new cInternetListMapFile");
  a.Click(1500, kHarbourRow).Click(700, kMapOk).Wait("new cInternetCreateGame");
  if (hang.hostInRoom) a.Wait("new cInternetJoinGame");
  back(a, hang.hostInRoom, "Ann", "here");
  // B has the server's map: the game chosen, its digest matched, then JOIN.
  cScript b = LogIn("Bob");
  b.Wait("lobby lists: 1 games").Click(1000, kTipClose).Wait("delete cTipBox");
  b.Click(500, kFirstGameRow).Wait("delete cMessageBox").Click(500, kJoin).Wait("new cInternetCreateGame");
  back(b, false, "Bob", "back");
  const auto [runA, runB] = RunBoth(a, b, server.Port());
  const std::string log = server.Log();
  EXPECT_NE(log.find(std::string("stepped game server: ") + hang.step), std::string::npos) << log;
  EXPECT_NE(log.find(" hung: "), std::string::npos) << log;
  EXPECT_NE(log.find("game 100 ended"), std::string::npos) << log;
  for (const auto& [run, line] : {std::pair{&runA, "Ann:here"}, std::pair{&runB, "Bob:back"}}) {
    ASSERT_EQ(run->exitCode, 0) << run->log;
    const int shown = run->TimeOf(told);
    EXPECT_GT(shown, run->TimeOf("new cInternetCreateGame class !")) << run->log;
    if (run == &runA && hang.hostInRoom) {
      // The room is left for the chat room, and the message told there.
      const int left = run->TimeOf("delete cInternetJoinGame class !");
      EXPECT_GT(left, run->TimeOf("new cInternetJoinGame class !")) << run->log;
      const std::vector<int> rooms = run->TimesOf("new cInternetChatRoom class !");
      ASSERT_EQ(rooms.size(), 2u) << run->log;
      EXPECT_GE(rooms[1], left) << run->log;
      EXPECT_GE(shown, rooms[1]) << run->log;
    } else {
      // The task ends with the message, no room opened and the chat room never left.
      EXPECT_GE(run->TimeOf("delete cInternetCreateGame class !"), shown) << run->log;
      EXPECT_EQ(run->TimeOf("new cInternetJoinGame"), -1) << run->log;
      EXPECT_EQ(run->TimeOf("delete cInternetChatRoom"), -1) << run->log;
    }
    const int heard = run->TimeOf("lobby chat 0: " + std::string(line));
    EXPECT_GT(heard, shown) << run->log;
    EXPECT_GT(run->TimeOf("Call DestroyZandorInternetClient() !"), heard) << run->log;
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, InternetRoomHangTest,
                         testing::Values(sRoomHang{"seat", false}, sRoomHang{"link", true},
                                         sRoomHang{"guest", true}),
                         [](const testing::TestParamInfo<sRoomHang>& hang) {
                           return std::string(hang.param.step) + (hang.param.hostInRoom ? "_HostInRoom" : "");
                         });

// The game's real server stops (SIGSTOP) while the host sits in his room; then B presses JOIN. B's seat goes
// unanswered past the lobby's limit, or the process's silence passes it: the lobby ends the game, and both
// are told, the host back from his room and B from his wait, in the chat room and logged in.
TEST_F(InternetProgramTest, AGameServerStoppedUnderTheHostsRoomEndsItForBothWithTheMessage) {
  const cServerProcess server(kServerProgram, {"--maps", kMaps, "--game-answer-timeout", "15"});
  ASSERT_NE(server.Port(), 0) << server.Log();
  const std::string told = "message box 0: " + Big5("該遊戲的伺服器已關閉！");
  cScript a = LogIn("Ann");
  a.CloseTips().Click(500, kCreate).Wait("new cInternetListMapFile");
  a.Click(1500, kHarbourRow).Click(700, kMapOk).Wait("new cInternetJoinGame");
  a.Wait(told)
      .Click(1500, kAnywhere)
      .Wait("delete cMessageBox")
      .Click(1000, kTipClose)
      .Wait("delete cTipBox");
  a.Say(500, "here").Wait("lobby chat 0: Ann:here").Then(1000, "close");
  // B joins once the test's own player has come onto the server, after the game's server was stopped.
  cScript b = LogIn("Bob");
  b.Wait("lobby lists: 1 games").Wait("OnPlayerEnterServer!").Click(1000, kTipClose).Wait("delete cTipBox");
  b.Click(500, kFirstGameRow).Wait("delete cMessageBox").Click(500, kJoin).Wait("new cInternetCreateGame");
  b.Wait(told).Click(1500, kAnywhere).Wait("delete cMessageBox");
  b.Say(500, "back").Wait("lobby chat 0: Bob:back").Then(1000, "close");
  pid_t stopped = 0;
  std::atomic<bool> done = false;
  std::thread stopper([&] {
    const std::regex running("game 100 runs in process ([0-9]+)");
    for (int waited = 0; waited < 200000 && !done; waited += 200) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      std::smatch match;
      const std::string log = server.Log();
      if (!SideLogHas("a", "new cInternetJoinGame") || !std::regex_search(log, match, running)) continue;
      stopped = static_cast<pid_t>(std::stoi(match[1]));
      ::kill(stopped, SIGSTOP);
      break;
    }
    if (!stopped) return;
    testing_support::cLobbyTestClient watcher("Cid", "pw1");  // logs in, and nothing more
    watcher.Connect(server.Port());
    while (!done) watcher.Pump(50);
  });
  const auto [runA, runB] = RunBoth(a, b, server.Port());
  done = true;
  stopper.join();
  ASSERT_GT(stopped, 0) << server.Log();
  const std::string log = server.Log();
  EXPECT_NE(log.find(" hung: "), std::string::npos) << log;
  for (const auto& [run, line] : {std::pair{&runA, "Ann:here"}, std::pair{&runB, "Bob:back"}}) {
    ASSERT_EQ(run->exitCode, 0) << run->log;
    const int shown = run->TimeOf(told);
    EXPECT_GT(shown, 0) << run->log;
    EXPECT_GT(run->TimeOf("lobby chat 0: " + std::string(line)), shown) << run->log;
  }
  EXPECT_GE(runA.TimeOf(told), runA.TimesOf("new cInternetChatRoom class !").back()) << runA.log;
  EXPECT_GE(runB.TimeOf("delete cInternetCreateGame class !"), runB.TimeOf(told)) << runB.log;
  EXPECT_EQ(runB.TimeOf("new cInternetJoinGame"), -1) << runB.log;
}

// Where the players are when the game's real server process is stopped (SIGSTOP).
enum class eStoppedAt {
  kBothInTheRoom,    // B joined A's room and is ready
  kHostAloneInRoom,  // B, in the chat room, sees the game listed
  kOnTheBoard,       // the game started in both
};

const char* NameOf(eStoppedAt at) {
  switch (at) {
    case eStoppedAt::kBothInTheRoom:
      return "BothInTheRoom";
    case eStoppedAt::kHostAloneInRoom:
      return "HostAloneInTheRoom";
    case eStoppedAt::kOnTheBoard:
      return "OnTheBoard";
  }
  return "";
}

std::ostream& operator<<(std::ostream& out, eStoppedAt at) {
  return out << NameOf(at);
}

class InternetStoppedServerTest : public InternetProgramTest,
                                  public testing::WithParamInterface<eStoppedAt> {};

// The game's process stops answering where the case puts the players; nobody presses anything. Past the
// lobby's silence limit the lobby kills it and ends the game as for a process that died: whoever was in it is
// told with the message of a lost game server and is back in the chat room, still logged in; a player in the
// chat room sees the game leave the list. Each then hears the line he types there.
TEST_P(InternetStoppedServerTest, BothAreToldAndBackInTheChatRoomLoggedIn) {
  const eStoppedAt at = GetParam();
  fs::remove(fs::path("b") / "MapData" / "Harbour.YMD");
  // A tenth of the test deadline (30 s by default, the lobby's own), which a slow machine raises.
  const std::string silence = std::to_string(std::max(1, testing_support::DeadlineMs() / 10000));
  const cServerProcess server(kServerProgram, {"--maps", kMaps, "--game-silence-timeout", silence});
  ASSERT_NE(server.Port(), 0) << server.Log();
  const std::string told =
      "message box 0: " +
      (at == eStoppedAt::kOnTheBoard ? Big5("遊戲伺服器已停止運作，") : Big5("該遊戲的伺服器已關閉！"));
  // Told, the message and the game tips of the chat room entered again closed, the player's line heard.
  const auto back = [&](cScript& script, const std::string& name, const std::string& line) {
    script.Wait(told).Click(1500, kAnywhere).Wait("delete cMessageBox").Click(1000, kTipClose);
    script.Wait("delete cTipBox")
        .Say(500, line)
        .Wait("lobby chat 0: " + name + ":" + line)
        .Then(1000, "close");
  };
  cScript a = HostToTheRoom();
  cScript b;
  std::vector<std::pair<const char*, std::string>> stopWhen;  // the logs that show the moment has come
  switch (at) {
    case eStoppedAt::kBothInTheRoom:
      b = JoinerToTheRoom();
      b.Click(1500, ReadyRow(1));
      back(b, "Bob", "back");
      stopWhen = {{"a", "seat 1 ready 1"}};
      break;
    case eStoppedAt::kHostAloneInRoom:
      b = LogIn("Bob");
      b.Wait("lobby lists: 1 games").Click(1000, kTipClose).Wait("delete cTipBox");
      b.Wait("lobby lists: 0 games").Say(500, "back").Wait("lobby chat 0: Bob:back").Then(1000, "close");
      stopWhen = {{"a", "new cInternetJoinGame"}, {"b", "lobby lists: 1 games"}};
      break;
    case eStoppedAt::kOnTheBoard:
      a.Click(500, ReadyRow(0)).Wait("seat 1 ready 1").Click(1000, kStartGame).Wait("game clock starts");
      b = JoinerToTheRoom();
      b.Click(1500, ReadyRow(1)).Wait("game clock starts");
      back(b, "Bob", "back");
      stopWhen = {{"a", "game clock starts"}, {"b", "game clock starts"}};
      break;
  }
  back(a, "Ann", "here");
  pid_t stopped = 0;
  std::atomic<bool> done = false;
  std::thread stopper([&] {
    const std::regex running("game 100 runs in process ([0-9]+)");
    while (!done && !stopped) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const bool now = std::all_of(stopWhen.begin(), stopWhen.end(),
                                   [](const auto& shown) { return SideLogHas(shown.first, shown.second); });
      std::smatch match;
      const std::string log = server.Log();
      if (!now || !std::regex_search(log, match, running)) continue;
      stopped = static_cast<pid_t>(std::stoi(match[1]));
      ::kill(stopped, SIGSTOP);
    }
  });
  const auto [runA, runB] = RunBoth(a, b, server.Port());
  done = true;
  stopper.join();
  ASSERT_GT(stopped, 0) << server.Log();
  // The lobby found it silent, killed it and ended its game.
  const std::string log = server.Log();
  EXPECT_NE(log.find("game 100: its process " + std::to_string(stopped) + " hung: it sent nothing"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("lobby: game 100 ended"), std::string::npos) << log;
  EXPECT_TRUE(Gone(stopped)) << log;
  for (const auto& [run, line] : {std::pair{&runA, "Ann:here"}, std::pair{&runB, "Bob:back"}}) {
    ASSERT_EQ(run->exitCode, 0) << run->log;
    const bool inGame = run == &runA || at != eStoppedAt::kHostAloneInRoom;
    // Told, or (in the chat room) shown the game gone from the list.
    const std::vector<int> emptied = run->TimesOf("lobby lists: 0 games");
    ASSERT_TRUE(inGame || !emptied.empty()) << run->log;
    const int shown = inGame ? run->TimeOf(told) : emptied.back();
    EXPECT_GT(shown, run->TimeOf("lobby lists: 1 games")) << run->log;
    if (inGame) {
      // Out of the room or the game, into the chat room, where the message is told.
      const std::vector<int> rooms = run->TimesOf("new cInternetChatRoom class !");
      ASSERT_GE(rooms.size(), 2u) << run->log;
      EXPECT_GE(shown, rooms.back()) << run->log;
      EXPECT_GE(rooms.back(), run->TimeOf("new cInternetJoinGame class !")) << run->log;
    }
    const int heard = run->TimeOf("lobby chat 0: " + std::string(line));
    EXPECT_GT(heard, shown) << run->log;
    EXPECT_GT(run->TimeOf("Call DestroyZandorInternetClient() !"), heard) << run->log;
    EXPECT_EQ(run->TimeOf(Big5("您的程式和伺服器已斷線，")), -1) << run->log;
    EXPECT_EQ(run->TimeOf("new cZandorTitle"), -1) << run->log;
  }
}

INSTANTIATE_TEST_SUITE_P(Stops, InternetStoppedServerTest,
                         testing::Values(eStoppedAt::kBothInTheRoom, eStoppedAt::kHostAloneInRoom,
                                         eStoppedAt::kOnTheBoard),
                         [](const testing::TestParamInfo<eStoppedAt>& at) { return NameOf(at.param); });

// Both in the room of a game of the LAN server; each presses PING once the other is seated (its ready seen):
// the lobby answers the room's seat signal with both seats' addresses, and each program measures and shows
// both seats' round trips, and none for the empty seats.
TEST_F(InternetProgramTest, PingMeasuresBothSeatsThroughTheLobby) {
  fs::remove(fs::path("b") / "MapData" / "Harbour.YMD");
  const cServerProcess server(kServerProgram, {"--maps", kMaps});
  ASSERT_NE(server.Port(), 0) << server.Log();
  // The host pings once the joiner is ready, then gets ready himself; the joiner pings once the host is
  // ready, then takes his ready back, after which the host closes.
  cScript a = HostToTheRoom();
  a.Wait("seat 1 ready 1").Click(1000, kPing).Wait("seat 1 ping ").Click(1000, ReadyRow(0));
  a.Wait("seat 1 ready 0").Then(1000, "close");
  cScript b = JoinerToTheRoom();
  b.Click(1500, ReadyRow(1)).Wait("seat 0 ready 1").Click(1000, kPing).Wait("seat 1 ping ");
  b.Click(1000, ReadyRow(1)).Wait("seat 1 ready 0").Then(1000, "close");
  const auto [runA, runB] = RunBoth(a, b, server.Port());
  for (const sProgramRun* run : {&runA, &runB}) {
    ASSERT_EQ(run->exitCode, 0) << run->log;
    const std::vector<std::string> pings = run->LinesWith(" ms to ");
    ASSERT_EQ(pings.size(), 2u) << run->log;
    const std::regex measured("seat ([01]) ping ([0-9]+) ms to 127\\.0\\.0\\.1");
    for (size_t seat = 0; seat < pings.size(); ++seat) {
      std::smatch match;
      ASSERT_TRUE(std::regex_search(pings[seat], match, measured)) << pings[seat];
      EXPECT_EQ(match[1], std::to_string(seat));
    }
    EXPECT_GT(run->TimeOf("seat 0 ping "), run->TimeOf("input mouse left up " + std::string(kPing)))
        << run->log;
  }
}

TEST_F(InternetProgramTest, ADownloadTheServerRefusesIsToldAndNothingIsWritten) {
  // The server lists Harbour and tells its digest but hands it out to nobody; the host lacks it.
  fs::remove(fs::path("a") / "MapData" / "Harbour.YMD");
  const cServerProcess server(kServerProgram, {"--maps", kMaps, "--withhold-map", "Harbour"});
  ASSERT_NE(server.Port(), 0) << server.Log();
  cScript a = LogIn("Ann");
  a.CloseTips().Click(500, kCreate).Wait("new cInternetListMapFile").Click(1500, kHarbourRow);
  a.Click(700, kMapOk).Wait("new cQuestionBox").Click(900, kQuestionOk);
  a.Wait("message box 0: " + Big5("無法下載該地圖檔！")).Click(900, kAnywhere).Wait("delete cMessageBox");
  a.Then(1000, "close");
  const sProgramRun run = RunSide("a", a, server.Port());
  ASSERT_EQ(run.exitCode, 0) << run.log;
  // Asked, the download's progress from 0, then the refusal; the task ends and the chat room stays.
  const int asked = run.TimeOf("new cQuestionBox class !");
  const int started = run.TimeOf("message box 1: " + Big5("下載中… 完成度 0 ％"));
  const int refused = run.TimeOf("message box 0: " + Big5("無法下載該地圖檔！"));
  EXPECT_GT(started, asked) << run.log;
  EXPECT_GT(refused, started) << run.log;
  EXPECT_GE(run.TimeOf("delete cInternetCreateGame class !"), refused) << run.log;
  EXPECT_EQ(run.TimeOf("new cInternetJoinGame"), -1) << run.log;
  EXPECT_EQ(run.TimeOf("delete cInternetChatRoom"), -1) << run.log;
  EXPECT_EQ(run.TimeOf("map download complete"), -1) << run.log;
  EXPECT_NE(server.Log().find("download of Harbour refused to Ann"), std::string::npos) << server.Log();
  // No file and no part of one.
  for (const auto& entry : fs::directory_iterator(fs::path("a") / "MapData"))
    EXPECT_EQ(entry.path().filename().string().rfind("Harbour", 0), std::string::npos) << entry.path();
}

// The host's copy of the map differs from the server's and the download's file cannot be made: its name is
// held by a folder (the tests run as root, for whom no permission would refuse it). The download is refused
// with its message, the old map stays and nothing of the download does; the player is in the chat room.
TEST_F(InternetProgramTest, ADownloadThatCannotBeWrittenIsToldAndTheOldMapStays) {
  const fs::path map = fs::path("a") / "MapData" / "Harbour.YMD";
  std::ofstream(map, std::ios::binary) << "old map";
  fs::create_directories(map.string() + ".part");
  const cServerProcess server(kServerProgram, {"--maps", kMaps});
  ASSERT_NE(server.Port(), 0) << server.Log();
  const std::string told = "message box 0: " + Big5("無法寫入地圖檔，");
  cScript a = LogIn("Ann");
  a.CloseTips().Click(500, kCreate).Wait("new cInternetListMapFile").Click(1500, kHarbourRow);
  a.Click(700, kMapOk).Wait("new cQuestionBox").Click(900, kQuestionOk);
  a.Wait(told).Click(900, kAnywhere).Wait("delete cMessageBox");
  a.Say(500, "still here").Wait("lobby chat 0: Ann:still here").Then(1000, "close");
  const sProgramRun run = RunSide("a", a, server.Port());
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const int started = run.TimeOf("message box 1: " + Big5("下載中… 完成度 0 ％"));
  const int refused = run.TimeOf(told);
  EXPECT_GT(started, run.TimeOf("new cQuestionBox class !")) << run.log;
  EXPECT_GT(refused, started) << run.log;
  EXPECT_GE(run.TimeOf("map download refused: its file cannot be opened"), started) << run.log;
  EXPECT_GE(run.TimeOf("delete cInternetCreateGame class !"), refused) << run.log;
  EXPECT_EQ(run.TimeOf("new cInternetJoinGame"), -1) << run.log;
  EXPECT_EQ(run.TimeOf("delete cInternetChatRoom"), -1) << run.log;
  EXPECT_GT(run.TimeOf("lobby chat 0: Ann:still here"), refused) << run.log;
  // The old map, and the folder that held the download's name, as they were; nothing else.
  std::ifstream in(map, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "old map");
  std::vector<std::string> harbours;
  for (const auto& entry : fs::directory_iterator(fs::path("a") / "MapData")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Harbour", 0) == 0) harbours.push_back(name);
  }
  std::sort(harbours.begin(), harbours.end());
  EXPECT_EQ(harbours, (std::vector<std::string>{"Harbour.YMD", "Harbour.YMD.part"}));
  EXPECT_TRUE(fs::is_empty(map.string() + ".part"));
}

}  // namespace
