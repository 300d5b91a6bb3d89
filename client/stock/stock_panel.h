// The stock panel: the sortable table of the listed companies with the local player's holdings, a buy and a
// sell key per row, the game hour and the player's stock totals, and the keys to the holdings list and to
// each company's market window.
#pragma once

#include <array>
#include <cstdint>

#include "client/players/money_text.h"
#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cStockPanel {
 public:
  static constexpr int kRows = 10;
  static constexpr uint32_t kDragBarId = 1200, kListId = 1201, kCloseId = 1202, kHourId = 1203,
                            kValueId = 1204, kCostId = 1205, kDepositId = 1206, kUpId = 1210, kDownId = 1211,
                            kThumbId = 1212, kNameIds = 1220, kBuyIds = 1230, kSellIds = 1240,
                            kHeadIds = 1250;
  static constexpr int32_t kNoCursor = 255;

  void Build(engine::cTASK* task);
  // The ten rows from the top row, and the totals.
  void RefreshTable();
  // The scroll maximum from the listed stocks again, the top row within it, a redraw.
  void UpdateScrollRange();
  // Keyboard cursor: 1 Up, 2 Down, 3 Page Up, 4 Page Down, 5 Home, 6 End, 7 Tab (the next column).
  void KeyMove(int32_t code);
  // A click on a column head: the list sorted by it, the arrow there, the top row 0.
  void Sort(int32_t column);
  void Step();

  engine::cTASK* Task = nullptr;
  bool Redraw = false;
  engine::cLAYER* Highlight = nullptr;
  int32_t DrawnPhase = -1;
  int32_t DrawnTop = -1;
  int32_t DrawnHour = -1;
  int32_t Top = 0;
  engine::cLAYER* SortArrow = nullptr;
  cMoneyText Deposit{0, 0}, Cost{0, 0}, Value{0, 0};
  engine::cLAYER* DepositText = nullptr;
  engine::cLAYER* CostText = nullptr;
  engine::cLAYER* ValueText = nullptr;
  engine::cLAYER* HourText = nullptr;
  int32_t CursorRow = kNoCursor, CursorColumn = kNoCursor;
  engine::sTextStyle Rising{}, Falling{}, Plain{}, Totals{}, Black{}, Heads{};
  engine::sScrollRange Range{};
  std::array<engine::cLAYER*, kRows> Names{}, Buys{}, Sells{}, Texts{};
  // What the rows show (the buy and sell keys' ids, 0 when inert), for the tests and the keyboard.
  std::array<uint32_t, kRows> BuyIds{}, SellIds{}, NameIds{};
  std::array<char[160], kRows> Lines{};
};

// Refused with a play message when the map has no stock market or the market is closed; otherwise the
// panel opens unless it is open.
void OpenStockPanel();
void CloseStockPanel();
cStockPanel* CurrentStockPanel();
engine::cTASK* StockPanelTask();
void ResetStockPanel();

}  // namespace client
