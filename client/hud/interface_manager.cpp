// The interface manager: each panel of the game opened at most once.
#include "client/core/game_options.h"
#include "client/core/startup_banks.h"
#include "client/hud/command_panel.h"
#include "client/hud/hud_manager.h"
#include "client/hud/interface_hooks.h"
#include "client/hud/status_bar.h"

namespace client {

namespace {

void Call(void (*open)()) {
  if (open) open();
}

}  // namespace

engine::cBANKREAD* cInterfaceManager::Bank() {
  return gInterfaceBank;
}

void cInterfaceManager::OpenStatusBar() {
  if (!gStatusBar) new cStatusBar(Bank());
}

void cInterfaceManager::OpenCommandPanel() {
  if (gCommandPanel) return;
  new cCommandPanel(Bank());
  if (!gMoveIndicator) new cMoveIndicator;
}

void cInterfaceManager::OpenFunctionMenu() {
  if (!gInterfaceHooks.OpenFunctionMenu || !gCurrentHudLayout) return;
  gInterfaceHooks.OpenFunctionMenu(gCurrentHudLayout->Word[kLayoutSubMenuX],
                                   gCurrentHudLayout->Word[kLayoutSubMenuX + 1]);
}

void cInterfaceManager::OpenNoticePanel() {
  Call(gInterfaceHooks.OpenNoticePanel);
}

void cInterfaceManager::OpenSystemMenu() {
  Call(gInterfaceHooks.OpenSystemMenu);
}

void cInterfaceManager::OpenChatPanel() {
  Call(gInterfaceHooks.OpenChatPanel);
}

void cInterfaceManager::OpenOptionsPanel(int32_t x, int32_t y) {
  if (gInterfaceHooks.OpenOptionsPanel) gInterfaceHooks.OpenOptionsPanel(x, y);
}

void cInterfaceManager::OpenPlayerDetail(int32_t x, int32_t y, int32_t mode) {
  if (gInterfaceHooks.OpenPlayerDetail) gInterfaceHooks.OpenPlayerDetail(x, y, mode);
}

void cInterfaceManager::OpenHelpDialog() {
  Call(gInterfaceHooks.OpenHelpDialog);
}

void cInterfaceManager::OpenInsuranceDialog() {
  Call(gInterfaceHooks.OpenInsuranceDialog);
}

void cInterfaceManager::OpenMagicHouseDialog() {
  Call(gInterfaceHooks.OpenMagicHouseDialog);
}

void cInterfaceManager::OpenLotteryDialog() {
  Call(gInterfaceHooks.OpenLotteryDialog);
}

void cInterfaceManager::OpenJailDialog() {
  Call(gInterfaceHooks.OpenJailDialog);
}

void cInterfaceManager::OpenHospitalDialog() {
  Call(gInterfaceHooks.OpenHospitalDialog);
}

void OpenInfoWindow(int32_t x, int32_t y, int32_t tabs, const int32_t* kinds) {
  if (gInterfaceHooks.OpenInfoWindow) gInterfaceHooks.OpenInfoWindow(x, y, tabs, kinds);
}

}  // namespace client
