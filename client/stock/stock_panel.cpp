// The stock panel.
#include "client/stock/stock_panel.h"

#include <algorithm>
#include <cstdio>

#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/core/stock_pictures.h"
#include "client/dialogs/bank_dialog.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/players/player.h"
#include "client/stock/share_trade.h"
#include "client/stock/stock_list.h"
#include "client/stock/stock_list_dialog.h"
#include "client/stock/stock_market_window.h"
#include "client/stock/stock_quote.h"
#include "client/stock/stock_texts.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "engine/display/mouse.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

namespace pics = stock_pictures;

constexpr const char* kName = "cStockPanel";
// Index into gPlayDialogTasks that Create fills and Close clears.
constexpr int kPanelSlot = 8;
// Rows are 25 pixels apart, the first text line is at y 62, and the scroll thumb's track is 196
// pixels long.
constexpr int32_t kRowStep = 25, kTextTop = 62, kTrack = 196;
// X of the six column heads' texts, for columns 1 to 6.
constexpr int32_t kHeadTextX[] = {125, 205, 260, 335, 410, 485};
// The sort arrow's place for columns 1 to 6 (column 2 has no sort).
constexpr int32_t kArrowX[] = {0, 0, 0, 142, 215, 284, 360};

cStockPanel* gStockPanel = nullptr;

void* Picture(engine::cTASK* task, int32_t frame) {
  return DialogPicture(task, gRezadoZarivoBank, pics::kPanelEntry, frame);
}

// Places a row key at x 0 and y row*25; the normal frame serves both unpressed states.
void SetKey(engine::cLAYER* layer, uint32_t id, engine::cTASK* task, int32_t normal, int32_t pressed,
            int32_t row) {
  if (!layer) return;
  layer->SetButton(id, Picture(task, normal), Picture(task, normal), Picture(task, pressed));
  layer->X = 0;
  layer->Y = row * kRowStep;
}

// While any of these is open the panel takes no keys, so they get the keyboard.
bool OtherWindowOpen() {
  return StockListDialogOpen() || NumberPadTask() || StockMarketWindowOpen();
}

void Create(engine::cTASK* task) {
  gPlayDialogTasks[kPanelSlot] = task;
  gStockPanel->Build(task);
  ShellLog("stock panel open");
}

void Run(engine::cTASK*) {
  gStockPanel->Step();
}

// The child windows close first, because the market window and the pads work from the panel's list
// and top row; only then is the list freed and the panel deleted.
void Close(engine::cTASK*) {
  CloseNumberPad();
  CloseShareTrade(-1);
  CloseStockMarketWindow(-1);
  CloseStockListDialog();
  if (gOpenDialogCount > 0) --gOpenDialogCount;
  FreeStockList();
  TraceDelete(kName, gStockPanel != nullptr);
  delete gStockPanel;
  gStockPanel = nullptr;
  gPlayDialogTasks[kPanelSlot] = nullptr;
  ShellLog("stock panel closed");
}

constexpr sDialogClass kClass{kName, &Create, &Run, &Close};

}  // namespace

// The stock list is rebuilt before the scroll range is set up, since the range's maximum comes
// from the listed count.
void cStockPanel::Build(engine::cTASK* task) {
  Task = task;
  PlaceDialogTask(0, 65, task);
  InitPlainTextStyle(&Rising, 15, 15, 0x4646FF);
  InitPlainTextStyle(&Falling, 15, 15, 0x00FF00);
  InitPlainTextStyle(&Plain, 15, 15, 0xFFFFFF);
  InitPlainTextStyle(&Totals, 15, 15, 0x00FFFF);
  InitPlainTextStyle(&Black, 15, 15, 0);
  InitPlainTextStyle(&Heads, 13, 13, 0xFFFFFF);
  if (engine::cLAYER* back = task->NewLayer()) back->SetPicture(Picture(task, pics::kPanelBackground));
  AddDragBar(task, gRezadoZarivoBank, pics::kPanelEntry, kDragBarId, pics::kPanelDragBar);
  AddButton(task, gRezadoZarivoBank, pics::kPanelEntry, kListId, pics::kListKey, pics::kListKey + 1,
            pics::kListKey + 2);
  AddButton(task, gRezadoZarivoBank, pics::kPanelEntry, kCloseId, pics::kPanelClose, pics::kPanelClose,
            pics::kPanelClosePressed);
  const auto text = [task](const engine::sTextStyle* style, int32_t x, int32_t y, const char* line) {
    engine::cLAYER* layer = task->NewLayer();
    if (layer) {
      layer->NormalStyle = style;
      layer->SetText(x, y, line);
    }
    return layer;
  };
  text(&Heads, 30, 38, StockText(eStockText::kStockName));
  // Head k has id kHeadIds+1+k and text kPrice+k, so the text enum must list the six heads in
  // column order.
  for (int32_t k = 0; k < 6; ++k) {
    AddButton(task, gRezadoZarivoBank, pics::kPanelEntry, kHeadIds + 1 + static_cast<uint32_t>(k),
              pics::kColumnHead + k, pics::kColumnHead + k, pics::kColumnHead + k);
    text(&Heads, kHeadTextX[k], 38,
         StockText(static_cast<eStockText>(static_cast<int>(eStockText::kPrice) + k)));
  }
  SortArrow = task->NewLayer();
  Highlight = task->NewLayer();
  if (Highlight) {
    Highlight->SetPicture(Picture(task, pics::kHighlight));
    Highlight->Show(false);
  }
  RebuildStockList();
  // The range is bound to Top, so the step buttons and thumb change Top directly; Step then
  // redraws because Top differs from DrawnTop.
  InitScrollRange(&Range, 0, 0, 1, kRows, 0, 0, 0, kTrack, &Top);
  if (engine::cLAYER* up = task->NewLayer())
    up->SetStepButton(kUpId, &Range, 0, Picture(task, pics::kPanelUp), Picture(task, pics::kPanelUp),
                      Picture(task, pics::kPanelUp + 1));
  if (engine::cLAYER* down = task->NewLayer())
    down->SetStepButton(kDownId, &Range, 1, Picture(task, pics::kPanelDown), Picture(task, pics::kPanelDown),
                        Picture(task, pics::kPanelDown + 1));
  if (engine::cLAYER* thumb = task->NewLayer())
    thumb->SetScrollThumb(kThumbId, &Range, Picture(task, pics::kPanelThumb),
                          Picture(task, pics::kPanelThumb), Picture(task, pics::kPanelThumb));
  // The row layers start empty; RefreshTable gives them keys, text and visibility.
  for (size_t row = 0; row < kRows; ++row) {
    Names[row] = task->NewLayer();
    Buys[row] = task->NewLayer();
    Sells[row] = task->NewLayer();
    Texts[row] = task->NewLayer();
  }
  HourText = text(&Totals, 20, 320, "");
  if (engine::cLAYER* end = text(&Totals, 65, 320, StockText(eStockText::kHourEnd))) end->ControlId = kHourId;
  ValueText = text(&Totals, 130, 320, "");
  CostText = text(&Totals, 275, 320, "");
  DepositText = text(&Totals, 420, 320, "");
  // Sort(0) only places the arrow for the sort already in force, without sorting again.
  if (SortArrow) Sort(0);
  UpdateScrollRange();
  RefreshTable();
}

// Column 0 only redraws the arrow. If SortStockColumn refuses the column, nothing changes;
// otherwise the view returns to the first row.
void cStockPanel::Sort(int32_t column) {
  if (column != 0) {
    if (!SortStockColumn(column)) return;
    Top = 0;
    Redraw = true;
  }
  if (!SortArrow) return;
  const bool sorted = gStockSort != 0;
  // States 1/2 sort column 1, 5/6 column 3 and so on.
  const int32_t arrowColumn = sorted ? (gStockSort + 1) / 2 : 1;
  SortArrow->SetPicture(Picture(Task, gStockSort % 2 == 1 ? pics::kArrowAscending : pics::kArrowDescending));
  SortArrow->X = kArrowX[static_cast<size_t>(arrowColumn)];
  SortArrow->Show(sorted);
}

void cStockPanel::UpdateScrollRange() {
  // 14 listed stocks give a maximum top row of 4; 7 give 0, since fewer rows than the panel holds
  // never scroll.
  Range.Maximum = std::max(ListedStockCount() - kRows, 0);
  Top = std::clamp(Top, 0, Range.Maximum);
  Redraw = true;
}

// Records the drawn top and phase so Step redraws only when they change. Rows past the list's end
// find no company, hide their layers and keep ids 0 so clicks on them do nothing.
void cStockPanel::RefreshTable() {
  Redraw = false;
  DrawnTop = Top;
  DrawnPhase = gStockPhase;
  const int64_t deposit = LocalDeposit();
  for (int32_t row = 0; row < kRows; ++row) {
    const auto r = static_cast<size_t>(row);
    const int32_t company = StockListCompany(Top + row);
    const localserver::sCompany* c = WorldCompany(company);
    BuyIds[r] = SellIds[r] = NameIds[r] = 0;
    Lines[r][0] = 0;
    for (engine::cLAYER* layer : {Names[r], Buys[r], Sells[r], Texts[r]}) {
      if (layer) layer->Show(c != nullptr);
    }
    if (!c) continue;
    const sHeldShares held = LocalHolding(company);
    const engine::sTextStyle* style = &Plain;
    int32_t nameFrame = pics::kName;
    char* line = Lines[r];
    constexpr size_t kLine = sizeof Lines[0];
    const std::string name = StockNameColumn(c->Name);
    // A suspended company shows its price and the player's holding, but dashes for change and
    // orders; its name, buy and sell ids stay 0, so the row can't open the market window or trade.
    if (c->SuspendHours > 0) {
      std::snprintf(line, kLine, "%12s %5d.%02d   ------  -------  ------- %8u %5u.%02u", name.c_str(),
                    c->Price / 100, c->Price % 100, held.Shares, held.Average / 100, held.Average % 100);
    } else {
      const sStockQuote q = QuoteOf(*c);
      const bool pending = gShareTradePending != 0;
      // The deposit is in whole units and prices in hundredths, hence the factor 100: deposit 12
      // against price 1250 gives 1200 < 1250, so buying is blocked.
      bool buy = !(deposit * 100 < q.Price || c->SharesOffered == 0 || pending);
      bool sell = held.Shares > 0 && c->SharesWanted > 0 && !pending;
      int32_t offered = c->SharesOffered, wanted = c->SharesWanted;
      int32_t change = q.Price - q.Previous;
      // At a limit the change is measured from the reference price instead of the previous phase,
      // the blocked side's order count shows 0, the name gets the limit frame and the text keeps
      // the plain style.
      if (q.UpLimit) {
        change = q.Price - q.Reference;
        offered = 0;
        nameFrame = pics::kNameLimitUp;
        buy = false;
      } else if (q.DownLimit) {
        change = q.Price - q.Reference;
        wanted = 0;
        nameFrame = pics::kNameLimitDown;
        sell = false;
      } else if (change > 0) {
        style = &Rising;
      } else if (change < 0) {
        style = &Falling;
      }
      // As in the window, the sign is printed apart so -0.50 keeps its minus.
      const int32_t size = change < 0 ? -change : change;
      std::snprintf(line, kLine, "%12s %5d.%02d  %c%3d.%02d %8d %8d %8u %5u.%02u", name.c_str(),
                    q.Price / 100, q.Price % 100, change < 0 ? '-' : ' ', size / 100, size % 100, offered,
                    wanted, held.Shares, held.Average / 100, held.Average % 100);
      NameIds[r] = kNameIds + static_cast<uint32_t>(row);
      BuyIds[r] = buy ? kBuyIds + static_cast<uint32_t>(row) : 0;
      SellIds[r] = sell ? kSellIds + static_cast<uint32_t>(row) : 0;
    }
    SetKey(Names[r], NameIds[r], Task, nameFrame, nameFrame, row);
    SetKey(Buys[r], BuyIds[r], Task, BuyIds[r] ? pics::kBuyKey : pics::kBuyInert,
           BuyIds[r] ? pics::kBuyPressed : pics::kBuyInert, row);
    SetKey(Sells[r], SellIds[r], Task, SellIds[r] ? pics::kSellKey : pics::kSellInert,
           SellIds[r] ? pics::kSellPressed : pics::kSellInert, row);
    if (Texts[r]) {
      Texts[r]->NormalStyle = style;
      Texts[r]->SetText(5, kTextTop + kRowStep * row, line);
    }
  }
  // Totals show 0 for cost and value when there is no local player.
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  Deposit.SetValue(deposit);
  Cost.SetValue(local ? local->Block.StockCost : 0);
  Value.SetValue(local ? local->StockValue : 0);
  // Each total is rewritten at the layer's own position and keeps its control id.
  const auto money = [](engine::cLAYER* layer, const cMoneyText& value, uint32_t id) {
    if (!layer) return;
    layer->SetText(layer->X, layer->Y, value.GetText());
    layer->ControlId = id;
  };
  money(ValueText, Value, kValueId);
  money(CostText, Cost, kCostId);
  money(DepositText, Deposit, kDepositId);
}

// The first key after no cursor only puts the cursor on row 0, column 0, whatever the key. Home
// and End go to the first and last rows shown, not of the list. With Top 5 and cursor row 9
// (position 14), Down gives 15, so Top becomes 6 and the cursor stays on row 9.
void cStockPanel::KeyMove(int32_t code) {
  const int32_t count = ListedStockCount();
  if (count <= 0) return;
  if (CursorRow == kNoCursor) {
    CursorRow = 0;
    CursorColumn = 0;
  } else if (code == 7) {
    CursorColumn = (CursorColumn + 1) % 4;
  } else {
    int32_t position = Top + CursorRow;
    switch (code) {
      case 1:
        position -= 1;
        break;
      case 2:
        position += 1;
        break;
      case 3:
        position -= kRows;
        break;
      case 4:
        position += kRows;
        break;
      case 5:
        position = Top;
        break;
      case 6:
        position = Top + kRows - 1;
        break;
      default:
        return;
    }
    // Clamping to count-1 keeps the cursor on a listed stock; Step redraws when Top has moved.
    position = std::clamp(position, 0, count - 1);
    // The list scrolls when the cursor passes the rows shown.
    if (position < Top) Top = position;
    if (position >= Top + kRows) Top = position - kRows + 1;
    CursorRow = position - Top;
  }
  // Column 0 is the name, 1 and 2 the buy and sell keys; column 3 moves the pointer to the totals
  // line at y 330.
  static constexpr int32_t kColumnX[] = {100, 560, 600, 600};
  if (!engine::gMouseObj || !Task) return;
  const int32_t y = CursorColumn == 3 ? 330 : 65 + kRowStep * CursorRow;
  engine::gMouseObj->SetPos(*Task->XPointer + kColumnX[CursorColumn], *Task->YPointer + y);
}

void cStockPanel::Step() {
  engine::cTASK* task = Task;
  // Cancellation is checked before anything else, so a closing panel handles no clicks.
  if (Cancelled(task)) return CloseDialog(task);
  if (!OtherWindowOpen()) {
    static constexpr int kMoveKeys[] = {kScanUp,   kScanDown, kScanPageUp, kScanPageDown,
                                        kScanHome, kScanEnd,  kScanTab};
    // Key k is move code k+1, matching KeyMove's numbering.
    for (int32_t k = 0; k < 7; ++k) {
      if (TakeKey(kMoveKeys[k])) KeyMove(k + 1);
    }
    if (TakeKey(kScanEscape)) return CloseDialog(task);
  }
  if (Clicked(task, kListId)) {
    PlayClick();
    OpenStockListDialog();
  }
  if (Clicked(task, kCloseId)) return CloseDialog(task);
  for (int32_t row = 0; row < kRows; ++row) {
    const auto r = static_cast<uint32_t>(row);
    // The window gets the row, not the list position; it adds the panel's Top itself. The pads get
    // the list position Top+row.
    if (Clicked(task, kNameIds + r) && NameIds[static_cast<size_t>(row)]) OpenStockMarketWindow(row);
    if (Clicked(task, kBuyIds + r) && BuyIds[static_cast<size_t>(row)]) {
      PlayClick();
      OpenBuyPad(Top + row);
    }
    if (Clicked(task, kSellIds + r) && SellIds[static_cast<size_t>(row)]) {
      PlayClick();
      OpenSellPad(Top + row);
    }
  }
  // Column 2 has no sortable head.
  for (int32_t column : {1, 3, 4, 5, 6}) {
    if (Clicked(task, kHeadIds + static_cast<uint32_t>(column))) Sort(column);
  }
  // Only the name keys light a row; the highlight's y is the hovered row times 25.
  const uint32_t hover = engine::gMouseObj ? engine::gMouseObj->idUnderPointer : 0;
  if (Highlight) {
    const bool over = hover >= kNameIds && hover < kNameIds + kRows;
    Highlight->Show(over);
    if (over) Highlight->Y = static_cast<int32_t>(hover - kNameIds) * kRowStep;
  }
  const int32_t hour = gGameWorld ? gGameWorld->HourOfDay : 0;
  // The hour text is formatted only when the game hour changes.
  if (hour != DrawnHour && HourText) {
    DrawnHour = hour;
    char line[32];
    std::snprintf(line, sizeof line, StockText(eStockText::kHour), hour);
    HourText->SetText(20, 320, line);
    HourText->ControlId = kHourId;
  }
  // Besides explicit requests and scrolling, a phase change redraws the table unless the phase is
  // held.
  if (Redraw || Top != DrawnTop || (!gStockPhaseHold && gStockPhase != DrawnPhase)) RefreshTable();
}

void OpenStockPanel() {
  if (!gGameWorld) return;
  // Each refusal shows a play message and opens nothing.
  if (!gGameWorld->Scenario.StockMarketEnabled) return ShowPlayMessage(kMessageNoMarket);
  if (gGameWorld->MarketClosed) return ShowPlayMessage(kMessageMarketClosed);
  OpenDialogOnce(gStockPanel, kClass);
}

void CloseStockPanel() {
  if (gStockPanel) CloseDialog(gStockPanel->Task, false);
}

cStockPanel* CurrentStockPanel() {
  return gStockPanel;
}

engine::cTASK* StockPanelTask() {
  return gStockPanel ? gStockPanel->Task : nullptr;
}

// Deletes the panel directly, without Close's child-window, list and slot handling.
void ResetStockPanel() {
  delete gStockPanel;
  gStockPanel = nullptr;
}

}  // namespace client
