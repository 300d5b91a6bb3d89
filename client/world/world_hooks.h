// What the folders above fill for the world: the board's running effects, which end before the world lets the
// board go. An empty entry does nothing.
#pragma once

#include <array>
#include <string_view>

#include "client/core/hook_entries.h"

namespace client {

struct sWorldHooks {
  // The running board effects end (the board closes, the world resets).
  void (*ClearBoardEffects)() = nullptr;
};

extern sWorldHooks gWorldHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kWorldHooksStillEmpty{};
std::array<sHookEntry, 1> HookEntries(const sWorldHooks& hooks);

}  // namespace client
