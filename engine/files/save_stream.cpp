// The save stream.
#include "engine/files/save_stream.h"

#include <cstring>
#include <string>

#include "engine/base/heap_block.h"
#include "engine/files/file_sup.h"
#include "engine/packer/packer.h"

namespace engine {

// Non-null while a stream is open, and SaveLoadOpen refuses a second stream until SaveLoadClose
// frees this buffer. When saving, the buffer holds capacity bytes, of which gPosition are written.
uint8_t* gSaveLoadMemPtr = nullptr;

namespace {

uint32_t gCapacity = 0;
uint32_t gPosition = 0;
uint32_t gLoadedSize = 0;  // bytes of data while loading
int gSaving = 0;
// Set by a write that could not grow the buffer, by a read past the data, or by a cut string. Only
// SaveLoadOpen clears it.
bool gOverrun = false;
std::string gFileName;  // a copy: the caller's text need not outlive the open call

// The largest stream a file may unpack to; the game's saved games, maps and themes are far smaller, and a
// lying header must not make the reader ask for gigabytes.
constexpr uint32_t kMaxStreamBytes = 256u << 20;

constexpr uint32_t RoundUp4(uint32_t size) {
  return (size + 3u) & ~3u;
}

bool Grow(uint32_t n) {
  // The buffer grows when a write would reach or pass the capacity. Capacity 2048 plus 10 more
  // bytes gives 2048 + 10 + 4095 = 6153, rounded down to a multiple of 2048: 6144.
  if (static_cast<uint64_t>(gPosition) + n < gCapacity) return true;
  const uint64_t capacity = (static_cast<uint64_t>(gCapacity) + n + 4095u) & ~uint64_t{2047};
  if (capacity > UINT32_MAX) return false;
  void* grown = BlockRealloc(gSaveLoadMemPtr, static_cast<uint32_t>(capacity));
  if (!grown) return false;
  gSaveLoadMemPtr = static_cast<uint8_t*>(grown);
  gCapacity = static_cast<uint32_t>(capacity);
  return true;
}

}  // namespace

int SaveLoadOpen(const char* fileName, int saving) {
  if (gSaveLoadMemPtr) return 0;  // one stream at a time
  gPosition = 0;
  gOverrun = false;
  gFileName = fileName ? fileName : "";
  gSaving = saving ? 1 : 0;
  if (gSaving) {
    gSaveLoadMemPtr = static_cast<uint8_t*>(BlockAlloc(2048));
    gCapacity = gSaveLoadMemPtr ? 2048 : 0;
    gLoadedSize = 0;
    return gSaveLoadMemPtr ? 1 : 0;
  }
  gCapacity = 0;
  if (!FileExists(fileName)) return 0;
  uint32_t size = 0;
  void* bytes = ReadWholeFile(fileName, nullptr, &size);
  if (!bytes) return 0;
  if (IsPackedBlock(bytes, size)) {
    sPackHeader header;
    std::memcpy(&header, bytes, size < sizeof header ? size : sizeof header);
    // The copy is bounded by size, so a short block never reads past its end. Such a block is then
    // refused, as is a header claiming more than kMaxStreamBytes unpacked.
    if (size < sizeof header || header.unpackedSize > kMaxStreamBytes) {
      BlockFree(bytes);
      return 0;
    }
    void* unpacked = UnpackBlock(bytes, size, nullptr);
    BlockFree(bytes);
    if (!unpacked) return 0;
    bytes = unpacked;
    // After unpacking, the stream's size is taken from gPackLastSize.
    size = gPackLastSize;
  }
  gSaveLoadMemPtr = static_cast<uint8_t*>(bytes);
  gLoadedSize = size;
  return 1;
}

int SaveLoadClose() {
  int result = 1;
  if (gSaving && gSaveLoadMemPtr && gOverrun) {
    result = 0;  // a write that found no memory left the stream short: no file rather than a cut one
  } else if (gSaving && gSaveLoadMemPtr) {
    // Only the written bytes, gPosition of them, are packed, not the whole capacity.
    void* packed = PackBlock(gSaveLoadMemPtr, gPosition);
    result = packed && WriteWholeFile(gFileName.c_str(), packed, gPackLastSize) == gPackLastSize ? 1 : 0;
    BlockFree(packed);
  } else if (gOverrun) {
    result = 0;
  }
  // The buffer is freed and every counter reset in each mode, so the next SaveLoadOpen starts
  // clean.
  BlockFree(gSaveLoadMemPtr);
  gSaveLoadMemPtr = nullptr;
  gCapacity = 0;
  gPosition = 0;
  gLoadedSize = 0;
  gFileName.clear();
  return result;
}

int SaveLoadGood() {
  return gOverrun ? 0 : 1;
}

uint32_t SaveLoadLeft() {
  return gSaveLoadMemPtr && !gSaving && gPosition < gLoadedSize ? gLoadedSize - gPosition : 0;
}

uint32_t SaveLoadWriteBytes(const void* data, uint32_t n) {
  if (!gSaveLoadMemPtr || !gSaving || !Grow(n)) {
    gOverrun = true;
    return 0;
  }
  const auto* in = static_cast<const uint8_t*>(data);
  for (uint32_t i = 0; i < n; ++i, ++gPosition)
    gSaveLoadMemPtr[gPosition] = in[i] ^ static_cast<uint8_t>(gPosition);
  return n;
}

uint32_t SaveLoadReadBytes(void* buffer, uint32_t n) {
  auto* out = static_cast<uint8_t*>(buffer);
  // Past the end of the data a read yields zeros and marks the stream bad.
  const uint32_t available =
      gSaveLoadMemPtr && !gSaving && gPosition < gLoadedSize ? gLoadedSize - gPosition : 0;
  const uint32_t take = n < available ? n : available;
  for (uint32_t i = 0; i < take; ++i, ++gPosition)
    out[i] = gSaveLoadMemPtr[gPosition] ^ static_cast<uint8_t>(gPosition);
  if (take < n) {
    std::memset(out + take, 0, n - take);
    gOverrun = true;
  }
  // Returns n even for a short read; the missing bytes are the zeros filled in above.
  return n;
}

namespace {

void Transfer(void* data, uint32_t n) {
  if (gSaving) {
    SaveLoadWriteBytes(data, n);
  } else {
    SaveLoadReadBytes(data, n);
  }
}

void Skip(uint32_t n) {
  uint8_t scratch[64];
  while (n > 0) {
    // Skipped bytes go through a 64-byte scratch buffer, so the position and the overrun check
    // advance as with any read.
    const uint32_t step = n < sizeof scratch ? n : sizeof scratch;
    SaveLoadReadBytes(scratch, step);
    n -= step;
  }
}

}  // namespace

void SaveLoadInt(int32_t* value) {
  Transfer(value, 4);
}

void SaveLoadInt(uint32_t* value) {
  Transfer(value, 4);
}

void SaveLoadString(char* text, uint32_t capacity) {
  if (gSaving) {
    if (!text) text = const_cast<char*>("");  // a missing text is saved as an empty one
    const size_t length = std::strlen(text) + 1;
    // Stored as a two-byte length that counts the zero, then the text, then the zero: "abc"
    // becomes 4, "abc", 0. A longer text is cut to 65534 bytes.
    uint16_t stored = static_cast<uint16_t>(length > 0xFFFF ? 0xFFFF : length);
    SaveLoadWriteBytes(&stored, 2);
    SaveLoadWriteBytes(text, stored - 1u);
    SaveLoadWriteBytes("", 1);
    return;
  }
  uint16_t length = 0;
  SaveLoadReadBytes(&length, 2);
  const uint32_t keep = length < capacity ? length : capacity;
  SaveLoadReadBytes(text, keep);
  // A stored text longer than capacity keeps only its first capacity bytes, skips the rest to stay
  // in step, and ends at the last kept byte. Length 10 into capacity 4 keeps three characters.
  Skip(length - keep);
  if (length > capacity) gOverrun = true;
  // With capacity 0 nothing is stored into text, though the stored bytes are still consumed.
  if (capacity > 0) text[keep ? keep - 1 : 0] = '\0';
}

void SaveLoadStringAlloc(char** text) {
  if (gSaving) {
    // Saving writes the same layout as SaveLoadString; the capacity is ignored there.
    SaveLoadString(*text, 0);
    return;
  }
  uint16_t length = 0;
  SaveLoadReadBytes(&length, 2);
  *text = static_cast<char*>(BlockAlloc(length > 4 ? length : 4));
  if (!*text) {
    gOverrun = true;
    return;
  }
  SaveLoadReadBytes(*text, length);
  (*text)[length ? length - 1 : 0] = '\0';
}

void SaveLoadBlock(void* data, uint32_t size) {
  // The rounded size is transferred: 5 bytes move 8 through the stream.
  Transfer(data, RoundUp4(size));
}

}  // namespace engine
