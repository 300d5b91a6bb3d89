// The stock panel's, the holdings list's and the market window's pictures in the stock market bank: entries
// 0, 1, 3 and 4 (entry 2, the players' portraits, is portrait_pictures'), and the frames of each.
#pragma once

#include <cstdint>

namespace client {

namespace stock_pictures {

// Entry 0, the stock panel (at 0, 65 of the board): rows of 25 pixels from y 60 (a row's layers stand at
// y = 25 x row), the buy and sell keys at the right of a row, the holdings-list key, the scroll keys and the
// column heads.
inline constexpr uint32_t kPanelEntry = 0;
enum ePanelFrame : int32_t {
  kPanelBackground = 0,
  kPanelDragBar = 1,
  kNameLimitUp = 2,
  kName = 3,
  kNameLimitDown = 4,
  kHighlight = 5,
  kListKey = 7,
  kBuyKey = 10,
  kBuyPressed = 11,
  kBuyInert = 12,
  kSellKey = 13,
  kSellPressed = 14,
  kSellInert = 15,
  kPanelClose = 16,
  kPanelClosePressed = 17,
  kPanelUp = 18,
  kPanelDown = 20,
  kPanelThumb = 22,
  kArrowDescending = 24,
  kArrowAscending = 25,
  kColumnHead = 26,
};

// Entry 1, the holdings list (at 15, 80 of the board).
inline constexpr uint32_t kListEntry = 1;
enum eListFrame : int32_t {
  kListBackground = 0,
  kListDragBar = 1,
  kListClose = 2,
  kListClosePressed = 3,
  kListUp = 4,
  kListDown = 6,
  kListThumb = 8,
};

// Entry 3, the market window (at 25, 72 of the board): the charts stand at (192, 36) and (416, 36).
inline constexpr uint32_t kWindowEntry = 3;
enum eWindowFrame : int32_t {
  kWindowBackground = 0,
  kWindowClose = 1,
  kWindowClosePressed = 2,
  kWindowDragBar = 3,
  kWindowBuyInert = 4,
  kWindowBuy = 5,
  kWindowBuyPressed = 6,
  kWindowSellInert = 7,
  kWindowSell = 8,
  kWindowSellPressed = 9,
};

// Entry 4, the digits of the market window.
inline constexpr uint32_t kDigitsEntry = 4;
inline constexpr int32_t kDigitAdvance = 9;

}  // namespace stock_pictures

}  // namespace client
