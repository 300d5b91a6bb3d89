// Sound blocks: making them from wave files and checking their layout.
#include "engine/sound/sound_block.h"

#include <algorithm>
#include <cstring>

#include "engine/base/heap_block.h"

namespace engine {
namespace {

// The unused bytes between the format record and the sample data.
constexpr uint32_t kSpareBytes = 2;

}  // namespace

// With room 36, format 18 and data 1000, total is 1036; the 16-byte header, 18 format bytes and 2
// spare bytes put the data at 36, ending exactly at 1036. A total above 32 bits gives null. The
// wave file's format and data are freed either way.
void* MakeSoundBlock(uint32_t headerRoom, const char* name) {
  uint32_t dataSize = 0;
  sWaveFormat* format = nullptr;
  uint8_t* data = nullptr;
  if (ReadWaveFile(name, &dataSize, &format, &data) != kWaveOk) return nullptr;
  const uint32_t formatSize = static_cast<uint32_t>(sizeof(sWaveFormat)) + format->extraSize;
  const uint32_t room = std::max(headerRoom, kSoundBlockHeaderRoom);
  const uint64_t total = static_cast<uint64_t>(room) + formatSize + dataSize - sizeof(sWaveFormat);
  void* block = total <= UINT32_MAX ? BlockAllocZero(static_cast<uint32_t>(total)) : nullptr;
  if (block) {
    auto* bytes = static_cast<uint8_t*>(block);
    const sSoundBlockHeader header{kSoundBlockTag, static_cast<uint32_t>(total), formatSize, dataSize};
    std::memcpy(bytes, &header, sizeof header);
    std::memcpy(bytes + sizeof header, format, formatSize);
    std::memcpy(bytes + sizeof header + formatSize + kSpareBytes, data, dataSize);
  }
  BlockFree(format);
  BlockFree(data);
  return block;
}

bool GetSoundBlockParts(const void* block, uint64_t size, sSoundBlockParts* parts) {
  if (!block || size < sizeof(sSoundBlockHeader)) return false;
  sSoundBlockHeader header;
  std::memcpy(&header, block, sizeof header);
  // Only the upper 16 bits of the tag are checked.
  if ((header.tag & 0xFFFF0000u) != kSoundBlockTag || header.formatSize < sizeof(sWaveFormat)) return false;
  // Summed in 64 bits, so a huge dataSize cannot wrap past the checks.
  const uint64_t used =
      sizeof header + static_cast<uint64_t>(header.formatSize) + kSpareBytes + header.dataSize;
  if (used > size || used > header.totalSize) return false;
  const auto* bytes = static_cast<const uint8_t*>(block);
  const auto* format = reinterpret_cast<const sWaveFormat*>(bytes + sizeof header);
  // The format's extra bytes must fit inside formatSize.
  if (sizeof(sWaveFormat) + static_cast<uint32_t>(format->extraSize) > header.formatSize) return false;
  *parts = {format, bytes + sizeof header + header.formatSize + kSpareBytes, header.dataSize};
  return true;
}

}  // namespace engine
