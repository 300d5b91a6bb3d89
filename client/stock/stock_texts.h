// The Big5 texts of the stock panel, the holdings list and the market window, by name.
#pragma once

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

}  // namespace client
