// The engine clock and its timers.
#include "engine/base/sys_event.h"

#include <sys/time.h>

#include <ctime>
#include <utility>

#include "platform/clock.h"

namespace engine {

// Set by each new clock and cleared only when that same clock is destroyed.
cSYSEVENT* cSYSEVENT::LastMakeObject = nullptr;

cSYSEVENT::cSYSEVENT() {
  LastMakeObject = this;
  now = platform::TimeMilliseconds();
  Start();
}

cSYSEVENT::~cSYSEVENT() {
  if (LastMakeObject == this) LastMakeObject = nullptr;
  Stop();
  // Walked from last to first, reading previous before the event can be deleted; each delete
  // unlinks itself and lowers count.
  cEVENT* event = last;
  while (event) {
    cEVENT* previous = event->previous;
    // Owner-kept timers are unlinked and their clock set to null, so their own destructor later
    // returns at once.
    if (event->flags & kEventOwnerKept) {
      // Left to its owner, but no longer pointing at a clock that is gone.
      event->Unlink();
      event->clock = nullptr;
    } else {
      delete event;
    }
    event = previous;
  }
}

void cSYSEVENT::Tick() {
  if (!(flags & kClockStarted)) return;
  now = platform::TimeMilliseconds();
  cEVENT* event = first;
  while (event) {
    // Elapsed time in wrapping arithmetic, so the 32-bit wrap of the clock does not stall timers.
    const uint32_t period = now - event->lastRun;
    // The running test skips a timer whose callback has called Tick again.
    if (!(event->flags & kEventEnabled) || (event->flags & kEventRunning) || period < event->interval) {
      event = event->next;
      continue;
    }
    // Marked running before the callback, so a callback that deletes its own timer makes the
    // destructor save next in resume and set kClockRunningDeleted.
    event->flags |= kEventRunning;
    event->lastRun = now;
    event->callback(event);
    // Read again because the callback may have taken time.
    now = platform::TimeMilliseconds();
    if (flags & kClockRunningDeleted) {
      flags &= ~kClockRunningDeleted;
      // The timer no longer exists; the walk goes on from the saved next and skips the adaptive
      // and run-count steps.
      event = std::exchange(resume, nullptr);
      continue;
    }
    if (event->flags & kEventAdaptive) {
      // More than 2 ms late lengthens the interval by 1 up to maximum, else it shortens by 1 down
      // to minimum. Example: interval 16 and period 20 (above 18) give 17.
      if (static_cast<int32_t>(period) > static_cast<int32_t>(event->interval + 2u)) {
        if (event->interval < event->maximum) event->interval++;
      } else if (event->interval > event->minimum) {
        event->interval--;
      }
    }
    event->flags &= ~kEventRunning;
    event->runs++;
    // Taken before a possible delete.
    cEVENT* next = event->next;
    if (event->runs >= event->limit) {
      if (event->flags & kEventDeleteAtLimit) {
        delete event;
      } else {
        // Runs stay at the limit, so a timer enabled again runs once more and is disabled again.
        event->flags &= ~kEventEnabled;
      }
    }
    event = next;
  }
}

uint32_t cEVENT::NullCallback(cEVENT*) {
  return 0;
}

cEVENT::cEVENT(EventCallback callbackIn, uint32_t flagsIn, cEVENT* neighbour, cSYSEVENT* clockIn) {
  // A neighbour already detached (null clock) leads on to the given or current clock, or a new
  // one.
  clock = neighbour ? neighbour->clock : clockIn ? clockIn : cSYSEVENT::LastMakeObject;
  if (!clock) clock = new cSYSEVENT();
  // A timer without a callback starts disabled and calls NullCallback.
  if (!callbackIn) flagsIn &= ~kEventEnabled;
  callback = callbackIn ? callbackIn : NullCallback;
  if (flagsIn & kEventOneRun) {
    limit = 1;
    flagsIn |= kEventDeleteAtLimit;
  }
  // Only enabled, delete-at-limit, adaptive and owner-kept are stored; the creation options and
  // the running bit are dropped.
  flags = flagsIn & kEventKeptFlags;
  // The first run falls due one interval after creation.
  lastRun = platform::TimeMilliseconds();

  const bool before = flagsIn & kEventFirst;
  // With a live neighbour the timer goes right before or after it; otherwise it goes at the head
  // or tail of the clock's list.
  if (neighbour && neighbour->clock) {
    if (before) {
      previous = neighbour->previous;
      next = neighbour;
    } else {
      previous = neighbour;
      next = neighbour->next;
    }
  } else if (before) {
    next = clock->first;
  } else {
    previous = clock->last;
  }
  (previous ? previous->next : clock->first) = this;
  (next ? next->previous : clock->last) = this;
  clock->count++;
}

cEVENT::~cEVENT() {
  if (!clock) return;
  if (flags & kEventRunning) {
    clock->resume = next;
    clock->flags |= kClockRunningDeleted;
  } else if (clock->resume == this) {
    clock->resume = next;
  }
  Unlink();
}

// Needs a non-null clock; the clock's first, last and count are adjusted.
void cEVENT::Unlink() {
  (previous ? previous->next : clock->first) = next;
  (next ? next->previous : clock->last) = previous;
  previous = next = nullptr;
  clock->count--;
}

void cEVENT::SetInterval(uint32_t milliseconds) {
  interval = milliseconds;
  flags &= ~kEventAdaptive;
  Restart();
}

// A rate of 0 is taken as 1 rather than dividing by zero.
static uint32_t RateToInterval(uint32_t rate) {
  // Truncated: rate 60 gives 16 ms, and a rate above 1000 gives 0, which Restart raises to 1.
  return 1000u / (rate ? rate : 1u);
}

void cEVENT::SetRate(uint32_t runsPerSecond) {
  interval = RateToInterval(runsPerSecond);
  flags &= ~kEventAdaptive;
  Restart();
}

void cEVENT::SetAdaptiveRate(uint32_t rate, uint32_t minimumRate, uint32_t maximumRate) {
  interval = RateToInterval(rate);
  // A low rate makes a long interval: minimumRate 30 gives 33 and maximumRate 60 gives 16, which
  // Restart swaps into minimum 16 and maximum 33.
  minimum = RateToInterval(minimumRate);
  maximum = RateToInterval(maximumRate);
  flags |= kEventAdaptive;
  Restart();
}

void cEVENT::Restart() {
  if (interval == 0) interval = 1;
  if (minimum == 0) minimum = 1;
  if (maximum == 0) maximum = 1;
  if (minimum > maximum) std::swap(minimum, maximum);
  if (flags & kEventAdaptive) {
    if (interval < minimum) interval = minimum;
    if (interval > maximum) interval = maximum;
  }
  lastRun = platform::TimeMilliseconds();
}

void GetLocalTimeRecord(sLocalTime* record) {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  const time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  record->year = static_cast<uint32_t>(local.tm_year + 1900);
  record->month = static_cast<uint32_t>(local.tm_mon + 1);
  // 0 is Sunday, as in tm_wday.
  record->dayOfWeek = static_cast<uint32_t>(local.tm_wday);
  record->day = static_cast<uint32_t>(local.tm_mday);
  record->hour = static_cast<uint32_t>(local.tm_hour);
  record->minute = static_cast<uint32_t>(local.tm_min);
  record->second = static_cast<uint32_t>(local.tm_sec);
  record->millisecond = static_cast<uint32_t>(now.tv_usec / 1000);
}

uint32_t SetLocalTimeRecord(const sLocalTime* record) {
  if (record->year < 1601 || record->year > 30827 || record->month < 1 || record->month > 12 ||
      record->day < 1 || record->day > 31 || record->hour > 23 || record->minute > 59 ||
      record->second > 59 || record->millisecond > 999) {
    return 0;
  }
  tm local{};
  local.tm_year = static_cast<int>(record->year) - 1900;
  local.tm_mon = static_cast<int>(record->month) - 1;
  local.tm_mday = static_cast<int>(record->day);
  local.tm_hour = static_cast<int>(record->hour);
  local.tm_min = static_cast<int>(record->minute);
  local.tm_sec = static_cast<int>(record->second);
  // -1 lets mktime decide whether daylight saving applies.
  local.tm_isdst = -1;
  const time_t seconds = mktime(&local);
  // A day past the month's end is refused, not carried into the next month.
  if (seconds == static_cast<time_t>(-1) || local.tm_mday != static_cast<int>(record->day)) return 0;
  timeval value{};
  value.tv_sec = seconds;
  value.tv_usec = static_cast<suseconds_t>(record->millisecond) * 1000;
  // Fails, giving 0, without permission to set the clock.
  return settimeofday(&value, nullptr) == 0 ? 1 : 0;
}

}  // namespace engine
