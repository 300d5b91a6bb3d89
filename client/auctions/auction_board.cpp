// The auction board.
#include "client/auctions/auction_board.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "client/auctions/auction_card_panel.h"
#include "client/auctions/auction_house_list.h"
#include "client/auctions/auction_slots.h"
#include "client/auctions/auction_texts.h"
#include "client/core/bulletin_pictures.h"
#include "client/core/portrait_pictures.h"
#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/bank_dialog.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/protocol/transaction_codes.h"

namespace client {

namespace {

namespace pictures = bulletin_pictures;
using localserver::sAuctionSlot;

// The dialog class's name, used by the dialog class and by TraceDelete when the board is
// destroyed.
constexpr const char* kName = "cAuctionBoard";
// Index in gPlayDialogTasks where Create registers the board's task and Destroy clears it.
constexpr int kBoardSlot = 4;
constexpr uint32_t kEntry = pictures::kBoardEntry;
// Layout in pixels: badges of visible row i sit at 60 + 65*i, while slot j of row i is offset 65*i
// + 20*j; row 1, slot 2 gives 105.
constexpr int32_t kRowHeight = 65, kSlotHeight = 20, kRowTop = 60;
// Frames of the board's entry.
constexpr int32_t kBackground = 0, kTitle = 1, kIcons = 2, kBuildings = 5, kHouse = 16, kHouseInert = 18,
                  kCard = 19, kCardInert = 21, kOthersSlot = 22, kOwnSlot = 24, kClose = 26, kUp = 28,
                  kDown = 30, kThumb = 32, kMarker = 33;

// The one open board or null; the pad callbacks below read it, and Destroy and ResetAuctionBoard
// delete it.
cAuctionBoard* gBoard = nullptr;

// Null while there is no game world, so callers must check.
const cPLAYER* Local() {
  return gGameWorld ? gGameWorld->LocalPlayer : nullptr;
}

void* Picture(engine::cTASK* task, engine::cBANKREAD* bank, uint32_t entry, int32_t frame) {
  return DialogPicture(task, bank, entry, frame);
}

// A layer pointer can be null, since NewLayer's result is checked, so these helpers do nothing for
// null.
void Show(engine::cLAYER* layer, bool shown) {
  if (layer) layer->Show(shown);
}

void SetPictureAt(engine::cLAYER* layer, void* picture, int32_t x, int32_t y) {
  if (!layer) return;
  layer->SetPicture(picture);
  layer->X = x;
  layer->Y = y;
  layer->Show(true);
}

// The same picture serves the button's first two states and the pressed picture the third.
void SetButtonAt(engine::cLAYER* layer, uint32_t id, void* normal, void* pressed, int32_t x, int32_t y) {
  if (!layer) return;
  layer->SetButton(id, normal, normal, pressed);
  layer->X = x;
  layer->Y = y;
  layer->Show(true);
}

// The slot's button shows: on another's lot always, on one's own lot while nobody bid, on a tool or card
// while nobody bid.
bool ButtonShown(const sAuctionSlot& slot, bool own) {
  // An empty slot never shows a button; another's lot always does, and everything else does only
  // while Bidder is below zero.
  if (slot.Kind == localserver::kAuctionEmpty) return false;
  if (slot.Kind == localserver::kAuctionKindLot && !own) return true;
  return slot.Bidder < 0;
}

// The bid's read-outs: the balance it is paid from, before and after.
void BidReadOuts(int32_t bid, int64_t* left, int64_t* right) {
  // Number pad callback: the balance is Cash for a cash bid and Points for either kind of points;
  // with 500 cash and a bid of 120 the read-outs are 500 and 380. Without a local player or board,
  // both outputs stay untouched.
  const cPLAYER* local = Local();
  if (!local || !gBoard) return;
  *left = gBoard->Currency == cAuctionBoard::kCash ? local->Block.Cash : local->Block.Points;
  *right = *left - bid;
}

// Pad cancel callback; Run sees the flag on its next pass and hides the marker.
void CancelBid() {
  if (gBoard) gBoard->BidCancelled = 1;
}

// Lets the pad ask whether the board it writes into still exists.
bool BoardOpen() {
  return gBoard != nullptr;
}

// Dereferences gBoard, so the board object must exist before its task is created.
void Create(engine::cTASK* task) {
  cAuctionBoard& board = *gBoard;
  board.Task = task;
  gPlayDialogTasks[kBoardSlot] = task;
  PlaceDialogTask(25, 75, task);
  InitPlainTextStyle(&board.White, 13, 13, 0xFFFFFF);
  InitPlainTextStyle(&board.Blue, 12, 12, 0xFFA060);
  engine::cBANKREAD* bank = gBulletinBank;
  if (engine::cLAYER* back = task->NewLayer()) back->SetPicture(Picture(task, bank, kEntry, kBackground));
  AddDragBar(task, bank, kEntry, cAuctionBoard::kTitleId, kTitle);
  AddButton(task, bank, kEntry, cAuctionBoard::kCloseId, kClose, kClose, kClose + 1);
  board.HouseButton = task->NewLayer();
  board.CardButton = task->NewLayer();
  const int32_t players = static_cast<int32_t>(PlayersInGame().size());
  // Scroll rows run from 0 to players minus four, never negative: 6 players give 0..2, 3 players
  // give 0..0. ScrollRow is bound to the range, so the thumb and step buttons move it directly and
  // Run notices it against DrawnRow.
  InitScrollRange(&board.Range, 0, std::max(players - cAuctionBoard::kRows, 0), 1, 2, 0, 0, 0, 202,
                  &board.ScrollRow);
  const auto picture = [task, bank](int32_t frame) { return Picture(task, bank, kEntry, frame); };
  if (engine::cLAYER* thumb = task->NewLayer())
    thumb->SetScrollThumb(cAuctionBoard::kThumbId, &board.Range, picture(kThumb), picture(kThumb),
                          picture(kThumb));
  if (engine::cLAYER* up = task->NewLayer())
    up->SetStepButton(cAuctionBoard::kUpId, &board.Range, 0, picture(kUp), picture(kUp), picture(kUp + 1));
  if (engine::cLAYER* down = task->NewLayer())
    down->SetStepButton(cAuctionBoard::kDownId, &board.Range, 1, picture(kDown), picture(kDown),
                        picture(kDown + 1));
  for (auto& row : board.Rows) {
    row.Badge = task->NewLayer();
    row.Character = task->NewLayer();
  }
  // Every slot gets all nine layers, hidden; only the three text layers get a style.
  for (size_t k = 0; k < board.SlotLayers.size(); ++k) {
    cAuctionBoard::sSlotLayers& slot = board.SlotLayers[k];
    for (engine::cLAYER** layer : {&slot.Icon, &slot.Name, &slot.Building, &slot.HoursLeft, &slot.Price,
                                   &slot.Button, &slot.BidderBadge, &slot.BidderCharacter, &slot.Bid}) {
      *layer = task->NewLayer();
      Show(*layer, false);
    }
    if (slot.Name) slot.Name->NormalStyle = &board.White;
    if (slot.Price) slot.Price->NormalStyle = &board.Blue;
    if (slot.Bid) slot.Bid->NormalStyle = &board.Blue;
  }
  // The marker stays hidden until another player's slot is chosen.
  board.Marker = task->NewLayer();
  if (board.Marker) {
    board.Marker->SetPicture(picture(kMarker));
    board.Marker->Show(false);
  }
  // The first draw also sets DrawnRow, so Run does not redraw at once.
  board.Refresh();
  ShellLog("auction board open");
}

void Run(engine::cTASK* task) {
  cAuctionBoard& board = *gBoard;
  // Space or the close button ends the dialog before any other input is looked at.
  if (TakeKey(kScanSpace) || Clicked(task, cAuctionBoard::kCloseId)) return CloseDialog(task);
  if (Clicked(task, cAuctionBoard::kHouseId)) {
    PlayClick();
    OpenAuctionHouseList();
  } else if (Clicked(task, cAuctionBoard::kCardId)) {
    PlayClick();
    OpenAuctionCardPanel();
  } else if ((task->Events & engine::kTaskClick) && task->ClickId >= cAuctionBoard::kSlotIds &&
             task->ClickId < cAuctionBoard::kSlotIds + cAuctionBoard::kSlots) {
    PlayClick();
    board.ChooseSlot(static_cast<int32_t>(task->ClickId - cAuctionBoard::kSlotIds));
  }
  // Redraws when the scroll moved or the server changed any slot since the last draw.
  if (board.ScrollRow != board.DrawnRow || board.SlotsChanged()) board.Refresh();
  // The pad sets BidReady through the pointer given in ChooseSlot; clearing it before SendBid
  // makes one answer send at most one bid.
  if (board.BidReady) {
    board.BidReady = 0;
    board.SendBid();
  }
  if (board.BidCancelled) {
    board.BidCancelled = 0;
    Show(board.Marker, false);
  }
  if (Cancelled(task)) CloseDialog(task);
}

void Destroy(engine::cTASK*) {
  // Unbinds the pad from Bid before the board that holds it is freed.
  if (gBoard) CloseNumberPad(&gBoard->Bid);
  // The open-dialog count is lowered but never below zero.
  if (gOpenDialogCount > 0) --gOpenDialogCount;
  gPlayDialogTasks[kBoardSlot] = nullptr;
  TraceDelete(kName, gBoard != nullptr);
  delete gBoard;
  gBoard = nullptr;
}

constexpr sDialogClass kClass{kName, &Create, &Run, &Destroy};

}  // namespace

cPLAYER* cAuctionBoard::RowPlayer(int32_t row) const {
  // The list is built anew on each call; index = ScrollRow + row, so ScrollRow 2, row 1 gives
  // player 3, and any out-of-range row or index gives null.
  const std::vector<cPLAYER*> players = PlayersInGame();
  const int32_t index = ScrollRow + row;
  return row >= 0 && row < kRows && index >= 0 && index < static_cast<int32_t>(players.size())
             ? players[static_cast<size_t>(index)]
             : nullptr;
}

bool cAuctionBoard::SlotsChanged() const {
  // Returns true as soon as a row's player differs from the one drawn or any of six slot fields
  // differs from the snapshot Refresh took; rows without a player skip the slot check.
  for (int32_t row = 0; row < kRows; ++row) {
    const cPLAYER* player = RowPlayer(row);
    if (player != DrawnPlayers[static_cast<size_t>(row)]) return true;
    if (!player) continue;
    for (int j = 0; j < localserver::kAuctionSlots; ++j) {
      const sAuctionSlot& now = player->AuctionSlots[static_cast<size_t>(j)];
      const sAuctionSlot& drawn = Drawn[static_cast<size_t>(row * localserver::kAuctionSlots + j)];
      if (now.Kind != drawn.Kind || now.Item != drawn.Item || now.TimeLeft != drawn.TimeLeft ||
          now.Price != drawn.Price || now.Bid != drawn.Bid || now.Bidder != drawn.Bidder)
        return true;
    }
  }
  return false;
}

void cAuctionBoard::Refresh() {
  // Does nothing before Create has set Task.
  if (!Task) return;
  // DrawnRow, DrawnPlayers and Drawn are the snapshot SlotsChanged compares against.
  DrawnRow = ScrollRow;
  engine::cBANKREAD* bank = gBulletinBank;
  const cPLAYER* local = Local();
  for (int32_t i = 0; i < kRows; ++i) {
    const cPLAYER* player = RowPlayer(i);
    DrawnPlayers[static_cast<size_t>(i)] = player;
    sRowLayers& row = Rows[static_cast<size_t>(i)];
    const int32_t rowY = kRowTop + kRowHeight * i;
    if (player) {
      // Badge frame from the player's colour, character frame from CharacterIndex + 12, both in
      // the same entry.
      SetPictureAt(row.Badge, Picture(Task, bank, pictures::kRowBadgesEntry, player->Block.Colour), 0, rowY);
      SetPictureAt(row.Character,
                   Picture(Task, bank, pictures::kRowBadgesEntry, player->Block.CharacterIndex + 12), 0,
                   rowY);
    } else {
      Show(row.Badge, false);
      Show(row.Character, false);
    }
    for (int32_t j = 0; j < localserver::kAuctionSlots; ++j) {
      const auto k = static_cast<size_t>(i * localserver::kAuctionSlots + j);
      sSlotLayers& layers = SlotLayers[k];
      const sAuctionSlot empty{};
      // A row without a player snapshots a default slot.
      const sAuctionSlot& slot = player ? player->AuctionSlots[static_cast<size_t>(j)] : empty;
      Drawn[k] = slot;
      // All nine layers are hidden first, so a slot that changed kind leaves nothing stale.
      for (engine::cLAYER* layer : {layers.Icon, layers.Name, layers.Building, layers.HoursLeft, layers.Price,
                                    layers.Button, layers.BidderBadge, layers.BidderCharacter, layers.Bid})
        Show(layer, false);
      if (slot.Kind == localserver::kAuctionEmpty) continue;
      const int32_t f = kRowHeight * i + kSlotHeight * j;
      // Kind is clamped to 0..2, so any other kind reuses an edge icon frame.
      SetPictureAt(layers.Icon, Picture(Task, bank, kEntry, kIcons + std::clamp(slot.Kind, 0, 2)), 0, f);
      if (layers.Name) {
        layers.Name->SetText(110, f + 64, AuctionItemName(slot));
        layers.Name->Show(true);
      }
      if (slot.Kind == localserver::kAuctionKindLot)
        SetPictureAt(layers.Building, Picture(Task, bank, kEntry, kBuildings + AuctionLotLevel(slot)), 0, f);
      // SetDigits is handed a pointer to this value, so it must live in the board rather than on
      // the stack.
      HoursShown[k] = slot.TimeLeft;
      if (layers.HoursLeft) {
        layers.HoursLeft->SetDigits(335, f + 63, 10, Picture(Task, bank, pictures::kDigitsEntry, -1),
                                    &HoursShown[k], AuctionText(eAuctionText::kHoursLeft));
        layers.HoursLeft->Show(true);
      }
      // One buffer serves both the price and the bid text.
      char text[32];
      if (layers.Price) {
        std::snprintf(text, sizeof text, "%d", slot.Price);
        layers.Price->SetText(275, f + 66, text);
        layers.Price->Show(true);
      }
      const bool own = player == local;
      if (ButtonShown(slot, own)) {
        const int32_t frame = own ? kOwnSlot : kOthersSlot;
        // The id's k = i * slots + j is the visible index Run and ChooseSlot decode.
        SetButtonAt(layers.Button, kSlotIds + static_cast<uint32_t>(k), Picture(Task, bank, kEntry, frame),
                    Picture(Task, bank, kEntry, frame + 1), 0, f);
      }
      // Only a bidder seat in 0..kSeatCount-1 counts; any other value skips the bidder's pictures
      // and bid text.
      const cPLAYER* bidder = slot.Bidder >= 0 && slot.Bidder < kSeatCount
                                  ? gGameWorld->SeatPlayers[static_cast<size_t>(slot.Bidder)]
                                  : nullptr;
      if (!bidder) continue;
      // Badge and character are drawn at the same spot from the portrait bank.
      SetPictureAt(layers.BidderBadge,
                   Picture(Task, gRezadoZarivoBank, portrait_pictures::kEntry, bidder->Block.Colour), 440,
                   f + 65);
      SetPictureAt(layers.BidderCharacter,
                   Picture(Task, gRezadoZarivoBank, portrait_pictures::kEntry,
                           portrait_pictures::CharacterFrame(bidder->Block.CharacterIndex)),
                   440, f + 65);
      if (layers.Bid) {
        std::snprintf(text, sizeof text, "%d", slot.Bid);
        layers.Bid->SetText(480, f + 66, text);
        layers.Bid->Show(true);
      }
    }
  }
  // The put-up buttons take clicks only while one of the local player's slots is free.
  const bool free = LocalAuctionSlotFree();
  const auto frame = [this, bank](int32_t n) { return Picture(Task, bank, kEntry, n); };
  // With no free slot, both buttons get id 0 and the inert frame for every state.
  SetButtonAt(HouseButton, free ? kHouseId : 0, frame(free ? kHouse : kHouseInert),
              frame(free ? kHouse + 1 : kHouseInert), 0, 0);
  SetButtonAt(CardButton, free ? kCardId : 0, frame(free ? kCard : kCardInert),
              frame(free ? kCard + 1 : kCardInert), 0, 0);
}

void cAuctionBoard::ChooseSlot(int32_t visible) {
  if (visible < 0 || visible >= kSlots) return;
  // With three slots per player, visible 7 gives row 2, slot 1.
  const int32_t row = visible / localserver::kAuctionSlots, j = visible % localserver::kAuctionSlots;
  cPLAYER* seller = RowPlayer(row);
  const cPLAYER* local = Local();
  if (!seller || !local) return;
  const sAuctionSlot& slot = seller->AuctionSlots[static_cast<size_t>(j)];
  // On one's own slot, a withdrawal goes out with amount -1 and slot j; no marker or pad appears.
  if (seller == local) {
    // Only a slot that shows its button can be withdrawn.
    if (ButtonShown(slot, true)) SendAuctionAction(localserver::kCancelAuction, -1, j);
    return;
  }
  if (Marker) {
    Marker->X = 0;
    // Same position as the slot's layers in Refresh.
    Marker->Y = row * kRowHeight + kSlotHeight * j;
    Marker->Show(true);
  }
  if (slot.Kind == localserver::kAuctionEmpty) return;
  const bool cash = slot.Kind == localserver::kAuctionKindLot;
  // A lot is paid in cash, a tool in tool points, any other kind in card points; SendBid checks
  // this again to detect a slot that changed kind.
  Currency = cash ? kCash : slot.Kind == localserver::kAuctionKindTool ? kToolPoints : kCardPoints;
  // Stores seat * slots + j, a seat-wide index rather than the visible one, so scrolling while the
  // pad is open does not change the target.
  ChosenSlot = static_cast<uint8_t>(seller->Seat * localserver::kAuctionSlots + j);
  Bid = 0;
  BidReady = BidCancelled = 0;
  // The pad writes into Bid and BidReady, with the local balance in that currency as its limit.
  OpenNumberPadFor(
      {&Bid, &BidReady, cash ? kPadBidCash : kPadBidPoints, &BidReadOuts, &CancelBid, &BoardOpen},
      cash ? local->Block.Cash : local->Block.Points);
}

bool cAuctionBoard::SendBid() {
  // Both put-up buttons go inert until the next Refresh.
  SetButtonAt(HouseButton, 0, Picture(Task, gBulletinBank, kEntry, kHouseInert),
              Picture(Task, gBulletinBank, kEntry, kHouseInert), 0, 0);
  SetButtonAt(CardButton, 0, Picture(Task, gBulletinBank, kEntry, kCardInert),
              Picture(Task, gBulletinBank, kEntry, kCardInert), 0, 0);
  Show(Marker, false);
  // Decodes the seat and slot from ChosenSlot; kNoSlot is rejected just below.
  const int32_t seat = ChosenSlot / localserver::kAuctionSlots, j = ChosenSlot % localserver::kAuctionSlots;
  const cPLAYER* seller = ChosenSlot != kNoSlot && seat < kSeatCount && gGameWorld
                              ? gGameWorld->SeatPlayers[static_cast<size_t>(seat)]
                              : nullptr;
  const cPLAYER* local = Local();
  // Cleared before validation, so each pad answer is used once.
  ChosenSlot = kNoSlot;
  if (!seller || !local || seller == local) return false;
  const sAuctionSlot& slot = seller->AuctionSlots[static_cast<size_t>(j)];
  const bool cash = slot.Kind == localserver::kAuctionKindLot;
  // The server takes only a bid above the price and the last bid, in the currency of the slot's kind, that
  // the bidder can pay: anything else is refused here and nothing is sent.
  const int64_t returned = slot.Bidder == local->Seat ? slot.Bid : 0;
  const int64_t held = (cash ? local->Block.Cash : local->Block.Points) + returned;
  const uint8_t currency = cash                                         ? kCash
                           : slot.Kind == localserver::kAuctionKindTool ? kToolPoints
                                                                        : kCardPoints;
  // currency != Currency catches a slot whose kind changed while the pad was open.
  if (slot.Kind == localserver::kAuctionEmpty || currency != Currency || Bid <= slot.Bid ||
      Bid <= slot.Price || Bid > held) {
    ShellLog("auction bid refused %d on %d", Bid, seat * localserver::kAuctionSlots + j);
    // Redraws, which also restores the put-up buttons disabled above.
    Refresh();
    return false;
  }
  // Sends the bid with the same seat-wide slot index.
  SendAuctionAction(localserver::kBid, Bid, seat * localserver::kAuctionSlots + j);
  return true;
}

void OpenAuctionBoard() {
  OpenDialogOnce(gBoard, kClass);
}

void CloseAuctionBoard() {
  if (gBoard && gBoard->Task) CloseScreenTask(gBoard->Task);
}

cAuctionBoard* CurrentAuctionBoard() {
  return gBoard;
}

engine::cTASK* AuctionBoardTask() {
  return gBoard ? gBoard->Task : nullptr;
}

void ResetAuctionBoard() {
  // Deletes the board without touching its task, the pad or the counters, unlike Destroy.
  delete gBoard;
  gBoard = nullptr;
}

}  // namespace client
