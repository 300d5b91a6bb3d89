// UnpackBlock: reads stored, method '3' and method '2' blocks, refusing damaged ones without reading or
// writing out of bounds.
#include <cstring>

#include "engine/base/heap_block.h"
#include "engine/packer/packer.h"
#include "engine/packer/packer_format.h"

namespace engine {
namespace {

using namespace packer_format;

// Method '3': bytes, escapes and runs until E, 0, which must come exactly when the output is full.
bool UnpackRle(const uint8_t* in, const uint8_t* inEnd, uint8_t* out, uint32_t outSize) {
  if (in >= inEnd) return false;
  const uint8_t escape = *in++;
  uint8_t* const outEnd = out + outSize;
  for (;;) {
    // Plain bytes up to the next escape, copied in one go.
    const size_t avail = static_cast<size_t>(inEnd - in);
    const auto* found = static_cast<const uint8_t*>(std::memchr(in, escape, avail));
    const size_t plain = found ? static_cast<size_t>(found - in) : avail;
    if (plain > static_cast<size_t>(outEnd - out)) return false;
    std::memcpy(out, in, plain);
    out += plain;
    in += plain;
    if (!found) return false;  // no end item
    if (inEnd - in < 2) return false;
    const uint8_t code = in[1];
    in += 2;
    uint32_t count;
    switch (code) {
      case 0:
        return out == outEnd;
      case 1:
        if (out == outEnd) return false;
        *out++ = escape;
        continue;
      case 2:
        if (inEnd - in < 5) return false;
        count = Load32(in);
        in += 4;
        break;
      case 3:
        if (inEnd - in < 3) return false;
        count = Load16(in);
        in += 2;
        break;
      default:
        if (inEnd - in < 1) return false;
        count = code;
        break;
    }
    if (count > static_cast<size_t>(outEnd - out)) return false;
    std::memset(out, *in++, count);
    out += count;
  }
}

// Bits of a method '2' stream: 32-bit little-endian words, each read from bit 31 down.
class BitReader {
 public:
  BitReader(const uint8_t* words, uint32_t wordCount) : next_(words), end_(words + 4 * size_t{wordCount}) {}

  // Keeps at least 33 bits in the buffer while words remain.
  void Refill() {
    while (count_ <= 32 && next_ < end_) {
      buffer_ |= uint64_t{Load32(next_)} << (32 - count_);
      count_ += 32;
      next_ += 4;
    }
  }
  // Next 8 bits (zeros past the end: the caller checks how many it consumes).
  uint32_t Peek8() {
    Refill();
    return static_cast<uint32_t>(buffer_ >> 56);
  }
  bool Skip(int bits) {
    if (bits > count_) return false;
    buffer_ <<= bits;
    count_ -= bits;
    return true;
  }
  // Reads width bits (0 to 32) into value; false past the end.
  bool Read(int width, uint64_t& value) {
    if (width == 0) {
      value = 0;
      return true;
    }
    Refill();
    if (width > count_) return false;
    value = buffer_ >> (64 - width);
    buffer_ <<= width;
    count_ -= width;
    return true;
  }

 private:
  const uint8_t* next_;
  const uint8_t* end_;
  uint64_t buffer_ = 0;
  int count_ = 0;
};

// Tree slots and the 256-entry table of 8-bit prefixes of one method '2' block.
struct LiteralTree {
  // slot[2k + b]: bit 8 set for a leaf (low byte the symbol), else the child node number.
  uint16_t slot[512];
  // prefix[v]: for a leaf reached within 8 bits, symbol | depth << 8 | kLeaf; else the node reached after 8
  // bits.
  uint32_t prefix[256];
  static constexpr uint16_t kLeafSlot = 0x100;
  static constexpr uint32_t kLeafEntry = 0x10000;

  // Reads g, the bitmaps and the symbols at in; returns the byte after them, or null when the tree is bad.
  const uint8_t* Read(const uint8_t* in, const uint8_t* inEnd) {
    if (in >= inEnd) return nullptr;
    const uint32_t groups = *in++;
    if (groups == 0 || groups > 64 || static_cast<size_t>(inEnd - in) < groups) return nullptr;
    const uint8_t* bitmap = in;
    in += groups;
    uint32_t nodes = 1, leaves = 0, used = 0;
    bool seen[256] = {};
    // Real slots end at 2 x the nodes named so far.
    for (; used < 2 * nodes; ++used) {
      if (used >= 8 * groups) return nullptr;  // bitmap too short
      const bool leaf = (bitmap[used >> 3] >> (7 - (used & 7))) & 1;
      if (leaf) {
        if (in >= inEnd) return nullptr;
        const uint8_t symbol = *in++;
        if (seen[symbol]) return nullptr;
        seen[symbol] = true;
        slot[used] = kLeafSlot | symbol;
        ++leaves;
      } else {
        if (nodes >= 256) return nullptr;
        slot[used] = static_cast<uint16_t>(nodes++);
      }
    }
    // The groups must be exactly those needed and the unused bits zero.
    if ((used + 7) / 8 != groups) return nullptr;
    for (uint32_t bit = used; bit < 8 * groups; ++bit)
      if ((bitmap[bit >> 3] >> (7 - (bit & 7))) & 1) return nullptr;
    if (leaves < 2) return nullptr;
    Fill(0, 0, 0);
    return in;
  }

 private:
  void Fill(uint32_t node, uint32_t bits, int depth) {
    for (uint32_t b = 0; b < 2; ++b) {
      const uint16_t child = slot[2 * node + b];
      const uint32_t path = bits << 1 | b;
      const int childDepth = depth + 1;
      if (child & kLeafSlot) {
        const uint32_t first = path << (8 - childDepth);
        const uint32_t entry = (child & 0xFF) | uint32_t(childDepth) << 8 | kLeafEntry;
        for (uint32_t v = 0; v < (1u << (8 - childDepth)); ++v) prefix[first + v] = entry;
      } else if (childDepth == 8) {
        prefix[path] = child;
      } else {
        Fill(child, path, childDepth);
      }
    }
  }
};

// Copies a match byte by byte semantics (a short distance repeats the last bytes).
inline void CopyMatch(uint8_t* out, uint32_t distance, uint32_t length, const uint8_t* outEnd) {
  const uint8_t* from = out - distance;
  if (distance >= 8 && outEnd - (out + length) >= 8) {
    // Words may overlap the next 8 bytes of output; they are rewritten later or lie before outEnd.
    for (uint32_t k = 0; k < length; k += 8) {
      uint64_t w;
      std::memcpy(&w, from + k, 8);
      std::memcpy(out + k, &w, 8);
    }
  } else if (distance == 1) {
    std::memset(out, *from, length);
  } else {
    for (uint32_t k = 0; k < length; ++k) out[k] = from[k];
  }
}

bool UnpackLz(const uint8_t* block, const uint8_t* inEnd, uint8_t* out, uint32_t outSize) {
  const uint8_t* in = block + kPackHeaderSize;
  if (inEnd - in < 4) return false;
  const uint32_t descriptor = Load32(in);
  in += 4;
  const uint32_t countA = descriptor >> 29, countB = descriptor >> 26 & 7, countC = descriptor >> 23 & 7,
                 countD = descriptor >> 20 & 7, countE = descriptor >> 17 & 7, countF = descriptor >> 14 & 7,
                 countG = descriptor >> 11 & 7, mode = descriptor >> 9 & 3, padding = descriptor >> 7 & 3;
  if (countA > 4 || countB > 4 || countC > 3 || countD > 2 || countE > 4 || countF > 4 || countG > 4 ||
      mode > 2)
    return false;
  const size_t tableBytes = 2 * (countA + countC + countE) + countB + countD + countF + countG + padding;
  if (static_cast<size_t>(inEnd - in) < tableBytes) return false;
  uint32_t A[4] = {}, B[4] = {}, C[3] = {}, D[2] = {}, E[4] = {}, F[4] = {}, G[4] = {};
  // Counts are at least 1, lengths at least 6, widths at most 32; an absent entry is never valid to select.
  auto read16 = [&](uint32_t* table, uint32_t n, uint32_t least) {
    bool ok = true;
    for (uint32_t k = 0; k < n; ++k, in += 2) {
      table[k] = Load16(in);
      ok &= table[k] >= least;
    }
    return ok;
  };
  auto read8 = [&](uint32_t* table, uint32_t n) {
    bool ok = true;
    for (uint32_t k = 0; k < n; ++k) {
      table[k] = *in++;
      ok &= table[k] <= 32;
    }
    return ok;
  };
  bool ok = read16(A, countA, 1);
  ok &= read8(B, countB);
  ok &= read16(C, countC, 1);
  ok &= read8(D, countD);
  ok &= read16(E, countE, 6);
  ok &= read8(F, countF);
  ok &= read8(G, countG);
  if (!ok) return false;
  in += padding;

  LiteralTree tree;
  in = tree.Read(in, inEnd);
  if (!in) return false;
  BitReader bits(in, static_cast<uint32_t>((inEnd - in) / 4));
  uint8_t* const start = out;
  uint8_t* const outEnd = out + outSize;
  uint64_t v;
  for (;;) {
    // Literal run.
    if (!bits.Read(3, v)) return false;
    uint64_t count;
    if (v < 4) {
      if (v >= countA) return false;
      count = A[v];
    } else {
      if (v - 4 >= countB || !bits.Read(static_cast<int>(B[v - 4]), count)) return false;
      ++count;
    }
    if (count > static_cast<uint64_t>(outEnd - out)) return false;
    for (uint8_t* runEnd = out + count; out < runEnd;) {
      uint32_t entry = tree.prefix[bits.Peek8()];
      if (entry & LiteralTree::kLeafEntry) {
        if (!bits.Skip(static_cast<int>(entry >> 8 & 0xFF))) return false;
        *out++ = static_cast<uint8_t>(entry);
        continue;
      }
      if (!bits.Skip(8)) return false;
      uint32_t node = entry;
      for (;;) {
        uint64_t bit;
        if (!bits.Read(1, bit)) return false;
        const uint16_t child = tree.slot[2 * node + bit];
        if (child & LiteralTree::kLeafSlot) {
          *out++ = static_cast<uint8_t>(child);
          break;
        }
        node = child;
      }
    }
    if (out == outEnd) return true;

    // Match run.
    uint64_t matches;
    if (mode == 2) {
      matches = 1;
    } else if (mode == 1) {
      if (!bits.Read(1, v) || v >= countC) return false;
      matches = C[v];
    } else {
      if (!bits.Read(1, v)) return false;
      if (v == 1) {
        if (countC < 1) return false;
        matches = C[0];
      } else {
        if (!bits.Read(2, v)) return false;
        if (v < 2) {
          if (v + 1 >= countC) return false;
          matches = C[v + 1];
        } else {
          if (v - 2 >= countD || !bits.Read(static_cast<int>(D[v - 2]), matches)) return false;
          ++matches;
        }
      }
    }
    for (; matches > 0; --matches) {
      uint64_t length, distance;
      if (!bits.Read(3, v)) return false;
      if (v < 4) {
        if (v >= countE) return false;
        length = E[v];
      } else {
        if (v - 4 >= countF || !bits.Read(static_cast<int>(F[v - 4]), length)) return false;
        length += 6;
      }
      if (!bits.Read(2, v) || v >= countG || !bits.Read(static_cast<int>(G[v]), distance)) return false;
      ++distance;
      if (length > static_cast<uint64_t>(outEnd - out) || distance > static_cast<uint64_t>(out - start))
        return false;
      CopyMatch(out, static_cast<uint32_t>(distance), static_cast<uint32_t>(length), outEnd);
      out += length;
      // A run that goes on after the output is full is damaged.
      if (out == outEnd) return matches == 1;
    }
  }
}

}  // namespace

bool IsPackedBlock(const void* block, uint32_t size) {
  const auto* p = static_cast<const uint8_t*>(block);
  return block && size >= 3 && p[0] == 'Q' && p[1] == 'P' && p[2] == '_';
}

void* UnpackBlock(const void* block, uint32_t blockSize, void* destination) {
  if (!IsPackedBlock(block, blockSize)) return const_cast<void*>(block);
  const auto* in = static_cast<const uint8_t*>(block);
  if (blockSize < kPackHeaderSize) return nullptr;
  const uint8_t method = in[3];
  const uint32_t unpackedSize = Load32(in + 4);
  const uint32_t storedSize = Load32(in + 8);
  // Our safety additions: the stored size lies within the buffer and covers at least the header.
  if (storedSize < kPackHeaderSize || storedSize > blockSize) return nullptr;
  const bool stored = unpackedSize < storedSize;
  if (stored && storedSize - kPackHeaderSize < unpackedSize) return nullptr;

  auto* out = static_cast<uint8_t*>(destination ? destination : BlockAlloc(unpackedSize));
  if (!out) return nullptr;
  bool ok;
  if (stored) {
    if (unpackedSize) std::memcpy(out, in + kPackHeaderSize, unpackedSize);
    ok = true;
  } else if (method == kMethodRle) {
    ok = UnpackRle(in + kPackHeaderSize, in + storedSize, out, unpackedSize);
  } else {
    ok = UnpackLz(in, in + storedSize, out, unpackedSize);  // every method byte but '3' is the LZ method
  }
  if (!ok) {
    if (!destination) BlockFree(out);
    return nullptr;
  }
  gPackLastSize = unpackedSize;
  return out;
}

}  // namespace engine
