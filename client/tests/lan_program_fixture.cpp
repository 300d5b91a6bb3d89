// Running built programs side by side in the LAN lobby.
#include "lan_program_fixture.h"

#include <arpa/inet.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/files/save_stream.h"
#include "mapdoc/scenario_block.h"
#include "platform/single_instance.h"
#include "testing/loopback_client.h"
#include "testing/sample_world.h"

namespace client::test {

namespace fs = std::filesystem;

cLanProgramTest::cLanProgramTest(const std::string& folder, const std::vector<std::string>& sides)
    : cProgramTest(folder), sides_(sides), instance_(folder + "_" + std::to_string(::getpid())) {
  testing_support::CopySampleWorld(".", {"."});
  for (const std::string& side : sides_) {
    fs::create_directories(side);
    for (const auto& entry : fs::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      if (std::find(sides_.begin(), sides_.end(), name) == sides_.end())
        fs::copy(entry.path(), fs::path(side) / name, fs::copy_options::recursive);
    }
    fs::create_directories(fs::path(side) / "run");
  }
  environment_ = "ZANDOR_LAN_BROADCAST=127.255.255.255 ZANDOR_LAN_LOBBY_PORT=" +
                 std::to_string(testing_support::FreeLoopbackPort(SOCK_DGRAM)) +
                 " ZANDOR_LAN_PORT=" + std::to_string(testing_support::FreeLoopbackPort(SOCK_STREAM)) +
                 " ZANDOR_LAN_INSTANCE=" + instance_;
}

cLanProgramTest::~cLanProgramTest() {
  // A server the host left running ends with the test, through its close request.
  platform::cSingleInstance::SendRequest(instance_, "close");
}

// The release 300 ms after the press (the harness keeps the step when a loaded machine gives the press late).
cInputScript cLanProgramTest::Click(int at, const std::string& where) {
  return cInputScript().Press(at, where, 300);
}

cInputScript cLanProgramTest::Key(int at, const std::string& key) {
  return cInputScript().Key(at, key, 300);
}

cInputScript cLanProgramTest::PointedClick(int at, const std::string& where) {
  return cInputScript().Move(at - 400, where).Press(at, where, 300);
}

cInputScript cLanProgramTest::Line(int at, const std::string& text) {
  return cInputScript().Line(at, text);
}

cInputScript cLanProgramTest::Wait(int at, const std::string& text) {
  return cInputScript().Wait(at, text);
}

std::string cLanProgramTest::MapRow(int r) {
  return "129 " + std::to_string(15 + 20 * r);
}

cInputScript cLanProgramTest::TipClick(int at, const std::string& where, const std::string& tip) {
  return cInputScript().Move(at - 400, where).Wait(at - 400, "tooltip " + tip).Press(at, where, 300);
}

cInputScript cLanProgramTest::EnterLobbyInTurn(const std::string& name, int players) {
  return Line(0, "focus in") + Wait(0, "new cZandorTitle") + TipClick(1500, kMultiplayer, Big5("多人遊戲")) +
         Wait(1900, "new cMultiPlayer") + TipClick(3400, kLan, Big5("連上區域網路")) +
         Wait(3800, "new cSelectConnect") + TipClick(5300, kNewAccount, Big5("新增帳號")) +
         Wait(5700, "new cNewAccount") + cInputScript().Text(7200, name).KeyPress(7700, "Return") +
         Wait(7800, "delete cNewAccount") + TipClick(9300, kLogIn, Big5("登入")) +
         Wait(9700, players > 0 ? "lobby players: " + std::to_string(players) : std::string("new cTipBox")) +
         TipClick(11200, kTipClose, Big5("關閉")) + Wait(11600, "delete cTipBox");
}

cInputScript cLanProgramTest::HostInTurn(const std::string& map, int players) {
  return EnterLobbyInTurn("Alice", players) + PointedClick(13000, kCreate) +
         Wait(13400, "new cLanListMapFile") + PointedClick(15000, MapRowOf(map)) +
         PointedClick(16000, kMapOk) + Wait(16400, "new cLanJoinGame");
}

cInputScript cLanProgramTest::JoinInTurn(const std::string& name, int players) {
  return EnterLobbyInTurn(name, players) + Wait(12000, "lobby lists: 1 games") +
         cInputScript().Move(13100, kFirstGameRow).DoubleClick(13500, kFirstGameRow);
}

std::vector<int> cLanProgramTest::RankedSeats(const sProgramRun& run) {
  std::vector<int> seats;
  for (const std::string& line : run.LinesWith("statistics rank ")) {
    const size_t at = line.find(": seat ");
    if (at != std::string::npos) seats.push_back(std::atoi(line.c_str() + at + 7));
  }
  return seats;
}

std::vector<std::string> cLanProgramTest::MapNames(const std::string& side) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(side) / "MapData")) {
    const std::string name = entry.path().filename().string();
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower.size() > 4 && lower.ends_with(".ymd")) names.push_back(name.substr(0, name.size() - 4));
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  return names;
}

std::string cLanProgramTest::MapRowOf(const std::string& map) {
  const std::vector<std::string> maps = MapNames("a");
  const auto found = std::find(maps.begin(), maps.end(), map);
  EXPECT_NE(found, maps.end()) << map;
  const int row = static_cast<int>(found - maps.begin());
  EXPECT_LT(row, 14) << map;
  return MapRow(row);
}

void cLanProgramTest::ShortenHarbour() const {
  std::vector<uint8_t> plain = PlainStreamBytes("MapData/Harbour.YMD");
  ASSERT_GT(plain.size(), sizeof(sMapScenario));
  plain[offsetof(sMapScenario, CheatsAllowed)] = 1;
  plain[offsetof(sMapScenario, GameTimeIndex)] = 0;
  for (const std::string& side : sides_) {
    const std::string path = side + "/MapData/Harbour.YMD";
    ASSERT_TRUE(engine::SaveLoadOpen(path.c_str(), 1));
    engine::SaveLoadWriteBytes(plain.data(), static_cast<uint32_t>(plain.size()));
    ASSERT_TRUE(engine::SaveLoadClose());
  }
}

sProgramRun cLanProgramTest::RunSide(const std::string& side, const cInputScript& input, int quitAt,
                                     const std::string& extra) {
  const fs::path folder = folder_.path() / side;
  std::ofstream(folder / "input.txt") << input.Lines();
  fs::remove(folder / "zandor.log");
  const std::string command =
      "cd '" + folder.string() + "' && ZANDOR_SOUND=recording XDG_RUNTIME_DIR='" + (folder / "run").string() +
      "' ZANDOR_LOG=zandor.log ZANDOR_QUIT_AT=" + std::to_string(quitAt) + " ZANDOR_INPUT=input.txt " +
      environment_ + " " + extra + " '" + kProgram + "' M 2>/dev/null";
  return RunProgram(command, folder / "zandor.log");
}

std::vector<sProgramRun> cLanProgramTest::RunSides(const std::vector<std::pair<cInputScript, int>>& scripts,
                                                   const std::string& extra) {
  std::vector<sProgramRun> runs(scripts.size());
  std::vector<std::thread> others;
  for (size_t i = 1; i < scripts.size() && i < sides_.size(); ++i) {
    others.emplace_back([&, i] { runs[i] = RunSide(sides_[i], scripts[i].first, scripts[i].second, extra); });
  }
  if (!scripts.empty()) runs[0] = RunSide(sides_[0], scripts[0].first, scripts[0].second, extra);
  for (std::thread& other : others) other.join();
  return runs;
}

bool cLanProgramTest::LogShows(const std::string& side, const std::string& text, int limitMs) const {
  const fs::path log = folder_.path() / side / "zandor.log";
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  do {
    std::ifstream in(log);
    std::stringstream content;
    content << in.rdbuf();
    if (content.str().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

std::pair<sProgramRun, sProgramRun> cLanProgramTest::RunBoth(const cInputScript& a, int quitA,
                                                             const cInputScript& b, int quitB,
                                                             const std::string& extra) {
  const std::vector<sProgramRun> runs = RunSides({{a, quitA}, {b, quitB}}, extra);
  return {runs[0], runs[1]};
}

}  // namespace client::test
