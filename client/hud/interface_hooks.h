// The HUD's entries that the panels of later parts fill: the openers of the panels the HUD's keys and buttons
// open, and the tasks the focus moves between (the HUD's tests put stand-ins in them). An empty opener opens
// nothing; an empty task is a panel that is not open.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"

namespace engine {
class cTASK;
}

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
  // The panels the command panel, the hot keys and the interface manager open: the chat panel, the player
  // detail (mode 0 players, 1 rankings) at (x, y), the help viewer, the card panel, the skill dialog, the
  // stock panel and the gift menu.
  void (*OpenChatPanel)() = nullptr;
  void (*OpenPlayerDetail)(int32_t x, int32_t y, int32_t mode) = nullptr;
  void (*OpenHelpDialog)() = nullptr;
  void (*OpenCardPanel)() = nullptr;
  void (*OpenSkillDialog)() = nullptr;
  void (*OpenStockPanel)() = nullptr;
  void (*OpenGiftMenu)() = nullptr;
  // The task of an open panel of a focus kind (the information window of the index), or null.
  engine::cTASK* (*PanelTask)(int32_t kind, int32_t index) = nullptr;
  // A save slot's summary as the slot dialogs' rows show it: false for an empty or damaged slot, else its
  // caption (kSummaryCaptionBytes, zero-terminated), character and colour.
  bool (*ReadSlotSummary)(int32_t slot, char* caption, int32_t* character, int32_t* colour) = nullptr;
  // The save of a chosen slot: refused in a network game or while another dialog is open, else sent; the
  // message box says which.
  void (*ConfirmSave)(int32_t slot) = nullptr;
  // The load of a chosen slot, in local play only.
  void (*ConfirmLoad)(int32_t slot) = nullptr;
};

extern sInterfaceHooks gInterfaceHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kInterfaceHooksStillEmpty{};
std::array<sHookEntry, 11> HookEntries(const sInterfaceHooks& hooks);

// The HUD's entries in the hooks of the folders below: the move command, the card bar, the sub-menus, the
// local player's busy test, the players' clocks, the status bar's hit test and the end of a game's panels.
void InstallHudHooks();

}  // namespace client
