// The program's waits.
#include "client/core/wait_settings.h"

#include <cstdlib>

#include "platform/clock.h"

namespace client {

// Rejects an unset or empty value, trailing characters ("30s"), zero, negatives and anything over
// 3600. "45" gives 45000.
uint32_t SecondsSettingMs(const char* name, uint32_t fallbackSeconds) {
  const char* setting = std::getenv(name);
  char* end = nullptr;
  const long seconds = setting ? std::strtol(setting, &end, 10) : 0;
  const bool given = setting && *setting && !*end && seconds > 0 && seconds <= 3600;
  return (given ? static_cast<uint32_t>(seconds) : fallbackSeconds) * 1000;
}

uint32_t ServerWaitMs() {
  // The variable is read once, on the first call; later changes to the environment are ignored.
  static const uint32_t wait = SecondsSettingMs("ZANDOR_SERVER_WAIT", 30);
  return wait;
}

void cAnswerWait::Ask() {
  if (asked_) return;
  asked_ = true;
  askedAt_ = platform::TimeMilliseconds();
}

bool cAnswerWait::Overdue() const {
  // The unsigned subtraction keeps the elapsed time right even when the millisecond clock wraps.
  return asked_ && platform::TimeMilliseconds() - askedAt_ >= ServerWaitMs();
}

}  // namespace client
