// The stock quote board.
#include "client/info/stock_quote_board.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/core/info_pictures.h"
#include "client/core/shell_state.h"
#include "client/dialogs/dialog_frame.h"
#include "client/info/info_texts.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "engine/display/mouse.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {

// Set by the constructor and cleared by the destructor. The task callbacks reach the board only
// through this pointer.
cStockQuoteBoard* gStockQuoteBoard = nullptr;

namespace {

// The board's pictures (interface bank entry 9): the background, the drag bar, close, scroll up and down
// (normal, pressed) and the thumb.
constexpr uint32_t kBoardEntry = info_pictures::kQuoteBoardEntry;
constexpr uint32_t kCloseId = 7000, kScrollUpId = 7010, kScrollDownId = 7011, kThumbId = 7012,
                   kDragBarId = 7040, kBackgroundId = 7049;
// The board's offset from gBoardTask's position.
constexpr int32_t kOffsetX = 35, kOffsetY = 80;
// The thumb's track (x, top and length in pixels), used each frame to fill Range.
constexpr int32_t kTrackX = 538, kTrackTop = 80, kTrackLength = 230;
// The ten rows start at y 83 and step 25 pixels, so the last row sits at y 308.
constexpr int32_t kRowX = 17, kRowTop = 83, kRowStep = 25;
constexpr int32_t kPlainStyle = 2;

// Both of the board's styles come from this and differ only in colour.
engine::sTextStyle Plain(uint32_t colour) {
  return {15, 15, 0, 0, kPlainStyle, 0, 0, static_cast<int32_t>(colour), 0, 0, 0, 0, 0};
}

// A negative seat means the local player; otherwise PlayerAtSeat chooses.
const cPLAYER* ChosenPlayer(int32_t seat) {
  if (seat < 0) return gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  return PlayerAtSeat(seat);
}

// Hundredths as whole part, point and two digits, a negative value with its sign.
struct sHundredths {
  const char* Sign;
  int64_t Whole;
  int64_t Cents;
};
// Example: 12345 gives "", 123, 45; -50 gives "-", 0, 50.
sHundredths Split(int64_t value) {
  const int64_t magnitude = value < 0 ? -value : value;
  return {value < 0 ? "-" : "", magnitude / 100, magnitude % 100};
}

// Returns null when the task gives no layer. Refresh skips null rows, and SetText ignores them.
engine::cLAYER* Text(engine::cTASK* task, int32_t x, int32_t y, const char* text,
                     const engine::sTextStyle* style) {
  engine::cLAYER* layer = task->NewLayer();
  if (!layer) return nullptr;
  layer->SetText(x, y, text);
  layer->NormalStyle = style;
  return layer;
}

// Compares the text with the layer's current Content and sets it only on a change, so the
// per-frame Refresh leaves unchanged rows alone.
void SetText(engine::cLAYER* layer, const char* text) {
  if (!layer) return;
  const char* shown = static_cast<const char*>(layer->Content);
  if (!shown || std::strcmp(shown, text) != 0) layer->SetText(layer->X, layer->Y, text);
}

void BoardCreate(engine::cTASK* task) {
  cStockQuoteBoard& board = *gStockQuoteBoard;
  board.Task = task;
  ++gOpenDialogCount;
  // Without a board task, the dialog keeps whatever position it was given.
  if (gBoardTask) {
    *task->XPointer = *gBoardTask->XPointer + kOffsetX;
    *task->YPointer = *gBoardTask->YPointer + kOffsetY;
  }
  board.DarkStyle = Plain(0x080808);
  board.LightStyle = Plain(0xFFFFFF);
  AddButton(task, board.Bank, kBoardEntry, kBackgroundId, 0, 0, 0);
  AddDragBar(task, board.Bank, kBoardEntry, kDragBarId, 1);
  AddButton(task, board.Bank, kBoardEntry, kCloseId, 2, 2, 3);
  const auto picture = [&board, task](int32_t frame) {
    return DialogPicture(task, board.Bank, kBoardEntry, frame);
  };
  // The scroll buttons and the thumb all work on board.Range, which Refresh refills every frame.
  if (engine::cLAYER* up = task->NewLayer())
    up->SetStepButton(kScrollUpId, &board.Range, 0, picture(4), picture(4), picture(5));
  if (engine::cLAYER* down = task->NewLayer())
    down->SetStepButton(kScrollDownId, &board.Range, 1, picture(6), picture(6), picture(7));
  if (engine::cLAYER* thumb = task->NewLayer())
    thumb->SetScrollThumb(kThumbId, &board.Range, picture(8), picture(8), picture(8));
  board.ValueText = Text(task, 241, 30, "", &board.DarkStyle);
  board.CostText = Text(task, 430, 30, "", &board.DarkStyle);
  Text(task, 13, 57, InfoText(eInfoText::kQuoteHeader), &board.LightStyle);
  for (int r = 0; r < cStockQuoteBoard::kRows; ++r) {
    board.Rows[static_cast<size_t>(r)] = Text(task, kRowX, kRowTop + kRowStep * r, "", &board.DarkStyle);
  }
  // Fills the totals and rows before the first frame is drawn.
  board.Refresh();
}

void BoardRun(engine::cTASK* task) {
  cStockQuoteBoard* board = gStockQuoteBoard;
  if (!board) return;
  // Returns right after CloseDialog so a closing board is not refreshed; BoardClose then deletes
  // it.
  if (Clicked(task, kCloseId) || Cancelled(task)) {
    CloseDialog(task);
    return;
  }
  board->Refresh();
}

void BoardClose(engine::cTASK*) {
  delete gStockQuoteBoard;
}

}  // namespace

void FormatQuoteRow(char (&text)[200], const char* company, int32_t price, int32_t change, int32_t buyLots,
                    int32_t sellLots, uint32_t shares, uint32_t averageCost) {
  // Example: price 12345, change -50 and cost 980 show as "123.45", "-0.50" and "9.80". The cost
  // is unsigned, so it never gets a sign.
  const sHundredths p = Split(price), c = Split(change), a = Split(averageCost);
  // The sign stands before the whole part, so a change of -0.50 shows as "-0.50".
  char priceText[24], changeText[24], costText[24];
  std::snprintf(priceText, sizeof priceText, "%s%lld", p.Sign, static_cast<long long>(p.Whole));
  std::snprintf(changeText, sizeof changeText, "%s%lld", c.Sign, static_cast<long long>(c.Whole));
  std::snprintf(costText, sizeof costText, "%s%lld", a.Sign, static_cast<long long>(a.Whole));
  // The row buffer holds 200 bytes, and snprintf cuts a longer row there.
  std::snprintf(text, sizeof text, "%-12s %4s.%02lld %5s.%02lld %8d %8d %8u %5s.%02lld", company, priceText,
                static_cast<long long>(p.Cents), changeText, static_cast<long long>(c.Cents), buyLots,
                sellLots, shares, costText, static_cast<long long>(a.Cents));
}

cStockQuoteBoard::cStockQuoteBoard(engine::cBANKREAD* bank, int32_t seat) : Bank(bank), Seat(seat) {
  // Set before the task opens because BoardCreate reads it, and cleared again when opening fails.
  gStockQuoteBoard = this;
  if (!OpenQuoteTask()) gStockQuoteBoard = nullptr;
}

cStockQuoteBoard::~cStockQuoteBoard() {
  // Only a board whose BoardCreate ran (and so set Task) incremented the count.
  if (Task) --gOpenDialogCount;
  if (gStockQuoteBoard == this) gStockQuoteBoard = nullptr;
}

bool cStockQuoteBoard::OpenQuoteTask() {
  static const sDialogClass kClass{"cStockQuoteBoard", &BoardCreate, &BoardRun, &BoardClose};
  return NewDialogTask(kClass) != nullptr;
}

void cStockQuoteBoard::Refresh() {
  const cPLAYER* player = ChosenPlayer(Seat);
  if (!player || !gGameWorld) return;
  // The market value is shown from the low 32 bits of StockValue.
  MarketValue.SetValue(
      static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(player->StockValue))));
  TotalCost.SetValue(player->Block.StockCost);
  SetText(ValueText, MarketValue.GetText());
  SetText(CostText, TotalCost.GetText());
  Holdings = 0;
  for (const localserver::sStockHolding* node = player->HoldingsHead; node; node = node->Next) ++Holdings;
  // Example: 14 holdings with 10 rows give a maximum of 4. The last member points at FirstRow, so
  // scrolling moves it.
  Range = {0,         std::max(Holdings - kRows, 0), 1,        1, kTrackX, kTrackX,
           kTrackTop, kTrackTop + kTrackLength,      &FirstRow};
  // Keeps the first row in range after holdings shrink.
  FirstRow = std::clamp(FirstRow, 0, Range.Maximum);
  const auto& companies = gGameWorld->Companies;
  // A phase outside the market periods reads period 0's price.
  const uint32_t phase = gStockPhase < localserver::kMarketPeriods ? gStockPhase : 0;
  const localserver::sStockHolding* node = player->HoldingsHead;
  // Skips FirstRow nodes to reach the first row shown.
  for (int32_t skip = 0; node && skip < FirstRow; ++skip) node = node->Next;
  for (int r = 0; r < kRows; ++r) {
    engine::cLAYER* row = Rows[static_cast<size_t>(r)];
    if (!row) continue;
    // Nodes whose company index falls outside the company list are passed over.
    while (node && (node->Company < 0 || static_cast<size_t>(node->Company) >= companies.size()))
      node = node->Next;
    // Rows below the last holding are hidden.
    if (!node) {
      row->Show(false);
      continue;
    }
    const localserver::sCompany& company = companies[static_cast<size_t>(node->Company)];
    char name[localserver::kCompanyNameBytes + 1] = {};
    std::memcpy(name, company.Name, sizeof company.Name);
    const int32_t price = company.PeriodPrice[phase];
    const int32_t reference = company.Price;
    // Subtracted in unsigned so the difference wraps instead of overflowing. Example: price 1250
    // against 1300 gives -50, shown as "-0.50".
    const int32_t change =
        static_cast<int32_t>(static_cast<uint32_t>(price) - static_cast<uint32_t>(reference));
    FormatQuoteRow(RowTexts[static_cast<size_t>(r)], name, price, change, company.SharesWanted,
                   company.SharesOffered, node->Shares, node->AveragePrice);
    SetText(row, RowTexts[static_cast<size_t>(r)]);
    row->Show(true);
    node = node->Next;
  }
}

void OpenStockQuoteBoard(engine::cBANKREAD* bank, int32_t seat) {
  if (gStockQuoteBoard) return;
  auto* board = new cStockQuoteBoard(bank, seat);
  // A board that got no task is deleted at once. Its destructor leaves the dialog count alone
  // because Task is null.
  if (!board->Task) delete board;
}

int32_t StockBoardTotalAt(int32_t x, int32_t y) {
  // The band is y 28 to 46. x 168–349 gives 0 and x 358–539 gives 1; the gap 350–357 and
  // everything else give -1. Example: (200, 30) gives 0.
  if (y < 28 || y >= 47) return -1;
  if (x >= 168 && x < 350) return 0;
  if (x >= 358 && x < 540) return 1;
  return -1;
}

int32_t StockBoardTotalAtPointer() {
  const cStockQuoteBoard* board = gStockQuoteBoard;
  const engine::cMOUSE* mouse = engine::gMouseObj;
  if (!board || !board->Task || !mouse) return -1;
  // The pointer is made relative to the board task's position. The result is -1 when there is no
  // board, no task or no mouse.
  return StockBoardTotalAt(mouse->x - *board->Task->XPointer, mouse->y - *board->Task->YPointer);
}

}  // namespace client
