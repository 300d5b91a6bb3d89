// The computer players' book of running auctions.
#include "client/play/auction_sellers.h"

#include <algorithm>

#include "client/players/player.h"
#include "client/world/game_world.h"
#include "localserver/economy/auctions.h"

namespace client {

// Each player's AuctionSellers holds one bit per seat, so seat 3 is 0x0008. A start sets the bit
// for every player and uses up one BidPatience, if any is left. An end clears the bit only once
// the seller has no non-empty auction slot left.
void UpdateAuctionSellerMask(int32_t seat, int started) {
  if (seat < 0 || seat >= kSeatCount || !gGameWorld) return;
  const cPLAYER* seller = PlayerAtSeat(seat);
  const bool anyLeft =
      seller && std::any_of(seller->AuctionSlots.begin(), seller->AuctionSlots.end(),
                            [](const auto& slot) { return slot.Kind != localserver::kAuctionEmpty; });
  const uint16_t bit = static_cast<uint16_t>(1u << seat);
  for (cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) {
    sAiTurnState& turn = p->AiTurn;
    if (started) {
      turn.AuctionSellers |= bit;
      if (turn.BidPatience) --turn.BidPatience;
    } else if (!anyLeft) {
      turn.AuctionSellers &= static_cast<uint16_t>(~bit);
    }
  }
}

}  // namespace client
