// What the game's panels and dialogs fill for the services of this folder and the front end: the hit tests
// the tooltip asks, the play dialogs' tooltips and the target picker's close. An empty entry does nothing (a
// hit test answers -1).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"

namespace client {

struct sUiHooks {
  void (*CloseTargetPicker)() = nullptr;
  // Shows the tooltip of a play dialog's control (ids 1000-4999) with ShowTooltip, or nothing.
  void (*PlayDialogTooltip)(uint32_t controlId) = nullptr;
  // The hit tests under the pointer: a row or area index, or -1.
  int32_t (*StatusBarHitTest)() = nullptr;
  int32_t (*AssetsPageRowAtPointer)() = nullptr;
  int32_t (*StockPageRowAtPointer)() = nullptr;
  int32_t (*StockBoardTotalAtPointer)() = nullptr;
  int32_t (*PlayerDetailRowAtPointer)() = nullptr;
  int32_t (*RankingRowAtPointer)() = nullptr;
  int32_t (*LotteryPrizeAtPointer)() = nullptr;
  // The Big5 name of the player in a seat (the chat recipients' tooltips), or null.
  const char* (*SeatPlayerName)(int32_t seat) = nullptr;
};
extern sUiHooks gUiHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kUiHooksStillEmpty{};
std::array<sHookEntry, 10> HookEntries(const sUiHooks& hooks);

}  // namespace client
