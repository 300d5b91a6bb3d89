// The status bar's pictures for the sample world: the bar with the name's box and a small picture before each
// figure, then the colour marks around the portrait.
#pragma once

#include <array>
#include <cstdint>

#include "tools/picture_plans.h"

namespace tools {

// A picture on the bar: its place from the bar's corner and what it stands for.
struct sBarPicture {
  int16_t X, Y;
  uint16_t Width, Height;
  const char* What;
};

// The pictures before the figures, each left of the figure's text: a banknote and coins before the cash, a
// bank before the deposit, a clock before the time left, a star before the points, a lightning bolt before
// the stamina, a rising chart before the price index, stairs before the level and footprints before the steps
// to the next level.
inline constexpr std::array<sBarPicture, 8> kBarPictures = {{{182, 7, 20, 16, "cash"},
                                                             {182, 29, 20, 16, "deposit"},
                                                             {92, 29, 18, 18, "time left"},
                                                             {322, 29, 22, 16, "points"},
                                                             {420, 7, 20, 16, "stamina"},
                                                             {420, 29, 20, 16, "price index"},
                                                             {474, 7, 20, 16, "level"},
                                                             {474, 29, 20, 16, "steps to the next level"}}};

// Frame 0 the bar, 640 x 50; frames 1-12 the colour marks by colour, 48 x 46 at (2, 2).
inline constexpr uint16_t kStatusBarFrames = 13;
sDrawnFrame StatusBarFrame(uint32_t entry, uint32_t frame);

}  // namespace tools
