// The auction windows' part in the game: the hook entries they fill, what an auction's game event and the
// demolition of a lot under auction do to them, and their reset.
#pragma once

#include <cstdint>

namespace client {

// An auction's game event (kind 11-15 or 19) of a seat: the open windows redrawn, the bid prompt for another
// seat's new auction, the list panel for a bid.
void ApplyAuctionEvent(int32_t kind, int32_t seat);
// A lot's building is gone: the first auction of that lot ends, its bid back to a bidder still in the game
// (with the play message for the local player); the open auction windows are redrawn in any case.
void CancelHouseAuctions(int32_t lot);

void InstallAuctionHooks();
void ResetAuctions();

}  // namespace client
