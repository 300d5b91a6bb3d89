// The client player's entries filled by later parts.
#include "client/players/player_hooks.h"

#include <cstdarg>
#include <cstdio>

#include "client/board/item_hooks.h"
#include "client/players/player.h"
#include "client/world/game_world.h"

namespace client {

// Every entry starts null, and callers test each one before calling it.
sPlayerHooks gPlayerHooks{};

// Reports each entry's name and whether it is filled, in declaration order; the array size of 16
// must match the entry count.
std::array<sHookEntry, 16> HookEntries(const sPlayerHooks& hooks) {
  return {{{"SendMoveCommand", hooks.SendMoveCommand != nullptr},
           {"Think", hooks.Think != nullptr},
           {"CloseDialogs", hooks.CloseDialogs != nullptr},
           {"CloseHudSubMenus", hooks.CloseHudSubMenus != nullptr},
           {"RedrawCardBar", hooks.RedrawCardBar != nullptr},
           {"LocalPlayBusy", hooks.LocalPlayBusy != nullptr},
           {"PostNotice", hooks.PostNotice != nullptr},
           {"OpenPointsRoll", hooks.OpenPointsRoll != nullptr},
           {"DecidePrompt", hooks.DecidePrompt != nullptr},
           {"OpenEventDialog", hooks.OpenEventDialog != nullptr},
           {"SendWorldBlock", hooks.SendWorldBlock != nullptr},
           {"SendToLocalServer", hooks.SendToLocalServer != nullptr},
           {"ScrollBoardView", hooks.ScrollBoardView != nullptr},
           {"AddPlayerResult", hooks.AddPlayerResult != nullptr},
           {"HasWinningResult", hooks.HasWinningResult != nullptr},
           {"OpenEndScreen", hooks.OpenEndScreen != nullptr}}};
}

void InstallPlayerHooks() {
  // Goes through PlayerAtSeat, so an out-of-range seat or a missing world gives null.
  gItemHooks.CharacterAtSeat = [](int32_t seat) -> cBoardCharacter* { return PlayerAtSeat(seat); };
  // Every character on the board is a seat's player.
  gItemHooks.RideArrived = [](cITEM* vehicle, cBoardCharacter* player) {
    // The downcast depends on every board character being a seat's player, as the comment above
    // states.
    ArriveByVehicle(vehicle, static_cast<cPLAYER*>(player));
  };
  gItemHooks.DogBite = &BiteByDog;
}

// Does nothing for any player but the local one; sub-menus close before dialogs.
void CloseMenusOfLocal(const cPLAYER& player) {
  if (&player != gGameWorld->LocalPlayer) return;
  if (gPlayerHooks.CloseHudSubMenus) gPlayerHooks.CloseHudSubMenus();
  if (gPlayerHooks.CloseDialogs) gPlayerHooks.CloseDialogs();
}

void PostNotice(const char* format, ...) {
  char line[256];
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf cuts the text to 255 bytes plus the terminator. The text is formatted even when no
  // PostNotice entry is filled.
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  if (gPlayerHooks.PostNotice) gPlayerHooks.PostNotice(line);
}

}  // namespace client
