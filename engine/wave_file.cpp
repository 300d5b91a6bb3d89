// RIFF WAVE files: the chunk reader and the whole-file reader.
#include "engine/wave_file.h"

#include <algorithm>
#include <cstring>

#include "engine/file.h"
#include "engine/heap_block.h"

namespace engine {
namespace {

constexpr uint32_t kChunkHeader = 8;
constexpr uint32_t kPcmFormatSize = 16;  // a PCM "fmt " chunk may stop before the extra-byte count

uint32_t ReadU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

uint16_t ReadU16(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}

struct sChunk {
  uint64_t offset;  // of the chunk's data
  uint32_t size;    // as the chunk header says
};

// Walks the chunks between begin and end (word-aligned, as RIFF pads odd sizes) for the first with the id.
// A chunk header that does not fit, or a chunk that jumps past the end, ends the search.
bool FindChunk(const uint8_t* image, uint64_t begin, uint64_t end, const char* id, sChunk* found) {
  uint64_t at = begin;
  while (at + kChunkHeader <= end) {
    const uint32_t size = ReadU32(image + at + 4);
    if (std::memcmp(image + at, id, 4) == 0) {
      *found = {at + kChunkHeader, size};
      return true;
    }
    at += kChunkHeader + static_cast<uint64_t>(size) + (size & 1u);
  }
  return false;
}

}  // namespace

uint32_t ParseWaveImage(const uint8_t* image, size_t size, sWaveLayout* layout) {
  if (!image || size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0) {
    return kWaveNotWave;
  }
  const uint32_t riffSize = ReadU32(image + 4);
  if (riffSize < 4) return kWaveNotWave;
  // Writers that stream often leave the RIFF size wrong; the file's end bounds the chunks either way.
  uint64_t end = kChunkHeader + static_cast<uint64_t>(riffSize);
  if (end > size) end = size;

  sChunk format{};
  if (!FindChunk(image, 12, end, "fmt ", &format)) return kWaveNotWave;
  const uint64_t formatRoom = std::min<uint64_t>(format.size, end - format.offset);
  if (formatRoom < kPcmFormatSize) return kWaveBadFormat;
  uint16_t extra = 0;
  if (ReadU16(image + format.offset) != kWaveFormatPcm) {
    if (formatRoom < sizeof(sWaveFormat)) return kWaveBadFormat;
    extra = ReadU16(image + format.offset + 16);
    if (formatRoom < sizeof(sWaveFormat) + static_cast<uint64_t>(extra)) return kWaveBadFormat;
  }

  sChunk data{};
  if (!FindChunk(image, 12, end, "data", &data)) return kWaveNotWave;
  if (data.offset + data.size > end) return kWaveDataShort;

  layout->formatOffset = static_cast<uint32_t>(format.offset);
  layout->extraSize = extra;
  layout->dataOffset = static_cast<uint32_t>(data.offset);
  layout->dataSize = data.size;
  return kWaveOk;
}

void ReadWaveFormat(const uint8_t* image, const sWaveLayout& layout, sWaveFormat* out) {
  std::memcpy(out, image + layout.formatOffset, kPcmFormatSize);
  out->extraSize = layout.extraSize;
}

uint32_t ReadWaveFile(const char* name, uint32_t* dataSize, sWaveFormat** format, uint8_t** data) {
  cFILE file(name, kFileReadOnly | kFileOpenExisting);
  if (!file.IsOpen()) return kWaveCannotOpen;
  // Read-only views cover the whole file; an empty file (or one past 4 GiB) has none and is no wave file.
  const auto* image = static_cast<const uint8_t*>(file.Map(0));
  if (!image) return kWaveNotWave;
  sWaveLayout layout{};
  const uint32_t result = ParseWaveImage(image, static_cast<size_t>(file.GetSize()), &layout);
  if (result != kWaveOk) return result;

  const uint32_t formatSize = static_cast<uint32_t>(sizeof(sWaveFormat)) + layout.extraSize;
  auto* formatBlock = static_cast<sWaveFormat*>(BlockAlloc(formatSize));
  auto* dataBlock = static_cast<uint8_t*>(BlockAlloc(layout.dataSize));
  if (!formatBlock || !dataBlock) {
    BlockFree(formatBlock);
    BlockFree(dataBlock);
    return kWaveNoMemory;
  }
  ReadWaveFormat(image, layout, formatBlock);
  if (layout.extraSize) {
    std::memcpy(formatBlock + 1, image + layout.formatOffset + sizeof(sWaveFormat), layout.extraSize);
  }
  std::memcpy(dataBlock, image + layout.dataOffset, layout.dataSize);
  *dataSize = layout.dataSize;
  *format = formatBlock;
  *data = dataBlock;
  return kWaveOk;
}

}  // namespace engine
