// The HUD's entries that the panels and dialogs of later parts fill: their openers, the tasks and highlights
// the focus moves between, and the calls that hide, end or refresh them with the HUD. An empty opener opens
// nothing; an empty task or highlight is a panel that is not open.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

// The HUD's focus kinds.
enum eFocusKind : int32_t {
  kFocusStatusBar = 0,
  kFocusInfoWindow = 1,
  kFocusCommandPanel = 2,
  kFocusSubMenu = 3,
  kFocusChatPanel = 4,
  kFocusAuctionList = 5,
  kFocusNone = 6,
};

struct sInterfaceHooks {
  // The panels the interface manager opens: an information window at (x, y) with its tabs' page kinds,
  // the function sub-menu, the notice panel, the system menu, the chat panel, the options panel and the
  // player detail (mode 0 players, 1 rankings) at (x, y), the help viewer.
  void (*OpenInfoWindow)(int32_t x, int32_t y, int32_t tabs, const int32_t* kinds) = nullptr;
  void (*OpenFunctionMenu)(int32_t x, int32_t y) = nullptr;
  void (*OpenNoticePanel)() = nullptr;
  void (*OpenSystemMenu)() = nullptr;
  void (*OpenChatPanel)() = nullptr;
  void (*OpenOptionsPanel)(int32_t x, int32_t y) = nullptr;
  void (*OpenPlayerDetail)(int32_t x, int32_t y, int32_t mode) = nullptr;
  void (*OpenHelpDialog)() = nullptr;
  // The play panels the command panel and the hot keys open.
  void (*OpenCardPanel)() = nullptr;
  void (*OpenSkillDialog)() = nullptr;
  void (*OpenStockPanel)() = nullptr;
  void (*OpenGiftMenu)() = nullptr;
  void (*OpenBulletinBoardMenu)() = nullptr;
  // The event dialogs the interface manager opens.
  void (*OpenInsuranceDialog)() = nullptr;
  void (*OpenMagicHouseDialog)() = nullptr;
  void (*OpenLotteryDialog)() = nullptr;
  void (*OpenJailDialog)() = nullptr;
  void (*OpenHospitalDialog)() = nullptr;
  // The task of an open panel of a focus kind (the information window of the index), or null.
  engine::cTASK* (*PanelTask)(int32_t kind, int32_t index) = nullptr;
  // The focus highlight of a panel of a focus kind, or null.
  engine::cLAYER* (*PanelHighlight)(int32_t kind, int32_t index) = nullptr;
  // The tab count of information window index with its page kinds (at most four) into kinds; -1 when there
  // is no such window.
  int32_t (*InfoWindowTabs)(int32_t index, int32_t* kinds) = nullptr;
  // The function sub-menu follows the local character's readiness; the system menu takes clicks or not.
  void (*SetFunctionMenuShown)(int32_t shown) = nullptr;
  void (*SetSystemMenuEnabled)(int32_t enabled) = nullptr;
  // The other panels' and dialogs' tasks hidden (1) or shown (0) with the HUD's.
  void (*HideOtherPanels)(int32_t hidden) = nullptr;
  // The eight event dialogs, the options panel's sub-dialog and the system menu's slot dialog end.
  void (*CloseEventDialogs)() = nullptr;
  // Every other panel and dialog of the game ends (the end of a game).
  void (*EndOtherPanels)() = nullptr;
};

extern sInterfaceHooks gInterfaceHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kInterfaceHooksStillEmpty{};
std::array<sHookEntry, 26> HookEntries(const sInterfaceHooks& hooks);

// The HUD's entries in the hooks of the folders below: the move command, the card bar, the sub-menus, the
// local player's busy test, the players' clocks, the status bar's hit test and the end of a game's panels.
void InstallHudHooks();

}  // namespace client
