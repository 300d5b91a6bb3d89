// Blocks of a size read from a file: read in steps, so that a size that lies costs no more memory than the
// file holds.
#pragma once

#include <cstdint>
#include <vector>

namespace mapdoc {

// A Block(size) item of the open save stream. Writing writes the first size bytes of bytes (zero-padded to a
// multiple of 4). Reading replaces bytes with the size read; false (bytes then cut short) when the stream
// ended first.
bool SaveLoadBlockAlloc(std::vector<uint8_t>& bytes, uint32_t size, int saving);

// The same for count 32-bit words (a Block of 4 * count bytes, or count Ints: the stream bytes are the same).
bool SaveLoadWordsAlloc(std::vector<uint32_t>& words, uint32_t count, int saving);

}  // namespace mapdoc
