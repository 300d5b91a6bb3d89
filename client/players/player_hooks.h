// The entries of the client player that later parts fill (the gods that follow players, total assets, the
// local player's dialogs). An empty entry does nothing (or counts as 0).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"

namespace client {

class cPLAYER;

struct sPlayerHooks {
  // The god attached to the player starts (1) or stops (0) following it, or is hidden (-1).
  void (*GodFollow)(cPLAYER* player, int follow) = nullptr;
  // The player's total assets: land, deposit, cash and stock value.
  int64_t (*TotalAssets)(const cPLAYER* player) = nullptr;
  // The local player's automatic walk sends the move command with the selected move cards.
  void (*SendMoveCommand)(cPLAYER* player) = nullptr;
  // A computer player hosted here takes its thinking step at the game clock.
  void (*Think)(cPLAYER* player, uint32_t now) = nullptr;
  // The local player's event dialogs and play dialogs close.
  void (*CloseDialogs)() = nullptr;
  // The HUD's open sub-menus close.
  void (*CloseHudSubMenus)() = nullptr;
  // The command panel's card bar is drawn again.
  void (*RedrawCardBar)() = nullptr;
  // True while a popup of the local player is open or the dice display is busy.
  bool (*LocalPlayBusy)() = nullptr;
};

extern sPlayerHooks gPlayerHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 8> kPlayerHooksStillEmpty{
    "GodFollow",    "TotalAssets",      "SendMoveCommand", "Think",
    "CloseDialogs", "CloseHudSubMenus", "RedrawCardBar",   "LocalPlayBusy"};
std::array<sHookEntry, 8> HookEntries(const sPlayerHooks& hooks);

// The players' entries in the hooks of the folders below: a ride's arrival.
void InstallPlayerHooks();

// When the player is the local one: the HUD's open sub-menus and the play dialogs close.
void CloseMenusOfLocal(const cPLAYER& player);

}  // namespace client
