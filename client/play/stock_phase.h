// The phase of the stock market's day that the play interface's clock keeps.
#pragma once

#include <cstdint>

namespace client {

// 0-7: the third of the game day whose prices hold now.
extern uint8_t gStockPhase;

}  // namespace client
