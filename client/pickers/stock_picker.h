// The stock picker: a dialog listing the listed stocks for the stock cards and the suspend-trading skill;
// a click on a row that can be chosen sends the use with that stock.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cStockPicker {
 public:
  static constexpr int kRows = 10;
  static constexpr uint32_t kDragBarId = 1800, kCloseId = 1801, kRowIds = 1810;
  static constexpr uint32_t kStepUpId = 1830, kStepDownId = 1831, kThumbId = 1832;
  // The stock market bank's entry and its frames.
  static constexpr uint32_t kEntry = 7;
  static constexpr int32_t kBackground = 0, kDragBar = 1, kClose = 2, kClosePressed = 3, kRow = 4,
                           kHighlight = 5, kStepUp = 6, kStepDown = 7, kThumb = 8, kLimitUp = 9,
                           kLimitDown = 11;

  // The listed stocks (not bankrupt) in the market's order, ended by -1.
  void BuildList();
  // The rows from the top row, the totals.
  void Refresh();
  // The stock of a shown row, -1 for a row that cannot be chosen (suspended or past the list).
  int32_t StockOfRow(int row) const;

  std::vector<int32_t> List;
  int32_t Top = 0;
  int32_t DrawnTop = -1;
  int32_t DrawnPhase = -1;
  engine::sScrollRange Range{};
  engine::cTASK* Task = nullptr;
  engine::cLAYER* Highlight = nullptr;
  engine::cLAYER* Total = nullptr;
  engine::cLAYER* Cost = nullptr;
  std::array<engine::cLAYER*, kRows> RowButtons{};
  std::array<engine::cLAYER*, kRows> RowTexts{};
  std::array<bool, kRows> Choosable{};
  engine::sTextStyle Rising{}, Falling{}, Plain{}, Label{}, Heads{};
};

void OpenStockPicker();
void CloseStockPicker();
bool StockPickerOpen();
cStockPicker* CurrentStockPicker();
void ResetStockPicker();

}  // namespace client
