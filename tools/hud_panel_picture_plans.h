// The plans of the function menu, the chat panel, the help viewer and the player detail in the interface
// bank, and of the gift menu and gift dialog in the calculator bank (client/core/hud_panel_pictures.h).
// Labels in letters and digits.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "client/core/hud_panel_pictures.h"
#include "client/core/team_colours.h"
#include "tools/dialog_picture_plans.h"
#include "tools/panel_signs.h"
#include "tools/picture_plans.h"

namespace tools {

namespace hud_panel_plans {

using namespace client::hud_panel_pictures;
using dialog_plans::kButtonColour;
using dialog_plans::kPressedColour;

inline constexpr uint32_t kBar = 0x98B8D0;

// The function menu: the ground, the drag bar, help, options, gift, player detail and bulletin board (each
// normal and pressed; their hot spots at x 30, 65, 105, 140, 175 and y 50) and the cover of a folded menu.
inline constexpr sPanelPlan kFunctionMenuPanels[] = {{0, 0, 200, 80, 0x705838, ""},
                                                     {0, 0, 200, 16, kBar, "FUNCTIONS"},
                                                     {13, 33, 34, 34, kButtonColour, kHelpSign},
                                                     {13, 33, 34, 34, kPressedColour, kHelpSign},
                                                     {48, 33, 34, 34, kButtonColour, kOptionsSign},
                                                     {48, 33, 34, 34, kPressedColour, kOptionsSign},
                                                     {88, 33, 34, 34, kButtonColour, kGiftSign},
                                                     {88, 33, 34, 34, kPressedColour, kGiftSign},
                                                     {123, 33, 34, 34, kButtonColour, kPlayerSign},
                                                     {123, 33, 34, 34, kPressedColour, kPlayerSign},
                                                     {158, 33, 34, 34, kButtonColour, kBulletinSign},
                                                     {158, 33, 34, 34, kPressedColour, kBulletinSign},
                                                     {0, 16, 200, 64, 0x504030, "WAIT"}};

// The chat panel: the ground with the input box and the history box, the drag bar, all, team and
// opponents, close, scroll up and down (enabled, disabled), send (normal, pressed), the caret (drawn 28
// pixels right of its layer), then the recipient toggles by colour (selected, not selected).
inline constexpr auto kChatPanels = [] {
  std::array<sPanelPlan, 2 + kChatToggleBase + 24> plans{};
  size_t n = 0;
  plans[n++] = {0, 0, 440, 116, 0x504838, "", 2};
  plans[n++] = {32, 25, 340, 22, 0x302820, ""};
  plans[n++] = {6, 50, 370, 62, 0x383028, ""};
  plans[n++] = {0, 0, 90, 22, kBar, "CHAT"};
  plans[n++] = {404, 50, 34, 20, kButtonColour, "ALL"};
  plans[n++] = {404, 50, 34, 20, kPressedColour, "ALL"};
  plans[n++] = {404, 71, 34, 20, kButtonColour, "TM"};
  plans[n++] = {404, 71, 34, 20, kPressedColour, "TM"};
  plans[n++] = {404, 92, 34, 20, kButtonColour, "OPP"};
  plans[n++] = {404, 92, 34, 20, kPressedColour, "OPP"};
  plans[n++] = {414, 0, 26, 22, kButtonColour, kCloseSign};
  plans[n++] = {414, 0, 26, 22, kPressedColour, kCloseSign};
  plans[n++] = {380, 50, 20, 20, kButtonColour, kUpSign};
  plans[n++] = {380, 50, 20, 20, 0x808080, kUpSign};
  plans[n++] = {380, 92, 20, 20, kButtonColour, kDownSign};
  plans[n++] = {380, 92, 20, 20, 0x808080, kDownSign};
  plans[n++] = {376, 25, 60, 22, kButtonColour, "SEND"};
  plans[n++] = {376, 25, 60, 22, kPressedColour, "SEND"};
  plans[n++] = {27, 28, 6, 16, 0xF0F0F0, ""};
  plans[n++] = {0, 0, 4, 4, 0x504838, ""};
  for (size_t c = 0; c < 12; ++c) {
    plans[n++] = {0, 0, 26, 22, client::kTeamColours[c], ""};
    plans[n++] = {0, 0, 26, 22, 0x606060, ""};
  }
  return plans;
}();

// The help viewer: the index page, the text page, the text frame, the seven topic buttons (normal,
// pressed), back, the index page's close, close, scroll up, scroll down (normal, pressed each) and the thumb.
inline constexpr auto kHelpViewerPanels = [] {
  std::array<sPanelPlan, 29> plans{};
  size_t n = 0;
  plans[n++] = {0, 0, 440, 400, 0xD8E8F0, ""};
  plans[n++] = {0, 0, 440, 400, 0xC8D8E0, ""};
  plans[n++] = {6, 24, 402, 352, 0xF8F8F8, ""};
  for (int16_t t = 0; t < 7; ++t) {
    plans[n++] = {40, static_cast<int16_t>(60 + 42 * t), 360, 38, 0xE8F0F8, ""};
    plans[n++] = {40, static_cast<int16_t>(60 + 42 * t), 360, 38, 0xA8C8D8, ""};
  }
  plans[n++] = {340, 378, 90, 20, kButtonColour, "BACK"};
  plans[n++] = {340, 378, 90, 20, kPressedColour, "BACK"};
  plans[n++] = {340, 378, 90, 20, kButtonColour, "CLOSE"};
  plans[n++] = {340, 378, 90, 20, kPressedColour, "CLOSE"};
  plans[n++] = {414, 2, 22, 18, kButtonColour, kCloseSign};
  plans[n++] = {414, 2, 22, 18, kPressedColour, kCloseSign};
  plans[n++] = {412, 24, 22, 22, kButtonColour, kUpSign};
  plans[n++] = {412, 24, 22, 22, kPressedColour, kUpSign};
  plans[n++] = {412, 354, 22, 22, kButtonColour, kDownSign};
  plans[n++] = {412, 354, 22, 22, kPressedColour, kDownSign};
  plans[n++] = {0, 0, 22, 24, 0x3050C0, ""};
  plans[n++] = {0, 0, 410, 20, kBar, "HELP"};
  return plans;
}();

// The player detail: the player view's and the ranking view's grounds (with the rankings' names), the drag
// bar, rankings, players and stocks (normal, pressed), close (normal, pressed), the strips' left and right
// keys (normal, pressed) and thumbs, and the out-of-play picture.
inline constexpr auto kPlayerDetailPanels = [] {
  constexpr const char* kRankings[10] = {"TOTAL", "CASH", "BANK", "PTS",   "STOCK",
                                         "FLOOR", "ROAD", "PERF", "FRAME", "LEVEL"};
  constexpr const char* kStatus[8] = {"", "PTS", "STA", "IDX", "LVL", "NXT", "", ""};
  std::array<sPanelPlan, 1 + 8 + 10 + 1 + 10 + 17> plans{};
  size_t n = 0;
  // The status rows' names left of their figures; the asset rows' boxes (their names are tooltips).
  plans[n++] = {0, 0, 520, 320, 0xE0E8D8, "", 18};
  for (int16_t i = 0; i < 8; ++i)
    plans[n++] = {9, static_cast<int16_t>(107 + 25 * i), 60, 21, 0xC8D8C0, kStatus[i]};
  for (int16_t i = 0; i < 10; ++i)
    plans[n++] = {143, static_cast<int16_t>(32 + 25 * i), 128, 21, 0xD8E0D0, ""};
  plans[n++] = {0, 0, 520, 320, 0xD8E0E8, "", 10};
  for (int16_t i = 0; i < 10; ++i)
    plans[n++] = {2, static_cast<int16_t>(30 + 28 * i), 44, 20, 0xC0D0E0, kRankings[i]};
  plans[n++] = {0, 0, 42, 24, kBar, "INFO"};
  plans[n++] = {440, 292, 70, 24, kButtonColour, "RANK"};
  plans[n++] = {440, 292, 70, 24, kPressedColour, "RANK"};
  plans[n++] = {440, 292, 70, 24, kButtonColour, "PLAYER"};
  plans[n++] = {440, 292, 70, 24, kPressedColour, "PLAYER"};
  plans[n++] = {360, 292, 70, 24, kButtonColour, "STOCK"};
  plans[n++] = {360, 292, 70, 24, kPressedColour, "STOCK"};
  plans[n++] = {494, 2, 24, 20, kButtonColour, kCloseSign};
  plans[n++] = {494, 2, 24, 20, kPressedColour, kCloseSign};
  plans[n++] = {0, 0, 20, 20, kButtonColour, kLeftSign};
  plans[n++] = {0, 0, 20, 20, kPressedColour, kLeftSign};
  plans[n++] = {0, 0, 20, 20, kButtonColour, kRightSign};
  plans[n++] = {0, 0, 20, 20, kPressedColour, kRightSign};
  plans[n++] = {0, 0, 24, 20, 0x3050C0, ""};
  plans[n++] = {0, 0, 24, 20, 0x3050C0, ""};
  plans[n++] = {150, 100, 200, 60, 0x606060, "OUT"};
  plans[n++] = {0, 0, 4, 4, 0xE0E8D8, ""};
  return plans;
}();

// The colour marks (frame colour) and the seat buttons by colour (chosen 12 + 2 x colour, plain 13 + 2 x
// colour).
inline constexpr auto kPlayerMarkPanels = [] {
  std::array<sPanelPlan, 36> plans{};
  for (size_t c = 0; c < 12; ++c) {
    plans[c] = {0, 0, 28, 20, client::kTeamColours[c], ""};
    plans[12 + 2 * c] = {0, 0, 26, 24, client::kTeamColours[c], "V"};
    plans[13 + 2 * c] = {0, 0, 26, 24, Pale(client::kTeamColours[c]), ""};
  }
  return plans;
}();

// The gift menu: the ground, the house choice (inert; normal, pressed), the item choice (normal, pressed),
// the title bar and close (normal, pressed).
inline constexpr sPanelPlan kGiftMenuPanels[] = {{0, 0, 160, 100, 0xB8D8E8, ""},
                                                 {10, 26, 140, 26, 0x909090, "HOUSE"},
                                                 {10, 26, 140, 26, kButtonColour, "HOUSE"},
                                                 {10, 26, 140, 26, kPressedColour, "HOUSE"},
                                                 {10, 58, 140, 26, kButtonColour, "ITEM"},
                                                 {10, 58, 140, 26, kPressedColour, "ITEM"},
                                                 {0, 0, 160, 18, kBar, "GIFT"},
                                                 {138, 1, 20, 16, kButtonColour, kCloseSign},
                                                 {138, 1, 20, 16, kPressedColour, kCloseSign}};

// The gift dialog: the ground with its title above the rows, eleven recipient rows (two columns of six),
// give (inert, normal, pressed), close (normal, pressed), a spare frame and the selection marker.
inline constexpr auto kGiftDialogPanels = [] {
  std::array<sPanelPlan, 20> plans{};
  plans[0] = {0, -20, 210, 182, 0xB8D8E8, "", 1};
  plans[1] = {0, 0, 210, 18, kBar, "GIVE TO"};
  for (int16_t r = 0; r < 11; ++r)
    plans[static_cast<size_t>(2 + r)] = {
        static_cast<int16_t>(r / 6 * 103 + 1), static_cast<int16_t>(r % 6 * 25 + 4), 100, 24, 0xF0F8F0, ""};
  plans[13] = {105, 136, 50, 20, 0x909090, "GIVE"};
  plans[14] = {105, 136, 50, 20, kButtonColour, "GIVE"};
  plans[15] = {105, 136, 50, 20, kPressedColour, "GIVE"};
  plans[16] = {157, 136, 46, 20, kButtonColour, "EXIT"};
  plans[17] = {157, 136, 46, 20, kPressedColour, "EXIT"};
  plans[18] = {0, 0, 4, 4, 0xB8D8E8, ""};
  plans[19] = {1, 4, 4, 24, 0x2040F0, ""};
  return plans;
}();

// Places the plans among the interface bank's entries.
constexpr void PlaceHudPanelPictures(std::span<sBankEntryPlan> entries) {
  entries[kFunctionMenuEntry] = dialog_plans::Panels(kFunctionMenuPanels);
  entries[kChatPanelEntry] = dialog_plans::Panels(kChatPanels);
  entries[kHelpViewerEntry] = dialog_plans::Panels(kHelpViewerPanels);
  entries[kPlayerDetailEntry] = dialog_plans::Panels(kPlayerDetailPanels);
  entries[kPlayerMarksEntry] = dialog_plans::Panels(kPlayerMarkPanels);
}

}  // namespace hud_panel_plans

}  // namespace tools
