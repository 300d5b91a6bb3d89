// What the panels, dialogs and saved games of the game fill for the game actions.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"
#include "localserver/protocol/game_records.h"

namespace client {

class cPLAYER;

// What the panels, dialogs and saved games of the game fill. An empty entry does nothing (a panel that is
// not open).
struct sGameActionHooks {
  // Skill, card and tool results and refusals (codes 60, 61, 70, 71 and 80).
  void (*ItemResult)(const localserver::sGameAction& record) = nullptr;
  // The client half of a saved game: written (110) or read (127) for the slot.
  void (*SavedGame)(uint8_t code, int32_t slot) = nullptr;
  // The open lottery dialog shows the numbers again.
  void (*LotteryNumbers)() = nullptr;
  // A line for the chat panel and for the notice panel.
  void (*ChatLine)(const char* text) = nullptr;
  void (*NoticeLine)(const char* text) = nullptr;
};

extern sGameActionHooks gGameActionHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kGameActionHooksStillEmpty{};
std::array<sHookEntry, 5> HookEntries(const sGameActionHooks& hooks);

}  // namespace client
