// The stock market window.
#include "client/stock/stock_market_window.h"

#include <algorithm>
#include <cstdio>

#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/core/stock_pictures.h"
#include "client/dialogs/bank_dialog.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/world/stock_phase.h"
#include "client/stock/share_trade.h"
#include "client/stock/stock_list.h"
#include "client/stock/stock_panel.h"
#include "client/stock/stock_quote.h"
#include "client/stock/stock_texts.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "engine/display/mouse.h"
#include "engine/pictures/pic_data.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/world/news_database.h"

namespace client {

namespace {

namespace pics = stock_pictures;

// Name passed to TraceDelete when the window is destroyed.
constexpr const char* kName = "cStockMarketWindow";
// Index into gPlayDialogTasks: Create stores the window's task there and Close clears it.
constexpr int kWindowSlot = 9;
// Y of the eight labels, 30 apart, from the name row down to the low row; each value text is drawn
// one pixel above its label's y.
constexpr int32_t kLabelY[] = {39, 69, 99, 129, 159, 189, 219, 249};
// Y of the six axis labels from the bottom of the charts up, 50 apart; label j of each scale is
// drawn at kAxisY[j].
constexpr int32_t kAxisY[] = {280, 230, 180, 130, 80, 30};

// The one open window, or null. Create, Run and Close all reach it through this pointer, so it
// must be set before the task's first call.
cStockMarketWindow* gStockMarketWindow = nullptr;

void* Picture(engine::cTASK* task, uint32_t entry, int32_t frame) {
  return DialogPicture(task, gRezadoZarivoBank, entry, frame);
}

// Returns the new layer, or null when none was made; callers keep the null and SetText skips it.
engine::cLAYER* Text(engine::cTASK* task, const engine::sTextStyle* style, int32_t x, int32_t y,
                     const char* line) {
  engine::cLAYER* layer = task->NewLayer();
  if (layer) {
    layer->NormalStyle = style;
    layer->SetText(x, y, line);
  }
  return layer;
}

void SetText(engine::cLAYER* layer, int32_t x, int32_t y, const char* line) {
  if (layer) layer->SetText(x, y, line);
}

// Nulls each pointer after freeing it, so the destructor can run after any number of DrawCharts
// calls without freeing a picture twice.
void FreeCharts(cStockMarketWindow& window) {
  if (window.Daily) engine::FreePicData(window.Daily);
  window.Daily = nullptr;
  for (engine::cPICDATA*& picture : window.Intraday) {
    if (picture) engine::FreePicData(picture);
    picture = nullptr;
  }
}

// The slot is filled before Build so the task is registered while the window builds its layers.
void Create(engine::cTASK* task) {
  gPlayDialogTasks[kWindowSlot] = task;
  gStockMarketWindow->Build(task);
  ShellLog("stock window open %d", gStockMarketWindow->Company);
}

void Run(engine::cTASK*) {
  gStockMarketWindow->Step();
}

// The open-dialog count is lowered but never below zero. After this the global is null, so Run
// must not be called for this task again.
void Close(engine::cTASK*) {
  if (gOpenDialogCount > 0) --gOpenDialogCount;
  TraceDelete(kName, gStockMarketWindow != nullptr);
  delete gStockMarketWindow;
  gStockMarketWindow = nullptr;
  gPlayDialogTasks[kWindowSlot] = nullptr;
  ShellLog("stock window closed");
}

constexpr sDialogClass kClass{kName, &Create, &Run, &Close};

// The window's company in the list as it stands now (the panel may have sorted it again).
int32_t ListPosition(int32_t company) {
  const auto at = std::find(gStockList.begin(), gStockList.end(), company);
  return at == gStockList.end() ? -1 : static_cast<int32_t>(at - gStockList.begin());
}

}  // namespace

cStockMarketWindow::~cStockMarketWindow() {
  FreeCharts(*this);
}

// Record must already point at the company, since the labels, order digits and high and low all
// read it here.
void cStockMarketWindow::Build(engine::cTASK* task) {
  Task = task;
  PlaceDialogTask(25, 72, task);
  InitPlainTextStyle(&Black, 15, 15, 0);
  InitPlainTextStyle(&White, 13, 13, 0xFFFFFF);
  if (engine::cLAYER* back = task->NewLayer())
    back->SetPicture(Picture(task, pics::kWindowEntry, pics::kWindowBackground));
  AddDragBar(task, gRezadoZarivoBank, pics::kWindowEntry, kDragBarId, pics::kWindowDragBar);
  AddButton(task, gRezadoZarivoBank, pics::kWindowEntry, kCloseId, pics::kWindowClose, pics::kWindowClose,
            pics::kWindowClosePressed);
  BuyKey = task->NewLayer();
  SellKey = task->NewLayer();
  static constexpr eStockText kLabels[] = {
      eStockText::kStockName, eStockText::kPrice, eStockText::kChange, eStockText::kSellOrders,
      eStockText::kBuyOrders, eStockText::kRise,  eStockText::kHigh,   eStockText::kLow};
  for (size_t k = 0; k < 8; ++k) Text(task, &Black, 18, kLabelY[k], StockText(kLabels[k]));
  Text(task, &Black, 271, 308, StockText(eStockText::kDaily));
  Text(task, &Black, 470, 308, StockText(eStockText::kIntraday));
  Text(task, &Black, 85, 39, Record->Name);
  void* digits = Picture(task, pics::kDigitsEntry, -1);
  // The digit layers keep pointers into the company record, so the order counts follow the record
  // without a redraw; the record must outlive the window.
  int32_t* orders[2] = {&Record->SharesOffered, &Record->SharesWanted};
  for (size_t k = 0; k < 2; ++k) {
    OrderDigits[k] = task->NewLayer();
    if (OrderDigits[k])
      OrderDigits[k]->SetDigits(100, k ? 158 : 128, pics::kDigitAdvance, digits, orders[k], "%d");
    NoOrders[k] = Text(task, &Black, 130, k ? 158 : 128, StockText(eStockText::kNoOrders));
  }
  PriceText = Text(task, &Black, 90, 68, "");
  ChangeText = Text(task, &Black, 90, 98, "");
  PercentText = Text(task, &Black, 90, 188, "");
  HighText = Text(task, &Black, 90, 218, "");
  LowText = Text(task, &Black, 90, 248, "");
  // The historic high and low come from every entry of the price history; DrawCharts only widens
  // them later.
  Highest = Lowest = Record->PriceHistory[0];
  for (int32_t close : Record->PriceHistory) {
    Highest = std::max(Highest, close);
    Lowest = std::min(Lowest, close);
  }
  // The axis digit layers point at the scales' label fields, so assigning a new scale in
  // DrawCharts updates the shown numbers in place.
  for (size_t j = 0; j < 6; ++j) {
    if (engine::cLAYER* daily = task->NewLayer())
      daily->SetDigits(163, kAxisY[j], pics::kDigitAdvance, digits, &DailyAxis.Labels[j], "%d");
    if (engine::cLAYER* intraday = task->NewLayer())
      intraday->SetDigits(388, kAxisY[j], pics::kDigitAdvance, digits, &IntradayAxis.Labels[j], "%d");
  }
  DailyLayer = task->NewLayer();
  IntradayLayer = task->NewLayer();
  for (engine::cLAYER* chart : {DailyLayer, IntradayLayer}) {
    if (!chart) continue;
    chart->X = chart == DailyLayer ? 192 : 416;
    chart->Y = 36;
  }
  // Charts come first because RefreshQuote picks the intraday picture that DrawCharts makes.
  DrawCharts();
  RefreshQuote();
}

void cStockMarketWindow::DrawCharts() {
  const localserver::sCompany& c = *Record;
  // Only entry 0 of the history is folded into the high and low on a redraw.
  Highest = std::max(Highest, c.PriceHistory[0]);
  Lowest = std::min(Lowest, c.PriceHistory[0]);
  // The old pictures are freed before the new ones are drawn.
  FreeCharts(*this);
  DailyAxis = DailyScale(Highest, Lowest);
  Daily = DrawDailyChart(c.PriceHistory, localserver::kPriceHistoryDays, DailyAxis);
  IntradayAxis = IntradayScale(c.Price);
  DrawIntradayCharts(c.Price, c.PeriodPrice, IntradayAxis, &Intraday);
  if (DailyLayer) DailyLayer->SetPicture(Daily);
  // One intraday picture per phase; the game phase modulo kChartPhases picks the one shown.
  if (IntradayLayer) IntradayLayer->SetPicture(Intraday[gStockPhase % kChartPhases]);
  char line[24];
  // Prices are in hundredths: 12345 prints as " 123.45".
  std::snprintf(line, sizeof line, "%4d.%02d", Highest / 100, Highest % 100);
  SetText(HighText, 90, 218, line);
  std::snprintf(line, sizeof line, "%4d.%02d", Lowest / 100, Lowest % 100);
  SetText(LowText, 90, 248, line);
  QuoteReady = true;
}

void cStockMarketWindow::RefreshQuote() {
  const localserver::sCompany& c = *Record;
  // Noting the phase lets Step skip a refresh until the phase moves on.
  DrawnPhase = gStockPhase;
  const sStockQuote q = QuoteOf(c);
  std::snprintf(Price, sizeof Price, "%4d.%02d", q.Price / 100, q.Price % 100);
  SetText(PriceText, 90, 68, Price);
  const bool pending = gShareTradePending != 0;
  // The window's test of the deposit is in whole units, the panel's in hundredths: intended.
  bool buy = !(LocalDeposit() < q.Price / 100 || c.SharesOffered == 0 || pending);
  bool sell = LocalHolding(Company).Shares > 0 && c.SharesWanted > 0 && !pending;
  // The sign is printed apart from the size, so a change of -50 shows as "-  0.50" even though its
  // whole part is 0.
  const int32_t change = q.Price - q.Previous, size = change < 0 ? -change : change;
  std::snprintf(Change, sizeof Change, "%c%3d.%02d", change < 0 ? '-' : ' ', size / 100, size % 100);
  SetText(ChangeText, 90, 98, Change);
  // Percent with two decimals from integer maths: size 37 on previous 1200 gives whole 3700/1200 =
  // 3 and hundredths 370000/1200 % 100 = 8, shown as "  3.08 %". The 64-bit products keep
  // size*10000 from overflowing.
  if (q.Previous != 0) {
    const int64_t whole = int64_t{size} * 100 / q.Previous,
                  hundredths = int64_t{size} * 10000 / q.Previous % 100;
    std::snprintf(Percent, sizeof Percent, "%c%3d.%02d %%", change < 0 ? '-' : ' ', static_cast<int>(whole),
                  static_cast<int>(hundredths));
  } else {
    // With no previous price there is nothing to divide by, so dashes are shown.
    std::snprintf(Percent, sizeof Percent, "   -.-- %%");
  }
  SetText(PercentText, 90, 188, Percent);
  // A limit overrides the deposit and holding tests: up limit blocks buying, down limit blocks
  // selling.
  if (q.UpLimit) buy = false;
  if (q.DownLimit) sell = false;
  // At up limit the sell-order count (shares offered) is replaced by the no-orders text, at down
  // limit the buy-order count (shares wanted).
  const bool shown[2] = {!q.UpLimit, !q.DownLimit};
  for (size_t k = 0; k < 2; ++k) {
    if (OrderDigits[k]) OrderDigits[k]->Show(shown[k]);
    if (NoOrders[k]) NoOrders[k]->Show(!shown[k]);
  }
  // Zero marks a key inert; Step only acts on a click when this id is nonzero.
  BuyShown = buy ? kBuyId : 0;
  SellShown = sell ? kSellId : 0;
  // An inert key uses the inert frame for every state; an active key uses its normal frame and the
  // next frame as the pressed one.
  const auto key = [this](engine::cLAYER* layer, uint32_t id, int32_t inert, int32_t normal) {
    if (!layer) return;
    void* up = Picture(Task, pics::kWindowEntry, id ? normal : inert);
    void* down = Picture(Task, pics::kWindowEntry, id ? normal + 1 : inert);
    layer->SetButton(id, up, up, down);
  };
  key(BuyKey, BuyShown, pics::kWindowBuyInert, pics::kWindowBuy);
  key(SellKey, SellShown, pics::kWindowSellInert, pics::kWindowSell);
  if (IntradayLayer) IntradayLayer->SetPicture(Intraday[gStockPhase % kChartPhases]);
}

// Toggle starts at kNoToggle, which is nonzero, so the first press points at the buy key (Toggle
// 0, +80) and presses then alternate with the sell key (Toggle 1, +150).
void cStockMarketWindow::ToggleKey() {
  const bool toBuy = Toggle != 0;
  Toggle = toBuy ? 0 : 1;
  if (engine::gMouseObj && Task)
    engine::gMouseObj->SetPos(*Task->XPointer + (toBuy ? 80 : 150), *Task->YPointer + 370);
}

void cStockMarketWindow::Step() {
  engine::cTASK* task = Task;
  // Keys are only taken while no number pad is open, so the pad keeps its own Tab, arrows and
  // Space.
  if (!NumberPadTask()) {
    if (TakeKey(kScanTab) || TakeKey(kScanLeft) || TakeKey(kScanRight)) ToggleKey();
    if (TakeKey(kScanSpace)) return CloseDialog(task);
  }
  if (Clicked(task, kCloseId)) return CloseDialog(task);
  // A click on an inert key is ignored because its shown id is 0.
  if (Clicked(task, kBuyId) && BuyShown) {
    PlayClick();
    OpenBuyPad(ListPosition(Company));
  }
  if (Clicked(task, kSellId) && SellShown) {
    PlayClick();
    OpenSellPad(ListPosition(Company));
  }
  // A requested redraw rebuilds the charts and then the quote; QuoteReady stays false between the
  // two. Otherwise the quote alone follows a phase change, but not while the phase is held.
  if (ChartRedraw) {
    ChartRedraw = false;
    QuoteReady = false;
    DrawCharts();
    RefreshQuote();
  } else if (QuoteReady && !gStockPhaseHold && gStockPhase != DrawnPhase) {
    RefreshQuote();
  }
  if (Cancelled(task)) CloseDialog(task);
}

// The row counts from the panel's top row; a missing or suspended company opens nothing.
void OpenStockMarketWindow(int32_t row) {
  const cStockPanel* panel = CurrentStockPanel();
  const int32_t company = StockListCompany((panel ? panel->Top : 0) + row);
  localserver::sCompany* record = WorldCompany(company);
  if (!record || record->SuspendHours > 0) return;
  // The lambda fills the company, row and record that Build reads, so these must be in place
  // before Build runs.
  OpenDialogOnce(gStockMarketWindow, kClass, [&](cStockMarketWindow& window) {
    window.Company = company;
    window.PanelRow = row;
    window.Record = record;
  });
}

void CloseStockMarketWindow(int32_t company) {
  if (!gStockMarketWindow || (company >= 0 && gStockMarketWindow->Company != company)) return;
  CloseDialog(gStockMarketWindow->Task, false);
}

// Only sets the flag; the redraw happens in the window's next Step.
void RedrawStockMarketWindow(int32_t company) {
  if (gStockMarketWindow && (company < 0 || gStockMarketWindow->Company == company))
    gStockMarketWindow->ChartRedraw = true;
}

bool StockMarketWindowOpen() {
  return gStockMarketWindow != nullptr;
}

cStockMarketWindow* CurrentStockMarketWindow() {
  return gStockMarketWindow;
}

// Deletes the window directly, leaving the task slot and open-dialog count as they are.
void ResetStockMarketWindow() {
  delete gStockMarketWindow;
  gStockMarketWindow = nullptr;
}

}  // namespace client
