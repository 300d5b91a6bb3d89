// The start markers and the slot values of new characters.
#include "localserver/world/start_markers.h"

namespace localserver {

void cStartMarkers::Add(int32_t x, int32_t y, int32_t number, int32_t value) {
  // A new marker starts unused with seat -1; Number is what TakeNumbered matches against.
  markers_.push_back({x, y, number, 0, -1, value});
}

sStartMarker* cStartMarkers::TakeNext(uint32_t seed, int32_t seat) {
  const uint32_t count = Count();
  if (count == 0) return nullptr;
  // position_ starts at 1 and is later set to a valid index, so the divisor is never zero.
  // Example: seed 10, position 1 and 4 markers give (10 + 5 + 1) % 4 = 0.
  uint32_t a = (seed + seed / (position_ + 1) + position_) % count;
  // The walk is bounded by count steps; when every marker is used it stops on a used one, which is
  // rejected below.
  for (uint32_t tries = 0; markers_[a].Used && tries < count; ++tries) a = (a + 1) % count;
  position_ = a;
  sStartMarker& marker = markers_[a];
  if (marker.Used) return nullptr;
  marker.Used = 1;
  marker.Seat = seat;
  return &marker;
}

sStartMarker* cStartMarkers::TakeNumbered(uint32_t number, int32_t seat) {
  for (sStartMarker& marker : markers_) {
    if (marker.Used || static_cast<uint32_t>(marker.Number) != number) continue;
    marker.Used = 1;
    marker.Seat = seat;
    return &marker;
  }
  return nullptr;
}

int32_t ClampSlotValue(uint32_t value, int32_t cap) {
  // The value is unsigned, so 0xFFFFFFFF also comes out as cap.
  return value > static_cast<uint32_t>(cap) ? cap : static_cast<int32_t>(value);
}

int32_t SlotKind(uint8_t byte, int kinds) {
  return byte >= 1 && byte <= kinds ? byte - 1 : -1;
}

}  // namespace localserver
