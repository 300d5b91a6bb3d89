// The quota of new accounts per address.
#include "tools/lobby_server/creation_quota.h"

namespace lobby_server {
namespace {

constexpr std::chrono::minutes kForgetEvery{1};

}  // namespace

void cCreationQuota::Forget(uint32_t address, SteadyClock::time_point now) {
  const auto found = made_.find(address);
  if (found == made_.end()) return;
  std::deque<SteadyClock::time_point>& times = found->second;
  while (!times.empty() && now - times.front() >= kCreationWindow) times.pop_front();
  if (times.empty()) made_.erase(found);
}

bool cCreationQuota::Allows(uint32_t address, SteadyClock::time_point now) {
  Forget(address, now);
  const auto found = made_.find(address);
  return (found == made_.end() ? 0 : found->second.size()) < perHour_;
}

void cCreationQuota::Start(uint32_t address, SteadyClock::time_point now) {
  made_[address].push_back(now);
  // Addresses that made nothing for the window go, whether they come back or not.
  if (now - lastForget_ < kForgetEvery) return;
  lastForget_ = now;
  std::erase_if(made_, [&](const auto& entry) { return now - entry.second.back() >= kCreationWindow; });
}

void cCreationQuota::GiveBack(uint32_t address) {
  const auto found = made_.find(address);
  if (found == made_.end()) return;
  found->second.pop_back();
  if (found->second.empty()) made_.erase(found);
}

}  // namespace lobby_server
