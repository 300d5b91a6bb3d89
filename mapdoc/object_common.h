// What every map object shares: fixed-size names and turning.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mapdoc {

constexpr uint32_t kNameBytes = 16;
constexpr uint32_t kLotNameBytes = 24;

// Copies text (null: empty) into a name field of capacity bytes, cut to fit with its zero.
void CopyName(char* name, size_t capacity, const char* text);

// The facing after SetDirection(d): 4 turns to the next facing, 0-3 set it; other values change nothing
// unless anyAboveTurns, when every value of 4 or more turns.
uint32_t TurnedFacing(uint32_t facing, uint32_t d, bool anyAboveTurns = false);

}  // namespace mapdoc
