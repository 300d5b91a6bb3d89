// Failed log-ins counted per account and address together, per address, and per account: a few tries are
// free, each further one waits a growing delay and only one runs at a time, and past a limit the tries of
// the address that failed are refused for a time-out. An account's failures from everywhere only slow its
// tries from addresses that failed too (names are public: a stranger must not lock its owner out nor slow
// him at an address of his own). A try counts from when it starts, so that tries sent together cannot
// outrun the count.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lobby_server {

using SteadyClock = std::chrono::steady_clock;

struct sGuardRule {
  int FreeTries;       // failures that may run together and without delay
  int TriesBeforeOut;  // failures after which every try is refused for the time-out; 0: never
  bool OneAtATime;     // past the free tries, a try waits while another runs
};
// One account from one address: slowed, then refused.
constexpr sGuardRule kAccountRule{3, 10, true};
// Every account (and new account) from one address: slowed, then refused.
constexpr sGuardRule kAddressRule{10, 30, true};
// One account from every address that failed: slowed only, so that its owner still gets in.
constexpr sGuardRule kAccountEverywhereRule{10, 0, false};
// Addresses remembered per account as having proved its password.
constexpr size_t kProvenAddresses = 4;
// The delays double from the first and stop growing at this many times it.
constexpr int kLongestDelayFactor = 16;
constexpr std::chrono::minutes kTimeOut{15};
// A key with no failure for this long starts again from nothing.
constexpr std::chrono::minutes kForgetAfter{15};

class cLoginGuard {
 public:
  explicit cLoginGuard(std::chrono::milliseconds firstDelay) : firstDelay_(firstDelay) {}

  enum class eVerdict { kStart, kWait, kTimedOut };
  // Whether a try for the account (empty for a new account, which counts against its address only) from
  // the address may start now. kWait: not before *at, or until a running try ends when *at is now.
  eVerdict Check(const std::string& account, uint32_t address, SteadyClock::time_point now,
                 SteadyClock::time_point* at) const;
  // A try starts, and ends as a failure or a success, or is dropped unrun (it counts for nothing). A
  // success forgets the account's failures from its address; the address keeps its own. End is true when
  // the failure began a time-out.
  void Start(const std::string& account, uint32_t address, SteadyClock::time_point now);
  bool End(const std::string& account, uint32_t address, bool failed, SteadyClock::time_point now);
  void Drop(const std::string& account, uint32_t address, SteadyClock::time_point now);
  // The address has no failure counted, for the account or at all, nor a try running: its try waits for no
  // one else's failures.
  bool Clean(const std::string& account, uint32_t address, SteadyClock::time_point now) const;
  // The address proved the account's password: by a log-in (End does it) or by making the account.
  void Proved(const std::string& account, uint32_t address);
  // A clean address that proved the account's password before: its owner's, as far as the lobby can tell.
  // Its try is checked before everybody else's.
  bool Owners(const std::string& account, uint32_t address, SteadyClock::time_point now) const;

  // Keys held (for the tests: forgotten keys go).
  size_t Size() const { return pairs_.size() + addresses_.size() + accounts_.size(); }

 private:
  struct sRecord {
    int Failures = 0;
    int Running = 0;
    SteadyClock::time_point NextTry{};
    SteadyClock::time_point LastFailure{};
  };
  template <typename Key>
  using Records = std::map<Key, sRecord>;
  using Pair = std::pair<std::string, uint32_t>;  // account in lower case, address

  template <typename Key>
  eVerdict CheckOne(const Records<Key>& records, const Key& key, const sGuardRule& rule,
                    SteadyClock::time_point now, SteadyClock::time_point* at) const;
  template <typename Key>
  bool EndOne(Records<Key>& records, const Key& key, const sGuardRule& rule, bool failed, bool proved,
              SteadyClock::time_point now);
  bool Forgotten(const sRecord& record, const sGuardRule& rule, SteadyClock::time_point now) const;
  SteadyClock::duration Delay(int failures, const sGuardRule& rule) const;
  void Forget(SteadyClock::time_point now);

  std::chrono::milliseconds firstDelay_;
  Records<Pair> pairs_;
  Records<uint32_t> addresses_;
  Records<std::string> accounts_;  // names in lower case
  // The last addresses that proved each account's password (names in lower case), the latest last.
  std::map<std::string, std::vector<uint32_t>> proven_;
  SteadyClock::time_point lastForget_{};
};

}  // namespace lobby_server
