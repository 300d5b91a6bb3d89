// The holdings list.
#include "client/stock/stock_list_dialog.h"

#include <algorithm>
#include <cstdio>

#include "client/core/portrait_pictures.h"
#include "client/core/startup_banks.h"
#include "client/core/stock_pictures.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/players/player.h"
#include "client/stock/stock_list.h"
#include "client/stock/stock_quote.h"
#include "client/stock/stock_texts.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/economy/stock_holdings.h"

namespace client {

namespace {

namespace pics = stock_pictures;

constexpr const char* kName = "cStockListDialog";
// The dialog's slot in gPlayDialogTasks, set by Create and cleared by Close.
constexpr int kListSlot = 10;
// Rows start at y = 62, 25 pixels apart. The track length is given to the scroll range below.
constexpr int32_t kRowStep = 25, kTrack = 196, kLastRowY = 315;

cStockListDialog* gStockListDialog = nullptr;

void* Picture(engine::cTASK* task, uint32_t entry, int32_t frame) {
  return DialogPicture(task, gRezadoZarivoBank, entry, frame);
}

void Create(engine::cTASK* task) {
  gPlayDialogTasks[kListSlot] = task;
  gStockListDialog->Build(task);
}

void Run(engine::cTASK*) {
  gStockListDialog->Step();
}

void Close(engine::cTASK*) {
  // The count never drops below zero. Clearing the pointer and the slot lets OpenStockListDialog
  // build a new dialog later.
  if (gOpenDialogCount > 0) --gOpenDialogCount;
  TraceDelete(kName, gStockListDialog != nullptr);
  delete gStockListDialog;
  gStockListDialog = nullptr;
  gPlayDialogTasks[kListSlot] = nullptr;
}

constexpr sDialogClass kClass{kName, &Create, &Run, &Close};

}  // namespace

void cStockListDialog::Build(engine::cTASK* task) {
  Task = task;
  PlaceDialogTask(15, 80, task);
  InitPlainTextStyle(&Numbers, 11, 10, 0);
  InitPlainTextStyle(&Heading, 13, 13, 0xFFFFFF);
  InitPlainTextStyle(&Names, 15, 15, 0);
  if (engine::cLAYER* back = task->NewLayer())
    back->SetPicture(Picture(task, pics::kListEntry, pics::kListBackground));
  AddDragBar(task, gRezadoZarivoBank, pics::kListEntry, kDragBarId, pics::kListDragBar);
  AddButton(task, gRezadoZarivoBank, pics::kListEntry, kCloseId, pics::kListClose, pics::kListClose,
            pics::kListClosePressed);
  if (engine::cLAYER* head = task->NewLayer()) {
    head->NormalStyle = &Heading;
    head->SetText(30, 38, StockText(eStockText::kStockName));
  }
  // Each in-game player gets two layers at the same spot, the colour frame and the character
  // frame. Both carry the id kPortraitIds + k, so hovering either one gives seat index k.
  // Portraits sit 40 pixels apart from x = 115.
  for (const cPLAYER* p = gGameWorld ? gGameWorld->Players.Head() : nullptr; p; p = p->Next()) {
    if (!p->InGame) continue;
    const auto k = static_cast<uint32_t>(Seats.size());
    Seats.push_back(p->Seat);
    for (int32_t frame : {p->Block.Colour, portrait_pictures::CharacterFrame(p->Block.CharacterIndex)}) {
      void* picture = Picture(task, portrait_pictures::kEntry, frame);
      if (engine::cLAYER* portrait = task->NewLayer()) {
        portrait->SetButton(kPortraitIds + k, picture, picture, picture);
        portrait->X = 115 + 40 * static_cast<int32_t>(k);
        portrait->Y = 35;
      }
    }
  }
  // The range moves Top through the step buttons and thumb; its maximum is set by
  // UpdateScrollRange.
  InitScrollRange(&Range, 0, 0, 1, kRows, 0, 0, 0, kTrack, &Top);
  const auto scroll = [task](int32_t frame) { return Picture(task, pics::kListEntry, frame); };
  if (engine::cLAYER* up = task->NewLayer())
    up->SetStepButton(kUpId, &Range, 0, scroll(pics::kListUp), scroll(pics::kListUp),
                      scroll(pics::kListUp + 1));
  if (engine::cLAYER* down = task->NewLayer())
    down->SetStepButton(kDownId, &Range, 1, scroll(pics::kListDown), scroll(pics::kListDown),
                        scroll(pics::kListDown + 1));
  if (engine::cLAYER* thumb = task->NewLayer())
    thumb->SetScrollThumb(kThumbId, &Range, scroll(pics::kListThumb), scroll(pics::kListThumb),
                          scroll(pics::kListThumb));
  for (size_t row = 0; row < kRows; ++row) {
    NameTexts[row] = task->NewLayer();
    ShareTexts[row] = task->NewLayer();
  }
  PlayerName = task->NewLayer();
  if (PlayerName) {
    PlayerName->NormalStyle = &Heading;
    PlayerName->Show(false);
  }
  UpdateScrollRange();
  RefreshRows();
}

void cStockListDialog::UpdateScrollRange() {
  // With 14 listed companies and 10 rows, the maximum is 4. Setting DrawnTop to -1 makes the next
  // Step call RefreshRows, because Top is never negative.
  Range.Maximum = std::max(ListedStockCount() - kRows, 0);
  Top = std::clamp(Top, 0, Range.Maximum);
  DrawnTop = -1;
}

void cStockListDialog::RefreshRows() {
  DrawnTop = Top;
  for (int32_t row = 0; row < kRows; ++row) {
    const auto r = static_cast<size_t>(row);
    // Row r shows list position Top + r, and is hidden when that position gives no company from
    // WorldCompany, as with the -1 end mark or a position past the list.
    const localserver::sCompany* c = WorldCompany(StockListCompany(Top + row));
    const int32_t y = 62 + kRowStep * row;
    const bool shown = c && y <= kLastRowY;
    Lines[r].clear();
    if (NameTexts[r]) NameTexts[r]->Show(shown);
    if (ShareTexts[r]) ShareTexts[r]->Show(shown);
    if (!shown) continue;
    const int32_t company = StockListCompany(Top + row);
    // Each in-game seat adds its holding right-aligned in eight characters, in the same order as
    // the portraits; a seat with no player or no holding shows 0.
    for (int32_t seat : Seats) {
      const cPLAYER* p = gGameWorld->SeatPlayers[static_cast<size_t>(seat)];
      const localserver::sStockHolding* held =
          p ? localserver::FindStockHolding(p->HoldingsHead, company) : nullptr;
      char shares[16];
      std::snprintf(shares, sizeof shares, "%8u", held ? held->Shares : 0u);
      Lines[r] += shares;
    }
    if (NameTexts[r]) {
      NameTexts[r]->NormalStyle = &Names;
      NameTexts[r]->SetText(20, y, StockNameColumn(c->Name).c_str());
    }
    if (ShareTexts[r]) {
      ShareTexts[r]->NormalStyle = &Numbers;
      // The text lives in Lines, so the pointer given to SetText stays valid until the row is
      // refreshed again.
      ShareTexts[r]->SetText(102, y + 4, Lines[r].c_str());
    }
  }
}

void cStockListDialog::Step() {
  engine::cTASK* task = Task;
  if (TakeKey(kScanEscape) || Clicked(task, kCloseId) || Cancelled(task)) return CloseDialog(task);
  // Scrolling changes Top through Range, so rows are redrawn only when it differs from the last
  // drawn top.
  if (Top != DrawnTop) RefreshRows();
  const uint32_t hover = engine::gMouseObj ? engine::gMouseObj->idUnderPointer : 0;
  // The unsigned subtraction wraps for ids below kPortraitIds, so the >= check is needed as well
  // as the size check.
  const size_t k = hover - kPortraitIds;
  const bool over = hover >= kPortraitIds && k < Seats.size();
  if (!PlayerName) return;
  PlayerName->Show(over);
  if (!over || !engine::gMouseObj) return;
  const cPLAYER* p = gGameWorld->SeatPlayers[static_cast<size_t>(Seats[k])];
  // The name is placed relative to the dialog's position, 20 pixels above the pointer.
  PlayerName->SetText(engine::gMouseObj->x - *task->XPointer, engine::gMouseObj->y - *task->YPointer - 20,
                      p ? p->Name : "");
}

void OpenStockListDialog() {
  OpenDialogOnce(gStockListDialog, kClass);
}

void CloseStockListDialog() {
  // Closing the task runs Close, which frees the dialog and clears the pointer.
  if (gStockListDialog) CloseDialog(gStockListDialog->Task, false);
}

bool StockListDialogOpen() {
  return gStockListDialog != nullptr;
}

cStockListDialog* CurrentStockListDialog() {
  return gStockListDialog;
}

void ResetStockListDialog() {
  // Frees the dialog directly, without CloseDialog, so the open-dialog count and the task slot are
  // left as they are.
  delete gStockListDialog;
  gStockListDialog = nullptr;
}

}  // namespace client
