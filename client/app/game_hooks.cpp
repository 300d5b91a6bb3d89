// The wiring of the hooks.
#include "client/app/game_hooks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "client/ai/computer_ai.h"
#include "client/app/client_state.h"
#include "client/auctions/auction_hooks.h"
#include "client/auctions/kick_vote.h"
#include "client/board/item_hooks.h"
#include "client/board/lot_hooks.h"
#include "client/dialogs/dialog_hooks.h"
#include "client/effects/effect_hooks.h"
#include "client/front/front_hooks.h"
#include "client/hud/hud_panel_hooks.h"
#include "client/hud/interface_hooks.h"
#include "client/hud/system_menu.h"
#include "client/info/info_hooks.h"
#include "client/net/game_action_hooks.h"
#include "client/net/game_core_hooks.h"
#include "client/net/internet_link_hooks.h"
#include "client/panels/panel_hooks.h"
#include "client/pickers/picker_hooks.h"
#include "client/play/board_frame_hooks.h"
#include "client/play/game_end_hooks.h"
#include "client/play/play_hooks.h"
#include "client/play/play_ui_hooks.h"
#include "client/players/player_hooks.h"
#include "client/results/results_hooks.h"
#include "client/saves/saves_hooks.h"
#include "client/stock/stock_hooks.h"
#include "client/ui/ui_hooks.h"
#include "client/world/world_hooks.h"

namespace client {
namespace {

// Calls visit(struct name, entries, still-empty list) for every hook struct.
template <typename Visit>
void ForEachHookStruct(Visit visit) {
  // Both entry checks and the still-empty listing walk these thirteen structs in this order, which
  // sets the order of the names they return. A hook struct left out here is never checked, so a
  // new struct must be added here and in ResetGameHooks.
  visit("sGameCoreHooks", HookEntries(gGameCoreHooks), kGameCoreHooksStillEmpty);
  visit("sGameActionHooks", HookEntries(gGameActionHooks), kGameActionHooksStillEmpty);
  visit("sPlayerHooks", HookEntries(gPlayerHooks), kPlayerHooksStillEmpty);
  visit("sItemHooks", HookEntries(gItemHooks), kItemHooksStillEmpty);
  visit("sLotHooks", HookEntries(gLotHooks), kLotHooksStillEmpty);
  visit("sBoardFrameHooks", HookEntries(gBoardFrameHooks), kBoardFrameHooksStillEmpty);
  visit("sUiHooks", HookEntries(gUiHooks), kUiHooksStillEmpty);
  visit("sPlayUiHooks", HookEntries(gPlayUiHooks), kPlayUiHooksStillEmpty);
  visit("sStockHooks", HookEntries(gStockHooks), kStockHooksStillEmpty);
  visit("sInternetLinkHooks", HookEntries(gInternetLinkHooks), kInternetLinkHooksStillEmpty);
  visit("sInterfaceHooks", HookEntries(gInterfaceHooks), kInterfaceHooksStillEmpty);
  visit("sGameEndHooks", HookEntries(gGameEndHooks), kGameEndHooksStillEmpty);
  visit("sWorldHooks", HookEntries(gWorldHooks), kWorldHooksStillEmpty);
}

// Builds the "Struct.Entry" form, for example "sPlayerHooks" and an entry named Move give
// "sPlayerHooks.Move".
std::string EntryName(std::string_view hooks, std::string_view entry) {
  return std::string(hooks) + "." + std::string(entry);
}

}  // namespace

// Each folder's Install call fills entries in structs it does not own. The check below runs only
// after every call, so an entry filled by a later install is never reported as missing.
void InstallGameHooks() {
  InstallPlayerHooks();
  InstallNetHooks();
  InstallPlayHooks();
  InstallEffectHooks();
  InstallDialogHooks();
  InstallPickerHooks();
  InstallPanelHooks();
  InstallStockHooks();
  InstallKickVoteHooks();
  InstallResultsHooks();
  InstallFrontHooks();
  InstallHudHooks();
  InstallHudPanelHooks();
  InstallComputerAiHooks();
  InstallInfoHooks();
  InstallSavesHooks();
  InstallSystemMenuHooks();
  InstallAuctionHooks();
  // This entry is wired here directly rather than through a folder's Install call.
  gGameEndHooks.ResetGameState = &ResetGameState;
#ifndef NDEBUG
  // Debug builds print every empty entry that is not on its struct's still-empty list, then abort.
  // Release builds skip the check and run with those entries empty.
  const std::vector<std::string> missing = MissingHookEntries();
  if (!missing.empty()) {
    for (const std::string& entry : missing)
      std::fprintf(stderr, "hook entry left empty: %s\n", entry.c_str());
    std::abort();
  }
#endif
}

// Value-initialises each struct, so every entry reads as unset until InstallGameHooks runs again.
void ResetGameHooks() {
  gGameCoreHooks = {};
  gGameActionHooks = {};
  gPlayerHooks = {};
  gItemHooks = {};
  gLotHooks = {};
  gBoardFrameHooks = {};
  gUiHooks = {};
  gPlayUiHooks = {};
  gStockHooks = {};
  gInternetLinkHooks = {};
  gInterfaceHooks = {};
  gGameEndHooks = {};
  gWorldHooks = {};
}

// Reports every unset entry, including those that are expected to be empty.
std::vector<std::string> EmptyHookEntries() {
  std::vector<std::string> empty;
  ForEachHookStruct([&](std::string_view hooks, const auto& entries, const auto&) {
    for (const sHookEntry& entry : entries) {
      if (!entry.Set) empty.push_back(EntryName(hooks, entry.Name));
    }
  });
  return empty;
}

std::vector<std::string> MissingHookEntries() {
  std::vector<std::string> missing;
  // Empty entries minus those named on their struct's still-empty list. An unset entry that is on
  // the list shows in EmptyHookEntries and StillEmptyHookEntries but not here.
  ForEachHookStruct([&](std::string_view hooks, const auto& entries, const auto& stillEmpty) {
    for (const sHookEntry& entry : entries) {
      // A linear search by name through that struct's list, once for each unset entry.
      if (!entry.Set && std::find(stillEmpty.begin(), stillEmpty.end(), entry.Name) == stillEmpty.end()) {
        missing.push_back(EntryName(hooks, entry.Name));
      }
    }
  });
  return missing;
}

// Takes names from the lists alone, without looking at the entries, so a listed entry that some
// code now fills still appears here.
std::vector<std::string> StillEmptyHookEntries() {
  std::vector<std::string> stillEmpty;
  ForEachHookStruct([&](std::string_view hooks, const auto&, const auto& names) {
    for (std::string_view name : names) stillEmpty.push_back(EntryName(hooks, name));
  });
  return stillEmpty;
}

}  // namespace client
