// A player puts a lot up for auction.
#include "client/board/lot.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "localserver/economy/auctions.h"

namespace client {

// Fills the first empty auction slot with the lot, kAuctionHours on the clock, no bid (0), no
// bidder (-1) and the seller's seat. It returns 0 with nothing changed when the lot is null or no
// slot is free, and 1 otherwise.
int cPLAYER::PutLotUpForAuction(cBUILDIN* lot, int32_t price) {
  if (!lot) return 0;
  localserver::sAuctionSlot* free = nullptr;
  for (localserver::sAuctionSlot& slot : AuctionSlots) {
    if (slot.Kind == localserver::kAuctionEmpty) {
      free = &slot;
      break;
    }
  }
  if (!free) return 0;
  *free = {localserver::kAuctionKindLot,
           static_cast<int32_t>(lot->ObjectIndex),
           localserver::kAuctionHours,
           price,
           0,
           -1,
           lot->Owner};
  // The lot leaves the seller's count while Owner still names him; only then does it turn unowned
  // and take the auction sign.
  if (lot->Owner >= 0 && lot->Owner < kSeatCount) {
    if (cPLAYER* owner = gGameWorld->SeatPlayers[static_cast<size_t>(lot->Owner)]) CountLot(*owner, *lot, -1);
  }
  lot->StateFlags = cBUILDIN::kAuctionSign;
  lot->Owner = -1;
  lot->RefreshPictures();
  return 1;
}

}  // namespace client
