// The plans of the card panel, the skill dialog and the board target pickers: the calculator bank's entries 7
// and 10, the stock market bank's cursor lists (entries 5 and 6) and the stock picker (entry 7); the bank's
// stock windows (entries 0, 1, 3 and 4) from their own plans, the portraits (entry 2) drawn. Labels in
// letters and digits.
#pragma once

#include <array>
#include <cstdint>

#include "tools/dialog_picture_plans.h"
#include "tools/hud_panel_picture_plans.h"
#include "tools/panel_signs.h"
#include "tools/picture_plans.h"
#include "tools/portrait_art.h"
#include "tools/stock_picture_plans.h"

namespace tools {

namespace panel_plans {

using dialog_plans::kButtonColour;
using dialog_plans::kNumbers;
using dialog_plans::kPressedColour;

inline constexpr uint32_t kOffColour = 0xB0B0B0, kOnColour = 0x40C060, kPlateColour = 0xD8F8F8;

// The card panel (at 35, 7 of the board): the ground, the drag bar, close (normal, pressed), the card row
// selectors (row 1 off, on; row 2 off, on) and the tool row selectors likewise, a spare frame, the keyboard
// cursor's row markers (card rows 1 and 2, tool rows 1 and 2), the name plates of a card and of a tool, and
// the empty card and tool slots.
inline constexpr sPanelPlan kCardPanelPanels[] = {{0, 0, 585, 460, 0x506070, ""},
                                                  {0, 0, 585, 18, 0x98B8D0, "CARDS AND TOOLS"},
                                                  {563, 1, 20, 16, kButtonColour, kCloseSign},
                                                  {563, 1, 20, 16, kPressedColour, kCloseSign},
                                                  {552, 40, 28, 40, kOffColour, "1"},
                                                  {552, 40, 28, 40, kOnColour, "1"},
                                                  {552, 175, 28, 40, kOffColour, "2"},
                                                  {552, 175, 28, 40, kOnColour, "2"},
                                                  {552, 300, 28, 36, kOffColour, "1"},
                                                  {552, 300, 28, 36, kOnColour, "1"},
                                                  {552, 380, 28, 36, kOffColour, "2"},
                                                  {552, 380, 28, 36, kOnColour, "2"},
                                                  {0, 0, 4, 4, 0x506070, ""},
                                                  {36, 25, 8, 50, 0x30E0F8, ""},
                                                  {36, 160, 8, 50, 0x30E0F8, ""},
                                                  {28, 295, 8, 50, 0x30E0F8, ""},
                                                  {28, 375, 8, 50, 0x30E0F8, ""},
                                                  {20, 80, 110, 22, kPlateColour, ""},
                                                  {12, 348, 110, 22, kPlateColour, ""},
                                                  {0, 0, 50, 50, 0x707070, "-"},
                                                  {0, 0, 50, 50, 0x707070, "-"}};

// The skill dialog: the ground, the five rows, the drag bar, close (normal, pressed) and the highlight
// marker of row 0 (the dialog moves it 20 pixels a row).
inline constexpr sPanelPlan kSkillDialogPanels[] = {{0, 0, 200, 152, 0xD0E0C8, ""},
                                                    {6, 45, 190, 19, 0xF0F8F0, ""},
                                                    {6, 65, 190, 19, 0xF0F8F0, ""},
                                                    {6, 85, 190, 19, 0xF0F8F0, ""},
                                                    {6, 105, 190, 19, 0xF0F8F0, ""},
                                                    {6, 125, 190, 19, 0xF0F8F0, ""},
                                                    {0, 0, 200, 18, 0x98B8D0, "SKILLS"},
                                                    {178, 1, 20, 16, kButtonColour, kCloseSign},
                                                    {178, 1, 20, 16, kPressedColour, kCloseSign},
                                                    {0, 45, 5, 19, 0x2040F0, ""}};

// The pickers' cursors by cursor index: a target cursor and a no-target cursor each, from the pointer's
// place down and right.
inline constexpr auto kTargetCursorPanels = [] {
  std::array<sPanelPlan, 24> panels{};
  for (size_t k = 0; k < panels.size(); ++k) panels[k] = {0, 0, 24, 24, 0x40E040, kNumbers[k]};
  return panels;
}();
inline constexpr auto kNoTargetCursorPanels = [] {
  std::array<sPanelPlan, 24> panels{};
  for (size_t k = 0; k < panels.size(); ++k) panels[k] = {0, 0, 24, 24, 0x9090A0, "X"};
  return panels;
}();

// The stock picker (at 35, 70 of the board): the ground, the drag bar, close (normal, pressed), a row and the
// highlight marker (the rows stand at y 82 + 25 x row), the step keys and the thumb, a row at its daily limit
// up, a spare frame and a row at its limit down.
inline constexpr sPanelPlan kStockPickerPanels[] = {{0, 0, 560, 345, 0x403828, ""},
                                                    {0, 0, 560, 18, 0x98B8D0, "STOCKS"},
                                                    {538, 1, 20, 16, kButtonColour, kCloseSign},
                                                    {538, 1, 20, 16, kPressedColour, kCloseSign},
                                                    {4, 0, 530, 23, 0x605848, ""},
                                                    {0, 0, 4, 23, 0x30E0F8, ""},
                                                    {540, 82, 16, 16, kButtonColour, kUpSign},
                                                    {540, 312, 16, 16, kButtonColour, kDownSign},
                                                    {540, 100, 16, 16, 0x3050C0, ""},
                                                    {4, 0, 530, 23, 0x3030A0, ""},
                                                    {0, 0, 4, 4, 0x403828, ""},
                                                    {4, 0, 530, 23, 0x30A030, ""}};

// The calculator bank with the card panel (entry 7) and the skill dialog (entry 10).
inline constexpr auto kCaculatorPlan = [] {
  std::array<sBankEntryPlan, dialog_plans::kCaculatorEntries> entries = dialog_plans::kCaculatorPlan;
  entries[7] = dialog_plans::Panels(kCardPanelPanels);
  entries[10] = dialog_plans::Panels(kSkillDialogPanels);
  entries[hud_panel_plans::kGiftMenuEntry] = dialog_plans::Panels(hud_panel_plans::kGiftMenuPanels);
  entries[hud_panel_plans::kGiftDialogEntry] = dialog_plans::Panels(hud_panel_plans::kGiftDialogPanels);
  return entries;
}();

// The stock market bank: the stock windows' entries, then the pickers'.
inline constexpr std::array<sBankEntryPlan, 8> kRezadoZarivoPlan = [] {
  std::array<sBankEntryPlan, 8> entries{};
  entries.fill(dialog_plans::kPlainPicture);
  entries[0] = dialog_plans::Panels(stock_plans::kPanelPanels);
  entries[1] = dialog_plans::Panels(stock_plans::kListPanels);
  entries[2] = Drawn(kStockPortraitFrames, &StockPortraitFrame);
  entries[3] = dialog_plans::Panels(stock_plans::kWindowPanels);
  entries[4] = {BankEntryKind::kDigits, 0xF0F0F0, 0, 16};
  entries[5] = dialog_plans::Panels(kTargetCursorPanels);
  entries[6] = dialog_plans::Panels(kNoTargetCursorPanels);
  entries[7] = dialog_plans::Panels(kStockPickerPanels);
  return entries;
}();

}  // namespace panel_plans

}  // namespace tools
