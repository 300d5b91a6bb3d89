// The HUD's later panels' hook entries.
#include "client/hud/hud_panel_hooks.h"

#include "client/dialogs/dialog_hooks.h"
#include "client/dialogs/gift_dialog.h"
#include "client/hud/chat_panel.h"
#include "client/hud/function_menu.h"
#include "client/hud/gift_menu.h"
#include "client/hud/help_viewer.h"
#include "client/hud/interface_hooks.h"
#include "client/hud/options_panel.h"
#include "client/hud/play_dialog_tooltips.h"
#include "client/hud/player_detail.h"
#include "client/hud/system_menu.h"
#include "client/info/info_window.h"
#include "client/info/stock_quote_board.h"
#include "client/net/game_action_hooks.h"
#include "client/players/player.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/ui_hooks.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

// HideHudPanels asks InfoWindowTask for each index from 0 to 6; Hide skips any index that yields a
// null task.
constexpr int32_t kInfoWindows = 7;

// Fills the UI hook that names a seat's player; gives null when PlayerAtSeat finds no player at
// that seat.
const char* SeatPlayerName(int32_t seat) {
  const cPLAYER* player = PlayerAtSeat(seat);
  return player ? player->Name : nullptr;
}

// Sets or clears only the kTaskHidden bit and leaves the task's other flags as they are. Any
// nonzero value hides the task. A null task is ignored.
void Hide(engine::cTASK* task, int32_t hidden) {
  if (!task) return;
  if (hidden) {
    task->Flags |= engine::kTaskHidden;
  } else {
    task->Flags &= ~engine::kTaskHidden;
  }
}

}  // namespace

// Points one game-action hook and three UI hooks at this folder's panel functions. Each assignment
// replaces whatever the entry held before.
void InstallHudPanelHooks() {
  gGameActionHooks.ChatLine = &AddChatPanelLine;
  gUiHooks.PlayDialogTooltip = &PlayDialogTooltip;
  gUiHooks.PlayerDetailRowAtPointer = &PlayerDetailRowAtPointer;
  gUiHooks.SeatPlayerName = &SeatPlayerName;
}

// Only the sub-menu and chat-panel kinds map to a task here. Every other kind gives null. The
// sub-menu gives null while no function menu exists.
engine::cTASK* HudPanelTask(int32_t kind) {
  if (kind == kFocusSubMenu) return gFunctionMenu ? gFunctionMenu->Task : nullptr;
  if (kind == kFocusChatPanel) return gChatPanelTask;
  return nullptr;
}

// Follows the same mapping as HudPanelTask: the function menu's or chat panel's highlight, or null
// while that panel is absent.
engine::cLAYER* HudPanelHighlight(int32_t kind) {
  if (kind == kFocusSubMenu) return gFunctionMenu ? gFunctionMenu->Highlight : nullptr;
  if (kind == kFocusChatPanel) return gChatPanel ? gChatPanel->Highlight : nullptr;
  return nullptr;
}

void HideHudPanels(int32_t hidden) {
  for (int32_t w = 0; w < kInfoWindows; ++w) Hide(InfoWindowTask(w), hidden);
  for (const cInfoWindow* window : gInfoWindows) Hide(window->PageTask, hidden);
  Hide(HudPanelTask(kFocusSubMenu), hidden);
  Hide(HudPanelTask(kFocusChatPanel), hidden);
  // The system menu comes back only while its switch is on.
  if (hidden || SystemMenuSwitchedOn()) Hide(SystemMenuTask(), hidden);
  cHelpViewer* help = CurrentHelpViewer();
  // Of the stock quote board, help viewer, options panel and player detail, only the first one in
  // this order that has a task changes. For example, with the help viewer and player detail both
  // open, only the help viewer is hidden or shown.
  if (gStockQuoteBoard && gStockQuoteBoard->Task) {
    Hide(gStockQuoteBoard->Task, hidden);
  } else if (help && help->Task) {
    Hide(help->Task, hidden);
  } else if (OptionsPanelTask()) {
    Hide(OptionsPanelTask(), hidden);
  } else if (gPlayerDetail && gPlayerDetail->Task) {
    Hide(gPlayerDetail->Task, hidden);
  }
  // The event dialogs take a bool, so any nonzero value hides them.
  HideLocalEventDialogs(hidden != 0);
}

void CloseHudPanels() {
  // The function menu has no close function of its own here, so its task is closed through
  // CloseScreenTask, and only while both the menu and its task exist.
  if (gFunctionMenu && gFunctionMenu->Task) CloseScreenTask(gFunctionMenu->Task);
  CloseChatPanel();
  CloseHelpViewer();
  ClosePlayerDetail();
}

// Resets the state of six panels: the four that CloseHudPanels ends, plus the gift menu and the
// gift dialog.
void ResetHudPanels() {
  ResetFunctionMenu();
  ResetChatPanel();
  ResetHelpViewer();
  ResetPlayerDetail();
  ResetGiftMenu();
  ResetGiftDialog();
}

}  // namespace client
