// What the auction panels fill for the board's lots: the auction of a lot that loses its building or sign
// ends and its bid goes back. An empty entry does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"

namespace client {

struct sLotHooks {
  // The auction of a lot (its object index) cancelled, its bid back to its bidder (auctions/).
  void (*CancelHouseAuctions)(int32_t lot) = nullptr;
};
extern sLotHooks gLotHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kLotHooksStillEmpty{};
std::array<sHookEntry, 1> HookEntries(const sLotHooks& hooks);

}  // namespace client
