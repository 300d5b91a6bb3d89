// The base of tests that run two or more built programs at once, each in its own copy of the sample world
// ("a", "b", ...), on the real clock and scripted input only, the LAN lobby's broadcasts pinned to the
// loopback range; with the script pieces that take a program from the title into the LAN lobby and a room.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "program_run_fixture.h"

namespace client::test {

class cLanProgramTest : public cProgramTest {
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
  static constexpr const char* kReady = "450 50";  // row 0's; row r 25 pixels lower
  static constexpr const char* kStart = "596 456";

  // A click held long enough for a frame of the slowest build to see it on the real clock, however late the
  // press is given.
  static std::string Click(int at, const char* where);
  // A key held like a click.
  static std::string Key(int at, const char* key);
  // A click with the pointer brought there a frame before.
  static std::string PointedClick(int at, const char* where);
  // The same, pressed once the button's tooltip (its Big5 text) shows that the pointer is seen over it.
  static std::string TipClick(int at, const char* where, const std::string& tip);
  static std::string Line(int at, const std::string& text);
  // The later lines held until the log shows the text.
  static std::string Wait(int at, const std::string& text);
  // The map-file list's row r; the room's ready button of row r.
  static std::string MapRow(int r);
  static std::string ReadyRow(int r);
  // Title to the LAN lobby under a new account; the game tips it opens with closed.
  static std::string EnterLobby(const std::string& name);
  // The same, each step once the program has shown what it waits for (a loaded machine's screens open late);
  // with players, the tip box stays until the lobby lists that many players (this one too), so that the
  // programs leave it together.
  static std::string EnterLobbyInTurn(const std::string& name, int players = 0);
  // From the lobby on (from 12000 ms): a game on Harbour hosted from the map-file list, open from 16400 ms
  // on.
  static std::string HostInTurn();
  // The script's lines in time order, as the program reads them.
  static std::string Sorted(const std::string& script);

  // The seats in the order the statistics screen ranked them.
  static std::vector<int> RankedSeats(const sProgramRun& run);
  // The sorted map names of a side's map folder, as the map-file list shows them.
  static std::vector<std::string> MapNames(const std::string& side);
  // Harbour's row of the map-file list.
  static std::string HarbourRow();
  // Every side's Harbour made a short game: cheats allowed (the chat's "!time" sets the game's end) and a
  // time limit from the start, so that the cheat has a limit to move.
  void ShortenHarbour() const;

  // Runs one program of a side until quitAt ms of the real clock.
  sProgramRun RunSide(const std::string& side, const std::string& input, int quitAt,
                      const std::string& extra = "");
  // The first sides at once, one script and end time each.
  std::vector<sProgramRun> RunSides(const std::vector<std::pair<std::string, int>>& scripts,
                                    const std::string& extra = "");
  // Sides a and b at once.
  std::pair<sProgramRun, sProgramRun> RunBoth(const std::string& a, int quitA, const std::string& b,
                                              int quitB, const std::string& extra = "");

  // The host's script to its game on Harbour (open from 12600 ms on).
  static std::string HostScript();

  const std::vector<std::string> sides_;
  const std::string instance_;
  std::string environment_;
};

}  // namespace client::test
