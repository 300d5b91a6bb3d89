// The log-in guard's counts.
#include "tools/lobby_server/login_guard.h"

#include <algorithm>

#include "tools/lobby_server/account_store.h"

namespace lobby_server {
namespace {

// Forget sweeps all three maps at most once per this interval, however often Start calls it.
constexpr std::chrono::minutes kForgetEvery{1};

// A rule with TriesBeforeOut 0, like kAccountEverywhereRule, never times out; kAccountRule does
// from its 10th failure on.
bool TimedOut(int failures, const sGuardRule& rule) {
  return rule.TriesBeforeOut > 0 && failures >= rule.TriesBeforeOut;
}

}  // namespace

// A record with a try running is never forgettable; a timed-out one stays until its time-out has
// passed, any other once it has no failures or its last failure is kForgetAfter old.
bool cLoginGuard::Forgotten(const sRecord& record, const sGuardRule& rule,
                            SteadyClock::time_point now) const {
  if (record.Running > 0) return false;
  if (TimedOut(record.Failures, rule)) return now >= record.NextTry;
  return record.Failures == 0 || now - record.LastFailure >= kForgetAfter;
}

SteadyClock::duration cLoginGuard::Delay(int failures, const sGuardRule& rule) const {
  if (failures <= rule.FreeTries) return SteadyClock::duration::zero();
  // Failures past the free ones double the first delay up to 16 times it: with FreeTries 3 and a
  // first delay of 500 ms, failures 1 to 3 wait nothing, the 4th 500 ms, the 6th 2 s, the 8th and
  // later 8 s.
  const int doublings = std::min(failures - rule.FreeTries - 1, 4);
  return firstDelay_ * std::min(1 << doublings, kLongestDelayFactor);
}

template <typename Key>
cLoginGuard::eVerdict cLoginGuard::CheckOne(const Records<Key>& records, const Key& key,
                                            const sGuardRule& rule, SteadyClock::time_point now,
                                            SteadyClock::time_point* at) const {
  // A key never seen or already forgettable counts as fresh whatever its old fields say; *at is
  // written only for kWait and kTimedOut.
  const auto found = records.find(key);
  if (found == records.end() || Forgotten(found->second, rule, now)) return eVerdict::kStart;
  const sRecord& record = found->second;
  if (TimedOut(record.Failures, rule)) {
    *at = record.NextTry;
    return eVerdict::kTimedOut;
  }
  if (now < record.NextTry) {
    *at = record.NextTry;
    return eVerdict::kWait;
  }
  // Free tries may run together; past them one at a time.
  if (rule.OneAtATime && record.Running > 0 && record.Failures + record.Running >= rule.FreeTries) {
    *at = now;
    return eVerdict::kWait;
  }
  return eVerdict::kStart;
}

cLoginGuard::eVerdict cLoginGuard::Check(const std::string& account, uint32_t address,
                                         SteadyClock::time_point now, SteadyClock::time_point* at) const {
  // Every time starts at now, so a key that answers kStart never pushes the result later; on
  // kStart *at ends up as now.
  SteadyClock::time_point pairAt = now, addressAt = now, accountAt = now;
  eVerdict byPair = eVerdict::kStart, byAccount = eVerdict::kStart;
  if (!account.empty()) {
    const std::string name = AccountKey(account);
    byPair = CheckOne(pairs_, Pair(name, address), kAccountRule, now, &pairAt);
    // The account's failures from elsewhere count only when this address is not clean, so a
    // stranger's failures cannot slow the owner at a clean address.
    if (!Clean(account, address, now))
      byAccount = CheckOne(accounts_, name, kAccountEverywhereRule, now, &accountAt);
  }
  const eVerdict byAddress = CheckOne(addresses_, address, kAddressRule, now, &addressAt);
  // Only the pair and address rules can time out; the time reported is the latest end among the
  // keys timed out, ignoring mere waits.
  if (byPair == eVerdict::kTimedOut || byAddress == eVerdict::kTimedOut) {
    *at = std::max(byPair == eVerdict::kTimedOut ? pairAt : now,
                   byAddress == eVerdict::kTimedOut ? addressAt : now);
    return eVerdict::kTimedOut;
  }
  *at = std::max({pairAt, addressAt, accountAt});
  if (byPair == eVerdict::kWait || byAddress == eVerdict::kWait || byAccount == eVerdict::kWait)
    return eVerdict::kWait;
  return eVerdict::kStart;
}

bool cLoginGuard::Clean(const std::string& account, uint32_t address, SteadyClock::time_point now) const {
  const auto byAddress = addresses_.find(address);
  // Any record still held for the address, with failures or a running try, makes it unclean,
  // whichever account it was for.
  if (byAddress != addresses_.end() && !Forgotten(byAddress->second, kAddressRule, now)) return false;
  if (account.empty()) return true;
  const auto pair = pairs_.find(Pair(AccountKey(account), address));
  return pair == pairs_.end() || Forgotten(pair->second, kAccountRule, now);
}

bool cLoginGuard::Owners(const std::string& account, uint32_t address, SteadyClock::time_point now) const {
  // Both a clean address now and an earlier proof are needed; new failures take the priority away
  // until they are forgotten.
  if (account.empty() || !Clean(account, address, now)) return false;
  const auto found = proven_.find(AccountKey(account));
  return found != proven_.end() &&
         std::find(found->second.begin(), found->second.end(), address) != found->second.end();
}

void cLoginGuard::Proved(const std::string& account, uint32_t address) {
  // Creates the account's list on first use. With a full list [a,b,c,d], proving b gives [a,c,d,b]
  // and proving e drops the oldest, giving [b,c,d,e].
  std::vector<uint32_t>& proven = proven_[AccountKey(account)];
  std::erase(proven, address);
  if (proven.size() >= kProvenAddresses) proven.erase(proven.begin());
  proven.push_back(address);
}

void cLoginGuard::Start(const std::string& account, uint32_t address, SteadyClock::time_point now) {
  // Each Start must be matched by one End or Drop, or Running keeps its records from ever being
  // forgotten.
  Forget(now);
  if (!account.empty()) {
    const std::string name = AccountKey(account);
    ++pairs_[Pair(name, address)].Running;
    ++accounts_[name].Running;
  }
  ++addresses_[address].Running;
}

// proved: the try proved the password, which forgets the key's failures.
template <typename Key>
bool cLoginGuard::EndOne(Records<Key>& records, const Key& key, const sGuardRule& rule, bool failed,
                         bool proved, SteadyClock::time_point now) {
  const auto found = records.find(key);
  // An unknown key changes nothing and returns false.
  if (found == records.end()) return false;
  sRecord& record = found->second;
  // Clamped so that an extra End or Drop cannot drive Running below 0.
  record.Running = std::max(record.Running - 1, 0);
  bool timedOut = false;
  if (proved) {
    record.Failures = 0;
    record.NextTry = {};
  }
  if (failed) {
    // Stale failures restart the count: a failure after a finished time-out, or kForgetAfter after
    // the last one, counts as the first.
    const bool stale =
        TimedOut(record.Failures, rule) ? now >= record.NextTry : now - record.LastFailure >= kForgetAfter;
    if (stale) record.Failures = 0;
    ++record.Failures;
    record.LastFailure = now;
    // Only the failure that reaches the limit exactly reports a time-out and sets NextTry kTimeOut
    // ahead; under kAccountRule that is the 10th.
    timedOut = rule.TriesBeforeOut > 0 && record.Failures == rule.TriesBeforeOut;
    record.NextTry = now + (timedOut ? SteadyClock::duration(kTimeOut) : Delay(record.Failures, rule));
  }
  // A success with no other try running leaves a forgettable record, which is removed at once.
  if (Forgotten(record, rule, now)) records.erase(found);
  return timedOut;
}

bool cLoginGuard::End(const std::string& account, uint32_t address, bool failed,
                      SteadyClock::time_point now) {
  bool timedOut = false;
  if (!account.empty()) {
    const std::string name = AccountKey(account);
    // A success clears the failures of the pair and of the account; the address key gets proved
    // false, so it keeps its own count.
    timedOut = EndOne(pairs_, Pair(name, address), kAccountRule, failed, !failed, now);
    EndOne(accounts_, name, kAccountEverywhereRule, failed, !failed, now);
    if (!failed) Proved(account, address);
  }
  // The address EndOne sits left of || so it always runs; since kAccountEverywhereRule has no
  // time-out, only the pair or the address can make this true.
  return EndOne(addresses_, address, kAddressRule, failed, false, now) || timedOut;
}

void cLoginGuard::Drop(const std::string& account, uint32_t address, SteadyClock::time_point now) {
  // Releases the running counts that Start added, leaving failures and delays as they were.
  if (!account.empty()) {
    const std::string name = AccountKey(account);
    EndOne(pairs_, Pair(name, address), kAccountRule, false, false, now);
    EndOne(accounts_, name, kAccountEverywhereRule, false, false, now);
  }
  EndOne(addresses_, address, kAddressRule, false, false, now);
}

void cLoginGuard::Forget(SteadyClock::time_point now) {
  if (now - lastForget_ < kForgetEvery) return;
  lastForget_ = now;
  std::erase_if(pairs_, [&](const auto& entry) { return Forgotten(entry.second, kAccountRule, now); });
  std::erase_if(addresses_, [&](const auto& entry) { return Forgotten(entry.second, kAddressRule, now); });
  std::erase_if(accounts_,
                [&](const auto& entry) { return Forgotten(entry.second, kAccountEverywhereRule, now); });
}

}  // namespace lobby_server
