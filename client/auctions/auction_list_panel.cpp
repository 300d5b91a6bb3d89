// The auction list panel.
#include "client/auctions/auction_list_panel.h"

#include <algorithm>
#include <new>
#include <vector>

#include "client/auctions/auction_board.h"
#include "client/auctions/auction_slots.h"
#include "client/auctions/bulletin_menu.h"
#include "client/core/bulletin_pictures.h"
#include "client/core/portrait_pictures.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/dialogs/play_ui_state.h"
#include "client/players/player.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {

namespace {

using localserver::sAuctionSlot;

// Shows a non-modal board-screen panel listing, three rows at a time, every auction slot that has
// a bidder. The single gPanel is built by Create, filled by Refresh, driven by Run and freed by
// Destroy. Run writes the panel's place into gPlayUiState on every frame, relative to the board
// task's origin, so it follows the board and is kept in a saved game together with the open flag
// and the scroll row. Destroy opens the auction board after freeing the panel when that button
// closed it. RestoreAuctionListPanel brings the panel into line with a loaded game's state.
constexpr const char* kName = "cAuctionListPanel";
// The gPlayDialogTasks entry for the panel; Destroy clears it.
constexpr int kPanelSlot = 18;
constexpr uint32_t kEntry = bulletin_pictures::kListPanelEntry;
// Seller and bidder badges and characters come from the portrait entry of the character bank.
constexpr uint32_t kBidderEntry = portrait_pictures::kEntry;
// Text lines of rows 0 to 2.
constexpr int32_t kRowY[cAuctionListPanel::kRows] = {12, 32, 52};
// Lot slots show frame 12 and every other kind shows frame 11.
constexpr int32_t kThingIcon = 11, kLotIcon = 12;

cAuctionListPanel* gPanel = nullptr;

// This is 0 without a board task. The panel's saved X and Y are offsets from this origin.
int32_t OriginX() {
  return gBoardTask ? *gBoardTask->XPointer : 0;
}

int32_t OriginY() {
  return gBoardTask ? *gBoardTask->YPointer : 0;
}

// The slots listed: of the players in the game, in list order, those in use that have a bidder.
std::vector<int32_t> ListedSlots() {
  std::vector<int32_t> listed;
  for (const cPLAYER* p : PlayersInGame()) {
    for (int j = 0; j < localserver::kAuctionSlots; ++j) {
      const sAuctionSlot& slot = p->AuctionSlots[static_cast<size_t>(j)];
      if (slot.Kind != localserver::kAuctionEmpty && slot.Bidder >= 0)
        listed.push_back(p->Seat * localserver::kAuctionSlots + j);
    }
  }
  return listed;
}

// Null without a world or for a seat outside 0..kSeatCount-1.
cPLAYER* Seat(int32_t seat) {
  return gGameWorld && seat >= 0 && seat < kSeatCount ? gGameWorld->SeatPlayers[static_cast<size_t>(seat)]
                                                      : nullptr;
}

void Create(engine::cTASK* task) {
  cAuctionListPanel& panel = *gPanel;
  panel.Task = task;
  gPlayDialogTasks[kPanelSlot] = task;
  // Saved with a game; Destroy clears it.
  gPlayUiState.AuctionListOpen = 1;
  *task->XPointer = OriginX() + gPlayUiState.AuctionListX;
  *task->YPointer = OriginY() + gPlayUiState.AuctionListY;
  InitPlainTextStyle(&panel.White, 13, 13, 0xFFFFFF);
  InitPlainTextStyle(&panel.Cyan, 13, 13, 0xFFFF00);
  InitPlainTextStyle(&panel.Black, 13, 13, 0);
  engine::cBANKREAD* bank = gBulletinBank;
  void* back = DialogPicture(task, bank, kEntry, 0);
  // The background and every row layer carry kPanelId, so a click on any row counts as a click on
  // the panel and not as a control of its own.
  if (engine::cLAYER* layer = task->NewLayer())
    layer->SetButton(cAuctionListPanel::kPanelId, back, back, back);
  AddDragBar(task, bank, kEntry, cAuctionListPanel::kTitleId, 1);
  for (auto& row : panel.Rows) {
    for (engine::cLAYER** layer : {&row.SellerBadge, &row.SellerCharacter, &row.Name, &row.BidderBadge,
                                   &row.BidderCharacter, &row.Bid, &row.HoursLeft, &row.Icon}) {
      *layer = task->NewLayer();
      if (*layer) (*layer)->ControlId = cAuctionListPanel::kPanelId;
    }
    if (row.Name) row.Name->NormalStyle = &panel.White;
    if (row.Bid) row.Bid->NormalStyle = &panel.Cyan;
    if (row.HoursLeft) row.HoursLeft->NormalStyle = &panel.Black;
  }
  AddButton(task, bank, kEntry, cAuctionListPanel::kOpenBoardId, 2, 2, 3);
  AddButton(task, bank, kEntry, cAuctionListPanel::kCloseId, 4, 4, 5);
  AddButton(task, bank, kEntry, cAuctionListPanel::kUpId, 6, 6, 7);
  AddButton(task, bank, kEntry, cAuctionListPanel::kDownId, 8, 8, 9);
  // Create always starts at row 0. RestoreAuctionListPanel applies a loaded row afterwards.
  panel.ScrollRow = 0;
  panel.Refresh(cAuctionListPanel::kNoScroll);
  ShellLog("auction list open");
}

// The panel's place as a saved game takes it.
void NotePlace(const engine::cTASK* task) {
  // Called on every frame of Run and again in Destroy, so a drag is kept even when the panel
  // closes.
  gPlayUiState.AuctionListX = *task->XPointer - OriginX();
  gPlayUiState.AuctionListY = *task->YPointer - OriginY();
}

void Run(engine::cTASK* task) {
  cAuctionListPanel& panel = *gPanel;
  NotePlace(task);
  if (Clicked(task, cAuctionListPanel::kOpenBoardId)) {
    // The flag is set before closing because Destroy reads it and opens the board only after
    // gPanel is freed. OpenAuctionListPanel would refuse while the board is open.
    panel.OpenBoard = 1;
    CloseScreenTask(task);
    CloseBulletinBoardMenu();
    return;
  }
  if (Clicked(task, cAuctionListPanel::kCloseId)) return CloseDialog(task);
  if (Clicked(task, cAuctionListPanel::kUpId)) panel.Refresh(cAuctionListPanel::kScrollUp);
  if (Clicked(task, cAuctionListPanel::kDownId)) panel.Refresh(cAuctionListPanel::kScrollDown);
}

void Destroy(engine::cTASK* task) {
  NotePlace(task);
  gPlayUiState.AuctionListOpen = 0;
  gPlayDialogTasks[kPanelSlot] = nullptr;
  // Read before the delete, since gPanel is null by the time the board opens.
  const bool openBoard = gPanel && gPanel->OpenBoard;
  TraceDelete(kName, gPanel != nullptr);
  delete gPanel;
  gPanel = nullptr;
  if (openBoard) OpenAuctionBoard();
}

}  // namespace

// With 5 listed slots the maximum is 2, and scrolling down at 2 stays at 2. The clamp also pulls
// back a row left over from a longer list: a row of 4 with 4 listed becomes 1. Without a task only
// this row arithmetic is done.
void cAuctionListPanel::Refresh(int32_t direction) {
  const std::vector<int32_t> listed = ListedSlots();
  ScrollMaximum = std::max(static_cast<int32_t>(listed.size()) - kRows, 0);
  if (direction == kScrollUp && ScrollRow - 1 >= 0) --ScrollRow;
  if (direction == kScrollDown && ScrollRow + 1 <= ScrollMaximum) ++ScrollRow;
  ScrollRow = std::clamp(ScrollRow, 0, ScrollMaximum);
  gPlayUiState.AuctionListRow = ScrollRow;
  if (!Task) return;
  engine::cBANKREAD* rezado = gRezadoZarivoBank;
  for (size_t r = 0; r < Rows.size(); ++r) {
    sRowLayers& row = Rows[r];
    // Every layer is hidden first so that rows past the list, and bidder pictures of a seat that
    // no longer resolves, show nothing left over.
    for (engine::cLAYER* layer : {row.SellerBadge, row.SellerCharacter, row.Name, row.BidderBadge,
                                  row.BidderCharacter, row.Bid, row.HoursLeft, row.Icon})
      if (layer) layer->Show(false);
    const size_t index = static_cast<size_t>(ScrollRow) + r;
    Shown[r] = index < listed.size() ? listed[index] : -1;
    if (Shown[r] < 0) continue;
    const cPLAYER* seller = Seat(Shown[r] / localserver::kAuctionSlots);
    const sAuctionSlot& slot =
        seller->AuctionSlots[static_cast<size_t>(Shown[r] % localserver::kAuctionSlots)];
    const cPLAYER* bidder = Seat(slot.Bidder);
    const int32_t y = kRowY[r];
    const auto picture = [this, y](engine::cLAYER* layer, engine::cBANKREAD* bank, uint32_t entry,
                                   int32_t frame, int32_t x) {
      if (!layer) return;
      layer->SetPicture(DialogPicture(Task, bank, entry, frame));
      layer->ControlId = kPanelId;
      layer->X = x;
      layer->Y = y;
      layer->Show(true);
    };
    const auto text = [](engine::cLAYER* layer, int32_t x, int32_t y0, const char* value) {
      if (!layer) return;
      layer->SetText(x, y0, value);
      layer->Show(true);
    };
    // The badge frame is the seller's colour and the character frame comes from the seller's
    // character. Both sit at x 10, one over the other.
    picture(row.SellerBadge, rezado, kBidderEntry, seller->Block.Colour, 10);
    picture(row.SellerCharacter, rezado, kBidderEntry,
            portrait_pictures::CharacterFrame(seller->Block.CharacterIndex), 10);
    text(row.Name, 35, y, AuctionItemName(slot));
    picture(row.Icon, gBulletinBank, kEntry,
            slot.Kind == localserver::kAuctionKindLot ? kLotIcon : kThingIcon, 20);
    // The icon sits 12 pixels above the row's text line.
    if (row.Icon) row.Icon->Y = y - 12;
    // The bidder's pictures appear only when the bidder's seat resolves to a player.
    if (bidder) {
      picture(row.BidderBadge, rezado, kBidderEntry, bidder->Block.Colour, 120);
      picture(row.BidderCharacter, rezado, kBidderEntry,
              portrait_pictures::CharacterFrame(bidder->Block.CharacterIndex), 120);
    }
    char value[32];
    FormatAuctionBid(value, sizeof value, slot.Bid);
    text(row.Bid, 155, y, value);
    FormatHoursLeft(value, sizeof value, slot.TimeLeft);
    text(row.HoursLeft, 182, y, value);
  }
}

void RestoreAuctionListPanel() {
  // Copied first because closing runs Destroy, which overwrites the place and clears the open flag
  // in gPlayUiState, and Create's Refresh writes row 0 there.
  const sPlayUiState loaded = gPlayUiState;
  if (gPanel && gPanel->Task) {
    // The panel of the game before the load: at the loaded place, and closed unless the loaded game had it.
    *gPanel->Task->XPointer = OriginX() + loaded.AuctionListX;
    *gPanel->Task->YPointer = OriginY() + loaded.AuctionListY;
    if (!loaded.AuctionListOpen) return CloseDialog(gPanel->Task, false);
  } else if (loaded.AuctionListOpen) {
    OpenAuctionListPanel();
  }
  if (!gPanel) return;
  // The row comes from the copy, because opening the panel resets gPlayUiState.AuctionListRow to
  // 0.
  gPanel->ScrollRow = loaded.AuctionListRow;
  gPanel->Refresh(cAuctionListPanel::kNoScroll);
}

void OpenAuctionListPanel() {
  // Refused while the panel exists, while the auction board is open or without a task list.
  if (gPanel || AuctionBoardTask() || !engine::gTaskListObj) return;
  CloseBulletinBoardMenu();
  gPanel = new (std::nothrow) cAuctionListPanel;
  // If the allocation fails, nothing opens and nothing changes.
  if (!gPanel) return;
  TraceNew(kName, false);
  // A task of the board screen, not modal.
  if (!engine::gTaskListObj->NewTask(kScreenTaskFlags, &Create, &Run, &Destroy, nullptr, nullptr)) {
    // If the task cannot be created, the panel is freed so that a later call can try again.
    delete gPanel;
    gPanel = nullptr;
  }
}

void CloseAuctionListPanel() {
  if (gPanel && gPanel->Task) CloseScreenTask(gPanel->Task);
}

cAuctionListPanel* CurrentAuctionListPanel() {
  return gPanel;
}

void ResetAuctionListPanel() {
  // Frees the panel without closing its task, and without touching gPlayUiState or the dialog
  // slot.
  delete gPanel;
  gPanel = nullptr;
}

}  // namespace client
