// The game events of auctions and kick votes. The auction panels, the bid prompt and the kick-vote dialog
// follow through the play tick's hooks.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "client/board/lot.h"
#include "client/play/auction_sellers.h"
#include "client/play/game_event_kinds.h"
#include "client/play/game_event_texts.h"
#include "client/play/play_ui_hooks.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "localserver/economy/auctions.h"

namespace client {

namespace {

using localserver::sAuctionSlot;

// The seller's auction slot, or null.
sAuctionSlot* AuctionSlot(int32_t seat, int32_t slot) {
  cPLAYER* p = SeatPlayer(seat);
  if (!p || slot < 0 || slot >= localserver::kAuctionSlots) return nullptr;
  return &p->AuctionSlots[static_cast<size_t>(slot)];
}

sAuctionSlot* FreeAuctionSlot(cPLAYER& p) {
  for (sAuctionSlot& slot : p.AuctionSlots) {
    if (slot.Kind == localserver::kAuctionEmpty) return &slot;
  }
  return nullptr;
}

void Panels(int32_t kind, int32_t seat) {
  // Starts (12-14) and ends (11 unsold, 19 sold) of a seat's auctions, for the computer players' bids.
  if (kind == 11 || kind == 19) {
    UpdateAuctionSellerMask(seat, 0);
  } else if (kind >= 12 && kind <= 14) {
    UpdateAuctionSellerMask(seat, 1);
  }
  if (gPlayUiHooks.AuctionEvent) gPlayUiHooks.AuctionEvent(kind, seat);
}

// A lot back to an owner still in the game (or to none), plain again.
void ReturnLot(int32_t objectIndex, int32_t owner) {
  cBUILDIN* lot = LotAt(objectIndex);
  if (!lot) return;
  cPLAYER* p = SeatPlayer(owner);
  lot->StateFlags = 0;
  lot->Owner = p && p->InGame ? owner : -1;
  if (lot->Owner >= 0) CountLot(*p, *lot, 1);
  lot->RefreshPictures();
}

// A tool or card of an auction into a player's first empty slot.
void ReturnThing(cPLAYER* p, const sAuctionSlot& slot) {
  if (!p) return;
  int32_t* slots = slot.Kind == localserver::kAuctionKindTool ? p->Block.ToolSlots : p->Block.CardSlots;
  *FirstEmptySlot(slots) = slot.Item;
}

void ThingAuctionStarts(const sEvent& e, int32_t kind) {
  cPLAYER* p = SeatPlayer(e.Seat);
  if (!p || e.W < 0 || e.W >= localserver::kPlayerToolSlots) return;
  sAuctionSlot* slot = FreeAuctionSlot(*p);
  if (!slot) return;
  int32_t* slots = kind == localserver::kAuctionKindTool ? p->Block.ToolSlots : p->Block.CardSlots;
  *slot = {kind, slots[e.W], localserver::kAuctionHours, e.V, 0, -1, e.Seat};
  slots[e.W] = -1;
  Panels(kind == localserver::kAuctionKindTool ? 13 : 14, e.Seat);
}

// Bids on lots are cash, on tools and cards points.
void Pay(cPLAYER* p, const sAuctionSlot& slot, int32_t amount) {
  if (!p) return;
  if (slot.Kind == localserver::kAuctionKindLot) {
    p->AddCash(amount);
  } else {
    p->Block.Points += amount;
  }
}

std::vector<localserver::sKickVote>::iterator FindVote(int32_t target) {
  auto& votes = gGameWorld->KickVotes;
  return std::find_if(votes.begin(), votes.end(), [target](const auto& v) { return v.Target == target; });
}

void VoteDialog(int32_t kind, int32_t seat, int32_t nominee) {
  if (gPlayUiHooks.KickVoteEvent) gPlayUiHooks.KickVoteEvent(kind, seat, nominee);
}

}  // namespace

void AuctionUnsold(const sEvent& e) {
  sAuctionSlot* slot = AuctionSlot(e.Seat, e.W);
  if (!slot || slot->Kind == localserver::kAuctionEmpty) return;
  if (slot->Kind == localserver::kAuctionKindLot) {
    ReturnLot(slot->Item, slot->Owner);
  } else {
    ReturnThing(SeatPlayer(e.Seat), *slot);
  }
  slot->Clear();
  Panels(11, e.Seat);
}

void LotAuctionStarts(const sEvent& e) {
  cPLAYER* p = SeatPlayer(e.Seat);
  if (p && p->PutLotUpForAuction(LotAt(e.W), e.V)) Panels(12, e.Seat);
}

void ToolAuctionStarts(const sEvent& e) {
  ThingAuctionStarts(e, localserver::kAuctionKindTool);
}

void CardAuctionStarts(const sEvent& e) {
  ThingAuctionStarts(e, localserver::kAuctionKindCard);
}

void Bid(const sEvent& e) {
  if (e.W < 0) return;
  sAuctionSlot* slot = AuctionSlot(e.W / localserver::kAuctionSlots, e.W % localserver::kAuctionSlots);
  cPLAYER* bidder = SeatPlayer(e.Seat);
  if (!slot || !bidder || slot->Kind == localserver::kAuctionEmpty) return;
  if (e.V <= slot->Bid || e.V <= slot->Price) return;
  if (slot->Bidder >= 0) Pay(SeatPlayer(slot->Bidder), *slot, slot->Bid);
  Pay(bidder, *slot, -e.V);
  slot->Bidder = e.Seat;
  slot->TimeLeft = localserver::kAuctionHours;
  slot->Bid = e.V;
  Panels(15, e.Seat);
}

void AuctionSold(const sEvent& e) {
  sAuctionSlot* slot = AuctionSlot(e.Seat, e.Sub);
  if (!slot || slot->Kind == localserver::kAuctionEmpty) return;
  cPLAYER& seller = *SeatPlayer(e.Seat);  // the slot is the seller's
  cPLAYER* buyer = SeatPlayer(e.V);
  const char* item = "";
  if (slot->Kind == localserver::kAuctionKindLot) {
    ReturnLot(slot->Item, e.V);
    seller.AddDeposit(e.W);
    if (const cBUILDIN* lot = LotAt(slot->Item)) item = lot->Name;
  } else {
    ReturnThing(buyer, *slot);
    // The seller of a tool or card gets the bid as points, as the server gives them.
    seller.AddPoints(e.W);
    item = ItemName(slot->Kind == localserver::kAuctionKindCard, slot->Item);
  }
  char text[256];
  std::snprintf(text, sizeof text, GameEventText(eGameEventText::kAuctionSold), seller.Name,
                buyer ? buyer->Name : "", e.W, item);
  Note(text, 2);
  slot->Clear();
  Panels(19, e.Seat);
}

void KickVoteStarts(const sEvent& e) {
  if (!SeatPlayer(e.Sub) || FindVote(e.Sub) != gGameWorld->KickVotes.end()) return;
  localserver::sKickVote vote;
  vote.Target = e.Sub;
  gGameWorld->KickVotes.push_back(vote);
  VoteDialog(16, e.Seat, e.Sub);
}

void KickVoteCast(const sEvent& e) {
  auto vote = FindVote(e.Sub);
  if (vote == gGameWorld->KickVotes.end() || e.Seat >= localserver::kKickVoteColumns) return;
  // As the server records it: 1 agrees, 0 disagrees.
  vote->SetVote(e.Seat, e.V);
  VoteDialog(17, e.Seat, e.Sub);
}

void KickVoteEnds(const sEvent& e) {
  auto vote = FindVote(e.Seat);
  if (vote == gGameWorld->KickVotes.end()) return;
  gGameWorld->KickVotes.erase(vote);
  // A passed vote ends the nominee's game: his column goes; a failed one keeps his votes, as the server does.
  if (e.Sub == 1) gGameWorld->ClearKickVoteColumn(e.Seat);
  if (e.Sub == 0 && SeatPlayer(e.Seat)) {
    char text[96];
    std::snprintf(text, sizeof text, GameEventText(eGameEventText::kKickFailed), SeatPlayer(e.Seat)->Name);
    Note(text, 0);
  }
  VoteDialog(20, e.Seat, e.Seat);
}

}  // namespace client
