// What the auction windows read of the players' auction slots: the players in the game in list order, an
// item's name, the bid and time-left texts, and a transaction of the local player's auctions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "localserver/economy/auctions.h"
#include "localserver/player/server_player.h"

namespace client {

class cPLAYER;

// The players in the game, in the world's list order.
std::vector<cPLAYER*> PlayersInGame();
// The lot's name for a lot, the tool's or card's name from the world's tables; "" for an empty slot.
const char* AuctionItemName(const localserver::sAuctionSlot& slot);
// The building level of a lot's slot (0 when the lot is gone).
int32_t AuctionLotLevel(const localserver::sAuctionSlot& slot);
// A bid as the list panel shows it: units up to 1,000, thousands up to 1,000,000, millions above.
void FormatAuctionBid(char* out, size_t size, int32_t bid);
void FormatHoursLeft(char* out, size_t size, int32_t hours);
// The local player has an empty auction slot.
bool LocalAuctionSlotFree();
// Sends a transaction of the local player's auctions (kind 7: an auction code of the transaction codes,
// argument 255, a and b).
void SendAuctionAction(int32_t action, int32_t a, int32_t b);

}  // namespace client
