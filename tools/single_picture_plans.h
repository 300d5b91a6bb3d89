// The plans of the single-player screens and of the game's end: the single-player menu (with the saved-game
// and custom map lists), the level select, the portraits, the expansion's menu and selector, and the
// interface bank's result pictures (client/core/single_pictures.h). Labels in letters and digits.
#pragma once

#include <array>
#include <cstdint>

#include "client/core/single_pictures.h"
#include "tools/dialog_picture_plans.h"
#include "tools/map_list_picture_plans.h"
#include "tools/panel_signs.h"
#include "tools/picture_plans.h"

namespace tools {

namespace single_plans {

using namespace client::single_pictures;
using dialog_plans::kNumbers;

inline constexpr uint32_t kButton = 0x70C0D8, kPressed = 0x4090A8, kLocked = 0x808080;
inline constexpr sPanelPlan kSpare = {0, 0, 4, 4, 0x404040, ""};

// The menu: the background; level select, saved games, custom game and back (normal, pressed) at 50 pixel
// steps from y 202, where the keyboard focus places the pointer; the saved-game list (9-20: background,
// start, back, scroll up and down, thumb, row, selection bar); the custom map list (22-33 likewise); the
// expansion button (34, 35).
constexpr std::array<sPanelPlan, 36> MenuPanels(uint32_t ground, const char* title, int16_t raise) {
  std::array<sPanelPlan, 36> p{};
  p.fill(kSpare);
  p[0] = {0, 0, 640, 480, ground, title};
  const char* labels[] = {"LEVELS", "LOAD", "CUSTOM", "BACK"};
  for (int k = 0; k < 4; ++k) {
    p[static_cast<size_t>(1 + 2 * k)] = {237,      static_cast<int16_t>(202 + 50 * k), 176, 36, kButton,
                                         labels[k]};
    p[static_cast<size_t>(2 + 2 * k)] = {237,      static_cast<int16_t>(202 + 50 * k), 176, 36, kPressed,
                                         labels[k]};
  }
  // The lists: rows of 20 pixels from y 282 (saved games) and 335 (maps), over the menu's lower half.
  p[9] = {250, 250, 330, 200, 0x506878, "SAVED GAMES"};
  p[10] = {270, 415, 90, 26, kButton, "START"};
  p[11] = {270, 415, 90, 26, kPressed, "START"};
  p[12] = {470, 415, 90, 26, kButton, "BACK"};
  p[13] = {470, 415, 90, 26, kPressed, "BACK"};
  p[14] = {555, 280, 18, 18, kButton, kUpSign};
  p[15] = {555, 280, 18, 18, kPressed, kUpSign};
  p[16] = {555, 380, 18, 18, kButton, kDownSign};
  p[17] = {555, 380, 18, 18, kPressed, kDownSign};
  p[18] = {556, 300, 16, 10, 0x3050C0, ""};
  p[19] = {262, 282, 285, 19, 0x607888, ""};
  p[20] = {262, 282, 285, 19, 0x3090C0, ""};
  // The custom map list's frames, as its own plan places them.
  const auto list = map_list_plans::SingleMenuPanels(raise);
  for (size_t f = 22; f <= 33; ++f) p[f] = list[f];
  p[34] = {237, 402, 176, 36, kButton, "PLUS"};
  p[35] = {237, 402, 176, 36, kPressed, "PLUS"};
  return p;
}
inline constexpr auto kMenuPanels = MenuPanels(0x605030, "SINGLE PLAYER", 0);
inline constexpr auto kExpansionMenuPanels =
    MenuPanels(0x305060, "SINGLE PLAYER PLUS", map_list_plans::kExpansionRaise);

// A selector: the background, previous and next character, the characters' portraits from frame 5, back, the
// chapter buttons, their mission lists (first set: a background per chapter from 35, the row 40 and the
// cleared mark 41, drawn 178 pixels down from their layers; the expansion: one background 28, row 31, mark
// 32) and the briefing (first set 43-53, the expansion 34-44).
inline constexpr uint32_t kPortraitPanelGround = 0xC0D8E8;
constexpr void PlaceSelectorCommon(std::span<sPanelPlan> p, uint32_t ground, const char* title,
                                   int characters) {
  for (sPanelPlan& plan : p) plan = kSpare;
  p[0] = {0, 0, 640, 480, ground, title};
  p[1] = {40, 290, 56, 30, kButton, "PREV"};
  p[2] = {40, 290, 56, 30, kPressed, "PREV"};
  p[3] = {124, 290, 56, 30, kButton, "NEXT"};
  p[4] = {124, 290, 56, 30, kPressed, "NEXT"};
  for (int c = 0; c < characters; ++c)
    p[static_cast<size_t>(5 + c)] = {40,
                                     120,
                                     140,
                                     160,
                                     static_cast<uint32_t>(kPortraitPanelGround - c * 0x060402),
                                     "",
                                     0,
                                     static_cast<int8_t>(c)};
}
constexpr void PlaceBriefing(std::span<sPanelPlan> p, size_t first) {
  p[first] = {80, 80, 480, 370, 0xE8F0F0, ""};
  p[first + 1] = {340, 410, 90, 30, kButton, "BACK"};
  p[first + 2] = {340, 410, 90, 30, kPressed, "BACK"};
  p[first + 3] = {440, 410, 100, 30, kButton, "START"};
  p[first + 4] = {440, 410, 100, 30, kPressed, "START"};
  const char* labels[] = {"EASY", "NORMAL", "HARD"};
  for (size_t k = 0; k < 3; ++k) {
    const int16_t x = static_cast<int16_t>(100 + 76 * k);
    p[first + 5 + 2 * k] = {x, 410, 72, 30, 0xB0B0B0, labels[k]};
    p[first + 6 + 2 * k] = {x, 410, 72, 30, 0x40C060, labels[k]};
  }
}
inline constexpr auto kLevelSelectPanels = [] {
  std::array<sPanelPlan, 54> p{};
  PlaceSelectorCommon(p, 0x405870, "LEVEL SELECT", 12);
  const char* chapters[] = {"CHAPTER 1", "CHAPTER 2", "CHAPTER 3", "SPECIAL 1", "SPECIAL 2"};
  for (size_t k = 0; k < 5; ++k) {
    const int16_t y = static_cast<int16_t>(120 + 56 * k);
    p[18 + 3 * k] = {240, y, 160, 40, kButton, chapters[k]};
    p[19 + 3 * k] = {240, y, 160, 40, kPressed, chapters[k]};
    if (k == 1 || k == 2) p[20 + 3 * (k - 1)] = {240, y, 160, 40, kLocked, "LOCKED"};
  }
  p[33] = {20, 420, 100, 36, kButton, "BACK"};
  p[34] = {20, 420, 100, 36, kPressed, "BACK"};
  constexpr int16_t rows[] = {3, 4, 6, 3, 3};
  for (size_t k = 0; k < 5; ++k)
    p[35 + k] = {
        440, static_cast<int16_t>(166 + 50 * k), 196, static_cast<uint16_t>(30 * rows[k] + 14), 0x283848, ""};
  p[40] = {448, 175, 182, 24, 0x506070, ""};
  p[41] = {450, 178, 40, 18, 0x40C060, "OK"};
  PlaceBriefing(p, 43);
  return p;
}();
inline constexpr auto kExpansionSelectPanels = [] {
  std::array<sPanelPlan, 52> p{};
  PlaceSelectorCommon(p, 0x704858, "PLUS SELECT", 18);
  p[24] = {20, 420, 100, 36, kButton, "BACK"};
  p[25] = {20, 420, 100, 36, kPressed, "BACK"};
  p[28] = {440, 266, 196, 194, 0x283848, ""};
  p[31] = {448, 175, 182, 24, 0x506070, ""};
  p[32] = {450, 178, 40, 18, 0x40C060, "OK"};
  PlaceBriefing(p, 34);
  p[47] = {240, 120, 160, 40, kButton, "PLUS 1"};
  p[48] = {240, 120, 160, 40, kPressed, "PLUS 1"};
  p[49] = {240, 176, 160, 40, kLocked, "LOCKED"};
  p[50] = {240, 176, 160, 40, kButton, "PLUS 2"};
  p[51] = {240, 176, 160, 40, kPressed, "PLUS 2"};
  return p;
}();

// The end of a game, by character: the won picture, the lost one, the lost mission's animation and the
// retry's, drawn where the result layer stands; the prompt pictures: the cycle of the won mission and the
// flash of the lost one.
inline constexpr uint32_t kInterfaceEntriesWithResults = kRetryEntry + 18;
// The words of the won and lost pictures sit low: the character's note covers the pictures' upper middle.
inline constexpr sPanelPlan kWonPanels[] = {{0, 0, 480, 120, 0x40B0E0, "", 1},
                                            {16, 60, 448, 52, 0x40B0E0, "YOU WIN"}};
inline constexpr sPanelPlan kLostPanels[] = {{0, 0, 480, 120, 0x605040, "", 1},
                                             {16, 60, 448, 52, 0x605040, "YOU LOSE"}};
inline constexpr sPanelPlan kMissionLostPanels[] = {{0, 0, 480, 120, 0x605040, "MISSION LOST"},
                                                    {0, 0, 480, 120, 0x504030, "MISSION LOST"},
                                                    {0, 0, 480, 120, 0x403020, "MISSION LOST"}};
inline constexpr sPanelPlan kRetryPanels[] = {{0, 0, 480, 120, 0x60A060, "TRY AGAIN"},
                                              {0, 0, 480, 120, 0x50B050, "TRY AGAIN"},
                                              {0, 0, 480, 120, 0x40C040, "TRY AGAIN"}};
inline constexpr sPanelPlan kPromptPanels[] = {{80, 150, 480, 40, 0x30C0F0, "MISSION CLEAR"},
                                               {80, 150, 480, 40, 0x3030C0, "GAME OVER"}};

template <size_t N>
constexpr void PlaceResultPictures(std::array<sBankEntryPlan, N>& entries) {
  static_assert(N >= kInterfaceEntriesWithResults);
  for (uint32_t c = 0; c < 18; ++c) {
    entries[kWonEntry + c] = dialog_plans::Panels(kWonPanels);
    entries[kLostEntry + c] = dialog_plans::Panels(kLostPanels);
    entries[kMissionLostEntry + c] = dialog_plans::Panels(kMissionLostPanels);
    entries[kRetryEntry + c] = dialog_plans::Panels(kRetryPanels);
  }
  entries[kPromptEntry] = dialog_plans::Panels(kPromptPanels);
}

}  // namespace single_plans

}  // namespace tools
