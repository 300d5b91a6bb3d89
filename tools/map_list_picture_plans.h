// The plan of the custom map list's frames 22 to 33 in the single-player menu's picture group
// (client/core/map_list_pictures.h).
#pragma once

#include <array>
#include <cstdint>

#include "client/core/map_list_pictures.h"
#include "tools/dialog_picture_plans.h"
#include "tools/panel_signs.h"
#include "tools/picture_plans.h"

namespace tools {

namespace map_list_plans {

using namespace client::map_list_pictures;
using dialog_plans::kButtonColour;
using dialog_plans::kPressedColour;

inline constexpr sPanelPlan kUnused = {0, 0, 4, 4, 0x808080, ""};

// The custom map list: the ground (22), start (23, 24), back (25, 26), scroll up (27, 28), down (29, 30) and
// the thumb (31) on a track of 50 pixels, a row (32) that moves down 20 pixels a row, and the selection bar
// (33) behind the chosen row; raised by kExpansionRaise in the expansion edition.
inline constexpr std::array<sPanelPlan, 34> SingleMenuPanels(int16_t raise) {
  std::array<sPanelPlan, 34> plans{};
  plans.fill(kUnused);
  plans[22] = {250, 300, 270, 170, 0x806040, "CUSTOM GAME"};
  plans[23] = {300, 440, 80, 24, kButtonColour, "START"};
  plans[24] = {300, 440, 80, 24, kPressedColour, "START"};
  plans[25] = {400, 440, 80, 24, kButtonColour, "BACK"};
  plans[26] = {400, 440, 80, 24, kPressedColour, "BACK"};
  plans[27] = {484, 333, 16, 16, kButtonColour, kUpSign};
  plans[28] = {484, 333, 16, 16, kPressedColour, kUpSign};
  plans[29] = {484, 417, 16, 16, kButtonColour, kDownSign};
  plans[30] = {484, 417, 16, 16, kPressedColour, kDownSign};
  plans[31] = {485, 351, 14, 14, 0x808080, ""};
  plans[32] = {266, 333, 210, 18, 0x503018, ""};
  plans[33] = {266, 333, 210, 18, 0xB07030, ""};
  for (size_t f = 22; f < plans.size(); ++f) plans[f].Y = static_cast<int16_t>(plans[f].Y - raise);
  return plans;
}

}  // namespace map_list_plans

}  // namespace tools
