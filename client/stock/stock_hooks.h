// The stock market's entry that the news page fills, and the stock windows' closing, redrawing and reset.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"

namespace client {

struct sStockHooks {
  // The news page plays a news item: its animation kind (drawn at random), its picture group and picture
  // (the news's two picture words, at least 0) and its news line.
  void (*ShowNews)(int32_t kind, int32_t group, int32_t picture, const char* text) = nullptr;
};

extern sStockHooks gStockHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kStockHooksStillEmpty{};
std::array<sHookEntry, 1> HookEntries(const sStockHooks& hooks);

// The stock market's entries in the hooks of the folders below.
void InstallStockHooks();
// The share trade pad and the market window close when they show the company (-1: whatever they show); a
// trade still waiting for its answer gets none.
void CloseTradeWindows(int32_t company);
// The stock panel, the stock list and the market window showing the company (-1: any) draw again.
void RedrawStockWindows(int32_t company);
// The stock windows and the share trade closed and forgotten, the list and its sort order too.
void ResetStockWindows();

}  // namespace client
