// The plans of the bulletin-board menu, the auction board, the house auction list, the bid prompt and the
// auction list panel in the bulletin bank (client/core/bulletin_pictures.h). Labels in letters and digits.
#pragma once

#include <array>
#include <cstdint>

#include "client/core/bulletin_pictures.h"
#include "tools/dialog_picture_plans.h"
#include "tools/panel_signs.h"
#include "tools/picture_plans.h"
#include "tools/portrait_art.h"

namespace tools {

namespace bulletin_plans {

using namespace client::bulletin_pictures;
using dialog_plans::kButtonColour;
using dialog_plans::kPressedColour;

// The bank's entries: the no lists are the last.
inline constexpr uint32_t kEntries = kNoEntries + kCharacters;
inline constexpr uint32_t kBar = 0x906040, kInert = 0x909090;

// The auction board (at 25, 75): the board, its drag bar, the item icons of a lot, a tool and a card, the
// buildings by level (frame level + 5), put up a house (normal, pressed, inert) and a card or tool, the slot
// buttons of another's slot (bid) and of one's own (withdraw), close, the step keys (normal, pressed), the
// thumb and the chosen slot's marker. Slot pictures stand from the slot's origin (0, 65 x row + 20 x slot).
inline constexpr auto kBoardPanels = [] {
  constexpr const char* kLevels[11] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "CS", "AP"};
  std::array<sPanelPlan, 34> panels{};
  size_t n = 0;
  panels[n++] = {0, 0, 590, 340, 0x504030, ""};
  panels[n++] = {0, 0, 590, 20, kBar, "AUCTIONS"};
  panels[n++] = {88, 63, 18, 16, 0x40C0F0, "H"};
  panels[n++] = {88, 63, 18, 16, 0xF0C040, "T"};
  panels[n++] = {88, 63, 18, 16, 0x40E0A0, "C"};
  for (const char* level : kLevels) panels[n++] = {238, 63, 30, 16, 0x6090C0, level};
  panels[n++] = {20, 320, 110, 18, kButtonColour, "SELL HOUSE"};
  panels[n++] = {20, 320, 110, 18, kPressedColour, "SELL HOUSE"};
  panels[n++] = {20, 320, 110, 18, kInert, "SELL HOUSE"};
  panels[n++] = {140, 320, 110, 18, kButtonColour, "SELL ITEM"};
  panels[n++] = {140, 320, 110, 18, kPressedColour, "SELL ITEM"};
  panels[n++] = {140, 320, 110, 18, kInert, "SELL ITEM"};
  panels[n++] = {396, 63, 40, 16, kButtonColour, "BID"};
  panels[n++] = {396, 63, 40, 16, kPressedColour, "BID"};
  panels[n++] = {396, 63, 40, 16, 0x5080E0, "DROP"};
  panels[n++] = {396, 63, 40, 16, 0x3060B0, "DROP"};
  panels[n++] = {566, 1, 22, 18, kButtonColour, kCloseSign};
  panels[n++] = {566, 1, 22, 18, kPressedColour, kCloseSign};
  panels[n++] = {570, 62, 16, 16, kButtonColour, kUpSign};
  panels[n++] = {570, 62, 16, 16, kPressedColour, kUpSign};
  panels[n++] = {570, 300, 16, 16, kButtonColour, kDownSign};
  panels[n++] = {570, 300, 16, 16, kPressedColour, kDownSign};
  panels[n++] = {570, 80, 16, 16, 0x3050C0, ""};
  panels[n++] = {84, 62, 500, 19, 0x30E0F8, ""};
  return panels;
}();

// The house auction list (at 217, 142): the list, eight rows (a button each, at 28 + 20 x row), the drag
// bar, the buildings by level (frame level + 10, from the row's origin), the step keys (normal, pressed),
// the thumb, close and the marker (moved 20 pixels a row).
inline constexpr auto kHouseListPanels = [] {
  constexpr const char* kLevels[11] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "CS", "AP"};
  std::array<sPanelPlan, 29> panels{};
  size_t n = 0;
  panels[n++] = {0, 0, 210, 200, 0xE8E0D0, ""};
  for (int16_t row = 0; row < 8; ++row)
    panels[n++] = {8, static_cast<int16_t>(26 + 20 * row), 172, 19, 0xF8F0E0, ""};
  panels[n++] = {0, 0, 210, 20, kBar, "SELL HOUSE"};
  for (const char* level : kLevels) panels[n++] = {146, 0, 30, 16, 0x6090C0, level};
  panels[n++] = {188, 26, 16, 16, kButtonColour, kUpSign};
  panels[n++] = {188, 26, 16, 16, kPressedColour, kUpSign};
  panels[n++] = {188, 174, 16, 16, kButtonColour, kDownSign};
  panels[n++] = {188, 174, 16, 16, kPressedColour, kDownSign};
  panels[n++] = {188, 44, 16, 16, 0x3050C0, ""};
  panels[n++] = {188, 1, 20, 18, kButtonColour, kCloseSign};
  panels[n++] = {188, 1, 20, 18, kPressedColour, kCloseSign};
  panels[n++] = {6, 25, 176, 21, 0x30A0F0, ""};
  return panels;
}();

// The bulletin-board menu: the menu, its drag bar, the auction board, kick vote and leave (normal, pressed).
inline constexpr sPanelPlan kMenuPanels[] = {{0, 0, 120, 112, 0xD8E8F0, ""},
                                             {0, 0, 120, 20, kBar, "BULLETIN"},
                                             {10, 28, 100, 22, kButtonColour, "AUCTION"},
                                             {10, 28, 100, 22, kPressedColour, "AUCTION"},
                                             {10, 58, 100, 22, kButtonColour, "KICK"},
                                             {10, 58, 100, 22, kPressedColour, "KICK"},
                                             {10, 88, 100, 18, kButtonColour, "LEAVE"},
                                             {10, 88, 100, 18, kPressedColour, "LEAVE"}};

// The bid prompt: the prompt with its drag bar; each character's yes and no (normal, pressed).
inline constexpr sPanelPlan kPromptPanels[] = {{0, 0, 170, 120, 0xE0F0F8, "", 1}, {0, 0, 170, 20, kBar, "?"}};
inline constexpr sPanelPlan kYesPanels[] = {{0, 0, 40, 20, kButtonColour, "YES"},
                                            {0, 0, 40, 20, kPressedColour, "YES"}};
inline constexpr sPanelPlan kNoPanels[] = {{0, 0, 40, 20, kButtonColour, "NO"},
                                           {0, 0, 40, 20, kPressedColour, "NO"}};

// The auction list panel: the panel, its drag bar, open the board, close, scroll up and down (normal,
// pressed), a spare frame, the icon of a tool or card and of a lot.
inline constexpr sPanelPlan kListPanelPanels[] = {{0, 0, 272, 70, 0x604830, ""},
                                                  {226, 0, 46, 13, kBar, "AUC"},
                                                  {226, 14, 46, 13, kButtonColour, "OPEN"},
                                                  {226, 14, 46, 13, kPressedColour, "OPEN"},
                                                  {226, 28, 46, 13, kButtonColour, kCloseSign},
                                                  {226, 28, 46, 13, kPressedColour, kCloseSign},
                                                  {226, 42, 22, 13, kButtonColour, kUpSign},
                                                  {226, 42, 22, 13, kPressedColour, kUpSign},
                                                  {250, 42, 22, 13, kButtonColour, kDownSign},
                                                  {250, 42, 22, 13, kPressedColour, kDownSign},
                                                  {0, 0, 4, 4, 0x604830, ""},
                                                  {0, 0, 12, 10, 0xF0C040, ""},
                                                  {0, 0, 12, 10, 0x40C0F0, ""}};

// Places the plans among the bulletin bank's entries.
template <size_t N>
constexpr void PlaceBulletinPictures(std::array<sBankEntryPlan, N>& entries) {
  static_assert(N >= kEntries);
  using dialog_plans::Panels;
  entries[kBoardEntry] = Panels(kBoardPanels);
  entries[kRowBadgesEntry] = Drawn(12 + kCharacters, &RowBadgeFrame);
  entries[kHouseListEntry] = Panels(kHouseListPanels);
  entries[kDigitsEntry] = {BankEntryKind::kDigits, 0xF0F0F0, 0, 14};
  entries[kMenuEntry] = Panels(kMenuPanels);
  entries[kPromptEntry] = Panels(kPromptPanels);
  entries[kListPanelEntry] = Panels(kListPanelPanels);
  for (uint32_t c = 0; c < kCharacters; ++c) {
    entries[kYesEntries + c] = Panels(kYesPanels);
    entries[kNoEntries + c] = Panels(kNoPanels);
  }
}

}  // namespace bulletin_plans

}  // namespace tools
