// The stock picker.
#include "client/pickers/stock_picker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "client/core/big5_texts.h"
#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/net/game_action_sends.h"
#include "client/pickers/pick_cursors.h"
#include "client/pickers/target_picker.h"
#include "client/play/item_uses.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/world/stock_phase.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "engine/display/mouse.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

// kPickerSlot is the index in gPlayDialogTasks that OpenStockPicker checks, so only one picker
// opens. Row n sits at y 82 + 25n; for example, row 2 is at 132.
constexpr const char* kName = "cStockPicker";
constexpr int kPickerSlot = 23;
constexpr int32_t kRowStep = 25, kRowTop = 82;
constexpr int32_t kNoPlayer = 255;

// Set while the dialog exists; Destroy and ResetStockPicker delete it and clear it.
cStockPicker* gStockPicker = nullptr;

// The column heads: stock name, price, change, sell orders, buy orders, shares held, average cost.
constexpr const char* kHeadTexts[] = {"股票名稱", "成交價",   "漲跌價",  "委賣張數",
                                      "委買張數", "已持有數", "平均成本"};
// The x position of each column head, in the order of kHeadTexts.
constexpr int32_t kHeadX[] = {35, 123, 195, 260, 330, 398, 478};
// The texts are converted once, on first use, and kept in a static.
const cBig5Texts<7>& Heads() {
  static const cBig5Texts<7> texts(kHeadTexts);
  return texts;
}

const cPLAYER* Local() {
  return gGameWorld ? gGameWorld->LocalPlayer : nullptr;
}

struct sHeld {
  uint32_t Shares = 0, Average = 0;
};
// Walks the local player's holdings. A company not held, or no local player, gives 0 shares and 0
// average.
sHeld HoldingOf(int32_t company) {
  const cPLAYER* local = Local();
  for (const localserver::sStockHolding* h = local ? local->HoldingsHead : nullptr; h; h = h->Next) {
    if (h->Company == company) return {h->Shares, h->AveragePrice};
  }
  return {};
}

void Close(engine::cTASK* task) {
  CloseDialog(task);
}

// gStockPicker must already exist. PickerBegin loads the cursor lists before ShowNoTargetCursor,
// which shows nothing without them, and BuildList runs before Range because the scroll bound comes
// from the list's size.
void Create(engine::cTASK* task) {
  cStockPicker& picker = *gStockPicker;
  picker.Task = task;
  gPlayDialogTasks[kPickerSlot] = task;
  PickerBegin();
  ShowNoTargetCursor(-1);
  picker.BuildList();
  InitPlainTextStyle(&picker.Rising, 15, 15, 0x0A46FF);
  InitPlainTextStyle(&picker.Falling, 15, 15, 0x00FF00);
  InitPlainTextStyle(&picker.Plain, 15, 15, 0xFFFFFF);
  InitPlainTextStyle(&picker.Label, 15, 15, 0);
  InitPlainTextStyle(&picker.Heads, 13, 13, 0xFFFFFF);
  engine::cBANKREAD* bank = gRezadoZarivoBank;
  constexpr uint32_t entry = cStockPicker::kEntry;
  if (engine::cLAYER* back = task->NewLayer())
    back->SetPicture(DialogPicture(task, bank, entry, cStockPicker::kBackground));
  AddDragBar(task, bank, entry, cStockPicker::kDragBarId, cStockPicker::kDragBar);
  AddButton(task, bank, entry, cStockPicker::kCloseId, cStockPicker::kClose, cStockPicker::kClose,
            cStockPicker::kClosePressed);
  for (int h = 0; h < 7; ++h) {
    if (engine::cLAYER* head = task->NewLayer()) {
      head->NormalStyle = &picker.Heads;
      head->SetText(kHeadX[h], 58, Heads()[static_cast<size_t>(h)]);
    }
  }
  picker.Highlight = task->NewLayer();
  if (picker.Highlight) {
    picker.Highlight->SetPicture(DialogPicture(task, bank, entry, cStockPicker::kHighlight));
    picker.Highlight->Show(false);
  }
  for (int row = 0; row < cStockPicker::kRows; ++row) {
    picker.RowButtons[static_cast<size_t>(row)] = task->NewLayer();
    picker.RowTexts[static_cast<size_t>(row)] = task->NewLayer();
  }
  picker.Total = task->NewLayer();
  picker.Cost = task->NewLayer();
  // listed leaves out the -1 end entry. With 8 companies listed the top goes up to 3, so rows 0-4
  // show companies 3-7; with 5 or fewer it stays 0.
  const int32_t listed = static_cast<int32_t>(picker.List.size()) - 1;
  picker.Range = {0,          std::max(listed - cStockPicker::kRows, 0), 1, cStockPicker::kRows, 0, 0, 0, 230,
                  &picker.Top};
  const auto picture = [task, bank](int32_t frame) { return DialogPicture(task, bank, entry, frame); };
  if (engine::cLAYER* up = task->NewLayer())
    up->SetStepButton(cStockPicker::kStepUpId, &picker.Range, 0, picture(cStockPicker::kStepUp),
                      picture(cStockPicker::kStepUp), picture(cStockPicker::kStepUp));
  if (engine::cLAYER* down = task->NewLayer())
    down->SetStepButton(cStockPicker::kStepDownId, &picker.Range, 1, picture(cStockPicker::kStepDown),
                        picture(cStockPicker::kStepDown), picture(cStockPicker::kStepDown));
  if (engine::cLAYER* thumb = task->NewLayer())
    thumb->SetScrollThumb(cStockPicker::kThumbId, &picker.Range, picture(cStockPicker::kThumb),
                          picture(cStockPicker::kThumb), picture(cStockPicker::kThumb));
  // Refresh runs last, because it writes into the row, total and cost layers created above.
  PlaceDialogTask(35, 70, task);
  picker.Refresh();
  ShellLog("picker open %d cursor %d", static_cast<int32_t>(ePicker::kStock), gPendingUse.CursorIndex);
}

void Run(engine::cTASK* task) {
  cStockPicker& picker = *gStockPicker;
  // Once PickerStillUsable fails, the picker closes without handling input.
  if (!PickerStillUsable()) return Close(task);
  const uint32_t hover = engine::gMouseObj ? engine::gMouseObj->idUnderPointer : 0;
  // Row ids are kRowIds to kRowIds + 4; for example, id kRowIds + 2 is row 2. Only a choosable row
  // shows the target cursor and moves the highlight to its y.
  const int hoverRow = hover >= cStockPicker::kRowIds && hover < cStockPicker::kRowIds + cStockPicker::kRows
                           ? static_cast<int>(hover - cStockPicker::kRowIds)
                           : -1;
  if (hoverRow >= 0 && picker.StockOfRow(hoverRow) >= 0) {
    ShowTargetCursor(gPendingUse.CursorIndex);
    if (picker.Highlight) {
      picker.Highlight->X = 0;
      picker.Highlight->Y = kRowTop + hoverRow * kRowStep;
      picker.Highlight->Show(true);
    }
  } else {
    ShowNoTargetCursor(-1);
    if (picker.Highlight) picker.Highlight->Show(false);
  }
  // A close click ends the frame before any row click is looked at.
  if (Clicked(task, cStockPicker::kCloseId)) return Close(task);
  for (int row = 0; row < cStockPicker::kRows; ++row) {
    if (!Clicked(task, cStockPicker::kRowIds + static_cast<uint32_t>(row))) continue;
    const int32_t stock = picker.StockOfRow(row);
    const cPLAYER* local = Local();
    if (stock < 0 || !local) continue;
    // The request carries the item class, the local seat, the slot, no player and the stock's
    // company index. The dialog then closes, so each open sends at most one request.
    SendPlayerAction(gPendingUse.ItemClass, local->Seat, gPendingUse.Slot, kNoPlayer, stock, -1);
    ShellLog("picker sent class %d slot %d target %d %d %d", gPendingUse.ItemClass, gPendingUse.Slot,
             kNoPlayer, stock, -1);
    return Close(task);
  }
  // Redraws only when the scroll top or the market phase has changed since the last Refresh.
  if (picker.Top != picker.DrawnTop || gStockPhase != picker.DrawnPhase) picker.Refresh();
  if (Cancelled(task)) Close(task);
}

// Clearing the slot lets OpenStockPicker open a new picker; PickerEnd gives the cursors back and
// frees their lists before the picker is deleted.
void Destroy(engine::cTASK*) {
  if (gOpenDialogCount > 0) --gOpenDialogCount;
  gPlayDialogTasks[kPickerSlot] = nullptr;
  PickerEnd();
  TraceDelete(kName, gStockPicker != nullptr);
  ShellLog("picker closed %d", static_cast<int32_t>(ePicker::kStock));
  delete gStockPicker;
  gStockPicker = nullptr;
}

constexpr sDialogClass kClass{kName, &Create, &Run, &Destroy};

}  // namespace

// Companies not bankrupt, in order, then -1 as the end; for example, 4 companies with company 1
// bankrupt give {0, 2, 3, -1}.
void cStockPicker::BuildList() {
  List.clear();
  if (gGameWorld) {
    for (int32_t company = 0; company < gGameWorld->StockCount(); ++company) {
      if (!gGameWorld->Companies[static_cast<size_t>(company)].Bankrupt) List.push_back(company);
    }
  }
  List.push_back(-1);
}

// -1 for a row out of range, a row not choosable (suspended or empty), or a row past the list.
int32_t cStockPicker::StockOfRow(int row) const {
  if (row < 0 || row >= kRows || !Choosable[static_cast<size_t>(row)]) return -1;
  const size_t index = static_cast<size_t>(Top + row);
  return index < List.size() ? List[index] : -1;
}

void cStockPicker::Refresh() {
  DrawnTop = Top;
  DrawnPhase = gStockPhase;
  engine::cBANKREAD* bank = gRezadoZarivoBank;
  // The limit is a percentage of the reference price: with a price of 5000 (50.00) and limit 7, a
  // change of 350 or more reaches it.
  const int32_t limit = gGameWorld && gGameWorld->RuleMode == 1 ? 10 : 7;
  for (int row = 0; row < kRows; ++row) {
    const auto r = static_cast<size_t>(row);
    engine::cLAYER* button = RowButtons[r];
    engine::cLAYER* text = RowTexts[r];
    // Choosable is cleared on every redraw; only a listed, unsuspended company sets it again.
    Choosable[r] = false;
    const size_t index = static_cast<size_t>(Top + row);
    const int32_t company = index < List.size() ? List[index] : -1;
    if (!button || !text) continue;
    button->Show(company >= 0);
    text->Show(company >= 0);
    if (company < 0) continue;
    const localserver::sCompany& stock = gGameWorld->Companies[static_cast<size_t>(company)];
    const sHeld held = HoldingOf(company);
    const int32_t y = kRowTop + row * kRowStep;
    char line[160];
    int32_t frame = kRow;
    const engine::sTextStyle* style = &Plain;
    // A suspended company shows its Price and dashes, and its row stays not choosable.
    if (stock.SuspendHours > 0) {
      std::snprintf(line, sizeof line, "%12s %5d.%02d   ------  -------  ------- %8u %5u.%02u", stock.Name,
                    stock.Price / 100, stock.Price % 100, held.Shares, held.Average / 100,
                    held.Average % 100);
    } else {
      // p is the price of the current market period (the phase taken modulo kMarketPeriods),
      // compared against Price.
      const int32_t p = stock.PeriodPrice[gStockPhase % localserver::kMarketPeriods], ref = stock.Price;
      const int32_t change = std::abs(p - ref);
      std::snprintf(line, sizeof line, "%12s %5d.%02d  %c%3d.%02d %8d %8d %8u %5u.%02u", stock.Name, p / 100,
                    p % 100, p < ref ? '-' : ' ', change / 100, change % 100, stock.SharesOffered,
                    stock.SharesWanted, held.Shares, held.Average / 100, held.Average % 100);
      // 64-bit products, so that the percentage test cannot overflow for large prices.
      const bool atLimit = static_cast<int64_t>(change) * 100 >= static_cast<int64_t>(ref) * limit;
      // A row within the limit is coloured by the direction of the change; a row at the limit
      // keeps the plain style and takes the limit-up or limit-down frame; an unchanged row is
      // plain.
      if (p != ref && !atLimit) style = p > ref ? &Rising : &Falling;
      if (p != ref && atLimit) frame = p > ref ? kLimitUp : kLimitDown;
      Choosable[r] = true;
    }
    void* picture = DialogPicture(Task, bank, kEntry, frame);
    // A row that is not choosable gets control id 0, so a click on it matches no row id.
    button->SetButton(Choosable[r] ? kRowIds + static_cast<uint32_t>(row) : 0, picture, picture, picture);
    button->X = 0;
    button->Y = y;
    text->NormalStyle = style;
    text->SetText(5, y, line);
  }
  const cPLAYER* local = Local();
  char total[64];
  // The stock value and stock cost labels are written only while there is a local player.
  if (Total && local) {
    std::snprintf(total, sizeof total, "%lld", static_cast<long long>(local->StockValue));
    Total->NormalStyle = &Label;
    Total->SetText(240, 30, total);
  }
  if (Cost && local) {
    std::snprintf(total, sizeof total, "%d", local->Block.StockCost);
    Cost->NormalStyle = &Label;
    Cost->SetText(450, 30, total);
  }
}

void OpenStockPicker() {
  if (gPlayDialogTasks[kPickerSlot]) return;
  OpenDialogOnce(gStockPicker, kClass);
}

void CloseStockPicker() {
  if (gStockPicker && gStockPicker->Task) CloseScreenTask(gStockPicker->Task);
}

bool StockPickerOpen() {
  return gStockPicker != nullptr;
}

cStockPicker* CurrentStockPicker() {
  return gStockPicker;
}

void ResetStockPicker() {
  delete gStockPicker;
  gStockPicker = nullptr;
}

}  // namespace client
