// The Big5 texts of skill, card and tool results: notice lines and popups, by name.
#pragma once

namespace client {

enum class eItemResultText {
  kSpeech,               // "%s：%s" name, line
  kNobody,               // the owner of an unowned lot
  kSkillAddFloor,        // caster, owner, lot
  kSkillDemolish,        // caster, owner, lot
  kSkillSeize,           // caster, owner, lot
  kSkillHaltTrading,     // caster, company
  kRobbedGot,            // item
  kRobbedLost,           // item
  kSkillRob,             // caster, target
  kStoleGot,             // points
  kStoleLost,            // points
  kSkillSteal,           // caster, target
  kSkillKidnap,          // caster, target
  kSkillRoadHog,         // caster
  kSkillCleanse,         // caster, target
  kSkillRaisePrices,     // caster, lot
  kAllianceYouMade,      // target
  kAllianceMadeWithYou,  // caster, caster
  kSkillAlliance,        // caster, target
  kSkillSeal,            // caster, lot
  kSkillStun,            // caster, skill, target
  kSkillSummon,          // caster, target
  kSkillCurse,           // caster, target
  kSkillInvincible,      // caster
  kSkillFreeze,          // caster, skill, target
  kSkillCallGod,         // caster
  kSkillFly,             // caster
  kSkillInvisible,       // caster
  kSkillSleepwalk,       // caster, skill, target
  kSkillGather,          // caster
  kSkillPushAway,        // caster
  kAngelCard,            // user, lot
  kDevilCard,            // user, lot
  kMonsterCard,          // user, lot
  kSkillRefused,         // skill
  kNothingToRob,         // target
  kRobSlotsFull,
  kNoRoomToGather,
  kAngelRefused,
  kDevilRefused,
  kMonsterRefused,
  kCardRefused,          // card
  kEqualWealthCash,      // user, cash
  kEqualWealth,          // user
  kSplitCash,            // user, cash
  kSplit,                // user, target
  kBuyLand,              // user, owner, lot
  kExchangeLand,         // user, owner, lot
  kAuctionCard,          // user, owner, lot
  kTurnedYou,            // user
  kTurnCard,             // user, target
  kStayCardYou,          // user
  kSlowCardYou,          // user
  kRushCardYou,          // user
  kStayCard,             // user, target
  kSlowCard,             // user, target
  kRushCard,             // user, target
  kRoadHogCard,          // user, target
  kHooliganCard,         // user, target
  kSnatchGot,            // item
  kSnatchLost,           // item
  kSnatchCard,           // user, target
  kSleepwalkCard,        // user
  kFrameUpYou,           // user
  kFrameUpCard,          // user, target
  kRedCard,              // user, company
  kBlackCard,            // user, company
  kTaxYou,               // user, tax
  kTaxCard,              // user, target
  kRaisePricesCard,      // user, lot
  kSealCard,             // user, lot
  kAllianceCardYouMade,  // target
  kAllianceCardWithYou,  // user, user
  kAllianceCard,         // user, target
  kCount,
};

const char* ItemResultText(eItemResultText text);

}  // namespace client
