// The engine clock (cSYSEVENT) and its timers (cEVENT), run one pass at a time from the main loop.
#pragma once

#include <cstdint>

namespace engine {

class cEVENT;
class cSYSEVENT;

// A timer's callback; its result is not looked at by the clock.
using EventCallback = uint32_t (*)(cEVENT* event);

// Clock flags.
constexpr uint32_t kClockStarted = 0x1;
constexpr uint32_t kClockRunningDeleted = 0x2;

// Timer flags; 0x20 and 0x40 are creation options only.
constexpr uint32_t kEventEnabled = 0x1;
constexpr uint32_t kEventDeleteAtLimit = 0x2;
constexpr uint32_t kEventAdaptive = 0x4;
constexpr uint32_t kEventRunning = 0x10;
constexpr uint32_t kEventFirst = 0x20;   // link before the neighbour, or first in run order
constexpr uint32_t kEventOneRun = 0x40;  // limit 1 and delete at the limit
constexpr uint32_t kEventOwnerKept = 0x80;
constexpr uint32_t kEventKeptFlags = 0x87;

constexpr uint32_t kEventNoLimit = 0xFFFFFFFFu;

class cSYSEVENT {
 public:
  cSYSEVENT();
  ~cSYSEVENT();
  cSYSEVENT(const cSYSEVENT&) = delete;
  cSYSEVENT& operator=(const cSYSEVENT&) = delete;

  void Start() { flags |= kClockStarted; }
  void Stop() { flags &= ~kClockStarted; }
  // Runs every due timer once, in run order.
  void Tick();

  // The current clock; timers made without a clock attach to it.
  static cSYSEVENT* LastMakeObject;

  uint32_t flags = 0;
  uint32_t now = 0;
  int32_t count = 0;
  cEVENT* first = nullptr;
  cEVENT* last = nullptr;
  cEVENT* resume = nullptr;
};

class cEVENT {
 public:
  // clock is the neighbour's when a neighbour is given, else the given one, else the current one (made
  // when there is none).
  cEVENT(EventCallback callback, uint32_t flags, cEVENT* neighbour = nullptr, cSYSEVENT* clock = nullptr);
  ~cEVENT();
  cEVENT(const cEVENT&) = delete;
  cEVENT& operator=(const cEVENT&) = delete;

  void SetInterval(uint32_t milliseconds);
  void SetRate(uint32_t runsPerSecond);
  void SetAdaptiveRate(uint32_t rate, uint32_t minimumRate, uint32_t maximumRate);
  // Orders the bounds, clamps an adaptive interval and starts the interval from now.
  void Restart();
  void Enable() { flags |= kEventEnabled; }
  void Disable() { flags &= ~kEventEnabled; }

  static uint32_t NullCallback(cEVENT* event);

  uint32_t flags = 0;
  uint32_t spare1 = 0;
  uint32_t runs = 0;
  uint32_t limit = kEventNoLimit;
  void* user = nullptr;  // the owner's object
  uint32_t spare2 = 0;
  cSYSEVENT* clock = nullptr;
  cEVENT* previous = nullptr;
  cEVENT* next = nullptr;
  EventCallback callback = NullCallback;
  uint32_t lastRun = 0;
  uint32_t interval = 1;
  uint32_t minimum = 1;
  uint32_t maximum = 0xFFFFFFFFu;

 private:
  friend class cSYSEVENT;
  void Unlink();
};

// Local date and time, each field widened to 32 bits.
struct sLocalTime {
  uint32_t year;
  uint32_t month;
  uint32_t dayOfWeek;
  uint32_t day;
  uint32_t hour;
  uint32_t minute;
  uint32_t second;
  uint32_t millisecond;
};

void GetLocalTimeRecord(sLocalTime* record);
// Sets the system's local time; 1 on success, 0 when refused (bad fields, no permission).
uint32_t SetLocalTimeRecord(const sLocalTime* record);

}  // namespace engine
