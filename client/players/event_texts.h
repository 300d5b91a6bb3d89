// The Big5 texts that the money, lot, god and notice events show, by name.
#pragma once

namespace client {

enum class eEventText {
  kTrapBonus,  // "%d" bonus
  kPoints10,   // points gifts
  kPoints30,
  kPoints50,
  kWealthNoFine,  // the unsequenced notices of kinds 42, 45, 58, 59, 69, 70, 73 and 74
  kMisfortuneNoBuying,
  kNoCashToBuy,
  kNoCashToBuild,
  kRequestTooLate,
  kDemolitionTooLate,
  kOwnerCannotCollect,
  kSealedNoFine,
  kHouseFine,  // "%s %s %s" owner, lot, amount; then the three god variants
  kHouseFineBothGods,
  kHouseFinePoverty,
  kHouseFineWealth,
  kParkFine,  // "%s %s %s" owner, lot, points; then the three god variants
  kParkFineBothGods,
  kParkFinePoverty,
  kParkFineWealth,
  kTakingsGained,        // "%d"
  kTakingsLost,          // "%d"
  kTakingsPointsGained,  // "%d"
  kTakingsPointsLost,    // "%d"
  kLevelUpLabel,
  kSkillAwakes,  // "%s" skill
  kAngelFloor,
  kDemonFloor,
  kLandGodSeizure,
  kLuckFloor,
  kTruckDemolition,
  kTruckNotice,       // "%s %s" user, lot
  kTruckNoticeOwned,  // "%s %s %s" user, owner, lot
  kPointsClaim,       // "%d"
  kAllianceEnds,
  kDisconnected,          // "%s" player
  kCannotBuyInCondition,  // "%s" player
  kChestCardsFull,
  kChestToolsFull,
  kChestTool,  // "%s" tool
  kChestCard,  // "%s" card
  kWealthGod,  // the gods' arrivals
  kLuckGod,
  kPovertyGod,
  kMisfortuneGod,
  kGodChestNothing,
  kGodChestFull,
  kGodChestItem,  // "%s" card or tool
  kGodDogBite,    // "%s" bitten
  kToolDogBite,   // "%s %s" user, bitten
  kCount,
};

const char* EventText(eEventText text);

}  // namespace client
