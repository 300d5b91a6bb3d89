// PackBlock: method '2' (LZ matches, Huffman-coded literals, adaptive value and width tables); the match
// search is in packer_match_finder.cpp.
#include <algorithm>
#include <bit>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/packer/packer.h"
#include "engine/packer/packer_format.h"
#include "engine/packer/packer_match_finder.h"

namespace engine {
namespace {

using namespace packer_format;
using packer_match::Match;

constexpr int kMaxCodeLength = 32;  // our limit for literal codes; deeper trees give the stored form

uint32_t Width(uint32_t v) {
  return v ? 32 - static_cast<uint32_t>(std::countl_zero(v)) : 0;
}

// Up to n most frequent values of a histogram: highest count first, the larger value on equal counts.
uint32_t MostFrequent(const std::vector<uint32_t>& histogram, uint32_t n, uint32_t* table) {
  uint32_t taken = 0;
  uint32_t counts[4] = {};
  for (uint32_t value = static_cast<uint32_t>(histogram.size()); value-- > 0;) {
    const uint32_t count = histogram[value];
    if (count == 0 || (taken == n && count <= counts[n - 1])) continue;
    uint32_t at = std::min(taken, n - 1);
    if (taken < n) ++taken;
    while (at > 0 && counts[at - 1] < count) {
      counts[at] = counts[at - 1];
      table[at] = table[at - 1];
      --at;
    }
    counts[at] = count;
    table[at] = value;
  }
  return taken;
}

// Width table of n entries (2 or 4): the first choice of least cost; returns the entries made (0 or n).
uint32_t ChooseWidths(const uint64_t (&histogram)[33], uint32_t n, uint32_t* table) {
  int lo = -1, hi = -1;
  for (int w = 0; w <= 32; ++w)
    if (histogram[w]) {
      if (lo < 0) lo = w;
      hi = w;
    }
  if (lo < 0) return 0;
  auto cost = [&](const uint32_t* entries) {
    uint64_t total = 0;
    for (int w = lo; w <= hi; ++w) {
      if (!histogram[w]) continue;
      uint32_t k = 0;
      while (entries[k] < static_cast<uint32_t>(w)) ++k;
      total += histogram[w] * entries[k];
    }
    return total;
  };
  uint64_t least = ~uint64_t{0};
  uint32_t trial[4];
  trial[n - 1] = static_cast<uint32_t>(hi);
  if (n == 2) {
    for (int a = lo; a <= hi; ++a) {
      trial[0] = static_cast<uint32_t>(a);
      if (const uint64_t c = cost(trial); c < least) least = c, std::copy(trial, trial + 2, table);
    }
  } else {
    for (int a = lo; a <= hi; ++a)
      for (int b = a; b <= hi; ++b)
        for (int c3 = b; c3 <= hi; ++c3) {
          trial[0] = static_cast<uint32_t>(a);
          trial[1] = static_cast<uint32_t>(b);
          trial[2] = static_cast<uint32_t>(c3);
          if (const uint64_t c = cost(trial); c < least) least = c, std::copy(trial, trial + 4, table);
        }
  }
  return n;
}

// Index of the first entry equal to value, or -1.
int IndexOf(const uint32_t* table, uint32_t n, uint32_t value) {
  for (uint32_t k = 0; k < n; ++k)
    if (table[k] == value) return static_cast<int>(k);
  return -1;
}
// Index of the first entry at least the width of value.
uint32_t Selector(const uint32_t* table, uint32_t n, uint32_t value) {
  const uint32_t w = Width(value);
  uint32_t k = 0;
  while (k + 1 < n && table[k] < w) ++k;
  return k;
}

// Bits gathered most significant first into 32-bit little-endian words; words past the limit are dropped.
class BitWriter {
 public:
  BitWriter(uint8_t* block, uint32_t offset, uint32_t limit)
      : block_(block), offset_(offset), limit_(limit) {}
  void Put(uint32_t value, uint32_t bits) {
    if (bits == 0) return;
    buffer_ = buffer_ << bits | value;
    count_ += bits;
    if (count_ >= 32) {
      count_ -= 32;
      Emit(static_cast<uint32_t>(buffer_ >> count_));
    }
  }
  uint32_t Finish() {
    if (count_) Emit(static_cast<uint32_t>(buffer_ << (32 - count_)));
    count_ = 0;
    return offset_;
  }
  bool Over() const { return offset_ >= limit_; }

 private:
  void Emit(uint32_t word) {
    if (offset_ + 4 <= limit_) Store32(block_ + offset_, word);
    offset_ += 4;
  }
  uint8_t* block_;
  uint32_t offset_, limit_;
  uint64_t buffer_ = 0;
  uint32_t count_ = 0;
};

struct Run {
  uint32_t position, count;
  bool literal;
};

// Matches in position order.
std::vector<Match> FindMatches(packer_match::MatchFinder& finder, uint32_t size) {
  std::vector<Match> matches;
  for (uint32_t i = 0; i < size - 7;) {
    Match m = finder.Find(i);
    if (m.length == 0) {
      ++i;
      continue;
    }
    if ((m.length & 0xFF) == 0) --m.length;  // intended: such lengths are shortened by one
    matches.push_back(m);
    i += m.length;
  }
  return matches;
}

// Token list: literal runs and match runs alternate, the first a literal run. longMatchRun tells whether a
// match run counts 65,536 matches or more.
std::vector<Run> MakeRuns(const std::vector<Match>& matches, uint32_t size, bool* longMatchRun) {
  std::vector<Run> runs;
  *longMatchRun = false;
  uint32_t position = 0;
  size_t m = 0;
  while (position < size) {
    const uint32_t literalEnd = m < matches.size() ? matches[m].position : size;
    runs.push_back({position, literalEnd - position, true});
    position = literalEnd;
    if (position >= size) break;
    uint32_t count = 0;
    while (m < matches.size() && matches[m].position == position) position += matches[m++].length, ++count;
    runs.push_back({position, count, false});
    *longMatchRun |= count >= 65536;
  }
  return runs;
}

// The block's tables: frequent literal run counts (A), match run counts (C) and match lengths (E), the width
// tables of the others (B, D, F) and of distances (G), and the match-run mode.
struct Tables {
  uint32_t A[4], B[4], C[3], D[2], E[4], F[4], G[4];
  uint32_t countA, countB, countC, countD, countE, countF, countG;
  uint32_t mode;
};

Tables ChooseTables(const std::vector<Run>& runs, const std::vector<Match>& matches, bool longMatchRun) {
  Tables t;
  // Frequent values below 65,536 (counters stop at 65,535), each histogram as long as its largest value
  // needs: a small block does not clear three of 65,536 entries.
  uint32_t largestLiteralRun = 0, largestMatchRun = 0, largestLength = 0;
  for (const Run& run : runs) {
    uint32_t& largest = run.literal ? largestLiteralRun : largestMatchRun;
    largest = std::max(largest, run.count);
  }
  for (const Match& m : matches) largestLength = std::max(largestLength, m.length);
  auto histogramTo = [](uint32_t largest) { return std::vector<uint32_t>(std::min(largest, 65535u) + 1); };
  std::vector<uint32_t> literalRunHistogram = histogramTo(largestLiteralRun);
  std::vector<uint32_t> matchRunHistogram = histogramTo(largestMatchRun);
  std::vector<uint32_t> lengthHistogram = histogramTo(largestLength);
  auto bump = [](std::vector<uint32_t>& histogram, uint32_t value) {
    if (value < histogram.size() && histogram[value] < 65535) ++histogram[value];
  };
  for (const Run& run : runs) bump(run.literal ? literalRunHistogram : matchRunHistogram, run.count);
  for (const Match& m : matches) bump(lengthHistogram, m.length);
  t.countA = MostFrequent(literalRunHistogram, 4, t.A);
  t.countC = MostFrequent(matchRunHistogram, 3, t.C);
  t.countE = MostFrequent(lengthHistogram, 4, t.E);

  t.mode = (longMatchRun || t.countC == 3) ? 0 : (t.countC == 1 && t.C[0] == 1) ? 2 : 1;

  // Widths of the values that no frequent entry holds.
  uint64_t widthsB[33] = {}, widthsD[33] = {}, widthsF[33] = {}, widthsG[33] = {};
  for (const Run& run : runs) {
    if (run.literal) {
      if (IndexOf(t.A, t.countA, run.count) < 0) ++widthsB[Width(run.count - 1)];
    } else if (IndexOf(t.C, t.countC, run.count) < 0) {
      ++widthsD[Width(run.count - 1)];
    }
  }
  for (const Match& m : matches) {
    if (IndexOf(t.E, t.countE, m.length) < 0) ++widthsF[Width(m.length - 6)];
    ++widthsG[Width(m.distance - 1)];
  }
  t.countB = ChooseWidths(widthsB, 4, t.B);
  t.countD = ChooseWidths(widthsD, 2, t.D);
  t.countF = ChooseWidths(widthsF, 4, t.F);
  t.countG = ChooseWidths(widthsG, 4, t.G);
  return t;
}

// The Huffman code of the literals and its description: a bitmap of the tree's slots in breadth-first order
// (set for a leaf) and the leaves' bytes.
struct LiteralCode {
  uint32_t code[256] = {}, codeLength[256] = {};
  uint8_t bitmap[64] = {};
  uint8_t symbols[256];
  uint32_t symbolCount = 0, slotCount = 0;
};

// False when a code would be longer than kMaxCodeLength.
bool BuildLiteralCode(const uint8_t* in, const std::vector<Run>& runs, LiteralCode* out) {
  uint64_t literalCounts[512] = {};
  for (const Run& run : runs) {
    if (!run.literal) continue;
    for (uint32_t k = 0; k < run.count; ++k) ++literalCounts[in[run.position + k]];
  }
  uint32_t present = 0;
  for (int b = 0; b < 256; ++b) present += literalCounts[b] != 0;
  if (present < 2) ++literalCounts[literalCounts[0] == 0 ? 0 : 1];
  bool live[512] = {};
  for (int b = 0; b < 256; ++b) live[b] = literalCounts[b] != 0;
  uint16_t child0[512], child1[512];
  uint32_t next = 256;
  for (uint32_t liveCount = std::max(present, 2u); liveCount > 1; --liveCount) {
    int least = -1, second = -1;
    uint64_t leastCount = ~uint64_t{0}, secondCount = ~uint64_t{0};
    for (uint32_t n = 0; n < next; ++n) {
      if (!live[n]) continue;
      const uint64_t x = literalCounts[n];
      if (x < leastCount) {
        if (leastCount < secondCount) second = least, secondCount = leastCount;
        least = static_cast<int>(n), leastCount = x;
      } else if (x < secondCount) {
        second = static_cast<int>(n), secondCount = x;
      }
    }
    child1[next] = static_cast<uint16_t>(least);
    child0[next] = static_cast<uint16_t>(second);
    literalCounts[next] = leastCount + secondCount;
    live[least] = live[second] = false;
    live[next++] = true;
  }
  // Breadth-first from the root (nodes from the root down to 256; for these trees that is this order).
  uint32_t queue[256], depthOf[512] = {}, pathOf[512] = {};
  uint32_t head = 0, tail = 0;
  queue[tail++] = next - 1;
  while (head < tail) {
    const uint32_t node = queue[head++];
    for (uint32_t b = 0; b < 2; ++b, ++out->slotCount) {
      const uint32_t child = b ? child1[node] : child0[node];
      depthOf[child] = depthOf[node] + 1;
      pathOf[child] = depthOf[child] > kMaxCodeLength ? 0 : pathOf[node] << 1 | b;
      if (child < 256) {
        out->bitmap[out->slotCount >> 3] |= static_cast<uint8_t>(0x80 >> (out->slotCount & 7));
        out->symbols[out->symbolCount++] = static_cast<uint8_t>(child);
        if (depthOf[child] > kMaxCodeLength) return false;
        out->code[child] = pathOf[child];
        out->codeLength[child] = depthOf[child];
      } else {
        queue[tail++] = child;
      }
    }
  }
  return true;
}

// The tables, the descriptor word and the literal tree after the header; the offset after them.
uint32_t WriteTables(uint8_t* block, const Tables& t, const LiteralCode& literals) {
  const uint32_t groups = (literals.slotCount + 7) / 8;
  uint32_t offset = 16;
  auto put16 = [&](const uint32_t* table, uint32_t n) {
    for (uint32_t k = 0; k < n; ++k, offset += 2) Store16(block + offset, static_cast<uint16_t>(table[k]));
  };
  auto put8 = [&](const uint32_t* table, uint32_t n) {
    for (uint32_t k = 0; k < n; ++k) block[offset++] = static_cast<uint8_t>(table[k]);
  };
  put16(t.A, t.countA);
  put8(t.B, t.countB);
  put16(t.C, t.countC);
  put8(t.D, t.countD);
  put16(t.E, t.countE);
  put8(t.F, t.countF);
  put8(t.G, t.countG);
  const uint32_t padding = (4 - (offset + 1 + groups + literals.symbolCount) % 4) % 4;
  offset += padding;  // zero bytes
  Store32(block + 12, t.countA << 29 | t.countB << 26 | t.countC << 23 | t.countD << 20 | t.countE << 17 |
                          t.countF << 14 | t.countG << 11 | t.mode << 9 | padding << 7);
  block[offset++] = static_cast<uint8_t>(groups);
  std::memcpy(block + offset, literals.bitmap, groups);
  offset += groups;
  std::memcpy(block + offset, literals.symbols, literals.symbolCount);
  return offset + literals.symbolCount;
}

// The tokens as bits; stops early once the output has reached the data's size.
void WriteTokens(BitWriter& bits, const uint8_t* in, const std::vector<Run>& runs,
                 const std::vector<Match>& matches, const Tables& t, const LiteralCode& literals) {
  size_t m = 0;
  for (const Run& run : runs) {
    if (bits.Over()) break;  // the stored form follows anyway
    if (run.literal) {
      if (const int s = IndexOf(t.A, t.countA, run.count); s >= 0) {
        bits.Put(static_cast<uint32_t>(s), 3);
      } else {
        const uint32_t k = Selector(t.B, t.countB, run.count - 1);
        bits.Put(4 + k, 3);
        bits.Put(run.count - 1, t.B[k]);
      }
      for (uint32_t k = 0; k < run.count; ++k) {
        const uint8_t b = in[run.position + k];
        bits.Put(literals.code[b], literals.codeLength[b]);
      }
      continue;
    }
    if (t.mode == 1) {
      bits.Put(static_cast<uint32_t>(IndexOf(t.C, t.countC, run.count)), 1);
    } else if (t.mode == 0) {
      const int s = IndexOf(t.C, t.countC, run.count);
      if (s == 0) {
        bits.Put(1, 1);
      } else if (s > 0) {
        bits.Put(static_cast<uint32_t>(s - 1), 3);
      } else {
        const uint32_t k = Selector(t.D, t.countD, run.count - 1);
        bits.Put(2 + k, 3);
        bits.Put(run.count - 1, t.D[k]);
      }
    }
    for (uint32_t k = 0; k < run.count; ++k, ++m) {
      const Match& match = matches[m];
      if (const int s = IndexOf(t.E, t.countE, match.length); s >= 0) {
        bits.Put(static_cast<uint32_t>(s), 3);
      } else {
        const uint32_t w = Selector(t.F, t.countF, match.length - 6);
        bits.Put(4 + w, 3);
        bits.Put(match.length - 6, t.F[w]);
      }
      const uint32_t w = Selector(t.G, t.countG, match.distance - 1);
      bits.Put(w, 2);
      bits.Put(match.distance - 1, t.G[w]);
    }
  }
}

}  // namespace

void* PackBlock(const void* data, uint32_t size) {
  if (size < 16) return MakeStoredBlock(data, size, kMethodLz);
  if (size > kMaxPackSize) return nullptr;
  const auto* in = static_cast<const uint8_t*>(data);

  packer_match::MatchFinder finder(in, size);
  if (!finder.Build()) return nullptr;
  const std::vector<Match> matches = FindMatches(finder, size);
  bool longMatchRun = false;
  const std::vector<Run> runs = MakeRuns(matches, size, &longMatchRun);
  const Tables tables = ChooseTables(runs, matches, longMatchRun);
  LiteralCode literals;
  if (!BuildLiteralCode(in, runs, &literals)) return MakeStoredBlock(data, size, kMethodLz);

  auto* block = static_cast<uint8_t*>(BlockAllocZero(size + 1024));
  if (!block) return nullptr;
  WriteHeader(block, kMethodLz, size, 0);
  BitWriter bits(block, WriteTables(block, tables, literals), size);
  WriteTokens(bits, in, runs, matches, tables, literals);
  const uint32_t storedSize = bits.Finish();

  // Keep the packed form only when it is smaller than the data.
  if (storedSize >= size) {
    BlockFree(block);
    return MakeStoredBlock(data, size, kMethodLz);
  }
  return FinishPackedBlock(block, storedSize);
}

}  // namespace engine
