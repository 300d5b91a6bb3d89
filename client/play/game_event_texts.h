// The Big5 texts the game events show, by name.
#pragma once

namespace client {

enum class eGameEventText {
  kNews,         // "%s" news line
  kSold,         // "%s %d %d %02d" company, shares, price
  kBought,       // "%s %d %d %02d" company, shares, price
  kTooLate,      // the shares were bought by another
  kKickFailed,   // "%s" nominee
  kInsurance,    // the insurance paid every loss
  kMarketOpens,  // the market opens
  kCount,
};

const char* GameEventText(eGameEventText text);

}  // namespace client
