// The Big5 texts the game events show, by name.
#pragma once

namespace client {

enum class eGameEventText {
  kNews,                                    // "%s" news line
  kSold,                                    // "%s %d %d %02d" company, shares, price
  kBought,                                  // "%s %d %d %02d" company, shares, price
  kTooLate,                                 // the shares were bought by another
  kKickFailed,                              // "%s" nominee
  kInsurance,                               // the insurance paid every loss
  kMarketOpens,                             // the market opens
  kLotGiftToYou,                            // "%s %s" lot name, giver
  kThanks,                                  // "%s" recipient
  kItemGiftToYou,                           // "%s %s" giver, item name
  kAuctionSold,                             // "%s %s %d %s" seller, buyer, price, item name
  kConditionSet,                            // conditions 0-11, "%s" player
  kConditionExtended = kConditionSet + 12,  // conditions 0-11, "%s" player
  kCount = kConditionExtended + 12,
};

const char* GameEventText(eGameEventText text);

}  // namespace client
