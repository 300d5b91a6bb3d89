// The game end's entries.
#include "client/play/game_end_hooks.h"

namespace client {

// Every entry starts null until another part fills it.
sGameEndHooks gGameEndHooks;

// Reports each entry's name and whether it is filled, in declaration order; the 13 must match the
// number of entries listed.
std::array<sHookEntry, 13> HookEntries(const sGameEndHooks& hooks) {
  return {{{"OpenLevelSelect", hooks.OpenLevelSelect != nullptr},
           {"StartMission", hooks.StartMission != nullptr},
           {"CloseLobbyScreens", hooks.CloseLobbyScreens != nullptr},
           {"DeleteLanLobby", hooks.DeleteLanLobby != nullptr},
           {"DestroyLanClient", hooks.DestroyLanClient != nullptr},
           {"NewLanLobby", hooks.NewLanLobby != nullptr},
           {"EnterLanChatRoom", hooks.EnterLanChatRoom != nullptr},
           {"ShowLanClient", hooks.ShowLanClient != nullptr},
           {"ResetGameState", hooks.ResetGameState != nullptr},
           {"RefuseLoad", hooks.RefuseLoad != nullptr},
           {"RefuseGameStart", hooks.RefuseGameStart != nullptr},
           {"EndScreenMode", hooks.EndScreenMode != nullptr},
           {"HandOverLoadedGame", hooks.HandOverLoadedGame != nullptr}}};
}

}  // namespace client
