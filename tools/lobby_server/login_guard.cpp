// The log-in guard's counts.
#include "tools/lobby_server/login_guard.h"

#include <algorithm>
#include <cctype>

namespace lobby_server {
namespace {

std::string Lower(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

constexpr std::chrono::minutes kForgetEvery{1};

}  // namespace

bool cLoginGuard::Forgotten(const sRecord& record, const sGuardRule& rule,
                            SteadyClock::time_point now) const {
  if (record.Running > 0) return false;
  if (record.Failures >= rule.TriesBeforeOut) return now >= record.NextTry;
  return record.Failures == 0 || now - record.LastFailure >= kForgetAfter;
}

SteadyClock::duration cLoginGuard::Delay(int failures, const sGuardRule& rule) const {
  if (failures <= rule.FreeTries) return SteadyClock::duration::zero();
  const int doublings = std::min(failures - rule.FreeTries - 1, 4);
  return firstDelay_ * std::min(1 << doublings, kLongestDelayFactor);
}

template <typename Key>
cLoginGuard::eVerdict cLoginGuard::CheckOne(const Records<Key>& records, const Key& key,
                                            const sGuardRule& rule, SteadyClock::time_point now,
                                            SteadyClock::time_point* at) const {
  const auto found = records.find(key);
  if (found == records.end() || Forgotten(found->second, rule, now)) return eVerdict::kStart;
  const sRecord& record = found->second;
  if (record.Failures >= rule.TriesBeforeOut) {
    *at = record.NextTry;
    return eVerdict::kTimedOut;
  }
  if (now < record.NextTry) {
    *at = record.NextTry;
    return eVerdict::kWait;
  }
  // Free tries may run together; past them one at a time.
  if (record.Running > 0 && record.Failures + record.Running >= rule.FreeTries) {
    *at = now;
    return eVerdict::kWait;
  }
  return eVerdict::kStart;
}

cLoginGuard::eVerdict cLoginGuard::Check(const std::string& account, uint32_t address,
                                         SteadyClock::time_point now, SteadyClock::time_point* at) const {
  SteadyClock::time_point accountAt = now, addressAt = now;
  const eVerdict byAccount =
      account.empty() ? eVerdict::kStart : CheckOne(accounts_, Lower(account), kAccountRule, now, &accountAt);
  const eVerdict byAddress = CheckOne(addresses_, address, kAddressRule, now, &addressAt);
  *at = std::max(accountAt, addressAt);
  if (byAccount == eVerdict::kTimedOut || byAddress == eVerdict::kTimedOut) return eVerdict::kTimedOut;
  if (byAccount == eVerdict::kWait || byAddress == eVerdict::kWait) return eVerdict::kWait;
  return eVerdict::kStart;
}

void cLoginGuard::Start(const std::string& account, uint32_t address, SteadyClock::time_point now) {
  Forget(now);
  if (!account.empty()) ++accounts_[Lower(account)].Running;
  ++addresses_[address].Running;
}

template <typename Key>
bool cLoginGuard::EndOne(Records<Key>& records, const Key& key, const sGuardRule& rule, bool failed,
                         SteadyClock::time_point now) {
  const auto found = records.find(key);
  if (found == records.end()) return false;
  sRecord& record = found->second;
  record.Running = std::max(record.Running - 1, 0);
  bool timedOut = false;
  if (failed) {
    const bool stale = record.Failures >= rule.TriesBeforeOut ? now >= record.NextTry
                                                              : now - record.LastFailure >= kForgetAfter;
    if (stale) record.Failures = 0;
    ++record.Failures;
    record.LastFailure = now;
    timedOut = record.Failures == rule.TriesBeforeOut;
    record.NextTry = now + (timedOut ? SteadyClock::duration(kTimeOut) : Delay(record.Failures, rule));
  }
  if (Forgotten(record, rule, now)) records.erase(found);
  return timedOut;
}

bool cLoginGuard::End(const std::string& account, uint32_t address, bool failed,
                      SteadyClock::time_point now) {
  bool timedOut = false;
  if (!account.empty()) {
    const std::string key = Lower(account);
    if (failed) {
      timedOut = EndOne(accounts_, key, kAccountRule, true, now);
    } else if (auto found = accounts_.find(key); found != accounts_.end()) {
      // A try that proved the password: the account's failures are forgotten.
      found->second.Failures = 0;
      found->second.NextTry = {};
      EndOne(accounts_, key, kAccountRule, false, now);
    }
  }
  return EndOne(addresses_, address, kAddressRule, failed, now) || timedOut;
}

void cLoginGuard::Forget(SteadyClock::time_point now) {
  if (now - lastForget_ < kForgetEvery) return;
  lastForget_ = now;
  std::erase_if(accounts_, [&](const auto& entry) { return Forgotten(entry.second, kAccountRule, now); });
  std::erase_if(addresses_, [&](const auto& entry) { return Forgotten(entry.second, kAddressRule, now); });
}

}  // namespace lobby_server
