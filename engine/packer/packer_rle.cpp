// PackBlockRle: method '3', byte runs with an escape byte.
#include <cstring>

#include "engine/base/heap_block.h"
#include "engine/packer/packer.h"
#include "engine/packer/packer_format.h"

namespace engine {

using namespace packer_format;

void* PackBlockRle(const void* data, uint32_t size) {
  // Empty data gets the (12-byte) stored form.
  if (size == 0) return MakeStoredBlock(data, 0, kMethodRle);
  if (size > kMaxPackSize) return nullptr;
  const auto* in = static_cast<const uint8_t*>(data);
  // The block is size + 12 bytes; 4 bytes more hold the first item of data under 3 bytes before the check.
  auto* block = static_cast<uint8_t*>(BlockAlloc(size + kPackHeaderSize + 4));
  if (!block) return nullptr;
  WriteHeader(block, kMethodRle, size, 0);

  // The escape is the least frequent value; among equally rare values the highest.
  uint32_t counts[256] = {};
  for (uint32_t k = 0; k < size; ++k) ++counts[in[k]];
  uint8_t escape = 0;
  for (uint32_t value = 0; value < 256; ++value)
    if (counts[value] <= counts[escape]) escape = static_cast<uint8_t>(value);
  block[kPackHeaderSize] = escape;

  // The stored form is chosen once the output reaches size - 4 (signed: small data is always stored).
  const int64_t limit = int64_t{size} - 4;
  uint8_t* out = block + kPackHeaderSize + 1;
  uint32_t i = 0;
  while (i < size) {
    const uint8_t b = in[i];
    if (size - i >= 4 && in[i + 1] == b && in[i + 2] == b && in[i + 3] == b) {
      uint32_t end = i + 4;
      while (end < size && in[end] == b) ++end;
      const uint32_t run = end - i;
      *out++ = escape;
      if (run >= 65536) {
        *out++ = 2;
        Store32(out, run);
        out += 4;
      } else if (run >= 256) {
        *out++ = 3;
        Store16(out, static_cast<uint16_t>(run));
        out += 2;
      } else {
        *out++ = static_cast<uint8_t>(run);
      }
      *out++ = b;
      i = end;
    } else {
      if (b == escape) {
        *out++ = escape;
        *out++ = 1;
      } else {
        *out++ = b;
      }
      ++i;
    }
    if (out - block >= limit) {
      std::memcpy(block + kPackHeaderSize, in, size);
      return FinishPackedBlock(block, size + kPackHeaderSize);
    }
  }
  *out++ = escape;
  *out++ = 0;
  return FinishPackedBlock(block, static_cast<uint32_t>(out - block));
}

}  // namespace engine
