// The table of the stock windows' texts, converted to Big5 once.
#include "client/stock/stock_texts.h"

#include "client/core/big5_texts.h"
#include "client/ui/text_helpers.h"

namespace client {

namespace {

constexpr size_t kTexts = static_cast<size_t>(eStockText::kCount);
constexpr size_t kNameColumn = 12;

constexpr const char* kUtf8Texts[kTexts] = {
    "股票名稱",  // stock name
    "成交價",    // price
    "漲跌價",    // change
    "委賣張數",  // lots offered
    "委買張數",  // lots wanted
    "已持有數",  // shares held
    "平均成本",  // average cost
    "價漲幅",    // change in percent
    "歷史高價",  // historic high
    "歷史低價",  // historic low
    "日線圖",    // daily chart
    "盤中走勢",  // intraday chart
    "　　%2d",   // the hour of the day
    ":00　　",   // o'clock
    "0　　",     // no orders
};

}  // namespace

const char* StockText(eStockText text) {
  static const cBig5Texts<kTexts> texts(kUtf8Texts);
  return texts[static_cast<size_t>(text)];
}

std::string StockNameColumn(const char* name) {
  char column[kNameColumn + 1];
  CopyCutText(column, sizeof column, name);
  return column;
}

}  // namespace client
