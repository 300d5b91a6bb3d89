// The clock arithmetic of board items.
#include "client/board/item_timing.h"

#include <limits>

namespace client {

namespace {

constexpr uint32_t kRideLeg = 1000;
constexpr uint32_t kCarrierLeg = 2000;
constexpr int32_t kRideDistance = 160;

}  // namespace

uint32_t TimedAnimationFrame(uint32_t frames, int64_t msLeft) {
  if (frames == 0) return 0;
  // For example, 4 frames with 130 ms left give 270 ms played, which is frame 2; the remainder 70
  // passes 50, so the result is frame 3. More time left than the whole animation gives frame 0.
  const int64_t played = int64_t{frames} * 100 - msLeft;
  if (played < 0) return 0;
  int64_t frame = played / 100;
  if (played % 100 > 50) ++frame;
  return frame >= frames ? frames - 1 : static_cast<uint32_t>(frame);
}

int32_t BombSecondsLeft(uint32_t endTime, uint32_t now) {
  const int32_t left = static_cast<int32_t>(endTime - now);
  // Converting to signed makes a passed end negative, so it gives 0. For example, 2500 ms left
  // gives 2, and exactly 1000 ms gives 0.
  return left > 1000 ? left / 1000 : 0;
}

sRideTimes RideTimes(uint32_t now) {
  // This guard keeps now + 2000 from wrapping past the clock's end.
  if (now > std::numeric_limits<uint32_t>::max() - 2 * kRideLeg) return {now, 0, now + 1};
  return {now, now + kRideLeg, now + 2 * kRideLeg};
}

uint32_t RideHalf(const sRideTimes& ride) {
  const uint32_t half = ride.End > ride.Start ? (ride.End - ride.Start) / 2 : 0;
  return half ? half : 1;
}

int32_t RideOffset(const sRideTimes& ride, uint32_t now) {
  const int64_t half = RideHalf(ride);
  if (now < ride.Arrival) {
    const int64_t left = ride.Arrival - now;
    const int64_t offset = left * kRideDistance / half - kRideDistance;
    return static_cast<int32_t>(offset > 0 ? 0 : offset);
  }
  const int64_t offset = kRideDistance - int64_t{now - ride.Arrival} * kRideDistance / half;
  return static_cast<int32_t>(offset < 0 ? 0 : offset);
}

uint32_t CarrierEnd(uint32_t end, uint32_t now) {
  return end > now ? end : now + 1;
}

uint32_t CarrierSwitch(uint32_t end) {
  return end > kCarrierLeg ? end - kCarrierLeg : 0;
}

uint32_t WalkDirection(uint32_t direction, uint32_t cellIndex, uint32_t allowed) {
  direction &= 3;
  if ((allowed >> direction) & 1) return direction;
  // The side comes from an arithmetic mix of the direction and the cell index, so the same cell
  // and direction always turn the same way.
  const uint32_t turn = (((direction + cellIndex) * 48131u + 24892u) & 0x10000u) ? 3 : 1;
  const uint32_t reverse = (direction + 2) & 3;
  bool reverseSeen = false;
  uint32_t next = direction;
  // Turning by 1 or 3 visits all four directions in turn, so the reverse comes around within two
  // cycles and the loop always ends.
  for (;;) {
    next = (next + turn) & 3;
    if (next == reverse) {
      if (reverseSeen) return reverse;
      reverseSeen = true;
    } else if ((allowed >> next) & 1) {
      return next;
    }
  }
}

}  // namespace client
