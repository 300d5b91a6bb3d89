// The front end's entries in the hooks below.
#include "client/front/front_hooks.h"

#include "client/core/startup_banks.h"
#include "client/front/game_settings_panels.h"
#include "client/front/internet_lobby_screens.h"
#include "client/front/join_game.h"
#include "client/front/lan_lobby_screens.h"
#include "client/front/level_select.h"
#include "client/front/lobby_screens.h"
#include "client/front/local_join_game.h"
#include "client/front/local_join_message.h"
#include "client/front/seat_choice_panels.h"
#include "client/front/single_player_menu.h"
#include "client/front/title_screen.h"
#include "client/net/game_core_hooks.h"
#include "client/net/internet_link_hooks.h"
#include "client/net/lan_client_listener.h"
#include "client/net/lan_lobby.h"
#include "client/play/game_end_hooks.h"

namespace client {

// Fills the core's, link's and game end's hook tables with front-end functions. Lambdas adapt
// calls that need an extra argument or a different type: the single-player menu opens with
// kResumeAfterRoom, and the LAN client's int flag becomes a bool.
void InstallFrontHooks() {
  // The title menu opens with the login bank.
  gInternetLinkHooks.OpenTitleMenu = [] { cZandorTitle::New(&gLoginBank); };
  InstallInternetLobbyHooks();
  gGameCoreHooks.OpenLocalRoomScreens = &OpenLocalRoomScreens;
  gGameCoreHooks.LeaveLocalRoom = &cLocalJoinGame::Leave;
  // Each room's own acts only while its transport is the one in use.
  gGameCoreHooks.UpdateSeatRow = [](int seat) {
    UpdateLocalSeatRow(seat);
    UpdateJoinSeatRow(seat);
  };
  gGameCoreHooks.AddLine = [](int seat, const char* text) {
    AddLocalRoomLine(seat, text);
    AddJoinRoomLine(seat, text);
  };
  gGameCoreHooks.OpenSinglePlayerMenu = [] { OpenSinglePlayerMenu(kResumeAfterRoom); };
  gGameCoreHooks.UpdateSeatButtons = &cChoicePanel::UpdateSeatButtons;
  gGameCoreHooks.UpdateColorButtons = &cChoicePanel::UpdateColorButtons;
  // The game info panel refreshes only while one is open.
  gGameCoreHooks.RefreshGameInfo = [] {
    if (cGameInfo* panel = cGameInfo::Current()) panel->Refresh();
  };
  gGameEndHooks.OpenLevelSelect = [](int32_t music) { OpenLevelSelect(music); };
  gGameEndHooks.StartMission = &StartMission;
  gGameEndHooks.CloseLobbyScreens = &CloseLobbyScreens;
  gGameEndHooks.DeleteLanLobby = &cLanLobby::Delete;
  gGameEndHooks.DestroyLanClient = &DestroyZandorLanClient;
  gGameEndHooks.NewLanLobby = &NewLanLobbyAfterGame;
  gGameEndHooks.EnterLanChatRoom = &cLanChatRoom::Enter;
  // Any nonzero value counts as show.
  gGameEndHooks.ShowLanClient = [](int32_t show) { ShowZandorLanClient(show != 0); };
}

}  // namespace client
