// The client player's entries filled by later parts.
#include "client/players/player_hooks.h"

#include "client/core/game_world.h"

namespace client {

sPlayerHooks gPlayerHooks{};

void CloseMenusOfLocal(const cPLAYER& player) {
  if (&player != gGameWorld->LocalPlayer) return;
  if (gPlayerHooks.CloseHudSubMenus) gPlayerHooks.CloseHudSubMenus();
  if (gPlayerHooks.CloseDialogs) gPlayerHooks.CloseDialogs();
}

}  // namespace client
