// The play tick's entries that the board effects, the pickers, the auctions and the HUD of later parts fill.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"

namespace engine {
class cTASK;
}

namespace client {

struct sPlayUiHooks {
  // The auction list panel and the bid prompt follow an auction's game event (kind 11-15 or 19) of a seat.
  void (*AuctionEvent)(int32_t kind, int32_t seat) = nullptr;
  // The kick-vote dialog or the bid prompt follows a vote's game event (kind 16, 17 or 20) of a seat about a
  // nominee.
  void (*KickVoteEvent)(int32_t kind, int32_t seat, int32_t nominee) = nullptr;
  // A board target picker (ePicker) opens for the pending use with its cursor, unless one is open.
  void (*OpenTargetPicker)(int32_t picker, int32_t cursor) = nullptr;
  // An auction card's lot is up: the bid prompt for the seats other than the user and the owner.
  void (*PromptAuctionCardBid)(int32_t user, int32_t owner) = nullptr;
  // The HUD opens over the board when a game starts: its task.
  engine::cTASK* (*OpenHud)() = nullptr;
  // The HUD hides its panels while a board target picker is open (1) and shows them again (0).
  void (*HideHudPanels)(int32_t mode) = nullptr;
  // True while the HUD has its command panel.
  bool (*CommandPanelOpen)() = nullptr;
  // The command panel's task while the HUD shows it; null when it is closed.
  engine::cTASK* (*CommandPanelTask)() = nullptr;
  // The open command panel shows the local player's move cards again and takes input.
  void (*ResetCommandPanel)() = nullptr;
};

extern sPlayUiHooks gPlayUiHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kPlayUiHooksStillEmpty{};
std::array<sHookEntry, 9> HookEntries(const sPlayUiHooks& hooks);

}  // namespace client
