// The market's random table, made once at compile time by a fixed shuffle; every side must keep this one.
#include "localserver/economy/random_table.h"

#include <cstddef>
#include <utility>

namespace localserver {

namespace {

struct sFixedEntry {
  int index;
  int32_t value;
};

// The entries that the game program's copy is known by.
constexpr sFixedEntry kFixedEntries[] = {
    {0, -592}, {1, -999}, {2, -161},   {3, -543},   {4, 112},     {5, 923},    {6, 978},     {7, -655},
    {8, 702},  {9, 389},  {1995, 830}, {1996, -99}, {1997, -635}, {1998, 998}, {1999, -395},
};

constexpr std::array<int32_t, kRandomTableSize> MakeRandomTable() {
  std::array<int32_t, kRandomTableSize> table{};
  for (int i = 0; i < kRandomTableSize; ++i) table[i] = i - kRandomTableSize / 2;
  uint32_t x = 0x5A4E4452u;
  for (int i = kRandomTableSize - 1; i > 0; --i) {
    x = x * 1664525u + 1013904223u;
    std::swap(table[i], table[(x >> 8) % static_cast<uint32_t>(i + 1)]);
  }
  // Each known value is swapped into its place; places already fixed hold other values, so they stay.
  for (const sFixedEntry& entry : kFixedEntries) {
    int at = 0;
    while (table[at] != entry.value) ++at;
    std::swap(table[at], table[entry.index]);
  }
  return table;
}

}  // namespace

constexpr std::array<int32_t, kRandomTableSize> RandomTable = MakeRandomTable();

int32_t RandomTableAt(int64_t x) {
  const int64_t index = ((x % kRandomTableSize) + kRandomTableSize) % kRandomTableSize;
  return RandomTable[static_cast<size_t>(index)];
}

}  // namespace localserver
