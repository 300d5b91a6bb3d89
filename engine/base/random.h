// The engine's random numbers: a linear congruential generator with one global seed.
#pragma once

#include <cstdint>

namespace engine {

constexpr uint32_t kRandomMultiplier = 1103515245u;
constexpr uint32_t kRandomIncrement = 12345u;
constexpr uint32_t kRandomStartSeed = 7;

// The engine's seed, 7 at program start. Each module that carries the engine has its own.
extern uint32_t gRandomSeed;

// seed = value * seed * 1103515245 (wrapping). The program mixes in the clock's reading once, at start-up.
void MixRandomSeed(uint32_t value);
// seed = seed * 1103515245 + 12345; returns (seed >> 16) mod n. n of 0 is taken as 1.
uint32_t RandomBelow(uint32_t n);

}  // namespace engine
