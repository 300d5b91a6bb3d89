// Sound blocks: the engine's in-memory and bank form of a wave sound (a heap block tagged 0x4457).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/sound/wave_file.h"

namespace engine {

constexpr uint32_t kSoundBlockTag = 0x44570000u;
constexpr uint32_t kSoundBlockHeaderRoom = 36;  // what the bank maker passes: header, format, 2 spare bytes

// The block starts with this header; the format record (formatSize bytes) follows, then 2 unused bytes,
// then the sample data.
#pragma pack(push, 1)
struct sSoundBlockHeader {
  uint32_t tag;
  uint32_t totalSize;  // 18 + formatSize + dataSize
  uint32_t formatSize;
  uint32_t dataSize;
};
#pragma pack(pop)
static_assert(sizeof(sSoundBlockHeader) == 16);
static_assert(offsetof(sSoundBlockHeader, formatSize) == 8);

// Reads a wave file into a new sound block of headerRoom + format size + data size - 18 bytes; null on any
// failure. A header room below 36 would leave the data running past the block's end, so it is taken as 36;
// room above 36 stays zeroed after the data.
void* MakeSoundBlock(uint32_t headerRoom, const char* name);

// The parts of a sound block, after checking that its sizes agree with each other and with size (the
// bytes available at block). False for anything that is not a whole sound block.
struct sSoundBlockParts {
  const sWaveFormat* format;
  const uint8_t* data;
  uint32_t dataSize;
};
bool GetSoundBlockParts(const void* block, uint64_t size, sSoundBlockParts* parts);

}  // namespace engine
