// The skills by number (rows of the skill table), on the server and in the game program. A family of skills
// that shares one rule is named by its first and last number.
#pragma once

#include <cstdint>

#include "localserver/world/rule_tables.h"

namespace localserver::skill_kind {

enum : int32_t {
  kBuild = 0,
  kDemolish = 1,
  kSeize = 2,
  kTradingHalt = 3,
  kRob = 4,
  kSteal = 5,
  kKidnap = 6,
  kPickUp = 7,
  kRoadHog = 8,
  kPurify = 9,
  kPriceRise = 10,
  kAlliance = 11,
  kSeal = 12,
  kFirstKnockBack = 13,  // stuns with knock-back
  kLastKnockBack = 22,
  kFirstLongStun = 23,
  kLastLongStun = 26,
  kSummon = 27,
  kCurse = 28,
  kInvincible = 29,
  kFirstFreeze = 30,
  kLastFreeze = 33,
  kFirstAreaFreeze = 34,
  kLastAreaFreeze = 35,
  kInvokeGod = 36,
  kCharge = 37,
  kFlight = 38,
  kInvisibility = 39,
  kFirstSleepwalk = 40,
  kLastSleepwalk = 43,
  kGather = 44,
  kBlastAway = 45,
  kDemonPot = 46,
};

// The outcomes of the angel, demon and monster cards, sent as skill results.
enum : int32_t {
  kRaisedResult = 100,
  kWreckedResult = 101,
  kDemolishedResult = 102,
};

// A skill aimed at players checks this row of the permission table (cPLAYER::MayAct).
constexpr int PermissionRowOf(int32_t skill) {
  return skill + 21;
}

static_assert(kDemonPot + 1 == kSkillCount, "the skill table has a row per skill");

}  // namespace localserver::skill_kind
