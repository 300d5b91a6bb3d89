// The auction windows' hook entries, game events and reset.
#include "client/auctions/auction_hooks.h"

#include <cstdio>

#include "client/auctions/auction_board.h"
#include "client/auctions/auction_card_panel.h"
#include "client/auctions/auction_house_list.h"
#include "client/auctions/auction_list_panel.h"
#include "client/auctions/auction_prompt.h"
#include "client/auctions/auction_slots.h"
#include "client/auctions/auction_texts.h"
#include "client/auctions/bulletin_menu.h"
#include "client/board/lot.h"
#include "client/board/lot_hooks.h"
#include "client/core/shell_log.h"
#include "client/dialogs/play_messages.h"
#include "client/play/play_ui_hooks.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "localserver/protocol/transaction_codes.h"

namespace client {

namespace {

// Message shown to the local player when his bid on a demolished lot is returned.
constexpr int32_t kMessageAuctionDemolished = 67;

void RefreshAuctionWindows() {
  if (cAuctionBoard* board = CurrentAuctionBoard()) board->Refresh();
  // kNoScroll is passed, so the list panel redraws without being told a new scroll position.
  if (cAuctionListPanel* panel = CurrentAuctionListPanel()) panel->Refresh(cAuctionListPanel::kNoScroll);
}

// The question of a new auction of another seat.
void PromptNewAuction(int32_t kind, int32_t seat) {
  // Asks only about another seat's auction, with a local player present, and not while the list
  // panel is open; the seller's name fills the text.
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  const cPLAYER* seller = gGameWorld && seat >= 0 && seat < kSeatCount
                              ? gGameWorld->SeatPlayers[static_cast<size_t>(seat)]
                              : nullptr;
  if (!local || !seller || seller == local || CurrentAuctionListPanel()) return;
  const eAuctionText text = kind == localserver::kAuctionLot    ? eAuctionText::kHousePrompt
                            : kind == localserver::kAuctionTool ? eAuctionText::kToolPrompt
                                                                : eAuctionText::kCardPrompt;
  char question[256];
  std::snprintf(question, sizeof question, AuctionText(text), seller->Name);
  OpenAuctionBidPrompt(kPromptAuction, question);
}

}  // namespace

// Every event refreshes both windows; a new auction may prompt, and a bid opens the list panel
// only when it is closed and no prompt text is set.
void ApplyAuctionEvent(int32_t kind, int32_t seat) {
  ShellLog("auction event %d seat %d", kind, seat);
  RefreshAuctionWindows();
  if (kind == localserver::kAuctionLot || kind == localserver::kAuctionTool ||
      kind == localserver::kAuctionCard) {
    PromptNewAuction(kind, seat);
  } else if (kind == localserver::kBid && !CurrentAuctionListPanel() && !AuctionBidPromptText()[0]) {
    OpenAuctionListPanel();
  }
}

void CancelHouseAuctions(int32_t lot) {
  // Through found, only the first lot slot for this lot across all players is handled; a bidder
  // still in the game gets his bid back in cash, and the slot is cleared either way.
  bool found = false;
  for (cPLAYER* p : PlayersInGame()) {
    for (localserver::sAuctionSlot& slot : p->AuctionSlots) {
      if (found || slot.Kind != localserver::kAuctionKindLot || slot.Item != lot) continue;
      found = true;
      cPLAYER* bidder = slot.Bidder >= 0 && slot.Bidder < kSeatCount
                            ? gGameWorld->SeatPlayers[static_cast<size_t>(slot.Bidder)]
                            : nullptr;
      if (bidder && bidder->InGame && slot.Bid > 0) {
        bidder->AddCash(slot.Bid);
        ShellLog("auction of lot %d cancelled, %d back to seat %d", lot, slot.Bid, bidder->Seat);
        if (bidder == gGameWorld->LocalPlayer) ShowPlayMessage(kMessageAuctionDemolished);
      }
      slot.Clear();
    }
  }
  RefreshAuctionWindows();
}

void InstallAuctionHooks() {
  // Routes the play UI's auction events and card bid prompt, and the lot code's house
  // cancellation, to this code.
  gPlayUiHooks.AuctionEvent = &ApplyAuctionEvent;
  gPlayUiHooks.PromptAuctionCardBid = &PromptAuctionCardBid;
  gLotHooks.CancelHouseAuctions = &CancelHouseAuctions;
}

// Frees every auction window's state, the bulletin menu included.
void ResetAuctions() {
  ResetBulletinBoardMenu();
  ResetAuctionBoard();
  ResetAuctionHouseList();
  ResetAuctionCardPanel();
  ResetAuctionListPanel();
  ResetAuctionBidPrompt();
}

}  // namespace client
