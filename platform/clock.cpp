// The process-wide millisecond clock.
#include "platform/clock.h"

#include <time.h>

namespace platform {
namespace {

// A null source means the system clock is read; the source and context change only through
// SetClockSource.
ClockSource gSource = nullptr;
void* gContext = nullptr;

uint32_t SystemMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t ms =
      static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  // Keeping only the low 32 bits makes the value wrap every 2^32 ms, about 49.7 days.
  return static_cast<uint32_t>(ms);
}

}  // namespace

uint32_t TimeMilliseconds() {
  return gSource ? gSource(gContext) : SystemMilliseconds();
}

void SetClockSource(ClockSource source, void* context) {
  gSource = source;
  // The context is cleared together with the source, so a restored system clock keeps no pointer
  // to an old context.
  gContext = source ? context : nullptr;
}

VirtualClock::VirtualClock(uint32_t start) : now_(start) {
  SetClockSource(&VirtualClock::Read, this);
}

// Restores the system clock whatever source is installed at that moment.
VirtualClock::~VirtualClock() {
  SetClockSource(nullptr, nullptr);
}

uint32_t VirtualClock::Read(void* context) {
  return static_cast<VirtualClock*>(context)->now_;
}

}  // namespace platform
