// A loadable module that reads the clock, standing in for the game server library in the shared-clock test.
#include <cstdint>

#include "platform/clock.h"

extern "C" __attribute__((visibility("default"))) uint32_t ReadClockFromModule() {
  return platform::TimeMilliseconds();
}
