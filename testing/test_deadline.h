// How long the tests that run programs out of process give what they wait for (a program's script, a
// server's start, a log line, a peer's answer) before they take it for a failure: ZANDOR_TEST_DEADLINE
// seconds, which a slow machine raises. Nothing waits for it when all goes well.
#pragma once

#include <cstdlib>

namespace testing_support {

// Holds on two busy processors.
constexpr int kDefaultDeadlineSeconds = 300;

// The deadline in ms.
inline int DeadlineMs() {
  const char* value = std::getenv("ZANDOR_TEST_DEADLINE");
  const long seconds = value ? std::strtol(value, nullptr, 10) : 0;
  return 1000 * static_cast<int>(seconds > 0 && seconds < 2000000 ? seconds : kDefaultDeadlineSeconds);
}

}  // namespace testing_support
