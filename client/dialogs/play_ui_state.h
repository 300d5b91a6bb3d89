// The play interface's words that a saved game carries beside the game-hour clock: the card panel's pages,
// the auction list panel's place and scroll, the auction and stock selections and the stock windows' table.
#pragma once

#include <array>
#include <cstdint>

namespace client {

constexpr int kStockTableWords = 200;
constexpr int32_t kAuctionListTop = 405;

struct sPlayUiState {
  // Tool page, its companion word, card page, its companion word (1 = first page, slots 0-6).
  std::array<int32_t, 4> CardPages{1, 0, 1, 0};
  int32_t AuctionListOpen = 0;
  int32_t AuctionListX = 0;
  int32_t AuctionListY = kAuctionListTop;
  int32_t AuctionListRow = 0;
  // The auction and stock windows' chosen rows and keys.
  std::array<int32_t, 5> Selections{};
  // Further words of the stock windows.
  std::array<int32_t, 4> StockWindowWords{};
  uint8_t StockWindowByte = 0;
  std::array<int32_t, kStockTableWords> StockTable = [] {
    std::array<int32_t, kStockTableWords> table{};
    table.fill(-1);
    return table;
  }();
};

extern sPlayUiState gPlayUiState;

}  // namespace client
