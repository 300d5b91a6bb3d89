// The stock market bank's entry 2, the players' portraits that the stock windows, the kick vote and the
// auction windows show: a colour chip per colour (frame = colour), then per character its small picture
// (frame 12 + 2 x character) and a second one; the picture stands beside the chip, both from the layer's
// origin. Colours as the sample writer takes them (0xBBGGRR); labels in digits.
#pragma once

#include <array>
#include <cstdint>

#include "client/core/dialog_pictures.h"
#include "client/core/startup_banks.h"
#include "client/core/team_colours.h"

namespace client {

namespace portrait_pictures {

inline constexpr uint32_t kEntry = 2;
inline constexpr int32_t kColours = 12, kCharacters = 18;
inline constexpr uint32_t kCharacterColour = 0xC0D0E0;

// The frame of a character's picture.
constexpr int32_t CharacterFrame(int32_t character) {
  return kColours + 2 * character;
}

inline constexpr auto kPortraitPanels = [] {
  std::array<sPanelPlan, kColours + 2 * kCharacters> panels{};
  for (size_t c = 0; c < kColours; ++c) panels[c] = {0, 0, 10, 14, kTeamColours[c], ""};
  for (size_t c = 0; c < kCharacters; ++c) {
    panels[kColours + 2 * c] = {11, 0, 14, 14, kCharacterColour, dialog_pictures::kNumbers[c]};
    panels[kColours + 2 * c + 1] = panels[kColours + 2 * c];
  }
  return panels;
}();

}  // namespace portrait_pictures

}  // namespace client
