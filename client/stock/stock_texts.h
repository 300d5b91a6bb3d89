// The Big5 texts of the stock panel, the holdings list and the market window, by name.
#pragma once

#include <string>

namespace client {

enum class eStockText {
  kStockName,   // column head and label
  kPrice,       // price
  kChange,      // change
  kSellOrders,  // lots offered
  kBuyOrders,   // lots wanted
  kHeld,        // shares held
  kAverage,     // average cost
  kRise,        // change in percent
  kHigh,        // historic high
  kLow,         // historic low
  kDaily,       // daily chart
  kIntraday,    // intraday chart
  kHour,        // "%2d" the hour of the day, after two wide spaces
  kHourEnd,     // ":00" and two wide spaces
  kNoOrders,    // "0" and two wide spaces
  kCount,
};

const char* StockText(eStockText text);

// A company's name as the tables' name column holds it: at most twelve bytes, cut after its last whole
// character, so that a longer name leaves the figures beside it in their columns.
std::string StockNameColumn(const char* name);

}  // namespace client
