// New accounts counted per address over the last hour: past the quota an address makes no more until its
// oldest creation is an hour old. A creation counts from when it starts, so that requests sent together
// cannot outrun the count; one that fails gives its place back.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>

#include "tools/lobby_server/login_guard.h"

namespace lobby_server {

constexpr std::chrono::hours kCreationWindow{1};

class cCreationQuota {
 public:
  explicit cCreationQuota(uint32_t perHour) : perHour_(perHour) {}

  bool Allows(uint32_t address, SteadyClock::time_point now);
  void Start(uint32_t address, SteadyClock::time_point now);
  // A creation that made no account (or never ran).
  void GiveBack(uint32_t address);

  // Addresses held (for the tests: those with no creation in the window go).
  size_t Size() const { return made_.size(); }

 private:
  void Forget(uint32_t address, SteadyClock::time_point now);

  uint32_t perHour_;
  std::map<uint32_t, std::deque<SteadyClock::time_point>> made_;  // start times, oldest first
  SteadyClock::time_point lastForget_{};
};

}  // namespace lobby_server
