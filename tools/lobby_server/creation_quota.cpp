// The quotas of things started per key over a window.
#include "tools/lobby_server/creation_quota.h"

#include <algorithm>

namespace lobby_server {

// Drops the key's starts that have left the window; the times are oldest first, so the pruning
// stops at the first start still inside it. With a one-hour window, starts at 0:10 and 0:50 and
// now at 1:20, only 0:10 goes. A key left with no starts is erased.
template <typename Key>
void cWindowQuota<Key>::Forget(const Key& key, SteadyClock::time_point now) {
  const auto found = started_.find(key);
  if (found == started_.end()) return;
  std::deque<SteadyClock::time_point>& times = found->second;
  while (!times.empty() && now - times.front() >= window_) times.pop_front();
  if (times.empty()) started_.erase(found);
}

template <typename Key>
bool cWindowQuota<Key>::Allows(const Key& key, SteadyClock::time_point now) {
  Forget(key, now);
  const auto found = started_.find(key);
  return (found == started_.end() ? 0 : found->second.size()) < perWindow_;
}

template <typename Key>
SteadyClock::time_point cWindowQuota<Key>::NextStart(const Key& key, SteadyClock::time_point now) {
  if (Allows(key, now)) return now;
  // With a quota of zero the key can never start, and it may hold no entry at all.
  if (perWindow_ == 0) return SteadyClock::time_point::max();
  // Allows was false with a nonzero quota, so the key holds at least perWindow_ starts and the
  // find cannot miss.
  const std::deque<SteadyClock::time_point>& times = started_.find(key)->second;
  // This is the start that must leave the window before the count drops below the quota. With
  // three per hour and starts at 0:00, 0:20 and 0:40, it is 0:00 + 1h = 1:00.
  return times[times.size() - perWindow_] + window_;
}

template <typename Key>
bool cWindowQuota<Key>::Holds(const Key& key, SteadyClock::time_point now) {
  Forget(key, now);
  return started_.count(key) != 0;
}

template <typename Key>
void cWindowQuota<Key>::Start(const Key& key, SteadyClock::time_point now) {
  started_[key].push_back(now);
  // Keys that started nothing for the window go, whether they come back or not; looked for once a
  // window's sixtieth at most.
  if (now - lastForget_ < window_ / 60) return;
  lastForget_ = now;
  // A key goes once its newest start has left the window.
  std::erase_if(started_, [&](const auto& entry) { return now - entry.second.back() >= window_; });
}

template <typename Key>
void cWindowQuota<Key>::GiveBack(const Key& key) {
  const auto found = started_.find(key);
  if (found == started_.end()) return;
  // Takes back the newest start, whatever its time.
  found->second.pop_back();
  if (found->second.empty()) started_.erase(found);
}

template class cWindowQuota<uint32_t>;
template class cWindowQuota<std::string>;

}  // namespace lobby_server
