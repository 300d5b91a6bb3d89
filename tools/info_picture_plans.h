// The plans of the information windows, the stock quote board and the statistics screen in the interface and
// bulletin banks (client/core/info_pictures.h): each list a frame per picture, each frame a panel at its
// place (its drawing offset). Labels in letters and digits.
#pragma once

#include <array>
#include <cstdint>

#include "client/core/info_pictures.h"
#include "client/core/team_colours.h"
#include "tools/panel_signs.h"
#include "tools/picture_plans.h"

namespace tools {

namespace info_plans {

using namespace client::info_pictures;

// The news animations of the two kinds and five groups; the expansion edition's of eight kinds.
inline constexpr uint32_t kNewsAnimationEntries = 10;
inline constexpr uint32_t kInterfaceEntriesWithNews =
    kFirstNewsAnimation + 3 * (kNewsAnimationEntries - 1) + 2;
inline constexpr uint32_t kExpansionNewsAnimationEntries = 40;
inline constexpr uint32_t kBulletinEntries = kStatisticsEntry + 1;

inline constexpr uint32_t kBar = 0x906040, kTab = 0xD8C8A0, kTabHover = 0xF0E0C0, kTabPressed = 0xA89870,
                          kTabActive = 0xF8F8F8, kPage = 0xF0F0E0, kLabel = 0xC8D8E8;

// The tab list: the drag bar; normal, hover, pressed and active tabs of the assets, stocks, mini-map,
// close-up (also the blank pages) and news pages; the dragged-tab cursor; the page backgrounds by kind with
// their row labels; the quote-board button (normal, pressed).
inline constexpr auto kTabPanels = [] {
  constexpr const char* kTabLabels[5] = {kAssetsSign, kStocksSign, kMiniMapSign, kCloseUpSign, kNewsSign};
  std::array<sPanelPlan, 1 + 20 + 1 + 7 + 8 + 2 + 2> plans{};
  size_t n = 0;
  plans[n++] = {0, 0, 200, 22, kBar, ""};
  for (const char* label : kTabLabels) {
    plans[n++] = {18, 4, 24, 18, kTab, label};
    plans[n++] = {18, 4, 24, 18, kTabHover, label};
    plans[n++] = {18, 4, 24, 18, kTabPressed, label};
    plans[n++] = {18, 4, 24, 18, kTabActive, label};
  }
  plans[n++] = {0, 0, 24, 18, kTabActive, "TAB"};
  constexpr const char* kAssetRows[8] = {"TOTAL", "CASH", "DEP", "INS", "LOTS", "FLOOR", "CHAIN", "PARK"};
  plans[n++] = {0, 22, 200, 198, kPage, "", 8};
  for (int r = 0; r < 8; ++r)
    plans[n++] = {8, static_cast<int16_t>(8 + 23 * r), 60, 18, kLabel, kAssetRows[r]};
  plans[n++] = {0, 22, 200, 198, kPage, "", 2};
  plans[n++] = {8, 11, 60, 18, kLabel, "VALUE"};
  plans[n++] = {8, 31, 60, 18, kLabel, "COST"};
  plans[n++] = {0, 22, 200, 198, 0x304030, ""};
  plans[n++] = {0, 22, 200, 198, 0xD0D0D0, ""};
  plans[n++] = {0, 22, 200, 198, 0x302820, ""};
  plans[n++] = {0, 22, 200, 198, 0xD0D0D0, ""};
  plans[n++] = {0, 22, 200, 198, 0xD0D0D0, ""};
  plans[n++] = {120, 60, 64, 20, 0x70C0D8, "QUOTE"};
  plans[n++] = {120, 60, 64, 20, 0x4090A8, "QUOTE"};
  return plans;
}();

// The stock quote board: the board, its drag bar, close, scroll up and down (normal, pressed), the thumb.
inline constexpr sPanelPlan kQuoteBoardPanels[] = {{0, 0, 570, 340, 0xE8E8D8, ""},
                                                   {0, 0, 570, 24, kBar, "QUOTES"},
                                                   {540, 2, 24, 20, 0x70C0D8, kCloseSign},
                                                   {540, 2, 24, 20, 0x4090A8, kCloseSign},
                                                   {540, 56, 20, 20, 0x70C0D8, kUpSign},
                                                   {540, 56, 20, 20, 0x4090A8, kUpSign},
                                                   {540, 314, 20, 20, 0x70C0D8, kDownSign},
                                                   {540, 314, 20, 20, 0x4090A8, kDownSign},
                                                   {0, 0, 16, 16, 0x808080, ""}};

// The mini-map's player markers by colour.
inline constexpr auto kMarkerPanels = [] {
  std::array<sPanelPlan, 12> plans{};
  for (size_t c = 0; c < plans.size(); ++c) plans[c] = {-4, -4, 8, 8, client::kTeamColours[c], ""};
  return plans;
}();

// The news page's still pictures.
inline constexpr sPanelPlan kNewsPicturePanels[] = {{0, 0, 160, 120, 0x6080A0, "NEWS0"},
                                                    {0, 0, 160, 120, 0x80A060, "NEWS1"},
                                                    {0, 0, 160, 120, 0xA06080, "NEWS2"},
                                                    {0, 0, 160, 120, 0x60A0A0, "NEWS3"}};

// The statistics screen: the screen; the four tabs, then lit; leave (normal, pressed); the ten chart keys,
// then lit; the colour marks by colour; the general page's heading; the winning team's frame.
inline constexpr auto kStatisticsPanels = [] {
  constexpr const char* kTabs[4] = {"GEN", "ASST", "STCK", "LAND"};
  constexpr const char* kKeys[10] = {"TOTAL", "CASH", "DEP",  "VALUE", "COST",
                                     "PERF",  "LAND", "ROAD", "FLOOR", "CHAIN"};
  std::array<sPanelPlan, 1 + 8 + 2 + 20 + 12 + 6 + 1> plans{};
  size_t n = 0;
  plans[n++] = {0, 0, 580, 380, 0xE8E0D0, ""};
  for (int lit = 0; lit < 2; ++lit) {
    for (int t = 0; t < 4; ++t)
      plans[n++] = {static_cast<int16_t>(30 + 40 * t), 20, 40, 20, lit ? kTabActive : kTab, kTabs[t]};
  }
  plans[n++] = {500, 350, 60, 24, 0x70C0D8, "EXIT"};
  plans[n++] = {500, 350, 60, 24, 0x4090A8, "EXIT"};
  for (int lit = 0; lit < 2; ++lit) {
    for (int k = 0; k < 10; ++k) plans[n++] = {0, 0, 56, 20, lit ? kTabActive : kTab, kKeys[k]};
  }
  for (size_t c = 0; c < 12; ++c) plans[n++] = {0, 0, 30, 20, client::kTeamColours[c], ""};
  plans[n++] = {20, 92, 540, 20, kLabel, "", 5};
  plans[n++] = {10, 2, 40, 16, kLabel, "NAME"};
  plans[n++] = {150, 2, 60, 16, kLabel, "SCORE"};
  plans[n++] = {250, 2, 60, 16, kLabel, "FLAGS"};
  plans[n++] = {350, 2, 60, 16, kLabel, "TIME"};
  plans[n++] = {450, 2, 60, 16, kLabel, "LEVEL"};
  plans[n++] = {0, 0, 96, 24, 0x40C8F0, ""};
  return plans;
}();

// Places the plans among the interface bank's entries.
template <size_t N>
constexpr void PlaceInfoPictures(std::array<sBankEntryPlan, N>& entries) {
  static_assert(N >= kInterfaceEntriesWithNews);
  entries[kTabsEntry] = {BankEntryKind::kPanels, 0, 0, 0, kTabPanels};
  entries[kQuoteBoardEntry] = {BankEntryKind::kPanels, 0, 0, 0, kQuoteBoardPanels};
  entries[kMarkersEntry] = {BankEntryKind::kPanels, 0, 0, 0, kMarkerPanels};
  entries[kNewsPicturesEntry] = {BankEntryKind::kPanels, 0, 0, 0, kNewsPicturePanels};
  for (uint32_t a = 0; a < kNewsAnimationEntries; ++a) {
    entries[kFirstNewsAnimation + 3 * a] = {BankEntryKind::kNewsLoop, 0x305070 + 0x080400 * a, 0, 4};
    entries[kFirstNewsAnimation + 3 * a + 1] = {BankEntryKind::kNewsIntro, 0x305070 + 0x080400 * a, 0, 3};
  }
}

// Places the expansion edition's news animations among the extern bank's entries.
template <size_t N>
constexpr void PlaceExpansionNewsAnimations(std::array<sBankEntryPlan, N>& entries) {
  static_assert(N == kFirstExpansionNewsAnimation + 3 * (kExpansionNewsAnimationEntries - 1) + 2);
  for (uint32_t a = 0; a < kExpansionNewsAnimationEntries; ++a) {
    entries[kFirstExpansionNewsAnimation + 3 * a] = {BankEntryKind::kNewsLoop, 0x406030 + 0x020204 * a, 0, 2};
    entries[kFirstExpansionNewsAnimation + 3 * a + 1] = {BankEntryKind::kNewsIntro, 0x406030 + 0x020204 * a,
                                                         0, 5};
  }
}

}  // namespace info_plans

}  // namespace tools
