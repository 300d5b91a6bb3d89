// The clock arithmetic of board items: the frame of a timed animation, a bomb's seconds, the times of a
// ride and of a carrier, and the direction a walker takes.
#pragma once

#include <cstdint>

namespace client {

// Frame of a timed animation of `frames` frames with `msLeft` ms to go: (frames*100 - msLeft) / 100, one
// more when the remainder passes 50, kept within 0 and frames - 1.
uint32_t TimedAnimationFrame(uint32_t frames, int64_t msLeft);

// A time bomb's seconds: whole seconds left while more than 1000 ms are left, else 0.
int32_t BombSecondsLeft(uint32_t endTime, uint32_t now);

// A ride of the ambulance or the police car: it leaves at now, arrives 1000 ms and ends 2000 ms later; near
// the clock's wrap it ends at now + 1 with arrival 0.
struct sRideTimes {
  uint32_t Start;
  uint32_t Arrival;
  uint32_t End;
};
sRideTimes RideTimes(uint32_t now);
// Half the ride, at least 1 ms.
uint32_t RideHalf(const sRideTimes& ride);
// The vehicle's horizontal offset: from 0 to -160 before the arrival (driving off to the left), from 160 to
// 0 after it (driving in from the right).
int32_t RideOffset(const sRideTimes& ride, uint32_t now);

// A carrier's end (at least now + 1) and the time it switches to the target (end - 2000, 0 for an end
// that close to the clock's start).
uint32_t CarrierEnd(uint32_t end, uint32_t now);
uint32_t CarrierSwitch(uint32_t end);

// The direction a walker leaves a cell in. Allowed holds bit d for each direction d the cell lets it take.
// It goes on in its direction when allowed; else it turns to one side (left, +3, or right, +1, by the cell
// and the direction) until a direction is allowed, passing over the way back the first time and taking it
// the second time, so a cell that allows nothing sends it back.
uint32_t WalkDirection(uint32_t direction, uint32_t cellIndex, uint32_t allowed);

}  // namespace client
