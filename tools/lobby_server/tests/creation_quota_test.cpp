// The quota of new accounts per address on a virtual clock: the hour's share, the oldest creation leaving
// the window, failed creations given back, and quiet addresses forgotten.
#include "tools/lobby_server/creation_quota.h"

#include <gtest/gtest.h>

namespace lobby_server {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kHome = 0x0100007F, kAway = 0x0200007F;

TEST(CreationQuotaTest, AnAddressMakesItsShareAnHourThenWaitsForItsOldest) {
  cCreationQuota quota(3);
  SteadyClock::time_point now = SteadyClock::time_point() + 24h;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(quota.Allows(kHome, now)) << i;
    quota.Start(kHome, now);
    now += 10min;
  }
  EXPECT_FALSE(quota.Allows(kHome, now));
  EXPECT_TRUE(quota.Allows(kAway, now));
  // The first is an hour old at 60 minutes after it, the second ten minutes later.
  now += 30min - 1ms;
  EXPECT_FALSE(quota.Allows(kHome, now));
  now += 1ms;
  ASSERT_TRUE(quota.Allows(kHome, now));
  quota.Start(kHome, now);
  EXPECT_FALSE(quota.Allows(kHome, now));
  // A creation that made nothing gives its place back.
  quota.GiveBack(kHome);
  EXPECT_TRUE(quota.Allows(kHome, now));
}

TEST(CreationQuotaTest, QuietAddressesAreForgotten) {
  cCreationQuota quota(2);
  SteadyClock::time_point now = SteadyClock::time_point() + 24h;
  quota.Start(kHome, now);
  quota.Start(kAway, now);
  EXPECT_EQ(quota.Size(), 2u);
  now += kCreationWindow;
  quota.Start(kAway, now);
  EXPECT_EQ(quota.Size(), 1u);
}

TEST(CreationQuotaTest, AShareOfNoneRefusesEveryCreation) {
  cCreationQuota quota(0);
  EXPECT_FALSE(quota.Allows(kHome, SteadyClock::now()));
}

}  // namespace
}  // namespace lobby_server
