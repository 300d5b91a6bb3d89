// Blocks of a size read from a file.
#include "mapdoc/block_read.h"

#include <cstring>

#include "engine/files/save_stream.h"

namespace mapdoc {

namespace {

// Each step grows the vector by at most this many bytes, so a size field larger than the file
// costs memory only for bytes that actually arrive before the stream fails.
constexpr uint32_t kReadStep = 65536;

bool ReadInSteps(std::vector<uint8_t>& bytes, uint64_t size) {
  bytes.clear();
  // Writing pads each block to a multiple of 4, so reading consumes the padded length: a size of 5
  // reads 8 bytes, then trims back to 5.
  const uint64_t stored = (size + 3) & ~uint64_t{3};
  uint64_t done = 0;
  while (done < stored && engine::SaveLoadGood()) {
    // The step is whichever is smaller, the bytes left or kReadStep: a stored length of 70000
    // reads 65536 bytes, then 4464.
    const uint32_t step = static_cast<uint32_t>(stored - done < kReadStep ? stored - done : kReadStep);
    bytes.resize(done + step);
    engine::SaveLoadReadBytes(bytes.data() + done, step);
    done += step;
  }
  // A stream that fails during the last step still returns false, and the padded bytes are not
  // trimmed off.
  if (done < stored || !engine::SaveLoadGood()) return false;
  bytes.resize(size);
  return true;
}

void Write(const void* data, uint32_t size) {
  static const uint8_t kPad[4] = {};
  engine::SaveLoadWriteBytes(data, size);
  // Pads with (4 - size % 4) % 4 zero bytes: a size of 5 gets 3, and a size of 8 gets none.
  engine::SaveLoadWriteBytes(kPad, (4 - size % 4) % 4);
}

}  // namespace

bool SaveLoadBlockAlloc(std::vector<uint8_t>& bytes, uint32_t size, int saving) {
  if (saving) {
    if (bytes.size() < size) return false;
    Write(bytes.data(), size);
    return engine::SaveLoadGood() != 0;
  }
  return ReadInSteps(bytes, size);
}

bool SaveLoadWordsAlloc(std::vector<uint32_t>& words, uint32_t count, int saving) {
  if (saving) {
    if (words.size() < count) return false;
    engine::SaveLoadWriteBytes(words.data(), count * 4u);
    return engine::SaveLoadGood() != 0;
  }
  std::vector<uint8_t> bytes;
  // The count is widened to 64 bits so that count * 4 cannot wrap for counts of 2^30 and above.
  const bool complete = ReadInSteps(bytes, uint64_t{count} * 4);
  // Only whole words are kept, so a read that stopped partway leaves the words it got and returns
  // false.
  words.assign(bytes.size() / 4, 0);
  if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * 4);
  return complete;
}

}  // namespace mapdoc
