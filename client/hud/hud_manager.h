// The HUD manager: the task that keeps the game's panels in a focus order, moves the keyboard focus and its
// highlight by mouse and Tab, hides and shows the panels together, reads the game's hot keys, runs the
// message queue each frame, and at a game's end stores the layout and closes every panel. The interface
// manager opens each panel and dialog at most once.
#pragma once

#include <cstdint>

#include "client/core/game_options.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cInterfaceManager {
 public:
  // The interface bank every panel it opens takes its pictures from.
  static engine::cBANKREAD* Bank();
  static void OpenStatusBar();
  // Also makes the move indicator.
  static void OpenCommandPanel();
  static void OpenFunctionMenu();
  static void OpenNoticePanel();
  static void OpenSystemMenu();
  static void OpenChatPanel();
  static void OpenOptionsPanel(int32_t x, int32_t y);
  static void OpenPlayerDetail(int32_t x, int32_t y, int32_t mode);
  static void OpenHelpDialog();
  static void OpenInsuranceDialog();
  static void OpenMagicHouseDialog();
  static void OpenLotteryDialog();
  static void OpenJailDialog();
  static void OpenHospitalDialog();
};
void OpenInfoWindow(int32_t x, int32_t y, int32_t tabs, const int32_t* kinds);

class cHudManager {
 public:
  // Registers the HUD's task and becomes the one HUD manager.
  cHudManager();
  ~cHudManager();
  cHudManager(const cHudManager&) = delete;
  cHudManager& operator=(const cHudManager&) = delete;

  // Moves the focus to a panel (control id - 6000 for a click on an information window, its index, or -1);
  // returns the new highlight or null.
  engine::cLAYER* FocusPanel(int32_t control, int32_t kind, int32_t index);
  // Tab's order: status bar, information windows, command panel, sub-menu, chat panel (when open), auction
  // list (when open, which takes no focus), and round again.
  void CycleFocus(bool backwards);
  // 1 hides, 0 shows, anything else toggles.
  void HidePanels(int32_t mode);

  engine::cTASK* FocusedTask = nullptr;
  engine::cLAYER* ShownHighlight = nullptr;
  uint8_t Hidden = 0;
  uint8_t FocusClick = 0;
  int32_t WatchdogFrames = 0;
};

extern cHudManager* gHudManager;
extern engine::cTASK* gHudTask;
// The focus kind (eFocusKind) and the focused information window.
extern int32_t gFocusKind;
extern int32_t gFocusWindow;

// The focus kind that a click on a control (id - 6000) selects, with the information window's index (-1 for
// a tab's page); -1 for a control that leaves the focus where it is.
int32_t FocusKindOfControl(int32_t control, int32_t* index);
// Makes the HUD manager unless it exists.
void OpenHud();
// Ends the HUD's task.
void EndHud();
// The function sub-menu's shown state and the command panel's mode follow the local character's readiness.
void SetPanelsReady(bool ready);
void CloseEventDialogs();
// The HUD's open sub-menus close (the local character was hit or moved).
void CloseHudSubMenus();
// Stores the layout of the open panels and writes the local player's profile.
void SaveHudLayout();
// Ends every panel and dialog of the game and the HUD (the game's state is the one reset's).
void CloseAllGamePanels();
// The HUD's frame, for the tests.
void RunHud();
// The HUD's state back to its start (the client's reset).
void ResetHud();

}  // namespace client
