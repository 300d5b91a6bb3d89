// The plans of the stock panel, the holdings list and the market window in the stock market bank
// (client/core/stock_pictures.h): each frame a panel at its place in its window. Labels in letters and
// digits.
#pragma once

#include <array>
#include <cstdint>

#include "client/core/stock_pictures.h"
#include "tools/dialog_picture_plans.h"
#include "tools/panel_signs.h"
#include "tools/picture_plans.h"

namespace tools {

namespace stock_plans {

using namespace client::stock_pictures;
using dialog_plans::kButtonColour;
using dialog_plans::kNumbers;
using dialog_plans::kPressedColour;

inline constexpr uint32_t kGround = 0x403828, kTitle = 0x98B8D0, kInert = 0x707070, kThumb = 0x3050C0;

// Entry 0, the stock panel (at 0, 65 of the board): rows of 25 pixels from y 60 (a row's layers stand at
// y = 25 x row), the buy and sell keys at the right of a row, the holdings-list key, the scroll keys and the
// column heads.
inline constexpr auto kPanelPanels = [] {
  std::array<sPanelPlan, 32> panels{};
  panels.fill({0, 0, 4, 4, kGround, ""});
  panels[0] = {0, 0, 640, 345, kGround, ""};
  panels[1] = {0, 0, 614, 18, kTitle, "STOCK MARKET"};
  panels[2] = {2, 60, 112, 23, 0x3030A0, ""};
  panels[3] = {2, 60, 112, 23, 0x605848, ""};
  panels[4] = {2, 60, 112, 23, 0x30A030, ""};
  panels[5] = {0, 60, 4, 23, 0x30E0F8, ""};
  panels[7] = {560, 322, 70, 20, kButtonColour, "LIST"};
  panels[8] = {560, 322, 70, 20, kButtonColour, "LIST"};
  panels[9] = {560, 322, 70, 20, kPressedColour, "LIST"};
  panels[10] = {542, 60, 38, 22, kButtonColour, "BUY"};
  panels[11] = {542, 60, 38, 22, kPressedColour, "BUY"};
  panels[12] = {542, 60, 38, 22, kInert, "BUY"};
  panels[13] = {584, 60, 38, 22, kButtonColour, "SELL"};
  panels[14] = {584, 60, 38, 22, kPressedColour, "SELL"};
  panels[15] = {584, 60, 38, 22, kInert, "SELL"};
  panels[16] = {618, 1, 20, 16, kButtonColour, kCloseSign};
  panels[17] = {618, 1, 20, 16, kPressedColour, kCloseSign};
  panels[18] = {624, 60, 14, 16, kButtonColour, kUpSign};
  panels[19] = {624, 60, 14, 16, kPressedColour, kUpSign};
  panels[20] = {624, 297, 14, 16, kButtonColour, kDownSign};
  panels[21] = {624, 297, 14, 16, kPressedColour, kDownSign};
  panels[22] = {624, 78, 14, 14, kThumb, ""};
  panels[24] = {166, 40, 12, 12, 0x30E0F8, "V"};
  panels[25] = {166, 40, 12, 12, 0x30E0F8, "A"};
  constexpr int16_t kHeadX[] = {122, 202, 257, 332, 407, 482};
  for (size_t k = 0; k < 6; ++k) panels[26 + k] = {kHeadX[k], 36, 72, 18, 0x504838, ""};
  return panels;
}();

// Entry 1, the holdings list (at 15, 80 of the board).
inline constexpr sPanelPlan kListPanels[] = {{0, 0, 610, 335, kGround, ""},
                                             {0, 0, 585, 18, kTitle, "HOLDINGS"},
                                             {588, 1, 20, 16, kButtonColour, kCloseSign},
                                             {588, 1, 20, 16, kPressedColour, kCloseSign},
                                             {592, 60, 14, 16, kButtonColour, kUpSign},
                                             {592, 60, 14, 16, kPressedColour, kUpSign},
                                             {592, 300, 14, 16, kButtonColour, kDownSign},
                                             {592, 300, 14, 16, kPressedColour, kDownSign},
                                             {592, 78, 14, 14, kThumb, ""}};

// Entry 3, the market window (at 25, 72 of the board): the charts stand at (192, 36) and (416, 36).
inline constexpr sPanelPlan kWindowPanels[] = {{0, 0, 590, 400, kGround, ""},
                                               {566, 1, 20, 16, kButtonColour, kCloseSign},
                                               {566, 1, 20, 16, kPressedColour, kCloseSign},
                                               {0, 0, 563, 18, kTitle, "QUOTE"},
                                               {50, 360, 60, 22, kInert, "BUY"},
                                               {50, 360, 60, 22, kButtonColour, "BUY"},
                                               {50, 360, 60, 22, kPressedColour, "BUY"},
                                               {120, 360, 60, 22, kInert, "SELL"},
                                               {120, 360, 60, 22, kButtonColour, "SELL"},
                                               {120, 360, 60, 22, kPressedColour, "SELL"}};

}  // namespace stock_plans

}  // namespace tools
