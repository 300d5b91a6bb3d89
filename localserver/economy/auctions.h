// Auctions of lots, tools and cards in the players' three auction slots: putting things up, bids, the
// hourly settlement, cancelling, and the auctions of a player who leaves.
#pragma once

#include <cstdint>

namespace localserver {

class cPLAYER;
class cBUILDIN;

constexpr int32_t kAuctionHours = 20;
// Kinds of a slot.
enum : int32_t { kAuctionEmpty = -1, kAuctionKindLot = 0, kAuctionKindTool = 1, kAuctionKindCard = 2 };

// The player's first free slot takes the lot of an object slot (which must be owned and built on) at a
// start price; its owner loses it and its counters. 1 when put up, 0 when nothing changed.
int AuctionLot(cPLAYER* player, int32_t lot, int32_t price);
// A tool or card of the player's slot into his first free auction slot; 1 when put up.
int AuctionToolOrCard(cPLAYER* player, int32_t kind, int32_t slot, int32_t price);
// The player takes his auction slot back: the thing returns, an active bidder gets his bid back. 1 when
// done, 0 for an empty slot or a tool or card with no free slot to return to.
int CancelAuction(cPLAYER* player, int32_t slot);
// A bid on auction slot `slot` (seat slot / 3, its slot slot % 3) above its bid and its price, paid in
// cash for a lot and in points for a tool or card; 1 when placed, 0 when refused (also when the bidder
// cannot pay it).
int BidOnAuction(cPLAYER* bidder, int32_t slot, int32_t amount);
// Auctions with a bidder count down one game hour; at 0 the bidder gets the thing and the seller the bid.
void TickAuctions();
// Ends the auction of a lot without a sale; the caller handles the lot.
void CancelLotAuction(cBUILDIN* lot);
// A leaving player's auctions end and his bids and ownership in other auctions are dropped.
void SettleAuctionsOf(cPLAYER* player);

}  // namespace localserver
