// Chunks of RIFF files (wave sounds, movies): little-endian reads and a bounded chunk search.
#pragma once

#include <cstdint>

namespace engine {

uint32_t ReadLittle32(const uint8_t* at);
uint16_t ReadLittle16(const uint8_t* at);

struct sRiffChunk {
  uint64_t offset;  // of the chunk's data
  uint32_t size;    // as the chunk header says; may reach past what is there
};

// Walks the chunks between begin and end (word-aligned, as RIFF pads odd sizes) for the first with the id.
// A chunk header that does not fit, or a chunk that jumps past the end, ends the search.
bool FindRiffChunk(const uint8_t* image, uint64_t begin, uint64_t end, const char* id, sRiffChunk* found);

}  // namespace engine
