// The engine's random numbers.
#include "engine/base/random.h"

namespace engine {

uint32_t gRandomSeed = kRandomStartSeed;

void MixRandomSeed(uint32_t value) {
  gRandomSeed = value * gRandomSeed * kRandomMultiplier;
}

uint32_t RandomBelow(uint32_t n) {
  gRandomSeed = gRandomSeed * kRandomMultiplier + kRandomIncrement;
  // n of 0 would divide by zero; it is a caller's fault, answered as n = 1.
  return (gRandomSeed >> 16) % (n ? n : 1);
}

}  // namespace engine
