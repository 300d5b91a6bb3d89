// The cells around a cell in rings, in the order both sides walk them.
#pragma once

#include <cstdint>

namespace localserver {

// Calls keep(x, y) for the cell itself, then for each ring 1..rings-1 from its top corner clockwise: the
// right, bottom and left corners, back towards the top.
template <class Keep>
void WalkCellsAround(int32_t x, int32_t y, int32_t rings, Keep&& keep) {
  keep(x, y);
  for (int32_t r = 1; r < rings; ++r) {
    const int32_t d = 2 * r;
    for (int32_t i = 0; i < d; ++i) keep(x + i, y - d + i);
    for (int32_t i = 0; i < d; ++i) keep(x + d - i, y + i);
    for (int32_t i = 0; i < d; ++i) keep(x - i, y + d - i);
    for (int32_t i = 0; i < d; ++i) keep(x - d + i, y - i);
  }
}

}  // namespace localserver
