// The match search of PackBlock: at each position the match that the two-byte key index and the run marks
// select, found through a suffix index where that gives the same answer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/packer/packer_suffix_index.h"

namespace engine::packer_match {

struct Match {
  uint32_t position, length, distance;
};

class MatchFinder {
 public:
  MatchFinder(const uint8_t* data, uint32_t size) : in_(data), size_(size) {}

  // Builds the tables; false when memory runs out. Needs size >= 16.
  bool Build();

  // The best match at i (length 0 when none), for i below size - 7 and never decreasing between calls;
  // lengths whose low byte is 0 are not yet shortened.
  Match Find(uint32_t i);

 private:
  Match FindLongest(uint32_t i, uint32_t longest);
  Match FindInRun(uint32_t i, uint32_t cap, uint32_t longest);
  Match FindByWalk(uint32_t i, uint32_t cap) const;
  uint32_t RunLength(uint32_t p, uint32_t limit) const;
  uint32_t RunStart(uint32_t p) const;

  const uint8_t* in_;
  uint32_t size_;
  SuffixIndex suffixes_;
  std::unique_ptr<uint8_t[]> marks_;
  // Positions p up to size - 8 where in[p] and in[p + 1] are both the byte of the run cut by the end of the
  // marks, ascending; none when no run is cut.
  std::unique_ptr<uint32_t[]> walkPositions_;
  uint32_t walkCount_ = 0;
  // Runs of 255 bytes or more that start below size - 7, ascending, grouped by byte from longRunStart_[b].
  struct LongRun {
    uint32_t start, length;
  };
  std::vector<LongRun> longRuns_;
  uint32_t longRunStart_[257] = {};
};

}  // namespace engine::packer_match
