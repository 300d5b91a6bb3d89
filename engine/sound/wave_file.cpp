// RIFF WAVE files: the layout reader and the whole-file reader.
#include "engine/sound/wave_file.h"

#include <algorithm>
#include <cstring>

#include "engine/files/file.h"
#include "engine/base/heap_block.h"
#include "engine/files/riff_chunks.h"

namespace engine {
namespace {

constexpr uint32_t kChunkHeader = 8;
constexpr uint32_t kPcmFormatSize = 16;  // a PCM "fmt " chunk may stop before the extra-byte count

}  // namespace

uint32_t ParseWaveImage(const uint8_t* image, size_t size, sWaveLayout* layout) {
  if (!image || size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0) {
    return kWaveNotWave;
  }
  const uint32_t riffSize = ReadLittle32(image + 4);
  if (riffSize < 4) return kWaveNotWave;
  // Writers that stream often leave the RIFF size wrong; the file's end bounds the chunks either way.
  uint64_t end = kChunkHeader + static_cast<uint64_t>(riffSize);
  if (end > size) end = size;

  sRiffChunk format{};
  if (!FindRiffChunk(image, 12, end, "fmt ", &format)) return kWaveNotWave;
  const uint64_t formatRoom = std::min<uint64_t>(format.size, end - format.offset);
  if (formatRoom < kPcmFormatSize) return kWaveBadFormat;
  uint16_t extra = 0;
  if (ReadLittle16(image + format.offset) != kWaveFormatPcm) {
    if (formatRoom < sizeof(sWaveFormat)) return kWaveBadFormat;
    extra = ReadLittle16(image + format.offset + 16);
    if (formatRoom < sizeof(sWaveFormat) + static_cast<uint64_t>(extra)) return kWaveBadFormat;
  }

  sRiffChunk data{};
  if (!FindRiffChunk(image, 12, end, "data", &data)) return kWaveNotWave;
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
