// The HUD's entries filled by later parts, and the HUD's entries in the hooks below.
#include "client/hud/interface_hooks.h"

#include "client/hud/command_panel.h"
#include "client/hud/hud_manager.h"
#include "client/hud/status_bar.h"
#include "client/net/game_core_hooks.h"
#include "client/play/board_frame_hooks.h"
#include "client/play/play_ui_hooks.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/ui/ui_hooks.h"
#include "client/world/game_world.h"

namespace client {

// The single table the saved games fill. Each entry starts null.
sInterfaceHooks gInterfaceHooks;

// Pairs each entry's name with whether it is filled, in the struct's order. The array holds three
// items because sInterfaceHooks has three entries.
std::array<sHookEntry, 3> HookEntries(const sInterfaceHooks& hooks) {
  return {{{"ReadSlotSummary", hooks.ReadSlotSummary != nullptr},
           {"ConfirmSave", hooks.ConfirmSave != nullptr},
           {"ConfirmLoad", hooks.ConfirmLoad != nullptr}}};
}

namespace {

// Every player's clock word takes the start of the game's clock.
void SetPlayerClocks(uint32_t syncedTime) {
  // Walks the players' list from Head through Next and gives each player's StaminaTick the synced
  // time. An empty list changes nothing.
  for (cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) p->Walk.StaminaTick = syncedTime;
}

}  // namespace

void InstallHudHooks() {
  // The lambda ignores its player argument. It presses Go on the command panel only while a
  // command panel exists.
  gPlayerHooks.SendMoveCommand = [](cPLAYER*) {
    if (gCommandPanel) gCommandPanel->Go();
  };
  gPlayerHooks.RedrawCardBar = &RedrawCardBar;
  gPlayerHooks.CloseHudSubMenus = &CloseHudSubMenus;
  gPlayerHooks.LocalPlayBusy = &LocalPlayBusy;
  gGameCoreHooks.SetPlayerClocks = &SetPlayerClocks;
  gUiHooks.StatusBarHitTest = &StatusBarHitTest;
  gBoardFrameHooks.ChatHasFocus = [] { return gFocusKind == kFocusChatPanel; };
  gBoardFrameHooks.StatusBarHidden = &StatusBarHidden;
  // OpenHud leaves an existing manager in place, so the hook returns the HUD task whether the
  // manager was made now or earlier.
  gPlayUiHooks.OpenHud = [] {
    OpenHud();
    return gHudTask;
  };
  gPlayUiHooks.HideHudPanels = [](int32_t mode) {
    // Does nothing before the HUD manager exists.
    if (gHudManager) gHudManager->HidePanels(mode);
  };
  gPlayUiHooks.CommandPanelOpen = [] { return gCommandPanel != nullptr; };
  gPlayUiHooks.CommandPanelTask = [] { return gCommandPanelTask; };
  gPlayUiHooks.ResetCommandPanel = [] {
    if (gCommandPanel) gCommandPanel->ResetFromPlayer();
  };
}

}  // namespace client
