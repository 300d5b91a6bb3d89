// Things started per key (an address, an account) over a sliding window: past the quota a key starts no
// more until its oldest start leaves the window. A start counts from when it starts, so that requests sent
// together cannot outrun the count; one that fails gives its place back. New accounts per address and hour,
// game processes per account and per address, chat lines per account.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "tools/lobby_server/login_guard.h"

namespace lobby_server {

constexpr std::chrono::hours kCreationWindow{1};

template <typename Key>
class cWindowQuota {
 public:
  explicit cWindowQuota(uint32_t perWindow, SteadyClock::duration window = kCreationWindow)
      : perWindow_(perWindow), window_(window) {}

  bool Allows(const Key& key, SteadyClock::time_point now);
  // When the key may start again: now while it is within its quota.
  SteadyClock::time_point NextStart(const Key& key, SteadyClock::time_point now);
  // The key started something within the window.
  bool Holds(const Key& key, SteadyClock::time_point now);
  void Start(const Key& key, SteadyClock::time_point now);
  // A start that made nothing (or never ran).
  void GiveBack(const Key& key);

  // Keys held (for the tests: those with no start in the window go).
  size_t Size() const { return started_.size(); }

 private:
  void Forget(const Key& key, SteadyClock::time_point now);

  uint32_t perWindow_;
  SteadyClock::duration window_;
  std::map<Key, std::deque<SteadyClock::time_point>> started_;  // start times, oldest first
  SteadyClock::time_point lastForget_{};
};

// New accounts per address.
using cCreationQuota = cWindowQuota<uint32_t>;

extern template class cWindowQuota<uint32_t>;
extern template class cWindowQuota<std::string>;

}  // namespace lobby_server
