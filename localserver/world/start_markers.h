// The start markers a game's characters are placed on, and the values a map slot gives a new character:
// one table for the server's placement and the game program's, so both put every seat on the same marker.
#pragma once

#include <cstdint>
#include <vector>

namespace localserver {

// Colours above this one are stored as it.
constexpr int32_t kLastSeatColour = 11;
// A move-card slot with no card in it.
constexpr int32_t kEmptyStepSlot = -122;

struct sStartMarker {
  int32_t X;
  int32_t Y;
  int32_t Number;
  int32_t Used;
  int32_t Seat;  // -1 free
  int32_t Value;
};

class cStartMarkers {
 public:
  void Add(int32_t x, int32_t y, int32_t number, int32_t value);
  uint32_t Count() const { return static_cast<uint32_t>(markers_.size()); }

  // The random placement: the next marker from the seed, moved forward (wrapping) to the first free one,
  // taken for the seat. Null when every marker is taken.
  sStartMarker* TakeNext(uint32_t seed, int32_t seat);
  // The first free marker of the number, taken for the seat; null when there is none.
  sStartMarker* TakeNumbered(uint32_t number, int32_t seat);

 private:
  std::vector<sStartMarker> markers_;
  uint32_t position_ = 1;
};

// A slot value kept within its cap.
int32_t ClampSlotValue(uint32_t value, int32_t cap);
// A slot byte is a kind + 1; 0, and kinds the tables do not have, leave the slot empty (-1).
int32_t SlotKind(uint8_t byte, int kinds);

}  // namespace localserver
