// Chunks of RIFF files.
#include "engine/files/riff_chunks.h"

#include <cstring>

namespace engine {
namespace {

constexpr uint32_t kChunkHeader = 8;

}  // namespace

uint32_t ReadLittle32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

uint16_t ReadLittle16(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}

bool FindRiffChunk(const uint8_t* image, uint64_t begin, uint64_t end, const char* id, sRiffChunk* found) {
  uint64_t at = begin;
  // The search stops once a whole 8-byte header no longer fits before end. A found chunk's size is
  // not checked against end.
  while (at + kChunkHeader <= end) {
    const uint32_t size = ReadLittle32(image + at + 4);
    if (std::memcmp(image + at, id, 4) == 0) {
      *found = {at + kChunkHeader, size};
      return true;
    }
    // The next header follows the data plus one pad byte for odd sizes. A 5-byte chunk at 12 puts
    // the next header at 12 + 8 + 5 + 1 = 26.
    at += kChunkHeader + static_cast<uint64_t>(size) + (size & 1u);
  }
  return false;
}

}  // namespace engine
