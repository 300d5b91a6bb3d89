// The log-in guard on a virtual clock: the delays that grow after the free tries, the time-out, tries sent
// together, and what a success or a quiet time forgets.
#include "tools/lobby_server/login_guard.h"

#include <gtest/gtest.h>

namespace lobby_server {
namespace {

using namespace std::chrono_literals;
using eVerdict = cLoginGuard::eVerdict;

constexpr uint32_t kHome = 0x0100007F, kAway = 0x0200007F;

class LoginGuardTest : public ::testing::Test {
 protected:
  // One try that fails or succeeds, started and ended at now_.
  bool Try(const std::string& account, uint32_t address, bool failed) {
    guard_.Start(account, address, now_);
    return guard_.End(account, address, failed, now_);
  }
  eVerdict Check(const std::string& account, uint32_t address) {
    return guard_.Check(account, address, now_, &at_);
  }

  cLoginGuard guard_{100ms};
  SteadyClock::time_point now_ = SteadyClock::time_point() + 24h;
  SteadyClock::time_point at_;
};

TEST_F(LoginGuardTest, AnAccountsDelaysGrowAfterTheFreeTriesThenItTimesOut) {
  // The wait before the next try after each failure.
  const SteadyClock::duration kWaits[] = {0ms, 0ms, 0ms, 100ms, 200ms, 400ms, 800ms, 1600ms, 1600ms};
  for (size_t i = 0; i < std::size(kWaits); ++i) {
    SCOPED_TRACE("failure " + std::to_string(i + 1));
    ASSERT_EQ(Check("Bob", kHome), eVerdict::kStart);
    EXPECT_FALSE(Try("Bob", kHome, true));
    if (kWaits[i] == 0ms) {
      EXPECT_EQ(Check("Bob", kHome), eVerdict::kStart);
      continue;
    }
    EXPECT_EQ(Check("bob", kHome), eVerdict::kWait);  // names without regard to case
    EXPECT_EQ(at_, now_ + kWaits[i]);
    now_ += kWaits[i] - 1ms;
    EXPECT_EQ(Check("Bob", kHome), eVerdict::kWait);
    now_ += 1ms;
  }
  // The tenth failure begins the time-out of the address that made them; the account's owner elsewhere
  // still gets in.
  EXPECT_TRUE(Try("Bob", kHome, true));
  EXPECT_EQ(Check("Bob", kHome), eVerdict::kTimedOut);
  EXPECT_EQ(at_, now_ + kTimeOut);
  EXPECT_EQ(Check("Bob", kAway), eVerdict::kStart);
  EXPECT_EQ(Check("Ann", kAway), eVerdict::kStart);
  now_ += kTimeOut;
  // Afterwards the account starts again from nothing.
  ASSERT_EQ(Check("Bob", kAway), eVerdict::kStart);
  EXPECT_FALSE(Try("Bob", kAway, true));
  EXPECT_EQ(Check("Bob", kAway), eVerdict::kStart);
}

TEST_F(LoginGuardTest, TriesSentTogetherRunOnlyAsFarAsTheFreeTries) {
  for (int i = 0; i < kAccountRule.FreeTries; ++i) {
    ASSERT_EQ(Check("Bob", kHome), eVerdict::kStart);
    guard_.Start("Bob", kHome, now_);
  }
  // The next waits until a running try ends, not for a time; tries from elsewhere are not held up.
  EXPECT_EQ(Check("Bob", kHome), eVerdict::kWait);
  EXPECT_EQ(at_, now_);
  EXPECT_EQ(Check("Bob", kAway), eVerdict::kStart);
  guard_.End("Bob", kHome, true, now_);
  EXPECT_EQ(Check("Bob", kHome), eVerdict::kWait);
  guard_.End("Bob", kHome, true, now_);
  guard_.End("Bob", kHome, true, now_);
  EXPECT_EQ(Check("Bob", kHome), eVerdict::kStart);
  // Past the free tries, one at a time.
  guard_.Start("Bob", kHome, now_);
  now_ += 1h;
  EXPECT_EQ(Check("Bob", kHome), eVerdict::kWait);
}

TEST_F(LoginGuardTest, AnAddressTimesOutOverManyAccountsAndNewAccounts) {
  for (int i = 0; i < kAddressRule.TriesBeforeOut; ++i) {
    const std::string account = "user" + std::to_string(i);
    SteadyClock::time_point at;
    if (guard_.Check(account, kHome, now_, &at) == eVerdict::kWait) now_ = at;
    ASSERT_EQ(Check(account, kHome), eVerdict::kStart) << i;
    Try(account, kHome, true);
  }
  EXPECT_EQ(Check("Fresh", kHome), eVerdict::kTimedOut);
  EXPECT_EQ(Check("", kHome), eVerdict::kTimedOut);  // a new account from there
  EXPECT_EQ(Check("Fresh", kAway), eVerdict::kStart);
}

// Names are public: failures from many addresses slow the account's tries from addresses that failed too, up
// to the longest delay, but never refuse its owner nor slow him at an address with no failures; each failing
// address is refused after its own ten.
TEST_F(LoginGuardTest, StrangersFailuresSlowButNeverBarTheOwner) {
  constexpr uint32_t kStrangers = 4;
  for (uint32_t stranger = 0; stranger < kStrangers; ++stranger) {
    const uint32_t from = kAway + (stranger << 24);
    for (int i = 0; i < kAccountRule.TriesBeforeOut; ++i) {
      if (Check("Bob", from) == eVerdict::kWait) now_ = at_;
      ASSERT_EQ(Check("Bob", from), eVerdict::kStart) << stranger << " " << i;
      Try("Bob", from, true);
    }
    EXPECT_EQ(Check("Bob", from), eVerdict::kTimedOut);
  }
  EXPECT_TRUE(guard_.Clean("Bob", kHome, now_));
  EXPECT_EQ(Check("Bob", kHome), eVerdict::kStart);
  // An address that failed once, for another account, waits for the account's delay.
  const uint32_t failed = kAway + (kStrangers << 24);
  Try("Ann", failed, true);
  ASSERT_EQ(Check("Bob", failed), eVerdict::kWait);
  EXPECT_LE(at_ - now_, 100ms * kLongestDelayFactor);
  // The owner's success forgets the account's failures, not those of the strangers' addresses.
  EXPECT_FALSE(Try("Bob", kHome, false));
  EXPECT_EQ(Check("Bob", kHome), eVerdict::kStart);
  EXPECT_EQ(Check("Bob", kAway), eVerdict::kTimedOut);
}

// A try dropped before it ran counts neither as a failure nor as a running try.
TEST_F(LoginGuardTest, ADroppedTryCountsForNothing) {
  for (int i = 0; i < kAccountRule.FreeTries; ++i) guard_.Start("Bob", kHome, now_);
  EXPECT_EQ(Check("Bob", kHome), eVerdict::kWait);
  for (int i = 0; i < kAccountRule.FreeTries; ++i) guard_.Drop("Bob", kHome, now_);
  EXPECT_EQ(Check("Bob", kHome), eVerdict::kStart);
  EXPECT_EQ(guard_.Size(), 0u);
}

TEST_F(LoginGuardTest, ASuccessForgetsTheAccountsFailuresButNotTheAddresss) {
  for (int i = 0; i < kAccountRule.TriesBeforeOut - 1; ++i) {
    if (Check("Bob", kHome) == eVerdict::kWait) now_ = at_;
    Try("Bob", kHome, true);
  }
  if (Check("Bob", kHome) == eVerdict::kWait) now_ = at_;
  EXPECT_FALSE(Try("Bob", kHome, false));
  EXPECT_EQ(Check("Bob", kHome), eVerdict::kStart);
  EXPECT_FALSE(Try("Bob", kHome, true));
  EXPECT_EQ(Check("Bob", kHome), eVerdict::kStart);  // the first failure again: no delay
  // Past its free failures the address's next try is delayed.
  EXPECT_FALSE(Try("Ann", kHome, true));
  EXPECT_EQ(Check("Cat", kHome), eVerdict::kWait);
}

TEST_F(LoginGuardTest, AQuietTimeForgetsFailuresAndTheirKeys) {
  for (int i = 0; i < 6; ++i) {
    if (Check("Bob", kHome) == eVerdict::kWait) now_ = at_;
    Try("Bob", kHome, true);
  }
  EXPECT_EQ(guard_.Size(), 3u);  // the account from the address, the address, the account
  now_ += kForgetAfter;
  EXPECT_EQ(Check("Bob", kHome), eVerdict::kStart);
  Try("Bob", kHome, true);
  EXPECT_EQ(Check("Bob", kHome), eVerdict::kStart);  // counted from one again
  now_ += kForgetAfter;
  guard_.Start("Ann", kAway, now_);
  guard_.End("Ann", kAway, false, now_);
  EXPECT_EQ(guard_.Size(), 0u);
}

}  // namespace
}  // namespace lobby_server
