// The HUD's entries that the saved games fill: the save slots' summaries and the save and load of a chosen
// slot. An empty entry reads no slot and sends nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"
#include "client/world/save_slot_sizes.h"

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
  // A save slot's summary as the slot dialogs' rows show it: for a saved slot its caption
  // (kSummaryCaptionBytes, zero-terminated), character and colour; for a damaged one the caption of a damaged
  // row; nothing for an empty one.
  eSlotSummary (*ReadSlotSummary)(int32_t slot, char* caption, int32_t* character, int32_t* colour) = nullptr;
  // The save of a chosen slot: refused in a network game or while another dialog is open, else sent; the
  // message box says which.
  void (*ConfirmSave)(int32_t slot) = nullptr;
  // The load of a chosen slot, in local play only.
  void (*ConfirmLoad)(int32_t slot) = nullptr;
};

extern sInterfaceHooks gInterfaceHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kInterfaceHooksStillEmpty{};
std::array<sHookEntry, 3> HookEntries(const sInterfaceHooks& hooks);

// The HUD's entries in the hooks of the folders below: the move command, the card bar, the sub-menus, the
// local player's busy test, the players' clocks, the status bar's hit test and the end of a game's panels.
void InstallHudHooks();

}  // namespace client
