// The rows of the action permission table (cPLAYER::MayAct) that the checks ask for: the server before a
// card, tool, skill or spot acts on a player, the game program when it offers a player as a target. The
// skills aimed at players that have no row of their own check skill_kind::PermissionRowOf.
#pragma once

#include <cstdint>

#include "localserver/cards/tool_kinds.h"

namespace localserver::permission_row {

enum : int {
  // Cards.
  kShareWealth = 0,
  kTurnAround = 2,
  kStay = 3,
  kTortoise = 4,
  kRampage = 5,
  kRoadHogCard = 6,
  kRogue = 7,
  kPlunder = 8,
  kSleepwalk = 9,
  kFrameUp = 10,
  kTaxAudit = 13,
  kAllianceCard = 14,
  // Tools aimed at players.
  kNuclear = 23,
  kMissile = 24,
  kFreezeMissile = 25,
  // Skills with a row of their own.
  kRob = 28,
  kSteal = 29,
  kKidnap = 30,
  kRoadHogSkill = 31,
  kPurify = 32,
  kAllianceSkill = 33,
  // Spots.
  kMovedBySpot = 67,
  kJailedBySpot = 68,
};

// The row of a tool aimed at players (nuclear, missile, freeze missile).
constexpr int OfAimedTool(int32_t tool) {
  return kNuclear + tool - tool_kind::kNuclear;
}

static_assert(OfAimedTool(tool_kind::kFreezeMissile) == kFreezeMissile);

}  // namespace localserver::permission_row
