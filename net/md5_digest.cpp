// The MD5 message digest.
#include "net/md5_digest.h"

#include <algorithm>
#include <cstring>

namespace net {
namespace {

constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr uint32_t kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// Every shift in kShifts is between 4 and 23, so 32 - n never becomes 32, which would be an
// undefined shift.
uint32_t RotateLeft(uint32_t x, uint32_t n) {
  return (x << n) | (x >> (32 - n));
}

}  // namespace

cMd5::cMd5() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void cMd5::Block(const uint8_t* block) {
  uint32_t m[16];
  for (int i = 0; i < 16; ++i) {
    // Each word is assembled little-endian from bytes, so the result does not depend on the host's
    // byte order.
    m[i] = uint32_t{block[4 * i]} | uint32_t{block[4 * i + 1]} << 8 | uint32_t{block[4 * i + 2]} << 16 |
           uint32_t{block[4 * i + 3]} << 24;
  }
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  // There are four rounds of 16 steps, each round with its own mixing function and word order. For
  // example, step 17 reads word (85+1)%16 = 6, step 33 reads word 104%16 = 8, and step 49 reads
  // word 343%16 = 7.
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    const uint32_t next = b + RotateLeft(a + f + kSines[i] + m[g], kShifts[i]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  // The block's result is added to the state rather than replacing it, chaining each block onto
  // the last.
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

void cMd5::Update(const void* data, size_t size) {
  // Nothing to add: an empty buffer may come with no pointer at all.
  if (size == 0) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // used counts the bytes already waiting in buffer_. For example, if length_ is 60 and 10 bytes
  // arrive, 4 complete the block and the other 6 start the buffer again.
  size_t used = static_cast<size_t>(length_ % 64);
  length_ += size;
  if (used) {
    const size_t take = std::min(size, 64 - used);
    std::memcpy(buffer_.data() + used, bytes, take);
    bytes += take;
    size -= take;
    // If the buffer is still not full, everything was stored and no block runs.
    if (used + take < 64) return;
    Block(buffer_.data());
  }
  for (; size >= 64; bytes += 64, size -= 64) Block(bytes);
  std::memcpy(buffer_.data(), bytes, size);
}

sDigest cMd5::Finish() {
  // The bit count is taken before padding, because each padding Update grows length_. For a 3-byte
  // message, 0x80 brings the length to 4, 52 zeros bring it to 56, and the 8-byte count brings it
  // to 64, so the last block runs.
  const uint64_t bits = length_ * 8;
  const uint8_t pad = 0x80;
  Update(&pad, 1);
  const uint8_t zero = 0;
  while (length_ % 64 != 56) Update(&zero, 1);
  uint8_t tail[8];
  for (int i = 0; i < 8; ++i) tail[i] = static_cast<uint8_t>(bits >> (8 * i));
  Update(tail, 8);
  sDigest digest;
  // The digest is the four state words, each written little-endian.
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<uint8_t>(state_[i / 4] >> (8 * (i % 4)));
  return digest;
}

sDigest Md5(const void* data, size_t size) {
  cMd5 md5;
  md5.Update(data, size);
  return md5.Finish();
}

}  // namespace net
