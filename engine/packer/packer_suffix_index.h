// Suffix index of the data that PackBlock packs: for a position, the longest prefix it shares with an earlier
// position, and the nearest earlier position sharing a given number of bytes.
#pragma once

#include <cstdint>
#include <memory>

namespace engine::packer_match {

class SuffixIndex {
 public:
  // False when memory runs out or the data has 2^31 bytes or more.
  bool Build(const uint8_t* data, uint32_t size);

  // Queries, with i never decreasing from one call to the next.
  // The most bytes that position i shares with any earlier position, or 0 when that is below floor (>= 1).
  uint32_t LongestPrevious(uint32_t i, uint32_t floor);
  // The largest position below i that shares at least length bytes with i, for 1 <= length <=
  // LongestPrevious(i).
  uint32_t Nearest(uint32_t i, uint32_t length);

 private:
  // Ranks (suffix-array order) are grouped in nodes of 64 per level: a node at level k + 1 holds 64 nodes
  // of level k, level 0 being the ranks themselves. Each node knows the least common prefix inside it (for
  // walks in either direction) and the newest position entered so far (plus one; 0 for none).
  static constexpr int kShift = 6;
  static constexpr int kMaxLevels = 6;
  struct Level {
    uint32_t count = 0;
    std::unique_ptr<uint32_t[]> leftMin, rightMin, newest;
  };

  void Enter(uint32_t below);
  // Common prefix needed to pass node y of level k walking left (right); its newest position entered.
  uint32_t LeftMin(int k, uint32_t y) const { return k ? levels_[k].leftMin[y] : lcp_[y + 1]; }
  uint32_t RightMin(int k, uint32_t y) const { return k ? levels_[k].rightMin[y] : lcp_[y]; }
  uint32_t Newest(int k, uint32_t y, uint32_t i) const {
    return k ? levels_[k].newest[y] : suffixes_[y] < i ? suffixes_[y] + 1 : 0;
  }
  uint32_t SharedLeft(uint32_t rank, uint32_t floor, uint32_t i) const;
  uint32_t SharedRight(uint32_t rank, uint32_t floor, uint32_t i) const;
  uint32_t NewestLeft(uint32_t rank, uint32_t length, uint32_t i) const;
  uint32_t NewestRight(uint32_t rank, uint32_t length, uint32_t i) const;

  uint32_t size_ = 0;
  uint32_t entered_ = 0;                  // positions below this are in the nodes' newest
  int top_ = 0;                           // the level scanned whole (64 nodes or fewer)
  std::unique_ptr<uint32_t[]> suffixes_;  // positions by rank
  std::unique_ptr<uint32_t[]> lcp_;       // common prefix of ranks r - 1 and r; 0 at 0 and at size
  std::unique_ptr<uint32_t[]> rank_;      // rank by position
  Level levels_[kMaxLevels];
};

}  // namespace engine::packer_match
