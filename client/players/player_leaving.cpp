// A player who leaves play: his holdings, kick votes and auctions, and the confiscation of his assets.
#include <algorithm>
#include <cstdio>

#include "client/board/lot.h"
#include "client/core/startup_banks.h"
#include "client/players/card_tool_stock.h"
#include "client/players/player.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "localserver/economy/auctions.h"

namespace client {

namespace {

constexpr int32_t kAuctionHours = localserver::kAuctionHours;
constexpr uint64_t kLotteryPoolCap = 1000000000;
constexpr int kBankruptcyNoteFrame = 2;

// Big5: "%s has gone bankrupt!" and "all of %s's land is confiscated."
constexpr const char* kBankruptText = "%s \xA4w\xB8g\xAF}\xB2\xA3\xC5o\xA1I";
constexpr const char* kConfiscatedText =
    "%s \xA9\xD2\xA6\xB3\xA4g\xA6"
    "a\xA5R\xA4\xBD\xA1\x43";

cPLAYER* PlayerInGame(int32_t seat) {
  if (seat < 0 || seat >= kSeatCount) return nullptr;
  cPLAYER* player = gGameWorld->SeatPlayers[static_cast<size_t>(seat)];
  return player && player->InGame ? player : nullptr;
}

// The mirror keeps votes by seat, as the events give them: the leaver's column is emptied and every other
// seat keeps its own, where the server moves its columns by place in the game.
void LeaveKickVotes(const cPLAYER& player) {
  auto& votes = gGameWorld->KickVotes;
  std::erase_if(votes, [&player](const localserver::sKickVote& vote) { return vote.Target == player.Seat; });
  gGameWorld->ClearKickVoteColumn(player.Seat);
}

// The lot of an auction that ends unsold goes back to its seller (counted to him) or to nobody; its state
// becomes plain and it is redrawn.
void ReturnAuctionedLot(int32_t index, cPLAYER* seller) {
  cBUILDIN* lot = LotAt(index);
  if (!lot) return;
  lot->StateFlags = 0;
  lot->Owner = seller ? seller->Seat : -1;
  if (seller) CountLot(*seller, *lot, 1);
  lot->RefreshPictures();
}

// Every lot the seat owns becomes unowned and is redrawn.
void ConfiscateLots(int32_t seat) {
  for (cBUILDIN* lot = gGameWorld->Lots.List.Head(); lot; lot = lot->Next()) {
    if (lot->Owner != seat) continue;
    lot->Owner = -1;
    lot->RefreshPictures();
  }
}

void Note(const char* format, const cPLAYER& player) {
  char text[96];
  std::snprintf(text, sizeof text, format, player.Name);
  ShowPopupNote(gShareBank, text, kBankruptcyNoteFrame, 0);
}

}  // namespace

void cPLAYER::LeavePlay() {
  while (HoldingsHead) RemoveStockHolding(HoldingsHead);
  LeaveKickVotes(*this);
  for (localserver::sAuctionSlot& slot : AuctionSlots) {
    cPLAYER* bidder = slot.Bid ? PlayerInGame(slot.Bidder) : nullptr;
    if (slot.Kind == localserver::kAuctionKindLot) {
      cPLAYER* seller = PlayerInGame(slot.Owner);
      ReturnAuctionedLot(slot.Item, seller != this ? seller : nullptr);
      if (bidder) bidder->AddCash(slot.Bid);
    } else if (slot.Kind == localserver::kAuctionKindTool || slot.Kind == localserver::kAuctionKindCard) {
      if (slot.Kind == localserver::kAuctionKindTool) {
        ReturnToolToStock(slot.Item, 1);
      } else {
        ReturnCardToStock(slot.Item, 1);
      }
      // Tools and cards are bid for in points.
      if (bidder) bidder->AddPoints(slot.Bid);
    }
    slot.Clear();
  }
  for (cPLAYER* other = gGameWorld->Players.Head(); other; other = other->Next()) {
    if (other == this) continue;
    for (localserver::sAuctionSlot& slot : other->AuctionSlots) {
      if (slot.Kind == localserver::kAuctionEmpty) continue;
      if (slot.Bidder == Seat) {
        slot.TimeLeft = kAuctionHours;
        slot.Bid = 0;
        slot.Bidder = -1;
      }
      if (slot.Owner == Seat) slot.Owner = other->Seat;
    }
  }
}

void RemovePlayerAssets(cPLAYER* player) {
  cGameWorld* world = gGameWorld;
  const bool local = player == world->LocalPlayer;
  if (!local) Note(kBankruptText, *player);
  const int64_t assets = player->GetTotalAssets();
  if (assets > 0) {
    const uint64_t sum = std::min(world->LotteryPool, kLotteryPoolCap) +
                         std::min(static_cast<uint64_t>(assets), kLotteryPoolCap);
    world->LotteryPool = std::min(sum, kLotteryPoolCap);
  }
  ConfiscateLots(player->Seat);
  if (!local) Note(kConfiscatedText, *player);
  player->SetMissing(-1);
  player->InGame = 0;
}

}  // namespace client
