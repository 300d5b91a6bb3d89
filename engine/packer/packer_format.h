// Byte-level helpers shared by the packers and the unpacker of "QP_" blocks.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "engine/packer/packer.h"

namespace engine::packer_format {

constexpr uint8_t kMethodLz = '2';
constexpr uint8_t kMethodRle = '3';

inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void Store32(uint8_t* p, uint32_t v) {
  std::memcpy(p, &v, 4);
}
inline void Store16(uint8_t* p, uint16_t v) {
  std::memcpy(p, &v, 2);
}

// Equal bytes at a and b, at most limit.
inline uint32_t CommonLength(const uint8_t* a, const uint8_t* b, uint32_t limit) {
  uint32_t n = 0;
  while (n + 8 <= limit) {
    const uint64_t x = Load64(a + n) ^ Load64(b + n);
    if (x) return n + (static_cast<uint32_t>(std::countr_zero(x)) >> 3);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

// An array of n elements, not initialised; null when memory runs out.
template <typename T>
std::unique_ptr<T[]> AllocateArray(size_t n) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[n]);
}

inline void WriteHeader(uint8_t* block, uint8_t method, uint32_t unpackedSize, uint32_t storedSize) {
  block[0] = 'Q';
  block[1] = 'P';
  block[2] = '_';
  block[3] = method;
  Store32(block + 4, unpackedSize);
  Store32(block + 8, storedSize);
}

// Largest data size a packer accepts: its output block (size + 1,024 at most) must stay within 32 bits.
constexpr uint32_t kMaxPackSize = 0xFFFFFFFFu - 4096;

// A new heap block holding the stored form (header, then the data unchanged); null when memory runs out.
void* MakeStoredBlock(const void* data, uint32_t size, uint8_t method);

// Writes the stored size into a packer's output block and shrinks the block to it; null (the block freed)
// when memory runs out.
void* FinishPackedBlock(uint8_t* block, uint32_t storedSize);

}  // namespace engine::packer_format
