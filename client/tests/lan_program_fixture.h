// The base of tests that run two or more built programs at once in the LAN lobby, its broadcasts pinned to
// the loopback range; with the script pieces that take a program from the title into the lobby and a room.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "input_script_fixture.h"
#include "sides_program_fixture.h"

namespace client::test {

// The LAN server program of an instance (its environment names it), or -1.
pid_t LanServerProcess(const std::string& instance);

class cLanProgramTest : public cSidesProgramTest {
 protected:
  explicit cLanProgramTest(const std::string& folder, const std::vector<std::string>& sides = {"a", "b"});
  ~cLanProgramTest() override;

  static constexpr const char* kMultiplayer = "320 258";
  static constexpr const char* kLan = "320 298";
  static constexpr const char* kNewAccount = "460 235";
  static constexpr const char* kLogIn = "460 315";
  static constexpr const char* kTipClose = "444 234";
  static constexpr const char* kCreate = "596 73";
  static constexpr const char* kMapOk = "440 374";
  static constexpr const char* kFirstGameRow = "120 45";

  // A click held long enough for a frame of the slowest build to see it on the real clock.
  static cInputScript Click(int at, const std::string& where);
  // A key held like a click.
  static cInputScript Key(int at, const std::string& key);
  // A click with the pointer brought there a frame before.
  static cInputScript PointedClick(int at, const std::string& where);
  // The same, pressed once the button's tooltip (its Big5 text) shows that the pointer is seen over it.
  static cInputScript TipClick(int at, const std::string& where, const std::string& tip);
  static cInputScript Line(int at, const std::string& text);
  // The later lines held until the log shows the text. The program sorts a wait by its time among the steps
  // of a double click (200 ms apart): one timed before the last step would hold back the release.
  static cInputScript Wait(int at, const std::string& text);
  // The map-file list's row r.
  static std::string MapRow(int r);
  // Title to the LAN lobby under a new account, each step once the program has shown what it waits for (a
  // loaded machine's screens open late); the game tips it opens with closed. With players, the tip box stays
  // until the lobby lists that many players (this one too), so that the programs leave it together (that
  // count, logged after the tip box opened, is the one wait: a second could miss a line logged meanwhile).
  static cInputScript EnterLobbyInTurn(const std::string& name, int players = 0);
  // The same, the tip box staying until the log shows the text.
  static cInputScript EnterLobbyAt(const std::string& name, const std::string& text);
  // A's way into its own room on a map of the map-file list (the room open from 16400 ms on).
  static cInputScript HostInTurn(const std::string& map, int players = 0);
  // A guest's way to the game, its tip box staying until the game is listed (a listing while it is open
  // would be missed by a wait after it), joined by a double click (the answer from 14400 ms on).
  static cInputScript JoinInTurn(const std::string& name = "Bob");

  // The sorted map names of a side's map folder, as the map-file list shows them.
  static std::vector<std::string> MapNames(const std::string& side);
  // The row of a map of the map-file list.
  static std::string MapRowOf(const std::string& map);
  // The first sides at once in the lobby, one script each; the first hosts.
  std::vector<sProgramRun> RunSides(const std::vector<cInputScript>& scripts, eFirst host,
                                    const std::string& extra = "");

  // Sides a and b at once.
  std::pair<sProgramRun, sProgramRun> RunBoth(const cInputScript& a, const cInputScript& b, eFirst host,
                                              const std::string& extra = "");

  const std::string instance_;
  std::string environment_;
};

}  // namespace client::test
