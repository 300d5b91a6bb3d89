// MatchFinder: the answer of the candidate walk (key index, run marks) found through the suffix index and the
// run lengths; the walk itself only for a run cut by the end of the marks.
#include "engine/packer/packer_match_finder.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "engine/packer/packer_format.h"

namespace engine::packer_match {
namespace {

using packer_format::CommonLength;
using packer_format::Load64;

constexpr uint64_t kLow48 = 0xFFFFFFFFFFFFull;
constexpr uint32_t kMaxCount = 65535;      // bytes compared after the first 6
constexpr uint32_t kNearDistance = 65536;  // from here on, a match of 6 bytes does not count

uint64_t Repeat6(uint8_t b) {
  return b * 0x010101010101ull;
}

}  // namespace

bool MatchFinder::Build() {
  if (!suffixes_.Build(in_, size_)) return false;
  marks_ = packer_format::AllocateArray<uint8_t>(size_);
  if (!marks_) return false;

  // Key index for the walk: it is only needed at runs cut by the end of the marks (see FindInRun), and only
  // the run that holds position size - 8 can be, so only keys of two of its bytes are kept.
  const uint32_t keyed = size_ - 7;  // positions 0 .. size - 8
  const uint8_t cut = in_[keyed - 1];
  if (in_[keyed] == cut) {
    for (uint32_t p = 0; p < keyed; ++p) walkCount_ += in_[p] == cut && in_[p + 1] == cut;
    walkPositions_ = packer_format::AllocateArray<uint32_t>(walkCount_);
    if (!walkPositions_) return false;
    for (uint32_t p = 0, n = 0; p < keyed; ++p)
      if (in_[p] == cut && in_[p + 1] == cut) walkPositions_[n++] = p;
  }

  // Run marks: 1 for a byte unlike the next; along a run (counted up to size - 7), the bytes left in it,
  // at most 255. Runs of 255 or more are listed too, with their whole length.
  std::fill(marks_.get(), marks_.get() + size_, uint8_t{0});
  std::vector<LongRun> longRuns;
  for (uint32_t i = 0; i < keyed;) {
    if (in_[i] != in_[i + 1]) {
      marks_[i++] = 1;
      continue;
    }
    const uint32_t most = keyed - i;
    uint32_t r = 1;
    while (r < most && in_[i + r] == in_[i]) ++r;
    for (uint32_t t = 0; t < r; ++t) marks_[i + t] = static_cast<uint8_t>(std::min(r - t, 255u));
    uint32_t length = r;
    if (r == most)
      while (i + length < size_ && in_[i + length] == in_[i]) ++length;
    if (length >= 255) longRuns.push_back({i, length});
    i += r;
  }
  for (const LongRun& run : longRuns) ++longRunStart_[in_[run.start] + 1];
  for (int b = 0; b < 256; ++b) longRunStart_[b + 1] += longRunStart_[b];
  longRuns_.resize(longRuns.size());
  uint32_t fill[256];
  std::copy(longRunStart_, longRunStart_ + 256, fill);
  for (const LongRun& run : longRuns) longRuns_[fill[in_[run.start]]++] = run;
  return true;
}

// A candidate whose first 6 bytes differ from i's moves the walk on by one; one that matches moves it on by
// the marks. So unless i starts with 6 equal bytes, the walk meets every candidate: keys of two different
// bytes have marks of 1, and a run of 2 to 5 bytes matches only at positions with as many bytes left in
// their own run, which (being before i) is never cut by the end of the marks.
Match MatchFinder::Find(uint32_t i) {
  const uint32_t cap = 6 + std::min(size_ - i - 6, kMaxCount);
  const uint32_t longest = std::min(suffixes_.LongestPrevious(i, 6), cap);
  if ((Load64(in_ + i) & kLow48) != Repeat6(in_[i])) return FindLongest(i, longest);
  return FindInRun(i, cap, longest);
}

// Where the walk meets every candidate, its answer is the longest capped match, the nearest of equal length,
// except that the nearest match of 6 bytes does not count when it is far.
Match MatchFinder::FindLongest(uint32_t i, uint32_t length) {
  if (length < 6) return {i, 0, 0};
  const uint32_t distance = i - suffixes_.Nearest(i, length);
  if (length == 6 && distance >= kNearDistance) return {i, 0, 0};
  return {i, length, distance};
}

// Runs of 6 bytes or more. In each earlier run of i's byte the walk enters at the start and goes where the
// marks lead, so it meets only some positions of each run; which ones follows from the run lengths.
Match MatchFinder::FindInRun(uint32_t i, uint32_t cap, uint32_t longest) {
  const uint8_t b = in_[i];
  const uint32_t mi = marks_[i];
  if (mi < 255) {
    if (in_[i + mi] == b) return FindByWalk(i, cap);  // the run passes the end of the marks
    // The run is mi bytes. In every earlier run at least as long the walk meets the position mi bytes
    // before its end, so any match longer than mi is found as elsewhere, and so is a shorter one (then only
    // run starts share that much). For exactly mi, the nearest position met with mi bytes left or more
    // wins: in i's own run the walk goes down by 255 - mi bytes left while the mark is 255, then to i.
    if (longest != mi) return FindLongest(i, longest);
    const uint32_t start = RunStart(i);
    uint32_t nearest;
    if (start < i) {
      const uint32_t step = 255 - mi;
      uint32_t left = i + mi - start;
      if (left >= 255) left -= ((left - 255) / step + 1) * step;
      if (left == mi) left += step;
      nearest = i + mi - left;
    } else {
      nearest = suffixes_.Nearest(i, mi);
    }
    if (mi == 6 && i - nearest >= kNearDistance) return {i, 0, 0};
    return {i, mi, i - nearest};
  }
  // With a mark of 255 the walk meets the positions 254 x k bytes after each run start. A match longer than
  // the run (capped) can only come from a position met exactly the run's length before the end of a run.
  const uint32_t run = RunLength(i, cap);
  if (longest < run) return FindLongest(i, longest);
  const uint32_t start = RunStart(i);
  uint32_t best = 0, nearest = 0;
  for (uint32_t k = longRunStart_[b]; k < longRunStart_[b + 1] && longRuns_[k].start < start; ++k) {
    const LongRun& earlier = longRuns_[k];
    if (earlier.length < run) continue;
    const uint32_t left = run + (earlier.length - run) % 254;  // the fewest bytes left it meets, >= run
    const uint32_t end = earlier.start + earlier.length;
    uint32_t length = run;
    if (left == run) length += CommonLength(in_ + end, in_ + i + run, cap - run);
    if (length >= best) best = length, nearest = end - left;
  }
  if (start < i && run >= best) best = run, nearest = start + (i - 1 - start) / 254 * 254;
  return {i, best, i - nearest};
}

// Start of the run of equal bytes that holds p.
uint32_t MatchFinder::RunStart(uint32_t p) const {
  const uint32_t least = p > 256 ? p - 256 : 0;
  uint32_t s = p;
  while (s > least && in_[s - 1] == in_[p]) --s;
  if (s == 0 || in_[s - 1] != in_[p]) return s;
  const LongRun* first = longRuns_.data() + longRunStart_[in_[p]];
  const LongRun* last = longRuns_.data() + longRunStart_[in_[p] + 1];
  return std::prev(std::upper_bound(first, last, p, [](uint32_t q, const LongRun& r) { return q < r.start; }))
      ->start;
}

// Bytes equal to in[p] from p, at most limit; a mark of 255 vouches for 255 equal bytes.
uint32_t MatchFinder::RunLength(uint32_t p, uint32_t limit) const {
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

// The walk itself, for a run cut by the end of the marks: the positions with two bytes like i's in ascending
// order (walkPositions_), each compared unless its first 6 bytes differ, the next then taken by the marks.
// Lengths of run against run come from the run lengths.
Match MatchFinder::FindByWalk(uint32_t i, uint32_t cap) const {
  const uint64_t prefix = Repeat6(in_[i]);
  const uint32_t runI = RunLength(i, cap);
  const uint32_t mi = marks_[i];
  uint32_t best = 0, bestDistance = 0;
  for (uint32_t j = 0; j < walkCount_;) {
    const uint32_t c = walkPositions_[j];
    if (c >= i) break;
    if ((Load64(in_ + c) & kLow48) != prefix) {
      ++j;
      continue;
    }
    const uint32_t runC = RunLength(c, cap);
    uint32_t length = std::min(runC, runI);
    if (runC == runI && runC < cap) length += CommonLength(in_ + c + runC, in_ + i + runC, cap - runC);
    const uint32_t distance = i - c;
    if ((distance < kNearDistance || length >= 7) && length >= best) {
      best = length;
      bestDistance = distance;
    }
    const uint32_t mc = marks_[c];
    j += mc > mi ? mc - mi : std::max(mc - 1, 1u);
  }
  return {i, best, bestDistance};
}

}  // namespace engine::packer_match
