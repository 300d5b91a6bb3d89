// The client player's entries filled by later parts.
#include "client/players/player_hooks.h"

#include "client/board/item_hooks.h"
#include "client/players/player.h"
#include "client/world/game_world.h"

namespace client {

sPlayerHooks gPlayerHooks{};

std::array<sHookEntry, 8> HookEntries(const sPlayerHooks& hooks) {
  return {{{"GodFollow", hooks.GodFollow != nullptr},
           {"TotalAssets", hooks.TotalAssets != nullptr},
           {"SendMoveCommand", hooks.SendMoveCommand != nullptr},
           {"Think", hooks.Think != nullptr},
           {"CloseDialogs", hooks.CloseDialogs != nullptr},
           {"CloseHudSubMenus", hooks.CloseHudSubMenus != nullptr},
           {"RedrawCardBar", hooks.RedrawCardBar != nullptr},
           {"LocalPlayBusy", hooks.LocalPlayBusy != nullptr}}};
}

void InstallPlayerHooks() {
  gItemHooks.RideArrived = &ArriveByVehicle;
}

void CloseMenusOfLocal(const cPLAYER& player) {
  if (&player != gGameWorld->LocalPlayer) return;
  if (gPlayerHooks.CloseHudSubMenus) gPlayerHooks.CloseHudSubMenus();
  if (gPlayerHooks.CloseDialogs) gPlayerHooks.CloseDialogs();
}

}  // namespace client
