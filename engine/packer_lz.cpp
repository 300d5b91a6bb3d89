// PackBlock: method '2' (LZ matches, Huffman-coded literals, adaptive value and width tables), producing
// exactly the bytes of the Part's packer. Its match search is reproduced exactly but found faster (see
// FindMatch).
#include <algorithm>
#include <bit>
#include <memory>
#include <new>
#include <vector>

#include "engine/heap_block.h"
#include "engine/packer.h"
#include "engine/packer_format.h"

namespace engine {
namespace {

using namespace packer_format;

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr int kMaxCodeLength = 32;  // our limit for literal codes; deeper trees give the stored form
constexpr int kChainHashBits = 17;
constexpr uint64_t kLow48 = 0xFFFFFFFFFFFFull;

inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline uint32_t Width(uint32_t v) {
  return v ? 32 - static_cast<uint32_t>(std::countl_zero(v)) : 0;
}

template <typename T>
std::unique_ptr<T[]> Allocate(size_t n) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[n]);
}

struct Match {
  uint32_t position, length, distance;
};

// The match search of the Part (its step 5), over the key index and run marks (steps 3 and 4).
class MatchFinder {
 public:
  MatchFinder(const uint8_t* data, uint32_t size)
      : in_(data),
        size_(size),
        keyed_(size - 7),
        hashBits_(std::clamp(static_cast<int>(std::bit_width(size)), 10, kChainHashBits)) {}

  bool Allocate() {
    positions_ = engine::Allocate<uint32_t>(keyed_);
    keyStart_ = engine::Allocate<uint32_t>(65537);
    marks_ = engine::Allocate<uint8_t>(size_);
    bool ok = positions_ && keyStart_ && marks_;
    for (int level = 0; level < kLevels; ++level) {
      chainHead_[level] = engine::Allocate<uint32_t>(size_t{1} << hashBits_);
      chainPrevious_[level] = engine::Allocate<uint32_t>(keyed_);
      ok = ok && chainHead_[level] && chainPrevious_[level];
    }
    return ok;
  }

  void BuildIndex() {
    // Step 3: counting sort of positions 0 .. size - 8 by key byte i + 256 x byte i+1.
    uint32_t* start = keyStart_.get();
    std::fill(start, start + 65537, 0u);
    for (uint32_t i = 0; i < keyed_; ++i) ++start[Key(i) + 1];
    for (uint32_t k = 0; k < 65536; ++k) start[k + 1] += start[k];
    std::vector<uint32_t> fill(start, start + 65536);
    for (uint32_t i = 0; i < keyed_; ++i) positions_[fill[Key(i)]++] = i;
    // Step 4: run marks.
    std::fill(marks_.get(), marks_.get() + size_, uint8_t{0});
    const uint32_t end = size_ - 7;
    for (uint32_t i = 0; i < end;) {
      if (in_[i] != in_[i + 1]) {
        marks_[i++] = 1;
        continue;
      }
      const uint32_t most = end - i;
      uint32_t r = 1;
      while (r < most && in_[i + r] == in_[i]) ++r;
      for (uint32_t t = 0; t < r; ++t) marks_[i + t] = static_cast<uint8_t>(std::min(r - t, 255u));
      i += r;
    }
    for (int level = 0; level < kLevels; ++level)
      std::fill(chainHead_[level].get(), chainHead_[level].get() + (size_t{1} << hashBits_), kNone);
  }

  // The best match at i (length 0 when none), before the Part's shortening of lengths whose low byte is 0.
  Match Find(uint32_t i) {
    // Positions below i join the chains of their first 6 bytes (positions inside byte runs of 6 or more stay
    // out: only positions with that same 6-byte prefix can be candidates, and those use the walk below).
    // Longer levels hold the positions with at least kLevelLength bytes left, keyed by a hash of words taken
    // from their first kLevelLength bytes (equal prefixes share a chain; lengths are always checked).
    for (; inserted_ < i; ++inserted_) {
      const uint64_t w = Load64(in_ + inserted_) & kLow48;
      if (w == Repeat6(in_[inserted_])) continue;
      uint32_t h = Hash(w);
      chainPrevious_[0][inserted_] = chainHead_[0][h];
      chainHead_[0][h] = inserted_;
      for (int level = 1; level < kLevels && size_ - inserted_ >= kLevelLength[level]; ++level) {
        h = LevelHash(inserted_, level);
        chainPrevious_[level][inserted_] = chainHead_[level][h];
        chainHead_[level][h] = inserted_;
      }
    }
    const uint32_t cap = 6 + std::min(size_ - i - 6, 65535u);
    const uint64_t prefix = Load64(in_ + i) & kLow48;
    if (in_[i] != in_[i + 1]) return FindExhaustive(i, prefix, cap);
    if (prefix == Repeat6(in_[i])) return FindByWalk(i, prefix, cap);
    // A run of 2 to 5 bytes: the walk visits every candidate unless the run is cut by the end of the marks.
    uint32_t run = 2;
    while (in_[i + run] == in_[i]) ++run;
    if (run <= size_ - 7 - i) return FindExhaustive(i, prefix, cap);
    return FindByWalk(i, prefix, cap);
  }

 private:
  uint32_t Key(uint32_t i) const { return in_[i] | uint32_t{in_[i + 1]} << 8; }
  static uint64_t Repeat6(uint8_t b) { return b * 0x010101010101ull; }
  uint32_t Hash(uint64_t w) const {
    return static_cast<uint32_t>((w * 0x9E3779B97F4A7C15ull) >> (64 - hashBits_));
  }
  uint32_t LevelHash(uint32_t p, int level) const {
    const uint32_t length = kLevelLength[level];
    uint64_t h = Load64(in_ + p);
    for (uint32_t at : {length / 4, length / 2, 3 * length / 4, length - 8})
      h = (h ^ Load64(in_ + p + at)) * 0x9E3779B97F4A7C15ull;
    return static_cast<uint32_t>(h >> (64 - hashBits_));
  }

  // Equal bytes at a and b, at most limit.
  uint32_t CommonLength(const uint8_t* a, const uint8_t* b, uint32_t limit) const {
    uint32_t n = 0;
    while (n + 8 <= limit) {
      const uint64_t x = Load64(a + n) ^ Load64(b + n);
      if (x) return n + (static_cast<uint32_t>(std::countr_zero(x)) >> 3);
      n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
  }

  // Bytes equal to in[p] from p, at most limit; a mark of 255 vouches for 255 equal bytes.
  uint32_t RunLength(uint32_t p, uint32_t limit) const {
    uint32_t n = 0;
    while (n + 255 <= limit && marks_[p + n] == 255 && in_[p + n] == in_[p]) n += 255;
    const uint64_t pattern = in_[p] * 0x0101010101010101ull;
    while (n + 8 <= limit) {
      const uint64_t x = Load64(in_ + p + n) ^ pattern;
      if (x) return n + (static_cast<uint32_t>(std::countr_zero(x)) >> 3);
      n += 8;
    }
    while (n < limit && in_[p + n] == in_[p]) ++n;
    return n;
  }

  // When the walk of the Part visits every candidate with i's 6-byte prefix (keys of two different bytes,
  // whose marks are all 1, and short runs whose marks are their true lengths), its result is the longest
  // capped match, the nearest on ties, with the rule on far distances: found nearest first over the chain.
  Match FindExhaustive(uint32_t i, uint64_t prefix, uint32_t cap) const {
    uint32_t best = 0, bestDistance = 0;
    int level = 0;
    const uint32_t* previous = chainPrevious_[0].get();
    for (uint32_t c = chainHead_[0][Hash(prefix)]; c != kNone; c = previous[c]) {
      if ((Load64(in_ + c) & kLow48) != prefix) continue;
      if (best && in_[c + best] != in_[i + best]) continue;  // cannot be longer
      const uint32_t length = 6 + CommonLength(in_ + c + 6, in_ + i + 6, cap - 6);
      const uint32_t distance = i - c;
      if (length > best && (distance < 65536 || length >= 7)) {
        best = length;
        bestDistance = distance;
        if (best == cap) break;
        // A longer match shares more than best bytes with i: only the chain of a longer prefix that c is in
        // (positions farther than c with that prefix) can hold one.
        while (level + 1 < kLevels && best >= kLevelLength[level + 1])
          previous = chainPrevious_[++level].get();
      }
    }
    return {i, best, bestDistance};
  }

  // The Part's walk itself, for runs of 6 or more bytes (whose marks make it skip candidates) and runs cut
  // at the end of the marks. Lengths of run against run are found from the run lengths.
  Match FindByWalk(uint32_t i, uint64_t prefix, uint32_t cap) const {
    const bool runPrefix = prefix == Repeat6(in_[i]);
    const uint32_t runI = runPrefix ? RunLength(i, cap) : 0;
    const uint32_t mi = marks_[i];
    const uint32_t key = Key(i);
    uint32_t best = 0, bestDistance = 0;
    for (uint32_t j = keyStart_[key], end = keyStart_[key + 1]; j < end;) {
      const uint32_t c = positions_[j];
      if (c >= i) break;
      if ((Load64(in_ + c) & kLow48) != prefix) {  // step a
        ++j;
        continue;
      }
      uint32_t length;
      if (runPrefix) {
        const uint32_t runC = RunLength(c, cap);
        if (runC != runI)
          length = std::min(runC, runI);
        else if (runC == cap)
          length = cap;
        else
          length = runC + CommonLength(in_ + c + runC, in_ + i + runC, cap - runC);
      } else {
        length = 6 + CommonLength(in_ + c + 6, in_ + i + 6, cap - 6);
      }
      const uint32_t distance = i - c;
      if ((distance < 65536 || length >= 7) && length >= best) {
        best = length;
        bestDistance = distance;
      }
      const uint32_t mc = marks_[c];  // step d
      j += mc > mi ? mc - mi : std::max(mc - 1, 1u);
    }
    return {i, best, bestDistance};
  }

  const uint8_t* in_;
  uint32_t size_;
  uint32_t keyed_;  // positions with a key: 0 .. size - 8
  int hashBits_;    // chain heads: 2^hashBits_, sized to the data
  uint32_t inserted_ = 0;
  static constexpr int kLevels = 3;
  static constexpr uint32_t kLevelLength[kLevels] = {6, 32, 512};
  std::unique_ptr<uint32_t[]> positions_, keyStart_, chainHead_[kLevels], chainPrevious_[kLevels];
  std::unique_ptr<uint8_t[]> marks_;
};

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

// Width table of n entries (2 or 4) by the Part's cost search; returns the entries made (0 or n).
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

}  // namespace

void* PackBlock(const void* data, uint32_t size) {
  if (size < 16) return MakeStoredBlock(data, size, kMethodLz);
  if (size > kMaxPackSize) return nullptr;
  const auto* in = static_cast<const uint8_t*>(data);

  MatchFinder finder(in, size);
  if (!finder.Allocate()) return nullptr;
  finder.BuildIndex();

  // Step 5: matches in position order.
  std::vector<Match> matches;
  for (uint32_t i = 0; i < size - 7;) {
    Match m = finder.Find(i);
    if (m.length == 0) {
      ++i;
      continue;
    }
    if ((m.length & 0xFF) == 0) --m.length;  // intended: the Part shortens such lengths by one
    matches.push_back(m);
    i += m.length;
  }

  // Token list: literal runs and match runs alternate, the first a literal run.
  std::vector<Run> runs;
  bool longMatchRun = false;
  {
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
      longMatchRun |= count >= 65536;
    }
  }

  // Step 6: frequent values (counters stop at 65,535).
  std::vector<uint32_t> literalRunHistogram(65536), matchRunHistogram(65536), lengthHistogram(65536);
  auto bump = [](std::vector<uint32_t>& histogram, uint32_t value) {
    if (value < 65536 && histogram[value] < 65535) ++histogram[value];
  };
  for (const Run& run : runs) bump(run.literal ? literalRunHistogram : matchRunHistogram, run.count);
  for (const Match& m : matches) bump(lengthHistogram, m.length);
  uint32_t A[4], B[4], C[3], D[2], E[4], F[4], G[4];
  const uint32_t countA = MostFrequent(literalRunHistogram, 4, A);
  const uint32_t countC = MostFrequent(matchRunHistogram, 3, C);
  const uint32_t countE = MostFrequent(lengthHistogram, 4, E);

  // Step 7: match-run mode.
  const uint32_t mode = (longMatchRun || countC == 3) ? 0 : (countC == 1 && C[0] == 1) ? 2 : 1;

  // Step 8: width histograms and literal counts.
  uint64_t widthsB[33] = {}, widthsD[33] = {}, widthsF[33] = {}, widthsG[33] = {};
  uint64_t literalCounts[512] = {};
  for (const Run& run : runs) {
    if (run.literal) {
      if (IndexOf(A, countA, run.count) < 0) ++widthsB[Width(run.count - 1)];
      for (uint32_t k = 0; k < run.count; ++k) ++literalCounts[in[run.position + k]];
    } else if (IndexOf(C, countC, run.count) < 0) {
      ++widthsD[Width(run.count - 1)];
    }
  }
  for (const Match& m : matches) {
    if (IndexOf(E, countE, m.length) < 0) ++widthsF[Width(m.length - 6)];
    ++widthsG[Width(m.distance - 1)];
  }

  // Step 9: width tables.
  const uint32_t countB = ChooseWidths(widthsB, 4, B);
  const uint32_t countD = ChooseWidths(widthsD, 2, D);
  const uint32_t countF = ChooseWidths(widthsF, 4, F);
  const uint32_t countG = ChooseWidths(widthsG, 4, G);

  // Step 10: the literal tree.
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
  const uint32_t root = next - 1;
  // Breadth-first description (the Part lists nodes from the root down to 256; for its trees that is this
  // order) and the codes.
  uint32_t code[256] = {}, codeLength[256] = {};
  uint8_t bitmap[64] = {};
  uint8_t symbols[256];
  uint32_t symbolCount = 0, slotCount = 0;
  {
    uint32_t queue[256], depthOf[512] = {}, pathOf[512] = {};
    uint32_t head = 0, tail = 0;
    queue[tail++] = root;
    while (head < tail) {
      const uint32_t node = queue[head++];
      for (uint32_t b = 0; b < 2; ++b, ++slotCount) {
        const uint32_t child = b ? child1[node] : child0[node];
        depthOf[child] = depthOf[node] + 1;
        pathOf[child] = depthOf[child] > kMaxCodeLength ? 0 : pathOf[node] << 1 | b;
        if (child < 256) {
          bitmap[slotCount >> 3] |= static_cast<uint8_t>(0x80 >> (slotCount & 7));
          symbols[symbolCount++] = static_cast<uint8_t>(child);
          if (depthOf[child] > kMaxCodeLength) return MakeStoredBlock(data, size, kMethodLz);
          code[child] = pathOf[child];
          codeLength[child] = depthOf[child];
        } else {
          queue[tail++] = child;
        }
      }
    }
  }
  const uint32_t groups = (slotCount + 7) / 8;

  // Step 11: output.
  auto* block = static_cast<uint8_t*>(BlockAllocZero(size + 1024));
  if (!block) return nullptr;
  WriteHeader(block, kMethodLz, size, 0);
  uint32_t offset = 16;
  auto put16 = [&](const uint32_t* table, uint32_t n) {
    for (uint32_t k = 0; k < n; ++k, offset += 2) Store16(block + offset, static_cast<uint16_t>(table[k]));
  };
  auto put8 = [&](const uint32_t* table, uint32_t n) {
    for (uint32_t k = 0; k < n; ++k) block[offset++] = static_cast<uint8_t>(table[k]);
  };
  put16(A, countA);
  put8(B, countB);
  put16(C, countC);
  put8(D, countD);
  put16(E, countE);
  put8(F, countF);
  put8(G, countG);
  const uint32_t padding = (4 - (offset + 1 + groups + symbolCount) % 4) % 4;
  offset += padding;  // zero bytes
  Store32(block + 12, countA << 29 | countB << 26 | countC << 23 | countD << 20 | countE << 17 |
                          countF << 14 | countG << 11 | mode << 9 | padding << 7);
  block[offset++] = static_cast<uint8_t>(groups);
  std::memcpy(block + offset, bitmap, groups);
  offset += groups;
  std::memcpy(block + offset, symbols, symbolCount);
  offset += symbolCount;

  BitWriter bits(block, offset, size);
  size_t m = 0;
  for (const Run& run : runs) {
    if (bits.Over()) break;  // the stored form follows anyway
    if (run.literal) {
      if (const int s = IndexOf(A, countA, run.count); s >= 0) {
        bits.Put(static_cast<uint32_t>(s), 3);
      } else {
        const uint32_t t = Selector(B, countB, run.count - 1);
        bits.Put(4 + t, 3);
        bits.Put(run.count - 1, B[t]);
      }
      for (uint32_t k = 0; k < run.count; ++k) {
        const uint8_t b = in[run.position + k];
        bits.Put(code[b], codeLength[b]);
      }
      continue;
    }
    if (mode == 1) {
      bits.Put(static_cast<uint32_t>(IndexOf(C, countC, run.count)), 1);
    } else if (mode == 0) {
      const int s = IndexOf(C, countC, run.count);
      if (s == 0) {
        bits.Put(1, 1);
      } else if (s > 0) {
        bits.Put(static_cast<uint32_t>(s - 1), 3);
      } else {
        const uint32_t t = Selector(D, countD, run.count - 1);
        bits.Put(2 + t, 3);
        bits.Put(run.count - 1, D[t]);
      }
    }
    for (uint32_t k = 0; k < run.count; ++k, ++m) {
      const Match& match = matches[m];
      if (const int s = IndexOf(E, countE, match.length); s >= 0) {
        bits.Put(static_cast<uint32_t>(s), 3);
      } else {
        const uint32_t t = Selector(F, countF, match.length - 6);
        bits.Put(4 + t, 3);
        bits.Put(match.length - 6, F[t]);
      }
      const uint32_t t = Selector(G, countG, match.distance - 1);
      bits.Put(t, 2);
      bits.Put(match.distance - 1, G[t]);
    }
  }
  const uint32_t storedSize = bits.Finish();

  // Step 12: keep the packed form only when it is smaller than the data.
  if (storedSize >= size) {
    BlockFree(block);
    return MakeStoredBlock(data, size, kMethodLz);
  }
  Store32(block + 8, storedSize);
  void* shrunk = BlockRealloc(block, storedSize);
  if (!shrunk) {
    BlockFree(block);
    return nullptr;
  }
  gPackLastSize = storedSize;
  return shrunk;
}

}  // namespace engine
