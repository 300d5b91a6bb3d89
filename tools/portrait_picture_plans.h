// The plan of the players' portraits in the stock market bank (client/core/portrait_pictures.h): a colour
// chip per colour, then per character its small picture and a second one. Labels in digits.
#pragma once

#include <array>
#include <cstdint>

#include "client/core/portrait_pictures.h"
#include "client/core/team_colours.h"
#include "tools/dialog_picture_plans.h"
#include "tools/picture_plans.h"

namespace tools {

namespace portrait_plans {

using namespace client::portrait_pictures;

inline constexpr uint32_t kCharacterColour = 0xC0D0E0;

inline constexpr auto kPortraitPanels = [] {
  std::array<sPanelPlan, kColours + 2 * kCharacters> panels{};
  for (size_t c = 0; c < kColours; ++c) panels[c] = {0, 0, 10, 14, client::kTeamColours[c], ""};
  for (size_t c = 0; c < kCharacters; ++c) {
    panels[kColours + 2 * c] = {11, 0, 14, 14, kCharacterColour, dialog_plans::kNumbers[c]};
    panels[kColours + 2 * c + 1] = panels[kColours + 2 * c];
  }
  return panels;
}();

}  // namespace portrait_plans

}  // namespace tools
