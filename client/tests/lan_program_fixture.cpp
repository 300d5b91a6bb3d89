// Running built programs side by side in the LAN lobby.
#include "lan_program_fixture.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/single_instance.h"
#include "testing/held_port.h"

namespace client::test {

namespace fs = std::filesystem;

// Scans /proc for a numeric entry whose executable is named Zandor_Lan_Server and whose
// environment holds this exact instance variable, returning the first such pid or -1 when none
// matches.
pid_t LanServerProcess(const std::string& instance) {
  const std::string wanted = "ZANDOR_LAN_INSTANCE=" + instance;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    // The error_code overload turns an unreadable link (another user's or a vanished process) into
    // an empty path, so that entry is skipped instead of throwing.
    if (fs::read_symlink(entry.path() / "exe", error).filename() != "Zandor_Lan_Server") continue;
    std::ifstream environment(entry.path() / "environ", std::ios::binary);
    // Entries in environ are NUL-separated; exact equality keeps an instance whose name merely
    // starts with this one from matching.
    for (std::string variable; std::getline(environment, variable, '\0');)
      if (variable == wanted) return static_cast<pid_t>(std::stoi(name));
  }
  return -1;
}

// instance_ joins the folder with this test process's pid, so the runs of one test process share
// one LAN server name, which the destructor and LanServerProcess use.
cLanProgramTest::cLanProgramTest(const std::string& folder, const std::vector<std::string>& sides)
    : cSidesProgramTest(folder, sides), instance_(folder + "_" + std::to_string(::getpid())) {
  // One environment for every program of the test: broadcasts to the loopback range, a lobby port
  // and a server port from HeldPort, and the instance name.
  environment_ = "ZANDOR_LAN_BROADCAST=127.255.255.255 ZANDOR_LAN_LOBBY_PORT=" +
                 std::to_string(testing_support::HeldPort()) +
                 " ZANDOR_LAN_PORT=" + std::to_string(testing_support::HeldPort()) +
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
  // The pointer arrives 400 ms before the press: PointedClick(13000, where) moves at 12600,
  // presses at 13000 and releases at 13300.
  return cInputScript().Move(at - 400, where).Press(at, where, 300);
}

cInputScript cLanProgramTest::Line(int at, const std::string& text) {
  return cInputScript().Line(at, text);
}

cInputScript cLanProgramTest::Wait(int at, const std::string& text) {
  return cInputScript().Wait(at, text);
}

std::string cLanProgramTest::MapRow(int r) {
  // Rows are 20 pixels apart from y 15 at x 129: row 3 gives "129 75".
  return "129 " + std::to_string(15 + 20 * r);
}

cInputScript cLanProgramTest::TipClick(int at, const std::string& where, const std::string& tip) {
  // The tooltip wait shares the move's time, so the press at `at` follows only once the tooltip is
  // logged.
  return cInputScript().Move(at - 400, where).Wait(at - 400, "tooltip " + tip).Press(at, where, 300);
}

cInputScript cLanProgramTest::EnterLobbyInTurn(const std::string& name, int players) {
  // Zero players waits only for the tip box itself; players 2 waits for "lobby players: 2".
  return EnterLobbyAt(name,
                      players > 0 ? "lobby players: " + std::to_string(players) : std::string("new cTipBox"));
}

cInputScript cLanProgramTest::EnterLobbyAt(const std::string& name, const std::string& text) {
  // Each TipClick comes 1500 ms after the previous wait, and each wait 400 ms after its press,
  // ending with the tip box closed at 11600.
  return Line(0, "focus in") + Wait(0, "new cZandorTitle") + TipClick(1500, kMultiplayer, Big5("多人遊戲")) +
         Wait(1900, "new cMultiPlayer") + TipClick(3400, kLan, Big5("連上區域網路")) +
         Wait(3800, "new cSelectConnect") + TipClick(5300, kNewAccount, Big5("新增帳號")) +
         Wait(5700, "new cNewAccount") + cInputScript().Text(7200, name).KeyPress(7700, "Return") +
         Wait(7800, "delete cNewAccount") + TipClick(9300, kLogIn, Big5("登入")) + Wait(9700, text) +
         TipClick(11200, kTipClose, Big5("關閉")) + Wait(11600, "delete cTipBox");
}

cInputScript cLanProgramTest::HostInTurn(const std::string& map, int players) {
  // The host's account is always Alice; the room is expected from 16400 on.
  return EnterLobbyInTurn("Alice", players) + PointedClick(13000, kCreate) +
         Wait(13400, "new cLanListMapFile") + PointedClick(15000, MapRowOf(map)) +
         PointedClick(16000, kMapOk) + Wait(16400, "new cLanJoinGame");
}

cInputScript cLanProgramTest::JoinInTurn(const std::string& name) {
  // The guest waits until the lobby lists one game, then points at its row at 13100 and double
  // clicks at 13500.
  return EnterLobbyAt(name, "lobby lists: 1 games") +
         cInputScript().Move(13100, kFirstGameRow).DoubleClick(13500, kFirstGameRow);
}

// Picks files ending in .ymd in any case, drops the four-letter extension but keeps the name's own
// case ("Harbour.YMD" gives "Harbour"), and sorts case-insensitively.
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
  // Rows come from side a's folder, the host's.
  const std::vector<std::string> maps = MapNames("a");
  const auto found = std::find(maps.begin(), maps.end(), map);
  // An unknown map is reported but not fatal: its row becomes the list's size.
  EXPECT_NE(found, maps.end()) << map;
  const int row = static_cast<int>(found - maps.begin());
  // Rows from 14 on are reported as failures, yet MapRow still returns a position for them.
  EXPECT_LT(row, 14) << map;
  return MapRow(row);
}

std::vector<sProgramRun> cLanProgramTest::RunSides(const std::vector<cInputScript>& scripts, eFirst host,
                                                   const std::string& extra) {
  return RunAll(scripts, "M", environment_ + " " + extra, host);
}

std::pair<sProgramRun, sProgramRun> cLanProgramTest::RunBoth(const cInputScript& a, const cInputScript& b,
                                                             eFirst host, const std::string& extra) {
  const std::vector<sProgramRun> runs = RunSides({a, b}, host, extra);
  // Index 0 is side a's run and index 1 side b's, in the order of the scripts.
  return {runs[0], runs[1]};
}

}  // namespace client::test
