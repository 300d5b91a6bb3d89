// The waiting room before a game's start, one screen for the local, LAN and Internet games: where it puts its
// controls on the 640 x 480 screen and the script pieces that act there; and the base of tests that reach
// the local room of the running program from its title by clicks only.
#pragma once

#include <string>
#include <vector>

#include "input_script_fixture.h"
#include "program_run_fixture.h"

namespace client::test {

class cWaitingRoom {
 public:
  static constexpr const char* kStart = "596 456";
  static constexpr const char* kLeave = "516 456";
  // The game settings: their tab, edit, the starting cash's plus and minus on its slider and the slider's
  // track at its left end (a page down while the thumb stands right of it), confirm.
  static constexpr const char* kGameTab = "594 181";
  static constexpr const char* kEditSettings = "594 416";
  static constexpr const char* kCashPlus = "432 216";
  static constexpr const char* kCashMinus = "330 216";
  static constexpr const char* kCashTrackStart = "341 216";
  static constexpr const char* kConfirmSettings = "587 450";
  // The edit panel's rows: 1 the starting cash, 4 the game time.
  static constexpr int kCashRow = 1, kGameTimeRow = 4;
  // The seats' rows (row r 25 pixels lower) with their buttons, and the panels those open with their choices
  // (choice i 25 pixels lower).
  static constexpr int kRowY = 50, kSpacing = 25;
  static constexpr int kTeamX = 72, kSeatOptionX = 235, kCharacterX = 358, kColourX = 416, kReadyX = 450;
  static constexpr int kTeamChoiceX = 44, kSeatActionX = 262, kCharacterChoiceX = 342, kColourChoiceX = 388;

  // Row r's ready button.
  static std::string ReadyRow(int r);
  // Row r of the game settings' edit panel; the game time's choice i (0 is 15 minutes, 1 is 30).
  static std::string SettingRow(int r);
  static std::string GameTimeChoice(int i);
  // A row's button, then a panel's choice.
  static cInputScript Choose(int at, int rowX, int row, int choiceX, int choiceY);
  // The host's seat action i (0 kick, 1 computer or clear, 2 close or open) on a seat.
  static cInputScript SeatAction(int at, int seat, int action);
};

class cLocalRoomProgramTest : public cProgramTest, public cWaitingRoom {
 protected:
  // The scratch folder holds the sample game and an account file of the names given (none when empty).
  cLocalRoomProgramTest(const std::string& folder, const std::vector<std::string>& accounts);

  static constexpr const char* kSinglePlay = "320 208";
  static constexpr const char* kNewAccount = "460 235";
  static constexpr const char* kLogIn = "460 315";
  static constexpr const char* kMenuCustom = "325 320";
  // The custom map list's first row (the larger sample map, first by name) and its start button.
  static constexpr const char* kFirstMap = "370 341";
  static constexpr const char* kMapStart = "340 452";

  // The single-player menu's custom game, the first map of its list and start.
  static cInputScript CustomGameRoom(int at);
  // From the title: single play, the log-in with the one account (chosen at once), the custom game's room.
  static cInputScript IntoTheRoom();
  // From the title at the time given: single play, a new account, the custom game's room.
  static cInputScript NewcomerIntoTheRoom(int title, const std::string& name);
};

}  // namespace client::test
