// The game core's entries filled by later parts.
#include "client/net/game_core_hooks.h"

#include "client/net/game_action_sends.h"
#include "client/net/transports.h"
#include "client/players/player_hooks.h"

namespace client {

// Every entry starts null until a later part assigns it.
sGameCoreHooks gGameCoreHooks{};

// Pairs each entry's name with whether it is filled, in the order of the struct's fields.
std::array<sHookEntry, 14> HookEntries(const sGameCoreHooks& hooks) {
  return {{{"StockNews", hooks.StockNews != nullptr},
           {"EnterGameStart", hooks.EnterGameStart != nullptr},
           {"SavedGameLoaded", hooks.SavedGameLoaded != nullptr},
           {"SetPlayerClocks", hooks.SetPlayerClocks != nullptr},
           {"OpenSinglePlayerMenu", hooks.OpenSinglePlayerMenu != nullptr},
           {"OpenLocalRoomScreens", hooks.OpenLocalRoomScreens != nullptr},
           {"LeaveLocalRoom", hooks.LeaveLocalRoom != nullptr},
           {"UpdateSeatRow", hooks.UpdateSeatRow != nullptr},
           {"AddLine", hooks.AddLine != nullptr},
           {"UpdateSeatButtons", hooks.UpdateSeatButtons != nullptr},
           {"UpdateColorButtons", hooks.UpdateColorButtons != nullptr},
           {"RefreshGameInfo", hooks.RefreshGameInfo != nullptr},
           {"CreateGameRefused", hooks.CreateGameRefused != nullptr},
           {"EndScreenOpen", hooks.EndScreenOpen != nullptr}}};
}

// Until this runs, the player hooks hold no world-block or local-server send.
void InstallNetHooks() {
  gPlayerHooks.SendWorldBlock = &SendWorldBlock;
  gPlayerHooks.SendToLocalServer = &SendToLocalServer;
}

}  // namespace client
