// The entries of the front end's menus that the LAN screens fill, and the front end's entries below.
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
  gFrontHooks.OpenLanLobby = &OpenLanLobby;
  gGameCoreHooks.OpenSinglePlayerMenu = [] { OpenSinglePlayerMenu(kResumeAfterRoom); };
  gFrontHooks.OpenTeamPanel = [](void* owner, int seat) {
    cChoicePanel::New(eChoicePanel::kTeam, owner, seat);
  };
  gFrontHooks.OpenSeatOptionPanel = [](void* owner, int seat) {
    cChoicePanel::New(eChoicePanel::kSeatOption, owner, seat);
  };
  gFrontHooks.OpenCharacterPanel = [](void* owner, int seat) {
    cChoicePanel::New(eChoicePanel::kCharacter, owner, seat);
  };
  gFrontHooks.OpenColourPanel = [](void* owner, int seat) {
    cChoicePanel::New(eChoicePanel::kColour, owner, seat);
  };
  gFrontHooks.CloseChoicePanel = [] {
    if (cChoicePanel::Current()) cChoicePanel::Delete();
  };
  gFrontHooks.OpenGameInfoPanel = [] { cGameInfo::New(); };
  gFrontHooks.CloseGameInfoPanel = [] {
    if (cGameInfo::Current()) cGameInfo::Delete();
  };
  gFrontHooks.CloseGameSettingsPanels = &CloseGameSettingsPanels;
  gGameCoreHooks.UpdateSeatButtons = &cChoicePanel::UpdateSeatButtons;
  gGameCoreHooks.UpdateColorButtons = &cChoicePanel::UpdateColorButtons;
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
  gGameEndHooks.ShowLanClient = [](int32_t show) { ShowZandorLanClient(show != 0); };
}

}  // namespace client
