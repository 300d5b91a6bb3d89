// PackBlock's match search against the candidate walk written out literally (key lists, run marks, skips),
// position by position, on inputs made to reach every branch: small alphabets, runs, periods, far repeats.
#include "engine/packer/packer_match_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace engine::packer_match {
namespace {

using Bytes = std::vector<uint8_t>;

// The walk as written: positions 0 .. size - 8 listed by key (byte i + 256 x byte i+1), run marks, and at i
// each candidate with i's key below i in ascending order, the next one taken by the marks.
class LiteralSearch {
 public:
  explicit LiteralSearch(const Bytes& data) : d_(data), size_(static_cast<uint32_t>(data.size())) {
    const uint32_t keyed = size_ - 7;
    start_.assign(65537, 0);
    for (uint32_t i = 0; i < keyed; ++i) ++start_[Key(i) + 1];
    for (uint32_t k = 0; k < 65536; ++k) start_[k + 1] += start_[k];
    positions_.resize(keyed);
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    for (uint32_t i = 0; i < keyed; ++i) positions_[fill[Key(i)]++] = i;
    marks_.assign(size_, 0);
    for (uint32_t i = 0; i < keyed;) {
      if (d_[i] != d_[i + 1]) {
        marks_[i++] = 1;
        continue;
      }
      const uint32_t most = keyed - i;
      uint32_t r = 1;
      while (r < most && d_[i + r] == d_[i]) ++r;
      for (uint32_t t = 0; t < r; ++t) marks_[i + t] = static_cast<uint8_t>(std::min(r - t, 255u));
      i += r;
    }
  }

  Match Find(uint32_t i) const {
    uint32_t best = 0, bestDistance = 0;
    const uint32_t mi = marks_[i];
    for (uint32_t j = start_[Key(i)], end = start_[Key(i) + 1]; j < end;) {
      const uint32_t c = positions_[j];
      if (c >= i) break;
      if (std::memcmp(&d_[c + 2], &d_[i + 2], 4) != 0) {
        ++j;
        continue;
      }
      if (!(best > 6 && std::memcmp(&d_[c + best - 4], &d_[i + best - 4], 4) != 0)) {
        const uint32_t length = 6 + Common(c + 6, i + 6, std::min(size_ - i - 6, 65535u));
        const uint32_t distance = i - c;
        if ((distance < 65536 || length >= 7) && length >= best) {
          best = length;
          bestDistance = distance;
        }
      }
      const uint32_t mc = marks_[c];
      j += mc > mi ? mc - mi : std::max(mc - 1, 1u);
    }
    return {i, best, bestDistance};
  }

 private:
  uint32_t Key(uint32_t i) const { return d_[i] | uint32_t{d_[i + 1]} << 8; }
  // Equal bytes at a and b, at most limit (compared in chunks, for speed only).
  uint32_t Common(uint32_t a, uint32_t b, uint32_t limit) const {
    uint32_t n = 0, chunk = 4096;
    while (n < limit) {
      const uint32_t k = std::min(chunk, limit - n);
      if (std::memcmp(&d_[a + n], &d_[b + n], k) == 0)
        n += k;
      else if (k > 1)
        chunk = k / 2;
      else
        break;
    }
    return n;
  }

  const Bytes& d_;
  uint32_t size_;
  std::vector<uint32_t> start_, positions_;  // positions by key, from start_[key]
  std::vector<uint8_t> marks_;
};

struct Case {
  std::string name;
  Bytes data;
  uint32_t stride = 1;              // positions checked: every stride-th ...
  std::vector<uint32_t> also = {};  // ... and these
};

// Compares the finder with the literal walk at the chosen positions (in ascending order, as PackBlock asks).
void Check(const Case& c) {
  SCOPED_TRACE(c.name + ", " + std::to_string(c.data.size()) + " bytes");
  ASSERT_GE(c.data.size(), 16u);
  const auto size = static_cast<uint32_t>(c.data.size());
  MatchFinder finder(c.data.data(), size);
  ASSERT_TRUE(finder.Build());
  const LiteralSearch literal(c.data);
  std::vector<uint32_t> positions = c.also;
  for (uint32_t i = 0; i < size - 7; i += c.stride) positions.push_back(i);
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  int failures = 0;
  for (uint32_t i : positions) {
    if (i >= size - 7) continue;
    const Match got = finder.Find(i), want = literal.Find(i);
    if (got.length != want.length || (want.length && got.distance != want.distance)) {
      ADD_FAILURE() << "at " << i << ": length " << got.length << " distance " << got.distance
                    << ", the walk gives length " << want.length << " distance " << want.distance;
      if (++failures == 5) return;
    }
  }
}

Bytes Alphabet(size_t size, uint32_t letters, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(size);
  for (auto& x : b) x = static_cast<uint8_t>('a' + rng() % letters);
  return b;
}
Bytes Random(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(size);
  for (auto& x : b) x = static_cast<uint8_t>(rng());
  return b;
}
// Runs of the given lengths (picked at random) of a few byte values, separated or not by single bytes.
Bytes Runs(size_t size, const std::vector<uint32_t>& lengths, uint32_t values, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b;
  while (b.size() < size) {
    b.insert(b.end(), lengths[rng() % lengths.size()], static_cast<uint8_t>(rng() % values));
    if (rng() % 3) b.push_back(static_cast<uint8_t>(rng() % (values + 2)));
  }
  b.resize(size);
  return b;
}
Bytes Periodic(size_t size, uint32_t period, uint32_t letters, uint32_t noise, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes pattern(period), b(size);
  for (auto& x : pattern) x = static_cast<uint8_t>(rng() % letters);
  for (size_t k = 0; k < size; ++k)
    b[k] = static_cast<uint8_t>(pattern[k % period] ^ (noise && rng() % noise == 0 ? 1 : 0));
  return b;
}

TEST(PackerMatchFinderTest, SmallAlphabetsAtEveryPosition) {
  std::vector<Case> cases;
  uint32_t seed = 1;
  for (uint32_t letters : {1u, 2u, 3u, 4u, 16u})
    for (size_t size : {16u, 17u, 23u, 64u, 300u, 1500u})
      cases.push_back({"alphabet " + std::to_string(letters), Alphabet(size, letters, seed++)});
  cases.push_back({"alphabet 16, 16 KiB", Alphabet(16384, 16, 40)});
  cases.push_back({"alphabet 24, 17 KiB", Alphabet(17408, 24, 41)});
  for (const Case& c : cases) Check(c);
}

TEST(PackerMatchFinderTest, RunsAroundTheMarkLimits) {
  const std::vector<std::vector<uint32_t>> lengths = {
      {2, 3, 4, 5, 6, 7, 8},
      {1, 2, 5, 6, 7, 12, 30},
      {6, 7, 100, 254, 255, 256},
      {250, 253, 254, 255, 256, 257, 300},
      {2, 6, 255, 256, 508, 509, 510, 511, 700},
      {6, 40, 263, 517, 1000, 1300},
  };
  uint32_t seed = 100;
  for (const auto& set : lengths)
    for (uint32_t values : {1u, 2u, 3u}) {
      Check({"runs", Runs(2500, set, values, seed++)});
      const size_t odd = 1001 + seed % 17;
      Check({"runs, odd size", Runs(odd, set, values, seed++)});
    }
  // Runs reaching into the last 7 bytes, where the marks stop counting, after runs of the same byte.
  for (uint32_t tail : {2u, 3u, 5u, 6u, 7u, 9u, 20u, 200u, 254u, 255u, 256u, 300u, 600u}) {
    Bytes b = Runs(2000, {3, 6, 9, 250, 255, 260, 300}, 2, seed++);
    b.insert(b.end(), tail, 0);
    Check({"run of " + std::to_string(tail) + " at the end", b});
    b.push_back(1);
    b.insert(b.end(), 3, 0);
    Check({"run of " + std::to_string(tail) + " near the end", b});
  }
  // A run cut by the end of the marks, whose bytes and those after it also follow runs of every length
  // earlier on (where the walk meets only some positions).
  const Bytes after = {9, 8, 7, 6, 5, 4, 3};
  for (uint32_t run = 2; run <= 8; ++run)
    for (uint32_t kept = 3; kept < 7; ++kept) {
      if (run + kept <= 7) continue;
      Bytes b = Runs(600, {1, 2, 3}, 2, seed++);
      for (uint32_t longer : {0u, 1u, 2u, 5u, 250u, 300u}) {
        b.insert(b.end(), run + longer, 0);
        b.insert(b.end(), after.begin(), after.end());
        b.push_back(1);
      }
      b.insert(b.end(), run, 0);
      b.insert(b.end(), after.begin(), after.begin() + kept);
      Check({"cut run of " + std::to_string(run), b});
    }
}

TEST(PackerMatchFinderTest, PeriodsAndRepeatedBlocks) {
  uint32_t seed = 200;
  for (uint32_t period : {1u, 2u, 3u, 5u, 6u, 7u, 12u, 13u, 255u, 256u})
    for (uint32_t noise : {0u, 50u})
      Check({"period " + std::to_string(period), Periodic(1000, period, 3, noise, seed++)});
  // Blocks repeated with changes: matches of every length, among them 256 and 512 (low byte 0).
  for (uint32_t block : {256u, 300u, 512u, 1000u}) {
    Bytes base = Alphabet(block, 4, seed++), b;
    std::mt19937 rng(seed++);
    for (int k = 0; k < 5; ++k) {
      Bytes copy = base;
      copy[rng() % block] ^= 1;
      b.insert(b.end(), copy.begin(), copy.end());
      b.insert(b.end(), rng() % 8, static_cast<uint8_t>(rng() % 3));
    }
    Check({"blocks of " + std::to_string(block), b});
  }
  // Words over a few letters, as in text.
  std::mt19937 rng(seed++);
  const char* words[] = {"ab", "ba", "aab", "abab", "bb", "aaaaaa", "aaaaaaa", "x", "xaaaa"};
  std::string text;
  while (text.size() < 3000) text += words[rng() % std::size(words)];
  Check({"words", Bytes(text.begin(), text.end())});
}

TEST(PackerMatchFinderTest, RepeatsAroundTheFarDistance) {
  // Random bytes, with patterns copied back by distances around 65,536: 6 bytes far only, 7 bytes far with 6
  // near, 6 far with 6 near, and runs that repeat far away.
  uint32_t seed = 300;
  std::vector<uint32_t> probes;
  for (uint32_t size : {65536u, 65541u, 65542u, 70000u, 140000u}) {
    Bytes b = Random(size, seed++);
    std::mt19937 rng(seed++);
    for (uint32_t distance : {65534u, 65535u, 65536u, 65537u, 65540u}) {
      if (size < distance + 400) continue;
      for (uint32_t length : {5u, 6u, 7u, 8u}) {
        const uint32_t from = rng() % (size - distance - 300);
        const uint32_t to = from + distance;
        std::memcpy(&b[to], &b[from], length);
        probes.push_back(to);
        if (length == 7 || rng() % 2) {  // the first 6 bytes again, nearer
          std::memcpy(&b[to - 50 - rng() % 100], &b[from], 6);
        }
      }
      for (uint32_t run : {6u, 7u, 8u}) {  // runs of 6 to 8 equal bytes, far only or also near
        const uint32_t from = rng() % (size - distance - 300);
        const auto value = static_cast<uint8_t>(rng());
        std::fill(&b[from], &b[from] + run, value);
        std::fill(&b[from + distance], &b[from + distance] + run, value);
        probes.push_back(from + distance);
        if (rng() % 2) std::fill(&b[from + distance - 40], &b[from + distance - 40] + 6, value);
      }
    }
    Check({"far repeats", b, 1, probes});
    probes.clear();
  }
}

TEST(PackerMatchFinderTest, LengthCap) {
  // Matches longer than 65,541 bytes: long runs, a long period and a long repeated block.
  std::vector<uint32_t> also;
  for (uint32_t k = 0; k < 40; ++k) also.push_back(k);
  for (uint32_t k = 0; k < 8; ++k) also.push_back(1000 * k + 255 * (k % 3));
  Bytes zeros(140000, 0);
  zeros[70001] = 5;
  Check({"long runs", zeros, 9973, also});
  Bytes text = Runs(1000, {1, 2, 7, 260}, 3, 400);
  Bytes periodic;
  while (periodic.size() < 140000) periodic.insert(periodic.end(), text.begin(), text.end());
  Check({"long period", periodic, 4999, also});
  Bytes block = Random(70000, 401);
  block.insert(block.end(), block.begin(), block.begin() + 68000);
  Check({"long block", block, 997, {70000, 70001, 70100, 72000}});
}

}  // namespace
}  // namespace engine::packer_match
