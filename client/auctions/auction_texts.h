// The Big5 texts of the bulletin board, the auction panels and the bid prompt, by name.
#pragma once

namespace client {

enum class eAuctionText {
  kHousePrompt,        // "%s" seller
  kToolPrompt,         // "%s" seller
  kCardPrompt,         // "%s" seller
  kAuctionCardPrompt,  // "%s %s" card user, land owner
  kKickVotePrompt,     // "%s %s" nominator, nominee
  kHoursLeft,          // "%2d" hours left, after two full-width blanks
  kBidPlain,           // "%5d" bid of at most 1,000
  kBidThousands,       // "%5d" bid in thousands
  kBidMillions,        // "%5d" bid in millions
  kCount
};

const char* AuctionText(eAuctionText text);

}  // namespace client
