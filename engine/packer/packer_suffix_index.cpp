// SuffixIndex: suffix array (libdivsufsort), common prefixes, longest previous factors and nearest queries.
#include "engine/packer/packer_suffix_index.h"

#include <divsufsort.h>

#include <algorithm>

#include "engine/packer/packer_format.h"

namespace engine::packer_match {

using packer_format::AllocateArray;

bool SuffixIndex::Build(const uint8_t* data, uint32_t size) {
  if (size == 0 || size > 0x7FFFFFFFu) return false;
  size_ = size;
  entered_ = 0;
  suffixes_ = AllocateArray<uint32_t>(size);
  lcp_ = AllocateArray<uint32_t>(size_t{size} + 1);
  rank_ = AllocateArray<uint32_t>(size);
  if (!suffixes_ || !lcp_ || !rank_) return false;
  static_assert(sizeof(saidx_t) == sizeof(uint32_t));
  if (divsufsort(data, reinterpret_cast<saidx_t*>(suffixes_.get()), static_cast<saidx_t>(size)) != 0)
    return false;
  const uint32_t* sa = suffixes_.get();

  // Common prefixes in position order (each at least the one before less one), then by rank. The
  // previous-rank table and the prefixes share rank_ until the ranks replace them.
  constexpr uint32_t kFirst = 0xFFFFFFFFu;
  uint32_t* plcp = rank_.get();
  plcp[sa[0]] = kFirst;
  for (uint32_t r = 1; r < size; ++r) plcp[sa[r]] = sa[r - 1];
  for (uint32_t i = 0, h = 0; i < size; ++i) {
    const uint32_t j = plcp[i];
    if (j == kFirst) {
      plcp[i] = h = 0;
      continue;
    }
    h += packer_format::CommonLength(data + i + h, data + j + h, size - std::max(i, j) - h);
    plcp[i] = h;
    if (h) --h;
  }
  lcp_[0] = lcp_[size] = 0;
  for (uint32_t r = 1; r < size; ++r) lcp_[r] = plcp[sa[r]];

  for (uint32_t r = 0; r < size; ++r) rank_[sa[r]] = r;

  // Node levels up to one of at most 64 nodes.
  top_ = 0;
  for (uint32_t count = size; count > 64;) {
    const int k = ++top_;
    const uint32_t children = count;
    count = (children + 63) >> kShift;
    Level& level = levels_[k];
    level.count = count;
    level.leftMin = AllocateArray<uint32_t>(count);
    level.rightMin = AllocateArray<uint32_t>(count);
    level.newest = AllocateArray<uint32_t>(count);
    if (!level.leftMin || !level.rightMin || !level.newest) return false;
    std::fill(level.newest.get(), level.newest.get() + count, 0u);
    for (uint32_t y = 0; y < count; ++y) {
      const uint32_t first = y << kShift, end = std::min(first + 64, children);
      uint32_t left = LeftMin(k - 1, first), right = RightMin(k - 1, first);
      for (uint32_t c = first + 1; c < end; ++c) {
        left = std::min(left, LeftMin(k - 1, c));
        right = std::min(right, RightMin(k - 1, c));
      }
      level.leftMin[y] = left;
      level.rightMin[y] = right;
    }
  }
  return true;
}

void SuffixIndex::Enter(uint32_t below) {
  for (; entered_ < below; ++entered_) {
    const uint32_t r = rank_[entered_];
    for (int k = 1; k <= top_; ++k) levels_[k].newest[r >> (kShift * k)] = entered_ + 1;
  }
}

uint32_t SuffixIndex::LongestPrevious(uint32_t i, uint32_t floor) {
  Enter(i);
  const uint32_t r = rank_[i];
  return std::max(SharedLeft(r, floor, i), SharedRight(r, floor, i));
}

uint32_t SuffixIndex::Nearest(uint32_t i, uint32_t length) {
  Enter(i);
  const uint32_t r = rank_[i];
  return std::max(NewestLeft(r, length, i), NewestRight(r, length, i)) - 1;
}

// Walks from rank r to lower ranks up to the first one holding a position below i: up the levels while whole
// nodes hold none, then down into the first that does. Returns the least common prefix on the way (that of
// r and the position found), or 0 once it falls below floor or no such rank exists.
uint32_t SuffixIndex::SharedLeft(uint32_t rank, uint32_t floor, uint32_t i) const {
  uint32_t shared = 0xFFFFFFFFu;
  uint32_t node = rank;  // the first node of level k inside the walk
  for (int k = 0;; ++k, node >>= kShift) {
    const uint32_t stop = k < top_ ? node & ~63u : 0;
    for (; node > stop; --node) {
      uint32_t y = node - 1;
      if (!Newest(k, y, i)) {
        shared = std::min(shared, LeftMin(k, y));
        if (shared < floor) return 0;
        continue;
      }
      for (; k > 0; --k) {
        uint32_t c = std::min((y << kShift) + 63, (k > 1 ? levels_[k - 1].count : size_) - 1);
        for (; !Newest(k - 1, c, i); --c) shared = std::min(shared, LeftMin(k - 1, c));
        y = c;
      }
      shared = std::min(shared, LeftMin(0, y));
      return shared < floor ? 0 : shared;
    }
    if (k == top_) return 0;
  }
}

uint32_t SuffixIndex::SharedRight(uint32_t rank, uint32_t floor, uint32_t i) const {
  uint32_t shared = 0xFFFFFFFFu;
  uint32_t node = rank + 1;  // the first node of level k past the walk
  for (int k = 0;; ++k, node >>= kShift) {
    const uint32_t count = k ? levels_[k].count : size_;
    const uint32_t stop = k < top_ ? std::min(((node - 1) | 63u) + 1, count) : count;
    for (; node < stop; ++node) {
      uint32_t y = node;
      if (!Newest(k, y, i)) {
        shared = std::min(shared, RightMin(k, y));
        if (shared < floor) return 0;
        continue;
      }
      for (; k > 0; --k) {
        uint32_t c = y << kShift;
        for (; !Newest(k - 1, c, i); ++c) shared = std::min(shared, RightMin(k - 1, c));
        y = c;
      }
      shared = std::min(shared, RightMin(0, y));
      return shared < floor ? 0 : shared;
    }
    if (node == count) return 0;
  }
}

// Walks from rank r to lower ranks while the common prefix with r stays at least length: up the levels
// while whole nodes pass, then down into the first node that does not.
uint32_t SuffixIndex::NewestLeft(uint32_t rank, uint32_t length, uint32_t i) const {
  uint32_t best = 0;
  uint32_t node = rank;  // the first node of level k inside the walk
  for (int k = 0;; ++k, node >>= kShift) {
    const uint32_t stop = k < top_ ? node & ~63u : 0;
    for (; node > stop; --node) {
      if (LeftMin(k, node - 1) >= length) {
        best = std::max(best, Newest(k, node - 1, i));
        continue;
      }
      for (uint32_t y = node - 1; k > 0;) {
        --k;
        uint32_t c = std::min((y << kShift) + 63, (k ? levels_[k].count : size_) - 1);
        for (; LeftMin(k, c) >= length; --c) best = std::max(best, Newest(k, c, i));
        y = c;
      }
      return best;
    }
    if (k == top_) return best;
  }
}

uint32_t SuffixIndex::NewestRight(uint32_t rank, uint32_t length, uint32_t i) const {
  uint32_t best = 0;
  uint32_t node = rank + 1;  // the first node of level k past the walk
  for (int k = 0;; ++k, node >>= kShift) {
    const uint32_t count = k ? levels_[k].count : size_;
    const uint32_t stop = k < top_ ? std::min(((node - 1) | 63u) + 1, count) : count;
    for (; node < stop; ++node) {
      if (RightMin(k, node) >= length) {
        best = std::max(best, Newest(k, node, i));
        continue;
      }
      for (uint32_t y = node; k > 0;) {
        --k;
        uint32_t c = y << kShift;
        for (; RightMin(k, c) >= length; ++c) best = std::max(best, Newest(k, c, i));
        y = c;
      }
      return best;
    }
    if (node == count) return best;
  }
}

}  // namespace engine::packer_match
