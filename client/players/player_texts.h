// The Big5 texts the player rules and the game-action events show, by name.
#pragma once

namespace client {

enum class ePlayerText {
  kInsurancePaid,     // "%d" insurance paid
  kAmbulance,         // item name
  kPoliceCar,         // item name
  kBombCardAndTool,   // "%s %s" lost card and tool
  kBombCard,          // "%s" lost card
  kBombTool,          // "%s" lost tool
  kLotteryWin,        // "%s" prize
  kJailExtended,      // "%s" actor
  kBailed,            // "%s" actor
  kHospitalExtended,  // "%s" actor
  kDischarged,        // "%s" actor
  kMagicHouseItem,    // "%s%s%s" visitor, person, card or tool
  kMagicHouseTurn,    // "%s%s" visitor, person
  kMagicHouseJail,    // "%s%s" visitor, person
  kLeftGame,          // "%s" player
  kVoiceLine,         // "%s%s" player, line
  kPersonNearest,     // the magic house's persons, rows 0-9, then the reserved row
  kPersonMostCash,
  kPersonLeastCash,
  kPersonWithGod,
  kPersonWithVehicle,
  kPersonOnFoot,
  kPersonMeanest,
  kPersonKindest,
  kPersonHighestLevel,
  kPersonLowestLevel,
  kPersonReserved,
  kDemonGotCard,          // "%s" card the demon brought
  kDemonGotTool,          // "%s" tool the demon brought
  kDemonGotCardAndTool,   // "%s %s" card and tool the demon brought
  kDemonLostCard,         // "%s" card the demon took
  kDemonLostTool,         // "%s" tool the demon took
  kDemonLostCardAndTool,  // "%s %s" card and tool the demon took
  kBuilderNotice,         // "%s %s" user, lot
  kBuilderNoticeOwned,    // "%s %s %s" user, owner, lot
  kAirTicketNotice,       // "%s" user
  kPotionNotice,          // "%s %s" user twice
  kCount,
};

const char* PlayerText(ePlayerText text);

}  // namespace client
