// The card kinds (rows of the card table) and the step-card kinds (rows of the step-card table), on the
// server and in the game program.
#pragma once

#include <cstdint>

#include "localserver/world/rule_tables.h"

namespace localserver::card_kind {

enum : int32_t {
  kWealth = 0,
  kSpoils = 1,
  kLandPurchase = 2,
  kLandSwap = 3,
  kAuction = 4,
  kAngel = 5,
  kDemon = 6,
  kMonster = 7,
  kTurnAbout = 8,
  kStay = 9,
  kTortoise = 10,
  kRampage = 11,
  kRoadHog = 12,
  kRogue = 13,
  kPlunder = 14,
  kSleepwalk = 15,
  kFrameUp = 16,
  kBlameShift = 17,
  kGodDismissal = 18,
  kRed = 19,
  kBlack = 20,
  kTaxAudit = 21,
  kPriceRise = 22,
  kSeal = 23,
  kAlliance = 24,
};

static_assert(kAlliance + 1 == kCardKinds, "the card table has a row per kind");

}  // namespace localserver::card_kind

namespace localserver::step_card_kind {

// Kinds 0-9 walk their number of steps.
enum : int32_t {
  kDirect = 10,
  kJump = 11,
  kMinus = 12,
  kQuestion = 13,
  kFate = 14,
};

static_assert(kFate + 1 == kStepCardKinds, "the step-card table has a row per kind");

}  // namespace localserver::step_card_kind
