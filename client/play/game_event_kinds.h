// The game events' effects by topic, for the dispatch table of game_events.cpp: the event's values, the
// lookups that refuse what lies outside the world's tables, and one function per kind.
#pragma once

#include <cstdint>

namespace localserver {
struct sAuctionSlot;
struct sCompany;
}  // namespace localserver

namespace client {

class cPLAYER;

// The values of an event: seat, sub-kind (signed where it is an index), value and second value.
struct sEvent {
  uint8_t Seat;
  int32_t Sub;
  int32_t V;
  int32_t W;
};

// The seat's player, or null.
cPLAYER* SeatPlayer(int32_t seat);
bool IsLocal(const cPLAYER* player);
localserver::sCompany* CompanyAt(int32_t company);
void Note(const char* text, int frame);
// News text n of the world's news table as a news popup: its %s takes the name, its %d the item's amount
// times the price index; "null" and rows outside the table show nothing.
void ShowNewsText(int32_t n, const char* name = "");
// The first empty of 14 slots, the last one when none is empty.
int32_t* FirstEmptySlot(int32_t* slots);
// The name of a card or tool kind; "" outside the world's tables.
const char* ItemName(bool card, int32_t kind);

// Money, cards and tools, shares (game_event_items.cpp).
void SetDepositAndCash(const sEvent& e);
void TakeCardsAndTools(const sEvent& e);
void GiveCards(const sEvent& e);
void GiveTools(const sEvent& e);
void SetPoints(const sEvent& e);
void SellShares(const sEvent& e);
void BuyShares(const sEvent& e);
void PurchaseTooLate(const sEvent& e);
void GiveTool(const sEvent& e);
void GiveCard(const sEvent& e);
void SwapCards(const sEvent& e);
void SwapTools(const sEvent& e);
void SetCardSlot(const sEvent& e);
void SetToolSlot(const sEvent& e);
void SetCardCounts(const sEvent& e);
void SetToolCounts(const sEvent& e);

// Auctions and kick votes (game_event_auctions.cpp).
void AuctionUnsold(const sEvent& e);
void LotAuctionStarts(const sEvent& e);
void ToolAuctionStarts(const sEvent& e);
void CardAuctionStarts(const sEvent& e);
void Bid(const sEvent& e);
void AuctionSold(const sEvent& e);
void KickVoteStarts(const sEvent& e);
void KickVoteCast(const sEvent& e);
void KickVoteEnds(const sEvent& e);

// The board: lots, the players' conditions, vehicles and facing, cells and special items
// (game_event_board.cpp).
void LotGiven(const sEvent& e);
void SetLotLandPrice(const sEvent& e);
void SetLotFine(const sEvent& e);
void SetLotBuildCost(const sEvent& e);
void SetLotLevel(const sEvent& e);
void LotLosesOwner(const sEvent& e);
void ShowSpecialItems(const sEvent& e);
void SetVehicle(const sEvent& e);
void SetCondition(const sEvent& e);
void ExtendCondition(const sEvent& e);
void SendSeatToJail(const sEvent& e);
void CellGainsPlayer(const sEvent& e);
void SetFacing(const sEvent& e);

}  // namespace client
