// The house auction list.
#include "client/auctions/auction_house_list.h"

#include <algorithm>
#include <new>
#include <vector>

#include "client/auctions/auction_slots.h"
#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/core/bulletin_pictures.h"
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
#include "localserver/world/board_objects.h"

namespace client {

namespace {

// Shows the local player's lots in a dialog, eight rows at a time, and lets the player put one up
// for auction at a typed price. Create builds the layers and Run handles each frame, both through
// the single gList, and Destroy frees it. Clicking a row calls ChooseRow, which opens the number
// pad bound to Price and Ready. When the pad sets Ready, Run calls Answer, which either sends the
// lot-auction transaction and closes the list or hides the marker and waits for another choice.
// Scrolling writes ScrollRow through the range, and Run refills the rows whenever it differs from
// DrawnRow.
constexpr const char* kName = "cAuctionHouseList";
// The gPlayDialogTasks entry that holds the list's task while it is open; Destroy clears it.
constexpr int kListSlot = 6;
constexpr uint32_t kEntry = bulletin_pictures::kHouseListEntry;
// Frame numbers within the list's picture entry: row n uses frame 1 + n, a lot's building uses 10
// + level, and the step buttons and close button use their frame and the next one when pressed.
constexpr int32_t kRowFrames = 1, kTitle = 9, kBuildings = 10, kUp = 21, kDown = 23, kThumb = 25, kClose = 26,
                  kMarker = 28;
// Row n is drawn at y = 28 + 20n, so row 3 sits at 88.
constexpr int32_t kRowTop = 28, kRowStep = 20;

// Create and Run dereference this without a check, so it must be set before the task runs.
cAuctionHouseList* gList = nullptr;

// The local player's lots by map object index, in map-object order.
std::vector<int32_t> LocalLots() {
  std::vector<int32_t> lots;
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  const cZANDMAP* map = gGameWorld ? gGameWorld->Map.get() : nullptr;
  if (!local || !map) return lots;
  for (size_t i = 0; i < map->Objects.size(); ++i) {
    const cBUILDIN* lot = LotAt(static_cast<int32_t>(i));
    if (lot && lot->Owner == local->Seat) lots.push_back(static_cast<int32_t>(i));
  }
  return lots;
}

void Create(engine::cTASK* task) {
  cAuctionHouseList& list = *gList;
  list.Task = task;
  gPlayDialogTasks[kListSlot] = task;
  // The list does not count as an open dialog.
  PlaceDialogTask(217, 142, task);
  --gOpenDialogCount;
  InitPlainTextStyle(&list.Black, 13, 13, 0);
  engine::cBANKREAD* bank = gBulletinBank;
  const auto picture = [task, bank](int32_t frame) { return DialogPicture(task, bank, kEntry, frame); };
  if (engine::cLAYER* back = task->NewLayer()) back->SetPicture(picture(0));
  AddDragBar(task, bank, kEntry, cAuctionHouseList::kTitleId, kTitle);
  AddButton(task, bank, kEntry, cAuctionHouseList::kCloseId, kClose, kClose, kClose + 1);
  for (size_t n = 0; n < list.Rows.size(); ++n) {
    list.Rows[n].Button = task->NewLayer();
    list.Rows[n].Name = task->NewLayer();
    if (list.Rows[n].Name) list.Rows[n].Name->NormalStyle = &list.Black;
    list.Rows[n].Building = task->NewLayer();
  }
  // The lot count is taken only at open, and the scroll maximum is that count minus eight, floored
  // at 0. With 11 lots ScrollRow runs 0 to 3. Lots gained or lost later do not change the range.
  const int32_t lots = static_cast<int32_t>(LocalLots().size());
  InitScrollRange(&list.Range, 0, std::max(lots - cAuctionHouseList::kRows, 0), 1, 4, 0, 0, 0, 106,
                  &list.ScrollRow);
  // Direction 0 steps up and 1 steps down. The range was given ScrollRow's address, and Run
  // compares that value with DrawnRow.
  if (engine::cLAYER* up = task->NewLayer())
    up->SetStepButton(cAuctionHouseList::kUpId, &list.Range, 0, picture(kUp), picture(kUp), picture(kUp + 1));
  if (engine::cLAYER* down = task->NewLayer())
    down->SetStepButton(cAuctionHouseList::kDownId, &list.Range, 1, picture(kDown), picture(kDown),
                        picture(kDown + 1));
  if (engine::cLAYER* thumb = task->NewLayer())
    thumb->SetScrollThumb(cAuctionHouseList::kThumbId, &list.Range, picture(kThumb), picture(kThumb),
                          picture(kThumb));
  // The marker stays hidden until ChooseRow moves it onto a row.
  list.Marker = task->NewLayer();
  if (list.Marker) {
    list.Marker->SetPicture(picture(kMarker));
    list.Marker->Show(false);
  }
  list.FillRows();
  ShellLog("house auction list open with %d lots", lots);
}

// A cancel is an answer too.
void CancelPrice() {
  if (gList) gList->Cancelled = gList->Ready = 1;
}

// Handed to the pad so it can tell whether the list still exists.
bool ListOpen() {
  return gList != nullptr;
}

void Run(engine::cTASK* task) {
  cAuctionHouseList& list = *gList;
  // Space or the close button end the dialog before any row click on the same frame is handled.
  if (TakeKey(kScanSpace) || Clicked(task, cAuctionHouseList::kCloseId)) return CloseDialog(task);
  // Only rows holding a lot carry an id, kRowIds + n; empty rows get 0 and are hidden. Click ids
  // 1150 to 1157 therefore map to rows 0 to 7.
  if ((task->Events & engine::kTaskClick) && task->ClickId >= cAuctionHouseList::kRowIds &&
      task->ClickId < cAuctionHouseList::kRowIds + cAuctionHouseList::kRows) {
    PlayClick();
    list.ChooseRow(static_cast<int32_t>(task->ClickId - cAuctionHouseList::kRowIds));
  }
  if (list.ScrollRow != list.DrawnRow) list.FillRows();
  // Answer is true only when the transaction went out. Otherwise the list stays open so another
  // row can be chosen.
  if (list.Ready && list.Answer()) return CloseDialog(task);
  if (Cancelled(task)) CloseDialog(task);
}

void Destroy(engine::cTASK*) {
  // The pad holds pointers to Price and Ready inside the list, so it is closed before gList is
  // freed.
  if (gList) CloseNumberPad(&gList->Price);
  gPlayDialogTasks[kListSlot] = nullptr;
  TraceDelete(kName, gList != nullptr);
  delete gList;
  gList = nullptr;
}

constexpr sDialogClass kClass{kName, &Create, &Run, &Destroy};

}  // namespace

// DrawnRow is set first so that Run stops refilling. With 10 lots and ScrollRow 5, rows 0 to 4
// show lots[5..9] and rows 5 to 7 get -1.
void cAuctionHouseList::FillRows() {
  if (!Task) return;
  DrawnRow = ScrollRow;
  const std::vector<int32_t> lots = LocalLots();
  // A negative ScrollRow counts as 0, and a row past the end gives first = size, which leaves
  // every row empty.
  const size_t first = std::min(static_cast<size_t>(std::max(ScrollRow, 0)), lots.size());
  FirstShown = first < lots.size() ? lots[first] : -1;
  for (size_t n = 0; n < Rows.size(); ++n) {
    sRowLayers& row = Rows[n];
    const size_t index = first + n;
    RowLots[n] = index < lots.size() ? lots[index] : -1;
    // A row whose LotAt result is null is hidden and its button gets id 0.
    const cBUILDIN* lot = LotAt(RowLots[n]);
    const auto y = static_cast<int32_t>(kRowTop + kRowStep * n);
    void* rowPicture = DialogPicture(Task, gBulletinBank, kEntry, kRowFrames + static_cast<int32_t>(n));
    if (row.Button) {
      row.Button->SetButton(lot ? kRowIds + static_cast<uint32_t>(n) : 0, rowPicture, rowPicture, rowPicture);
      row.Button->Show(lot != nullptr);
    }
    if (row.Name) {
      row.Name->SetText(15, y, lot ? lot->Name : "");
      row.Name->Show(lot != nullptr);
    }
    if (row.Building) {
      // The level is clamped to kMaxLevel so the frame stays within 10..10+kMaxLevel. A lot
      // without a building shows frame 10.
      const int32_t level =
          lot ? static_cast<int32_t>(std::min<uint32_t>(lot->Level, localserver::cBUILDIN::kMaxLevel)) : 0;
      row.Building->SetPicture(DialogPicture(Task, gBulletinBank, kEntry, kBuildings + level));
      row.Building->X = 0;
      row.Building->Y = y;
      row.Building->Show(lot != nullptr);
    }
  }
}

void cAuctionHouseList::ChooseRow(int32_t row) {
  // Rows out of range and rows holding no lot are ignored.
  if (row < 0 || row >= kRows || RowLots[static_cast<size_t>(row)] < 0) return;
  if (Marker) {
    Marker->X = 0;
    // The marker is offset by 20 per row only, without the 28 of the row text.
    Marker->Y = kRowStep * row;
    Marker->Show(true);
  }
  ChosenLot = RowLots[static_cast<size_t>(row)];
  // Both flags are cleared before the pad opens so that an earlier answer is not taken for this
  // one.
  Ready = Cancelled = 0;
  // The pad writes the typed price, up to 999999999, into Price and sets Ready when it answers.
  OpenNumberPadFor({&Price, &Ready, kPadHouseEntry, nullptr, &CancelPrice, &ListOpen}, kPriceLimit);
}

bool cAuctionHouseList::Answer() {
  // Cleared first so Run calls Answer only once per pad answer.
  Ready = 0;
  if (Cancelled) {
    Cancelled = 0;
    if (Marker) Marker->Show(false);
    return false;
  }
  // The lot is checked again here because it may have changed hands or lost its building while the
  // pad was open.
  const cBUILDIN* lot = LotAt(ChosenLot);
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  // The server puts up only a lot of the seller's with a building, into a free slot.
  if (!lot || !local || lot->Owner != local->Seat || lot->Level == 0 || !LocalAuctionSlotFree()) {
    ShellLog("house auction refused lot %d", ChosenLot);
    if (Marker) Marker->Show(false);
    return false;
  }
  // Sends the price as the first argument and the lot's map object index as the second.
  SendAuctionAction(localserver::kAuctionLot, Price, ChosenLot);
  return true;
}

void OpenAuctionHouseList() {
  OpenDialogOnce(gList, kClass);
}

void CloseAuctionHouseList() {
  // Only asks the task to close; Destroy does the freeing.
  if (gList && gList->Task) CloseScreenTask(gList->Task);
}

cAuctionHouseList* CurrentAuctionHouseList() {
  return gList;
}

void ResetAuctionHouseList() {
  // Frees the list without closing a task, closing the pad or clearing its dialog slot.
  delete gList;
  gList = nullptr;
}

}  // namespace client
