// The market's table of 2000 random numbers, the same on the server and in the game program.
#pragma once

#include <array>
#include <cstdint>

namespace localserver {

constexpr int kRandomTableSize = 2000;

// A fixed permutation of -1000..999.
extern const std::array<int32_t, kRandomTableSize> RandomTable;

// The entry x mod 2000; a negative x counts from the end, so that no value indexes outside the table.
int32_t RandomTableAt(int64_t x);

}  // namespace localserver
