// Two built programs at once, each in its own copy of the sample world, on the real clock and scripted input
// only, the LAN lobby's broadcasts pinned to the loopback range: the lobby's chat both ways, one program
// hosting a game from the map-file list and the other seeing it and joining by a double click, the missing
// and differing maps, and the LAN server killed under a running room.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client_fixture.h"
#include "engine/files/save_stream.h"
#include "localserver/protocol/game_records.h"
#include "mapdoc/scenario_block.h"
#include "net/host_id.h"
#include "net/record_framing.h"
#include "platform/single_instance.h"
#include "program_run_fixture.h"
#include "testing/loopback_client.h"
#include "testing/run_command.h"
#include "testing/sample_world.h"

namespace {

namespace fs = std::filesystem;
using client::test::Big5;
using client::test::sProgramRun;
using testing_support::RunCommand;

constexpr const char* kMultiplayer = "320 258";
constexpr const char* kLan = "320 298";
constexpr const char* kNewAccount = "460 235";
constexpr const char* kLogIn = "460 315";
constexpr const char* kTipClose = "444 234";
constexpr const char* kCreate = "596 73";
constexpr const char* kMapOk = "440 374";
constexpr const char* kFirstGameRow = "120 45";
constexpr const char* kReady = "450 50";  // row 0's; row r 25 pixels lower
constexpr const char* kStart = "596 456";

// A click held long enough for a frame of the slowest build to see it on the real clock.
std::string Click(int at, const char* where) {
  return std::to_string(at) + " mouse left down " + where + "\n" + std::to_string(at + 300) +
         " mouse left up " + where + "\n";
}

// A key held like a click.
std::string Key(int at, const char* key) {
  return std::to_string(at) + " key " + key + " down\n" + std::to_string(at + 300) + " key " + key + " up\n";
}

// A click with the pointer brought there a frame before.
std::string PointedClick(int at, const char* where) {
  return std::to_string(at - 400) + " mouse move " + where + "\n" + Click(at, where);
}

std::string Line(int at, const std::string& text) {
  return std::to_string(at) + " " + text + "\n";
}

// The later lines held until the log shows the text.
std::string Wait(int at, const std::string& text) {
  return Line(at, "wait " + text);
}

// The map-file list's row r.
std::string MapRow(int r) {
  return "129 " + std::to_string(15 + 20 * r);
}

// Title to the LAN lobby under a new account; the game tips it opens with closed.
std::string EnterLobby(const std::string& name) {
  return Click(1500, kMultiplayer) + Click(2500, kLan) + Click(3500, kNewAccount) +
         Line(4300, "text " + name) + Line(4600, "key Return press") + Click(5200, kLogIn) +
         Click(6300, kTipClose);
}

// The same, each step once the program has shown what it waits for (a loaded machine's screens open late).
std::string EnterLobbyInTurn(const std::string& name) {
  return Line(0, "focus in") + Wait(0, "new cZandorTitle") + PointedClick(1500, kMultiplayer) +
         Wait(1900, "new cMultiPlayer") + PointedClick(3400, kLan) + Wait(3800, "new cSelectConnect") +
         PointedClick(5300, kNewAccount) + Wait(5700, "new cNewAccount") + Line(7200, "text " + name) +
         Line(7700, "key Return press") + Wait(7800, "delete cNewAccount") + PointedClick(9300, kLogIn) +
         Wait(9700, "new cTipBox") + PointedClick(11200, kTipClose) + Wait(11600, "delete cTipBox");
}

// A free port of the kind, at the time of asking.
uint16_t FreePort(int type) {
  const int fd = ::socket(AF_INET, type, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// The seats in the order the statistics screen ranked them.
std::vector<int> RankedSeats(const client::test::sProgramRun& run) {
  std::vector<int> seats;
  for (const std::string& line : run.LinesWith("statistics rank ")) {
    const size_t at = line.find(": seat ");
    if (at != std::string::npos) seats.push_back(std::atoi(line.c_str() + at + 7));
  }
  return seats;
}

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

class LanProgramTest : public client::test::cProgramTest {
 protected:
  LanProgramTest() : cProgramTest("lan_program") {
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
    environment_ =
        "ZANDOR_LAN_BROADCAST=127.255.255.255 ZANDOR_LAN_LOBBY_PORT=" + std::to_string(FreePort(SOCK_DGRAM)) +
        " ZANDOR_LAN_PORT=" + std::to_string(FreePort(SOCK_STREAM)) + " ZANDOR_LAN_INSTANCE=" + instance_;
  }
  ~LanProgramTest() override {
    // A server the host left running ends with the test, through its close request.
    platform::cSingleInstance::SendRequest(instance_, "close");
  }

  // The sorted map names of a side's map folder, as the map-file list shows them.
  static std::vector<std::string> MapNames(const std::string& side) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(side) / "MapData")) {
      const std::string name = entry.path().filename().string();
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      if (lower.size() > 4 && lower.ends_with(".ymd")) names.push_back(name.substr(0, name.size() - 4));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    return names;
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

  // Runs one program of a side until quitAt ms of the real clock.
  sProgramRun RunSide(const std::string& side, const std::string& input, int quitAt,
                      const std::string& extra = "") {
    const fs::path folder = folder_.path() / side;
    std::ofstream(folder / "input.txt") << Sorted(input);
    fs::remove(folder / "zandor.log");
    const std::string command =
        "cd '" + folder.string() + "' && ZANDOR_SOUND=recording XDG_RUNTIME_DIR='" +
        (folder / "run").string() + "' ZANDOR_LOG=zandor.log ZANDOR_QUIT_AT=" + std::to_string(quitAt) +
        " ZANDOR_INPUT=input.txt " + environment_ + " " + extra + " '" + kProgram + "' M 2>/dev/null";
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

  // Both sides at once.
  std::pair<sProgramRun, sProgramRun> RunBoth(const std::string& a, int quitA, const std::string& b,
                                              int quitB, const std::string& extra = "") {
    sProgramRun runA;
    std::thread host([&] { runA = RunSide("a", a, quitA, extra); });
    const sProgramRun runB = RunSide("b", b, quitB, extra);
    host.join();
    return {runA, runB};
  }

  // The host's script to its game on Harbour (open from 12600 ms on).
  std::string HostScript() {
    return EnterLobby("Alice") + Click(11000, kCreate) + Click(12000, HarbourRow().c_str()) +
           Click(12600, kMapOk);
  }

  // A's way into its own room on a map of the map-file list, each step once the program has shown what it
  // waits for (the room open from 16400 ms on).
  std::string HostInTurn(const std::string& map) {
    return EnterLobbyInTurn("Alice") + PointedClick(13000, kCreate) + Wait(13400, "new cLanListMapFile") +
           PointedClick(15000, MapRowOf(map).c_str()) + PointedClick(16000, kMapOk) +
           Wait(16400, "new cLanJoinGame");
  }
  // B's way to the game once it is listed, joined by a double click (the answer from 14400 ms on).
  static std::string JoinInTurn() {
    return EnterLobbyInTurn("Bob") + Wait(12000, "lobby lists: 1 games") +
           Line(13100, std::string("mouse move ") + kFirstGameRow) +
           Line(13500, std::string("mouse left double ") + kFirstGameRow);
  }

  // Harbour's row of the map-file list.
  static std::string HarbourRow() { return MapRowOf("Harbour"); }
  // The row of a map of the map-file list.
  static std::string MapRowOf(const std::string& map) {
    const std::vector<std::string> maps = MapNames("a");
    const auto found = std::find(maps.begin(), maps.end(), map);
    EXPECT_NE(found, maps.end()) << map;
    const int row = static_cast<int>(found - maps.begin());
    EXPECT_LT(row, 14) << map;
    return MapRow(row);
  }
  // Both sides' Harbour made a short game: cheats allowed (the chat's "!time" sets the game's end) and a time
  // limit from the start, so that the cheat has a limit to move.
  static void ShortenHarbour() {
    std::vector<uint8_t> plain = client::test::PlainStreamBytes("MapData/Harbour.YMD");
    ASSERT_GT(plain.size(), sizeof(sMapScenario));
    plain[offsetof(sMapScenario, CheatsAllowed)] = 1;
    plain[offsetof(sMapScenario, GameTimeIndex)] = 0;
    for (const char* side : {"a", "b"}) {
      const std::string path = std::string(side) + "/MapData/Harbour.YMD";
      ASSERT_TRUE(engine::SaveLoadOpen(path.c_str(), 1));
      engine::SaveLoadWriteBytes(plain.data(), static_cast<uint32_t>(plain.size()));
      ASSERT_TRUE(engine::SaveLoadClose());
    }
  }

  const std::string instance_ = "lan_program_" + std::to_string(::getpid());
  std::string environment_;
};

TEST_F(LanProgramTest, ChatBothWaysThenAHostedGameIsJoinedByADoubleClick) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  // A: two lines within 1500 ms (the second is kept), then a game on Harbour named after its map.
  const std::string a = HostScript() + Line(7000, "text hello") + Line(7200, "key Return press") +
                        Line(7500, "text again") + Line(7700, "key Return press") + Click(22000, kReady);
  // B: a line of its own, then the announced game joined by a double click; ready in seat 1.
  const std::string b = EnterLobby("Bob") + Line(9000, "text hi") + Line(9200, "key Return press") +
                        Line(17000, std::string("mouse left double ") + kFirstGameRow) +
                        Click(23000, "450 75");
  const auto [runA, runB] = RunBoth(a, 27000, b, 27000);
  ASSERT_EQ(runA.exitCode, 0) << runA.log;
  ASSERT_EQ(runB.exitCode, 0) << runB.log;
  for (const sProgramRun* run : {&runA, &runB}) {
    EXPECT_GE(run->TimeOf("lobby chat 0: Alice:hello"), 0) << run->log;
    EXPECT_GE(run->TimeOf("lobby chat 0: Bob:hi"), 0) << run->log;
    EXPECT_EQ(run->TimeOf("lobby chat 0: Alice:again"), -1) << run->log;
  }
  EXPECT_GE(runA.TimeOf("lobby chat kept: again"), 0) << runA.log;
  // Both rooms open, the host's from its own server and the guest's from the announcement.
  EXPECT_GE(runA.TimeOf("new cLanJoinGame class !"), 12600) << runA.log;
  EXPECT_GE(runB.TimeOf("lobby lists: 1 games"), 0) << runB.log;
  EXPECT_GE(runB.TimeOf("new cLanJoinGame class !"), 17000) << runB.log;
  EXPECT_GE(runB.TimeOf("delete cLanChatRoom class !"), 17000) << runB.log;
  EXPECT_EQ(runA.TimeOf("message box 0"), -1) << runA.log;
  EXPECT_EQ(runB.TimeOf("message box 0"), -1) << runB.log;
}

TEST_F(LanProgramTest, AMissingOrDifferingMapIsToldAndNotJoined) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  // B's copy of the map differs by one byte; in a second run it is gone.
  std::ofstream(fs::path("b") / "MapData" / "Harbour.YMD", std::ios::app) << 'x';
  const auto [runA, runB] =
      RunBoth(HostScript(), 22000, EnterLobby("Bob") + Click(16000, kFirstGameRow), 22000);
  ASSERT_EQ(runB.exitCode, 0) << runB.log;
  EXPECT_GE(runB.TimeOf("message box 0: " + Big5("您的地圖與伺服器的地圖不同，不允許加入遊戲！")), 16000)
      << runB.log;
  EXPECT_EQ(runB.TimeOf("new cLanJoinGame"), -1) << runB.log;
  fs::remove(fs::path("b") / "MapData" / "Harbour.YMD");
  const auto [againA, againB] =
      RunBoth(HostScript(), 22000, EnterLobby("Bob") + Click(16000, kFirstGameRow), 22000);
  EXPECT_GE(againB.TimeOf("message box 0: " + Big5("抱歉！您沒有該張地圖，")), 16000) << againB.log;
  EXPECT_EQ(againB.TimeOf("new cLanJoinGame"), -1) << againB.log;
}

TEST_F(LanProgramTest, TheServerEndingUnderTheRoomTellsBothAndLeavesTheTitleWithoutALink) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  const std::string b = JoinInTurn() + Wait(14400, "new cLanJoinGame");
  // The server is closed two seconds after B's room opened.
  std::thread killer([this] {
    const fs::path log = folder_.path() / "b" / "zandor.log";
    for (int wait = 0; wait < 1500; ++wait) {
      std::ifstream in(log);
      std::stringstream text;
      text << in.rdbuf();
      if (text.str().find("new cLanJoinGame class !") != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    platform::cSingleInstance::SendRequest(instance_, "close");
  });
  const auto [runA, runB] = RunBoth(HostInTurn("Harbour"), 90000, b, 90000, "ZANDOR_SHOT=88000:shot.png");
  killer.join();
  for (const auto* run : {&runA, &runB}) {
    ASSERT_EQ(run->exitCode, 0) << run->log;
    const int room = run->TimeOf("new cLanJoinGame class !");
    ASSERT_GE(room, 0) << run->log;
    const int end = run->TimeOf("end screen 0 -1");
    ASSERT_GT(end, room) << run->log;
    EXPECT_GE(run->TimeOf("Call DestroyZandorLanClient() !"), end) << run->log;
    EXPECT_GE(run->TimeOf("message box 0: " + Big5("您的程式和伺服器已斷線，")), end) << run->log;
    ASSERT_FALSE(run->TimesOf("title opened").empty()) << run->log;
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
      HostInTurn("Harbour") + PointedClick(18000, kReady) + PointedClick(kGame - 500, kStart) +
      Wait(kPlay, "move cards dealt") + Line(kPlay, "focus in") + Key(kPlay + 2000, "T") +
      Line(kPlay + 3000, "text hello all") + Key(kPlay + 4000, "Return") + Key(kPlay + 8000, "T") +
      Line(kPlay + 9000, "text !time 30") + Key(kPlay + 10000, "Return") +
      Wait(kPlay + 10400, "result line") + Key(kPlay + 19000, "Escape") +
      Wait(kPlay + 19400, "new cLanChatRoom class") + Line(kPlay + 25000, "close");
  const std::string b = JoinInTurn() + Wait(14400, "new cLanJoinGame") + PointedClick(16000, "450 75") +
                        Wait(kPlay, "move cards dealt") + Line(kPlay, "focus in") + Key(kPlay + 6000, "P") +
                        Wait(kPlay + 6400, "result line") + Key(kPlay + 15000, "Escape") +
                        Wait(kPlay + 15400, "new cLanChatRoom class") + Line(kPlay + 16000, "close");
  // Each closes its window once back in the chat room, B before the host, whose program holds the server.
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

TEST_F(LanProgramTest, AJoinIntoAFullRoomIsToldAndLeavesTheJoinerInTheLobbyWithoutALink) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  // Market fixes its seats: one human seat and three computer players; the host takes the human seat, so
  // the room has no seat left for B. A stays in its room until well after B's try.
  const std::string a = HostInTurn("Market") + Line(60000, "close");
  const std::string b = JoinInTurn() + Wait(14400, "message box 0") + Line(17000, "close");
  const auto [runA, runB] = RunBoth(a, 240000, b, 240000);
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

  const uint16_t port = FreePort(SOCK_STREAM);
  std::system(("cd '" + folder_.path().string() + "' && ZANDOR_LAN_PORT=" + std::to_string(port) +
               " ZANDOR_LAN_INSTANCE=" + instance_ + " '" + ZANDOR_BINARY_DIR +
               "/lanserver/Zandor_Lan_Server' 8000 >/dev/null 2>&1 &")
                  .c_str());
  std::unique_ptr<cLanPeer> peer;
  for (int attempt = 0; attempt < 200 && !(peer && peer->Connected()); ++attempt) {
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
  for (std::vector<uint8_t> record = peer->Next(20000); !record.empty(); record = peer->Next(20000)) {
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
