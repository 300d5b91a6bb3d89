// The interface manager: each panel of the game opened at most once.
#include "client/core/game_options.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/event_dialogs.h"
#include "client/hud/chat_panel.h"
#include "client/hud/command_panel.h"
#include "client/hud/function_menu.h"
#include "client/hud/help_viewer.h"
#include "client/hud/hud_manager.h"
#include "client/hud/options_panel.h"
#include "client/hud/player_detail.h"
#include "client/hud/status_bar.h"
#include "client/hud/system_menu.h"
#include "client/info/info_window.h"
#include "client/info/notice_panel.h"

namespace client {

// Every panel this class opens draws its pictures from the startup interface bank.
engine::cBANKREAD* cInterfaceManager::Bank() {
  return gInterfaceBank;
}

void cInterfaceManager::OpenStatusBar() {
  // Opens only while gStatusBar is null. The pointer returned by new is not kept here.
  if (!gStatusBar) new cStatusBar(Bank());
}

void cInterfaceManager::OpenCommandPanel() {
  // An open command panel ends the call here, before the move indicator is checked. The indicator
  // is made only alongside a new panel, and only if none exists.
  if (gCommandPanel) return;
  new cCommandPanel(Bank());
  if (!gMoveIndicator) new cMoveIndicator;
}

void cInterfaceManager::OpenFunctionMenu() {
  // With no current HUD layout nothing opens. Otherwise the position comes from two consecutive
  // layout words: x at kLayoutSubMenuX and y right after it.
  if (!gCurrentHudLayout) return;
  client::OpenFunctionMenu(gCurrentHudLayout->Word[kLayoutSubMenuX],
                           gCurrentHudLayout->Word[kLayoutSubMenuX + 1]);
}

void cInterfaceManager::OpenNoticePanel() {
  // The client:: qualifier is required. Inside a member, the unqualified name would find this
  // static member itself and call it recursively. The same holds for every forwarding method
  // below.
  client::OpenNoticePanel();
}

void cInterfaceManager::OpenSystemMenu() {
  client::OpenSystemMenu();
}

void cInterfaceManager::OpenChatPanel() {
  client::OpenChatPanel();
}

void cInterfaceManager::OpenOptionsPanel(int32_t x, int32_t y) {
  client::OpenOptionsPanel(x, y);
}

void cInterfaceManager::OpenPlayerDetail(int32_t x, int32_t y, int32_t mode) {
  client::OpenPlayerDetail(x, y, mode);
}

void cInterfaceManager::OpenHelpDialog() {
  client::OpenHelpDialog();
}

void cInterfaceManager::OpenInsuranceDialog() {
  client::OpenInsuranceDialog();
}

void cInterfaceManager::OpenMagicHouseDialog() {
  client::OpenMagicHouseDialog();
}

void cInterfaceManager::OpenLotteryDialog() {
  client::OpenLotteryDialog();
}

void cInterfaceManager::OpenJailDialog() {
  client::OpenJailDialog();
}

void cInterfaceManager::OpenHospitalDialog() {
  client::OpenHospitalDialog();
}

void OpenInfoWindow(int32_t x, int32_t y, int32_t tabs, const int32_t* kinds) {
  // A free function, not a member; it forwards its arguments unchanged to OpenInfoWindowAt.
  OpenInfoWindowAt(x, y, tabs, kinds);
}

}  // namespace client
