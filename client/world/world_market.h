// The world's stock market words: the closed flag, the index's divisor and value, the market-wide trend and
// the two words the market's game events set.
#pragma once

#include <array>
#include <cstdint>

namespace client {

struct sWorldMarket {
  // Non-zero while the market is closed.
  int32_t MarketClosed = 0;
  int32_t StockIndexBase = 0;
  int32_t StockIndex = 0;
  int32_t MarketTrend = 0;
  // Set by game events 56 and 57; saved with the game.
  std::array<int32_t, 2> StockWords{};
};

}  // namespace client
