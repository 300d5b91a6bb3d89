// Fuzzes the wave file reader on any bytes, and the sound block check on the same bytes taken as a block.
#include "engine/sound/wave_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/sound/sound_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact copy, so any read past the end is caught.
  const std::vector<uint8_t> image(data, data + size);
  engine::sWaveLayout layout{};
  volatile uint32_t sum = 0;
  if (engine::ParseWaveImage(image.data(), image.size(), &layout) == engine::kWaveOk) {
    engine::sWaveFormat format{};
    engine::ReadWaveFormat(image.data(), layout, &format);
    const uint8_t* extra = image.data() + layout.formatOffset + sizeof format;
    for (uint32_t i = 0; i < layout.extraSize; ++i) sum = sum + extra[i];
    for (uint32_t i = 0; i < layout.dataSize; ++i) sum = sum + image[layout.dataOffset + i];
  }
  engine::sSoundBlockParts parts{};
  if (engine::GetSoundBlockParts(image.data(), image.size(), &parts)) {
    sum = sum + parts.format->channels;
    for (uint32_t i = 0; i < parts.format->extraSize; ++i)
      sum = sum + reinterpret_cast<const uint8_t*>(parts.format + 1)[i];
    for (uint32_t i = 0; i < parts.dataSize; ++i) sum = sum + parts.data[i];
  }
  return 0;
}
