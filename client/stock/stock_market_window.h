// The stock market window: one company in detail, with its price, change, order books, historic high and
// low, the daily and intraday charts, and a buy key and a sell key.
#pragma once

#include <array>
#include <cstdint>

#include "client/stock/stock_charts.h"
#include "engine/display/text_style.h"

namespace engine {
class cLAYER;
class cTASK;
struct cPICDATA;
}  // namespace engine

namespace localserver {
struct sCompany;
}

namespace client {

class cStockMarketWindow {
 public:
  static constexpr uint32_t kDragBarId = 1260, kCloseId = 1261, kBuyId = 1262, kSellId = 1263;
  static constexpr uint8_t kNoToggle = 255;

  ~cStockMarketWindow();
  void Build(engine::cTASK* task);
  // The charts and their scales again from the company's history and phases; the high and low.
  void DrawCharts();
  // The price, the keys, the change and its percentage, the order books and the phase's chart.
  void RefreshQuote();
  // The pointer between the buy key and the sell key.
  void ToggleKey();
  void Step();

  int32_t DrawnPhase = -1;
  bool ChartRedraw = false;
  bool QuoteReady = false;
  int32_t Company = -1;
  int32_t PanelRow = 0;
  uint8_t Toggle = kNoToggle;
  int32_t Highest = 0, Lowest = 0;
  localserver::sCompany* Record = nullptr;
  engine::cTASK* Task = nullptr;
  engine::cPICDATA* Daily = nullptr;
  std::array<engine::cPICDATA*, kChartPhases> Intraday{};
  engine::cLAYER* DailyLayer = nullptr;
  engine::cLAYER* IntradayLayer = nullptr;
  engine::cLAYER* PriceText = nullptr;
  engine::cLAYER* ChangeText = nullptr;
  engine::cLAYER* PercentText = nullptr;
  engine::cLAYER* HighText = nullptr;
  engine::cLAYER* LowText = nullptr;
  engine::cLAYER* BuyKey = nullptr;
  engine::cLAYER* SellKey = nullptr;
  std::array<engine::cLAYER*, 2> OrderDigits{}, NoOrders{};
  sChartScale DailyAxis{}, IntradayAxis{};
  engine::sTextStyle Black{}, White{};
  // What the window shows, for the tests: the keys' ids (0 inert) and the texts.
  uint32_t BuyShown = 0, SellShown = 0;
  char Price[24] = {}, Change[24] = {}, Percent[24] = {};
};

// Unless open: the window of the company in the stock panel's row (from its top row).
void OpenStockMarketWindow(int32_t row);
// Closes the window when it shows the company (-1: whatever it shows).
void CloseStockMarketWindow(int32_t company);
// Marks the window for a redraw when it shows the company (-1: whatever it shows).
void RedrawStockMarketWindow(int32_t company);
bool StockMarketWindowOpen();
cStockMarketWindow* CurrentStockMarketWindow();
void ResetStockMarketWindow();

}  // namespace client
