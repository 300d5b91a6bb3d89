// The layout of a script program file: its 64-byte header and relocation entries.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

constexpr uint32_t kIrMagic = 0x004F4351;  // "QCO" and a zero byte

struct sIrProgramHeader {
  uint32_t magic;
  uint32_t flags;
  uint32_t unused1;
  uint32_t entry;  // offset of the main thread's first instruction in the code block
  uint32_t sharedOffset;
  uint32_t sharedSize;
  uint32_t unused2;
  uint32_t dataOffset;
  uint32_t dataSize;
  uint32_t unused3;
  uint32_t codeOffset;
  uint32_t codeSize;
  uint32_t unused4;
  uint32_t relocationOffset;
  uint32_t relocationSize;  // 4 bytes per entry
  uint32_t unused5;
};
static_assert(sizeof(sIrProgramHeader) == 64);
static_assert(offsetof(sIrProgramHeader, codeOffset) == 40);
static_assert(offsetof(sIrProgramHeader, relocationSize) == 56);

// Relocation entry: bits 0-27 the word's offset, 28-29 the area holding it, 30-31 the area whose start is
// added (0 code, 1 data, 2 shared block).
constexpr uint32_t kIrRelocationOffsetMask = 0x0FFFFFFF;
constexpr uint32_t kIrAreaCode = 0;
constexpr uint32_t kIrAreaData = 1;
constexpr uint32_t kIrAreaShared = 2;

}  // namespace engine
