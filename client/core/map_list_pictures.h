// The single-player menu's picture group (entry 11 of the stock market bank, entry 14 of the extern bank in
// the expansion edition): the custom map list's frames 22 to 33; the menu's own frames before them.
#pragma once

#include <array>
#include <cstdint>

#include "client/core/dialog_pictures.h"
#include "client/core/startup_banks.h"

namespace client {

namespace map_list_pictures {

using dialog_pictures::kButtonColour;
using dialog_pictures::kPressedColour;

inline constexpr sPanelPlan kUnused = {0, 0, 4, 4, 0x808080, ""};

// The custom map list: the ground (22), start (23, 24), back (25, 26), scroll up (27, 28), down (29, 30) and
// the thumb (31) on a track of 50 pixels, a row (32) that moves down 20 pixels a row, and the selection bar
// (33) behind the chosen row. The names are written at (270, 335 + 20 x row), 39 pixels higher in the
// expansion edition, whose group stands that much higher.
inline constexpr int16_t kExpansionRaise = 39;
inline constexpr std::array<sPanelPlan, 34> SingleMenuPanels(int16_t raise) {
  std::array<sPanelPlan, 34> plans{};
  plans.fill(kUnused);
  plans[22] = {250, 300, 270, 170, 0x806040, "CUSTOM GAME"};
  plans[23] = {300, 440, 80, 24, kButtonColour, "START"};
  plans[24] = {300, 440, 80, 24, kPressedColour, "START"};
  plans[25] = {400, 440, 80, 24, kButtonColour, "BACK"};
  plans[26] = {400, 440, 80, 24, kPressedColour, "BACK"};
  plans[27] = {484, 333, 16, 16, kButtonColour, "U"};
  plans[28] = {484, 333, 16, 16, kPressedColour, "U"};
  plans[29] = {484, 417, 16, 16, kButtonColour, "D"};
  plans[30] = {484, 417, 16, 16, kPressedColour, "D"};
  plans[31] = {485, 351, 14, 14, 0x808080, ""};
  plans[32] = {266, 333, 210, 18, 0x503018, ""};
  plans[33] = {266, 333, 210, 18, 0xB07030, ""};
  for (size_t f = 22; f < plans.size(); ++f) plans[f].Y = static_cast<int16_t>(plans[f].Y - raise);
  return plans;
}

}  // namespace map_list_pictures

}  // namespace client
