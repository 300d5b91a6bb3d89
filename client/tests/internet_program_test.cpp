// Two built programs and the lobby server program at once, each program in its own copy of the sample
// world, on the real clock and scripted input only: the host creates a game on a map whose digest is the
// server's; the joiner lacks the map, downloads it in chunks with the progress shown, and joins; the host
// closes the room and both are back in the Internet chat room with the link up; or both get ready and the
// game the host starts runs in both.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run_fixture.h"
#include "testing/run_command.h"
#include "testing/sample_world.h"
#include "tools/lobby_server/server_process.h"

namespace {

namespace fs = std::filesystem;
using client::test::Big5;
using client::test::sProgramRun;
using lobby_server::cServerProcess;
using testing_support::RunCommand;

constexpr const char* kServerProgram = ZANDOR_BINARY_DIR "/tools/lobby_server/lobby_server";
constexpr const char* kMaps = ZANDOR_BINARY_DIR "/data/MapData";
constexpr const char* kTipClose = "444 234";
constexpr const char* kCreate = "596 73";
constexpr const char* kMapOk = "440 374";
constexpr const char* kFirstGameRow = "120 45";
constexpr const char* kQuestionOk = "248 221";
constexpr const char* kAnywhere = "320 240";
constexpr const char* kLeaveRoom = "515 455";
constexpr const char* kStartGame = "598 455";
constexpr const char* kReady = "450 50";  // row 0's; row r 25 pixels lower

// A click held long enough for a frame of the slowest build to see it on the real clock.
std::string Click(int at, const char* where) {
  return std::to_string(at) + " mouse move " + where + "\n" + std::to_string(at + 200) + " mouse left down " +
         where + "\n" + std::to_string(at + 500) + " mouse left up " + where + "\n";
}

std::string Line(int at, const std::string& text) {
  return std::to_string(at) + " " + text + "\n";
}

// The game tips over the log-in closed, a new account and its log-in from 2200 ms, the closable message after
// it closed at 7500 ms and the game tips of the chat room at 9000 ms.
std::string LogIn(const std::string& account) {
  return Click(1500, kTipClose) + Click(2200, "470 251") + Click(3300, "500 131") +
         Line(4300, "text " + account) + Line(4700, "key Tab press") + Line(5100, "text pw1") +
         Line(5500, "key Tab press") + Line(5900, "text pw1") + Line(6400, "key Return press") +
         Click(7500, kAnywhere) + Line(8200, std::string("mouse move ") + kTipClose) + Click(9000, kTipClose);
}

class InternetProgramTest : public client::test::cProgramTest {
 protected:
  InternetProgramTest() : cProgramTest("internet_program") {
    testing_support::CopySampleWorld(".", {"."});
    for (const char* side : {"a", "b"}) {
      fs::create_directories(side);
      for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name != "a" && name != "b")
          fs::copy(entry.path(), fs::path(side) / name, fs::copy_options::recursive);
      }
      fs::create_directories(fs::path(side) / "run");
    }
  }

  // The script's lines in time order, as the program reads them.
  static std::string Sorted(const std::string& script) {
    std::vector<std::pair<int, std::string>> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) lines.emplace_back(std::stoi(line), line);
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& line : lines) out += line.second + "\n";
    return out;
  }

  sProgramRun RunSide(const std::string& side, const std::string& input, int quitAt, uint16_t port) {
    const fs::path folder = folder_.path() / side;
    std::ofstream(folder / "input.txt") << Sorted(input);
    fs::remove(folder / "zandor.log");
    const std::string command =
        "cd '" + folder.string() + "' && ZANDOR_SOUND=recording XDG_RUNTIME_DIR='" +
        (folder / "run").string() + "' ZANDOR_LOG=zandor.log ZANDOR_QUIT_AT=" + std::to_string(quitAt) +
        " ZANDOR_INPUT=input.txt ZANDOR_SERVER_LIST=127.0.0.1:" + std::to_string(port) +
        " ZANDOR_SHOT=" + std::to_string(quitAt - 300) + ":shot.png '" + kProgram +
        "' --internet-login 2>/dev/null";
    int status = 0;
    RunCommand(command, &status);
    sProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream log(folder / "zandor.log");
    std::stringstream text;
    text << log.rdbuf();
    run.log = text.str();
    return run;
  }

  std::pair<sProgramRun, sProgramRun> RunBoth(const std::string& a, const std::string& b, int quitAt,
                                              uint16_t port) {
    sProgramRun runA;
    std::thread host([&] { runA = RunSide("a", a, quitAt, port); });
    const sProgramRun runB = RunSide("b", b, quitAt, port);
    host.join();
    return {runA, runB};
  }
};

// A: the game on Harbour, the server's first map, from 10000 ms. Its room is open by 13000 ms.
std::string HostToTheRoom() {
  return LogIn("Ann") + Click(10000, kCreate) + Click(11000, "129 15") + Click(11800, kMapOk);
}

// B: the game chosen with its map missing, the download accepted, its end closed; then the game joined by a
// double click. Its room is open by 23000 ms.
std::string JoinerToTheRoom() {
  return LogIn("Bob") + Click(15000, kFirstGameRow) + Click(16500, kQuestionOk) + Click(19500, kAnywhere) +
         Line(21000, std::string("mouse move ") + kFirstGameRow) +
         Line(21100, std::string("mouse left double ") + kFirstGameRow);
}

TEST_F(InternetProgramTest, TheJoinerDownloadsTheMissingMapJoinsAndBothReturnToTheChatRoom) {
  fs::remove(fs::path("b") / "MapData" / "Harbour.YMD");
  const cServerProcess server(kServerProgram, {"--maps", kMaps});
  ASSERT_NE(server.Port(), 0) << server.Log();
  // The host closes the room at 25000 ms.
  const std::string a = HostToTheRoom() + Click(25000, kLeaveRoom) + Click(27000, kTipClose);
  const std::string b = JoinerToTheRoom() + Click(27000, kTipClose) + Line(29000, "text back") +
                        Line(29300, "key Return press");
  const auto [runA, runB] = RunBoth(a, b, 32000, server.Port());
  ASSERT_EQ(runA.exitCode, 0) << runA.log;
  ASSERT_EQ(runB.exitCode, 0) << runB.log;
  // The host's map is the server's: the game is made and its room opened.
  EXPECT_GE(runA.TimeOf("new cInternetCreateGame class !"), 11800) << runA.log;
  EXPECT_EQ(runA.TimeOf("new cQuestionBox class !"), -1) << runA.log;
  const int hostRoom = runA.TimeOf("new cInternetJoinGame class !");
  EXPECT_GE(hostRoom, 11800) << runA.log;
  // The joiner is offered the download and shown its progress from 0 to the end.
  EXPECT_GE(runB.TimeOf("new cQuestionBox class !"), 15000) << runB.log;
  const std::vector<std::string> progress = runB.LinesWith(Big5("下載中… 完成度"));
  EXPECT_EQ(progress, (std::vector<std::string>{"message box 1: " + Big5("下載中… 完成度 0 ％"),
                                                "message box 1: " + Big5("下載中… 完成度 29 ％"),
                                                "message box 1: " + Big5("下載中… 完成度 58 ％"),
                                                "message box 1: " + Big5("下載中… 完成度 87 ％")}))
      << runB.log;
  EXPECT_GE(runB.TimeOf("message box 0: " + Big5("地圖檔下載完成！")), 16500) << runB.log;
  std::ifstream served(fs::path(kMaps) / "Harbour.YMD", std::ios::binary);
  std::ifstream fetched(fs::path("b") / "MapData" / "Harbour.Ymd", std::ios::binary);
  std::stringstream servedBytes, fetchedBytes;
  servedBytes << served.rdbuf();
  fetchedBytes << fetched.rdbuf();
  EXPECT_TRUE(fetchedBytes.str() == servedBytes.str()) << fetchedBytes.str().size();
  EXPECT_FALSE(fs::exists(fs::path("b") / "MapData" / "Harbour.Ymd.part"));
  // Then the game is joined.
  EXPECT_GE(runB.TimeOf("new cInternetJoinGame class !"), 21000) << runB.log;
  EXPECT_GE(runB.TimeOf("delete cInternetChatRoom class !"), 21000) << runB.log;
  // The host closes the room: both are back in the chat room (its game tips closed) with the link up, and a
  // line of one is heard by both.
  for (const sProgramRun* run : {&runA, &runB}) {
    const std::vector<int> rooms = run->TimesOf("new cInternetChatRoom class !");
    ASSERT_EQ(rooms.size(), 2u) << run->log;
    EXPECT_GE(rooms[1], 25000) << run->log;
    EXPECT_GE(run->TimeOf("delete cInternetJoinGame class !"), 25000) << run->log;
    EXPECT_GE(run->TimeOf("lobby chat 0: Bob:back"), 29300) << run->log;
    EXPECT_GE(run->TimeOf("Call DestroyZandorInternetClient() !"), 32000) << run->log;
  }
}

TEST_F(InternetProgramTest, AGameStartedFromTheInternetRoomStartsInBothPrograms) {
  fs::remove(fs::path("b") / "MapData" / "Harbour.YMD");
  const cServerProcess server(kServerProgram, {"--maps", kMaps});
  ASSERT_NE(server.Port(), 0) << server.Log();
  // Both ready, then the host starts the game.
  const std::string a = HostToTheRoom() + Click(24000, kReady) + Click(26000, kStartGame);
  const std::string b = JoinerToTheRoom() + Click(24500, "450 75");
  const auto [runA, runB] = RunBoth(a, b, 32000, server.Port());
  // The game starts in both programs once the host pressed start: the game server's start of the game
  // reaches both once each has answered its own seat's ready question, and each program's clock runs.
  for (const sProgramRun* run : {&runA, &runB}) {
    ASSERT_EQ(run->exitCode, 0) << run->log;
    const int start = run->TimeOf("game start: 12 seats on \\Harbour.ymd");
    EXPECT_GE(start, 24500) << run->log;
    EXPECT_GE(run->TimeOf("delete cInternetJoinGame class !"), start) << run->log;
    EXPECT_GT(run->TimeOf("game clock starts, time limit 3600000 ms"), start) << run->log;
    EXPECT_EQ(run->TimeOf("end screen"), -1) << run->log;
  }
}

}  // namespace
