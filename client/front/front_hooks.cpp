// The entries of the front end's menus that the LAN screens fill, and the front end's entries below.
#include "client/front/front_hooks.h"

#include "client/core/startup_banks.h"
#include "client/front/lan_join_game.h"
#include "client/front/lan_lobby_screens.h"
#include "client/front/local_join_game.h"
#include "client/front/local_join_message.h"
#include "client/front/single_player_menu.h"
#include "client/front/title_screen.h"
#include "client/net/game_core_hooks.h"
#include "client/net/internet_link_hooks.h"

namespace client {

sFrontHooks gFrontHooks;

std::array<sHookEntry, 9> HookEntries(const sFrontHooks& hooks) {
  return {{{"OpenLanLobby", hooks.OpenLanLobby != nullptr},
           {"OpenTeamPanel", hooks.OpenTeamPanel != nullptr},
           {"OpenSeatOptionPanel", hooks.OpenSeatOptionPanel != nullptr},
           {"OpenCharacterPanel", hooks.OpenCharacterPanel != nullptr},
           {"OpenColourPanel", hooks.OpenColourPanel != nullptr},
           {"CloseChoicePanel", hooks.CloseChoicePanel != nullptr},
           {"OpenGameInfoPanel", hooks.OpenGameInfoPanel != nullptr},
           {"CloseGameInfoPanel", hooks.CloseGameInfoPanel != nullptr},
           {"CloseGameSettingsPanels", hooks.CloseGameSettingsPanels != nullptr}}};
}

void InstallFrontHooks() {
  gInternetLinkHooks.OpenTitleMenu = [] { cZandorTitle::New(&gLoginBank); };
  gGameCoreHooks.OpenLocalRoomScreens = &OpenLocalRoomScreens;
  gGameCoreHooks.LeaveLocalRoom = &cLocalJoinGame::Leave;
  // Each room's own acts only while its transport is the one in use.
  gGameCoreHooks.UpdateSeatRow = [](int seat) {
    UpdateLocalSeatRow(seat);
    UpdateLanSeatRow(seat);
  };
  gGameCoreHooks.AddLine = [](int seat, const char* text) {
    AddLocalRoomLine(seat, text);
    AddLanRoomLine(seat, text);
  };
  gFrontHooks.OpenLanLobby = &OpenLanLobby;
  gGameCoreHooks.OpenSinglePlayerMenu = [] { OpenSinglePlayerMenu(kResumeAfterRoom); };
}

}  // namespace client
