// The process clock and the virtual clock that replaces it.
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, SystemClockMovesForward) {
  const uint32_t a = platform::TimeMilliseconds();
  const uint32_t b = platform::TimeMilliseconds();
  EXPECT_LE(static_cast<uint32_t>(b - a), 1000u);
}

TEST(Clock, VirtualClockReplacesTheClockForItsLifetime) {
  {
    platform::VirtualClock clock(0xFFFFFFF0u);
    EXPECT_EQ(platform::TimeMilliseconds(), 0xFFFFFFF0u);
    clock.Advance(0x20);  // wraps like the 32-bit system clock
    EXPECT_EQ(platform::TimeMilliseconds(), 0x10u);
    clock.Set(500);
    EXPECT_EQ(platform::TimeMilliseconds(), 500u);
  }
  // Back to the system clock, which is not parked at 500.
  const uint32_t a = platform::TimeMilliseconds();
  EXPECT_NE(a, 500u);
}

}  // namespace
