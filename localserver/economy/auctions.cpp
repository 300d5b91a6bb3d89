// Auctions in the players' slots: opening, bidding, settling each game hour, cancelling and a seller's
// leaving.
#include "localserver/economy/auctions.h"

#include <algorithm>

#include "localserver/actions/action_steps.h"
#include "localserver/board/lot_passing.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/player/shop_stock.h"
#include "localserver/protocol/transaction_codes.h"
#include "localserver/world/board_objects.h"

namespace localserver {

namespace {

sAuctionSlot* FreeAuctionSlot(cPLAYER& player) {
  for (sAuctionSlot& slot : player.AuctionSlots) {
    if (slot.Kind == kAuctionEmpty) return &slot;
  }
  return nullptr;
}

int32_t* ThingSlots(cPLAYER& player, int32_t kind) {
  return kind == kAuctionKindTool ? player.PlayerBlock.ToolSlots : player.PlayerBlock.CardSlots;
}

// The first free slot of the kind, or the last one when all are taken.
int32_t& SlotForBoughtThing(cPLAYER& player, int32_t kind) {
  int32_t* slots = ThingSlots(player, kind);
  const int free = kind == kAuctionKindTool ? player.FreeToolSlot() : player.FreeCardSlot();
  return slots[free >= 0 ? free : kPlayerToolSlots - 1];
}

// A bid goes back as it was paid: cash for a lot, points for a tool or card.
void RefundBid(const sAuctionSlot& slot) {
  cPLAYER* bidder = ActivePlayer(slot.Bidder);
  if (!bidder || slot.Bid == 0) return;
  if (slot.Kind == kAuctionKindLot) {
    bidder->AddCashKeepDeposit(slot.Bid);
  } else {
    bidder->AddPointsCapped(slot.Bid);
  }
}

// A lot leaves its auction for the seat that owned it, or for nobody when that player is out.
void ReturnLot(cBUILDIN& lot, int32_t ownerSeat) {
  lot.MarkFlags = 0;
  cPLAYER* owner = ActivePlayer(ownerSeat);
  lot.Owner = owner ? ownerSeat : -1;
  if (owner) owner->CountLot(lot, 1);
}

void Settle(cPLAYER& seller, const sAuctionSlot& slot, cPLAYER& buyer) {
  if (slot.Kind == kAuctionKindLot) {
    if (cBUILDIN* lot = LotAt(slot.Item)) {
      lot->Owner = buyer.SeatIndex;
      lot->MarkFlags = 0;
      buyer.CountLot(*lot, 1);
    }
    seller.AddDepositKeepCash(slot.Bid);
  } else {
    SlotForBoughtThing(buyer, slot.Kind) = slot.Item;
    seller.AddPointsCapped(slot.Bid);
  }
}

}  // namespace

int AuctionLot(cPLAYER* player, int32_t lotSlot, int32_t price) {
  cGameState* game = gGameState;
  cBUILDIN* lot = LotAt(lotSlot);
  sAuctionSlot* slot = player ? FreeAuctionSlot(*player) : nullptr;
  // A lot without an owner is not put up: nobody could lose it.
  cPLAYER* owner = lot && lot->Owner >= 0 && lot->Owner < kMaxSeats
                       ? game->Players[static_cast<size_t>(lot->Owner)]
                       : nullptr;
  if (!slot || !lot || lot->Level == 0 || !owner) return 0;
  *slot = sAuctionSlot{kAuctionKindLot, lotSlot, kAuctionHours, price, 0, -1, lot->Owner};
  owner->CountLot(*lot, -1);
  lot->MarkFlags = cBUILDIN::kMarkAuction;
  lot->Owner = -1;
  return 1;
}

int AuctionToolOrCard(cPLAYER* player, int32_t kind, int32_t thingSlot, int32_t price) {
  if (!player || (kind != kAuctionKindTool && kind != kAuctionKindCard)) return 0;
  // The word after the fourteen slots is their end mark, not a slot.
  if (thingSlot < 0 || thingSlot >= kPlayerToolSlots) return 0;
  int32_t& thing = ThingSlots(*player, kind)[thingSlot];
  sAuctionSlot* slot = FreeAuctionSlot(*player);
  if (!slot || thing < 0) return 0;
  *slot = sAuctionSlot{kind, thing, kAuctionHours, price, 0, -1, -1};
  thing = -1;
  return 1;
}

// The bidder's money goes back too: he paid when he bid.
int CancelAuction(cPLAYER* player, int32_t index) {
  if (!player || index < 0 || index >= kAuctionSlots) return 0;
  sAuctionSlot& slot = player->AuctionSlots[static_cast<size_t>(index)];
  if (slot.Kind == kAuctionKindLot) {
    if (cBUILDIN* lot = LotAt(slot.Item)) ReturnLot(*lot, slot.Owner);
  } else if (slot.Kind == kAuctionKindTool || slot.Kind == kAuctionKindCard) {
    const int free = slot.Kind == kAuctionKindTool ? player->FreeToolSlot() : player->FreeCardSlot();
    if (free < 0) return 0;
    ThingSlots(*player, slot.Kind)[free] = slot.Item;
  } else {
    return 0;
  }
  RefundBid(slot);
  slot.Clear();
  return 1;
}

int BidOnAuction(cPLAYER* bidder, int32_t index, int32_t amount) {
  cPLAYER* seller = index >= 0 ? ActivePlayer(index / kAuctionSlots) : nullptr;
  if (!bidder || !seller) return 0;
  sAuctionSlot& slot = seller->AuctionSlots[static_cast<size_t>(index % kAuctionSlots)];
  if (slot.Kind == kAuctionEmpty || amount <= slot.Bid || amount <= slot.Price) return 0;
  const bool lot = slot.Kind == kAuctionKindLot;
  // The previous bid of the same bidder comes back to him before he pays the new one.
  const int64_t returned = slot.Bidder == bidder->SeatIndex ? slot.Bid : 0;
  const sPlayerBlock& block = bidder->PlayerBlock;
  const int64_t held = lot ? block.Cash + returned : std::min<int64_t>(block.Points + returned, kPointsCap);
  if (amount > held) return 0;
  RefundBid(slot);
  if (lot) {
    bidder->PayCash(amount);
  } else {
    bidder->PayPoints(amount);
  }
  slot.Bidder = bidder->SeatIndex;
  slot.Bid = amount;
  slot.TimeLeft = kAuctionHours;
  return 1;
}

void TickAuctions() {
  cGameState* game = gGameState;
  const uint32_t generation = game->Generation;
  for (cPLAYER* seller = game->PlayerList.Head(); seller; seller = seller->Next()) {
    if (!seller->Active) continue;
    for (int index = 0; index < kAuctionSlots; ++index) {
      sAuctionSlot& slot = seller->AuctionSlots[static_cast<size_t>(index)];
      if (slot.Kind == kAuctionEmpty || slot.Bidder == -1 || slot.TimeLeft == 0) continue;
      if (--slot.TimeLeft != 0) continue;
      const sAuctionSlot sold = slot;
      slot.Clear();
      // A bidder who has left had his bid dropped, so the buyer is in the game.
      if (cPLAYER* buyer = ActivePlayer(sold.Bidder)) Settle(*seller, sold, *buyer);
      SendTransaction(kTransactionGameEvent, static_cast<uint8_t>(seller->SeatIndex), kAuctionSold,
                      static_cast<uint8_t>(index), sold.Bidder, sold.Bid);
      if (!GameIsCurrent(generation)) return;
    }
  }
}

void CancelLotAuction(cBUILDIN* lot) {
  const cGameState* game = gGameState;
  const int32_t item = static_cast<int32_t>(lot->ObjectIndex);
  for (cPLAYER* player = game->PlayerList.Head(); player; player = player->Next()) {
    for (sAuctionSlot& slot : player->AuctionSlots) {
      if (slot.Kind != kAuctionKindLot || slot.Item != item) continue;
      RefundBid(slot);
      slot.Clear();
      return;
    }
  }
}

void SettleAuctionsOf(cPLAYER* player) {
  cGameState* game = gGameState;
  for (sAuctionSlot& slot : player->AuctionSlots) {
    if (slot.Kind == kAuctionKindLot) {
      if (cBUILDIN* lot = LotAt(slot.Item))
        ReturnLot(*lot, slot.Owner == player->SeatIndex ? -1 : slot.Owner);
    } else if (slot.Kind == kAuctionKindTool) {
      RestockToolQuietly(slot.Item, 1);
    } else if (slot.Kind == kAuctionKindCard) {
      RestockCardQuietly(slot.Item, 1);
    } else {
      continue;
    }
    RefundBid(slot);
    slot.Clear();
  }
  for (cPLAYER* other = game->PlayerList.Head(); other; other = other->Next()) {
    for (sAuctionSlot& slot : other->AuctionSlots) {
      if (slot.Kind == kAuctionEmpty) continue;
      if (slot.Bidder == player->SeatIndex) {
        slot.TimeLeft = kAuctionHours;
        slot.Bid = 0;
        slot.Bidder = -1;
      }
      if (slot.Owner == player->SeatIndex) slot.Owner = other->SeatIndex;
    }
  }
}

}  // namespace localserver
