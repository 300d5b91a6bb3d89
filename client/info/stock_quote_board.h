// The stock quote board: a modal list of a player's stock holdings with the company's price of the stock
// phase, its change, the orders and the average cost, and the holdings' market value and cost.
#pragma once

#include <array>
#include <cstdint>

#include "client/players/money_text.h"
#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

// The stocks page's button that opens the board.
constexpr uint32_t kQuoteBoardButtonId = 6200;

class cStockQuoteBoard {
 public:
  static constexpr int kRows = 10;
  // seat -1: the local player.
  cStockQuoteBoard(engine::cBANKREAD* bank, int32_t seat);
  ~cStockQuoteBoard();
  cStockQuoteBoard(const cStockQuoteBoard&) = delete;
  cStockQuoteBoard& operator=(const cStockQuoteBoard&) = delete;

  // The totals and the rows from the first one shown.
  void Refresh();
  // Registers the board's task; false when the task list is closing or missing.
  bool OpenQuoteTask();

  engine::cBANKREAD* Bank;
  int32_t Seat;
  engine::cTASK* Task = nullptr;
  engine::sScrollRange Range{};
  int32_t Holdings = 0;
  int32_t FirstRow = 0;
  cMoneyText MarketValue{0, 1}, TotalCost{0, 1};
  engine::cLAYER* ValueText = nullptr;
  engine::cLAYER* CostText = nullptr;
  std::array<engine::cLAYER*, kRows> Rows{};
  std::array<char[200], kRows> RowTexts{};
  engine::sTextStyle DarkStyle{}, LightStyle{};
};

extern cStockQuoteBoard* gStockQuoteBoard;

// Opens the board for a seat (-1: the local player) unless one is open.
void OpenStockQuoteBoard(engine::cBANKREAD* bank, int32_t seat);
// A row of the board: company name, price, change, buy and sell lots, shares held, average cost.
void FormatQuoteRow(char (&text)[200], const char* company, int32_t price, int32_t change, int32_t buyLots,
                    int32_t sellLots, uint32_t shares, uint32_t averageCost);
// The total (0 market value, 1 cost) under the pointer, or -1.
int32_t StockBoardTotalAtPointer();
// The same test at a point from the board's position.
int32_t StockBoardTotalAt(int32_t x, int32_t y);

}  // namespace client
