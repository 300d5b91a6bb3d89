// The walkers' choice of direction at a cell, one rule for the server's walks and the game's replay of
// them: the random step, the turn to the first open exit, and the forward and reversing choices.
#pragma once

#include <cstdint>

namespace mapdoc {

// seed = ((seed * 214013 + 2531011) >> 16) & 0x7FFF.
constexpr uint32_t NextWalkSeed(uint32_t seed) {
  return ((seed * 214013u + 2531011u) >> 16) & 0x7FFFu;
}

// From `first`, turning by `step` until an exit of `open` (bit d for direction d); `avoid` is taken only
// the second time it comes up, so a dead end turns back.
constexpr int32_t TurnUntilOpen(uint32_t open, int32_t first, int32_t step, int32_t avoid) {
  int32_t d = first & 3;
  bool avoidSeen = false;
  for (;;) {
    if (d == avoid) {
      if (avoidSeen) return d;
      avoidSeen = true;
    } else if ((open >> d) & 1u) {
      return d;
    }
    d = (d + step) & 3;
  }
}

// The direction a walker facing `facing` takes, for the drawn seed r: a quarter of the draws try the right
// first, a quarter the left, the rest straight on, turning by the seed's parity; never back while another
// exit is open.
constexpr int32_t ChooseForward(uint32_t r, int32_t facing, uint32_t open) {
  const uint32_t c = r % 100;
  const int32_t d = facing & 3;
  const int32_t back = (d + 2) & 3;
  if (c <= 24) return TurnUntilOpen(open, d + 1, 1, back);
  if (c >= 75) return TurnUntilOpen(open, d + 3, 3, back);
  return TurnUntilOpen(open, d, (r & 1) ? 3 : 1, back);
}

// The direction a reversing walker (facing away from its way) takes; its own facing is the way back. On
// the walk's first step it starts from straight behind it.
constexpr int32_t ChooseBackward(uint32_t r, int32_t facing, bool firstStep, uint32_t open) {
  const uint32_t c = r % 100;
  const int32_t d = facing & 3;
  const int32_t start = firstStep ? d + 2 : d + 3;
  if (c <= 24) return TurnUntilOpen(open, start, 1, d);
  if (c >= 75) return TurnUntilOpen(open, start, 3, d);
  return TurnUntilOpen(open, d + 2, (r & 1) ? 3 : 1, d);
}

}  // namespace mapdoc
