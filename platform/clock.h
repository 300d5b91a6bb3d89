// The process-wide millisecond clock, replaceable by a virtual clock in tests.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, 32 bits, wrapping (the semantics of the system's timeGetTime).
uint32_t TimeMilliseconds();

// Replaces the clock for the whole process (every module that reads time goes through here).
// A null source restores the system clock.
using ClockSource = uint32_t (*)(void* context);
void SetClockSource(ClockSource source, void* context);

// A clock that moves only when told to; installed for its lifetime.
class VirtualClock {
 public:
  explicit VirtualClock(uint32_t start = 0);
  ~VirtualClock();
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  void Advance(uint32_t milliseconds) { now_ += milliseconds; }
  void Set(uint32_t now) { now_ = now; }
  uint32_t Now() const { return now_; }

 private:
  static uint32_t Read(void* context);
  uint32_t now_;
};

}  // namespace platform
