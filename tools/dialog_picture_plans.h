// The plans of the play dialogs in the calculator, extern and interface banks: each list a frame per picture,
// each frame a panel at its place in the dialog. Labels in letters and digits.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "tools/panel_signs.h"
#include "tools/picture_plans.h"

namespace tools {

namespace dialog_plans {

inline constexpr const char* kNumbers[] = {
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15",
    "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31",
    "32", "33", "34", "35", "36", "37", "38", "39", "40", "41", "42", "43", "44", "45", "46", "47"};

inline constexpr uint32_t kDialogColour = 0xB8D8E8;
inline constexpr uint32_t kButtonColour = 0x70C0D8, kPressedColour = 0x4090A8;
inline constexpr uint32_t kLampColour = 0x30E0F8;

// The build dialog: the frame with its title bar, then the amusement park, chain store and house choices,
// each normal and selected (the choice layers stand at (16, 30 + 20 x choice)).
inline constexpr sPanelPlan kBuildPanels[] = {
    {0, 0, 220, 125, kDialogColour, ""}, {0, 0, 190, 18, 0xD8E8C0, "PARK"},
    {0, 0, 190, 18, 0x60B0F0, "PARK"},   {0, 0, 190, 18, 0xD8E8C0, "CHAIN"},
    {0, 0, 190, 18, 0x60B0F0, "CHAIN"},  {0, 0, 190, 18, 0xD8E8C0, "HOUSE"},
    {0, 0, 190, 18, 0x60B0F0, "HOUSE"}};
inline constexpr sPanelPlan kOkPanels[] = {{0, 0, 60, 24, kButtonColour, "OK"},
                                           {0, 0, 60, 24, kPressedColour, "OK"}};
inline constexpr sPanelPlan kCancelPanels[] = {{0, 0, 60, 24, kButtonColour, "NO"},
                                               {0, 0, 60, 24, kPressedColour, "NO"}};

// The lottery: the frame, the lamp, 36 sold numbers, 36 open ones, the close button and the hover marker; the
// numbers' grid starts at (10, 50).
inline constexpr auto kLotteryPanels = [] {
  std::array<sPanelPlan, 77> panels{};
  panels[0] = {0, 0, 200, 240, 0x604020, ""};
  panels[1] = {182, 6, 12, 12, kLampColour, ""};
  for (int n = 0; n < 36; ++n) {
    panels[static_cast<size_t>(n + 2)] = {10, 50, 28, 28, 0x707070, kNumbers[n + 1]};
    panels[static_cast<size_t>(n + 38)] = {10, 50, 28, 28, 0xF0F0F0, kNumbers[n + 1]};
  }
  panels[74] = {176, 4, 20, 18, kButtonColour, kCloseSign};
  panels[75] = {176, 4, 20, 18, kPressedColour, kCloseSign};
  // The marker underlines the number: it covers none of it, so that the pointer still presses the number.
  panels[76] = {8, 78, 32, 2, 0x30A0F0, ""};
  return panels;
}();

// The magic house: the frame, the lamp, the three choices (normal, pressed; at (130, 96 + 30 x choice)) and
// the close button.
inline constexpr sPanelPlan kMagicHousePanels[] = {{0, 0, 300, 200, 0xE0C8E8, "MAGIC"},
                                                   {282, 6, 12, 12, kLampColour, ""},
                                                   {0, 0, 150, 24, 0xF0E0F0, ""},
                                                   {0, 0, 150, 24, 0xC0A0D0, ""},
                                                   {0, 0, 150, 24, 0xF0E0F0, ""},
                                                   {0, 0, 150, 24, 0xC0A0D0, ""},
                                                   {0, 0, 150, 24, 0xF0E0F0, ""},
                                                   {0, 0, 150, 24, 0xC0A0D0, ""},
                                                   {270, 176, 24, 18, kButtonColour, kCloseSign},
                                                   {270, 176, 24, 18, kPressedColour, kCloseSign}};

// The jail and the hospital: the frame, the lamp, twelve rows, the marker, lengthen, free and close (normal,
// pressed), the empty-list notice.
inline constexpr std::array<sPanelPlan, 22> StayPanels(uint32_t colour, const char* title) {
  std::array<sPanelPlan, 22> panels{};
  panels[0] = {0, 0, 340, 260, colour, title};
  panels[1] = {322, 6, 12, 12, kLampColour, ""};
  for (int i = 0; i < 12; ++i)
    panels[static_cast<size_t>(i + 2)] = {static_cast<int16_t>((i / 6) * 100 + 100),
                                          static_cast<int16_t>((i % 6) * 25 + 66),
                                          98,
                                          22,
                                          0x504030,
                                          ""};
  panels[14] = {98, 64, 102, 26, 0x30A0F0, ""};
  panels[15] = {20, 228, 90, 24, kButtonColour, "MORE"};
  panels[16] = {20, 228, 90, 24, kPressedColour, "MORE"};
  panels[17] = {125, 228, 90, 24, kButtonColour, "FREE"};
  panels[18] = {125, 228, 90, 24, kPressedColour, "FREE"};
  panels[19] = {230, 228, 90, 24, kButtonColour, "CLOSE"};
  panels[20] = {230, 228, 90, 24, kPressedColour, "CLOSE"};
  panels[21] = {60, 100, 220, 60, 0xF8F0D8, ""};
  return panels;
}
inline constexpr auto kJailPanels = StayPanels(0x9098A0, "JAIL");
inline constexpr auto kHospitalPanels = StayPanels(0xE8E8F8, "HOSPITAL");

// Insurance: the frame, OK (normal, pressed) and the scale's thumb.
inline constexpr sPanelPlan kInsurancePanels[] = {{0, 0, 220, 110, 0xD0F0D0, "INSURANCE"},
                                                  {80, 82, 60, 22, kButtonColour, "OK"},
                                                  {80, 82, 60, 22, kPressedColour, "OK"},
                                                  {40, 34, 14, 14, 0x3050C0, ""}};
inline constexpr sPanelPlan kRandomStartPanels[] = {{0, 0, 220, 110, 0xD0F0D0, "LUCKY"}};
inline constexpr sPanelPlan kSpinPanels[] = {
    {70, 30, 80, 20, 0xF0D060, "A"}, {70, 30, 80, 20, 0xE0B040, "B"}, {70, 30, 80, 20, 0xD09020, "C"}};
inline constexpr auto kResultPanels = [] {
  std::array<sPanelPlan, 6> panels{};
  for (int step = 0; step < 6; ++step)
    panels[static_cast<size_t>(step)] = {70, 30, 80, 20, 0x60D060, kNumbers[step + 1]};
  return panels;
}();
// The points roll: the frame and its picture.
inline constexpr sPanelPlan kPointsRollPanels[] = {{0, 0, 160, 90, 0xF0E0B0, ""}};
inline constexpr sPanelPlan kPointsPicturePanels[] = {{110, 6, 40, 20, 0xF0B060, "UP"},
                                                      {110, 6, 40, 20, 0xF0C080, "UP"}};

// The number pad: the frame, the digit keys (normal, pressed) in a grid, OK, clear, maximum, delete, the step
// keys, the thumb, and the headers of modes 35 to 39.
inline constexpr auto kPadPanels = [] {
  std::array<sPanelPlan, 40> panels{};
  panels.fill({0, 0, 8, 8, 0x808080, ""});
  panels[0] = {0, 0, 270, 240, 0xD8D8D8, ""};
  for (int k = 0; k < 10; ++k) {
    const int place = k == 0 ? 10 : k - 1;
    const auto x = static_cast<int16_t>(20 + (place % 3) * 44);
    const auto y = static_cast<int16_t>(60 + (place / 3) * 34);
    panels[static_cast<size_t>(2 * k + 1)] = {x, y, 40, 30, 0xF0F0F0, kNumbers[k]};
    panels[static_cast<size_t>(2 * k + 2)] = {x, y, 40, 30, 0xA0A0A0, kNumbers[k]};
  }
  panels[21] = {160, 60, 90, 30, kButtonColour, "OK"};
  panels[22] = {160, 60, 90, 30, kPressedColour, "OK"};
  panels[24] = {160, 94, 90, 30, kButtonColour, "CLEAR"};
  panels[25] = {160, 94, 90, 30, kPressedColour, "CLEAR"};
  panels[26] = {160, 128, 90, 30, kButtonColour, "MAX"};
  panels[27] = {160, 128, 90, 30, kPressedColour, "MAX"};
  panels[28] = {160, 162, 90, 30, kButtonColour, "DEL"};
  panels[29] = {160, 162, 90, 30, kPressedColour, "DEL"};
  panels[30] = {4, 196, 16, 14, kButtonColour, kLeftSign};
  panels[31] = {4, 196, 16, 14, kPressedColour, kLeftSign};
  panels[32] = {180, 196, 16, 14, kButtonColour, kRightSign};
  panels[33] = {180, 196, 16, 14, kPressedColour, kRightSign};
  panels[34] = {22, 196, 14, 14, 0x3050C0, ""};
  constexpr const char* kHeaders[] = {"BANK", "BUY", "SELL", "BID", "BID"};
  for (int mode = 35; mode <= 39; ++mode)
    panels[static_cast<size_t>(mode)] = {10, 4, 250, 20, 0xC0D8F0, kHeaders[mode - 35]};
  return panels;
}();
// The bank: the frame, withdraw, deposit and leave (normal, pressed).
inline constexpr sPanelPlan kBankPanels[] = {
    {0, 0, 170, 130, 0xC8F0F0, "BANK"},        {20, 34, 130, 24, kButtonColour, "OUT"},
    {20, 34, 130, 24, kPressedColour, "OUT"},  {20, 64, 130, 24, kButtonColour, "IN"},
    {20, 64, 130, 24, kPressedColour, "IN"},   {20, 94, 130, 24, kButtonColour, "LEAVE"},
    {20, 94, 130, 24, kPressedColour, "LEAVE"}};
// The shop: the frame, the buy and sell pages, the tabs, confirm and leave (normal, pressed), the buy and
// sold marks, the overlay of a row that cannot be bought, an empty row, the scroll keys (normal, pressed),
// the thumb and the blinking picture.
inline constexpr sPanelPlan kShopPanels[] = {{0, 0, 470, 405, 0xD8E0F0, "SHOP"},
                                             {15, 60, 440, 300, 0xF0F0E0, ""},
                                             {15, 60, 440, 300, 0xE0F0F0, ""},
                                             {20, 32, 80, 24, 0xF0E0C0, "BUY"},
                                             {110, 32, 80, 24, 0xC0E0F0, "SELL"},
                                             {300, 372, 70, 24, kButtonColour, "OK"},
                                             {300, 372, 70, 24, kPressedColour, "OK"},
                                             {380, 372, 70, 24, kButtonColour, "LEAVE"},
                                             {380, 372, 70, 24, kPressedColour, "LEAVE"},
                                             {34, 0, 16, 16, 0x30C030, "V"},
                                             {34, 0, 16, 16, 0x3030C0, "S"},
                                             {0, 0, 50, 50, 0x505050, "NO"},
                                             {0, 0, 50, 50, 0xC0C0C0, ""},
                                             {0, 0, 20, 18, kButtonColour, kDownSign},
                                             {0, 0, 20, 18, kPressedColour, kDownSign},
                                             {0, 0, 20, 18, kButtonColour, kUpSign},
                                             {0, 0, 20, 18, kPressedColour, kUpSign},
                                             {0, 0, 20, 18, 0x3050C0, ""},
                                             {420, 8, 30, 20, 0x30E0F8, "NEW"}};
inline constexpr auto kCardIconPanels = [] {
  std::array<sPanelPlan, 25> panels{};
  for (int k = 0; k < 25; ++k) panels[static_cast<size_t>(k)] = {0, 0, 50, 50, 0x60C0E8, kNumbers[k]};
  return panels;
}();
inline constexpr auto kToolIconPanels = [] {
  std::array<sPanelPlan, 15> panels{};
  for (int k = 0; k < 15; ++k) panels[static_cast<size_t>(k)] = {0, 0, 50, 50, 0xE0B060, kNumbers[k]};
  return panels;
}();

inline constexpr sBankEntryPlan kPlainPicture{BankEntryKind::kPicture, 0x808080, 0};
inline constexpr sBankEntryPlan Panels(std::span<const sPanelPlan> panels) {
  return {BankEntryKind::kPanels, 0, 0, 0, panels};
}

constexpr uint32_t kCaculatorEntries = 13;

inline constexpr std::array<sBankEntryPlan, kCaculatorEntries> kCaculatorPlan = [] {
  std::array<sBankEntryPlan, kCaculatorEntries> entries{};
  entries.fill(kPlainPicture);
  entries[0] = Panels(kPadPanels);
  entries[1] = {BankEntryKind::kDigits, 0x202020, 0, 18};
  entries[2] = Panels(kShopPanels);
  entries[3] = Panels(kBankPanels);
  entries[4] = {BankEntryKind::kCardIcons, 0, 0, 0, kCardIconPanels};
  entries[5] = {BankEntryKind::kToolIcons, 0, 0, 0, kToolIconPanels};
  // The pad of the house and card auction entries.
  entries[12] = Panels(kPadPanels);
  return entries;
}();

// The build dialog's entry of the extern bank.
constexpr uint32_t kBuildDialogEntry = 2;

// The dialogs' entries of the interface bank; the other entries are left as they are.
constexpr void PlaceDialogPictures(std::span<sBankEntryPlan> entries) {
  entries[16] = Panels(kLotteryPanels);
  entries[17] = Panels(kMagicHousePanels);
  entries[18] = Panels(kJailPanels);
  entries[19] = Panels(kHospitalPanels);
  entries[21] = Panels(kInsurancePanels);
  entries[22] = Panels(kRandomStartPanels);
  entries[23] = Panels(std::span(kSpinPanels, 1));
  entries[24] = Panels(std::span(kSpinPanels + 1, 1));
  entries[25] = Panels(std::span(kSpinPanels + 2, 1));
  entries[26] = Panels(kResultPanels);
  entries[27] = {BankEntryKind::kDigits, 0x202020, 0, 16};
  entries[28] = Panels(kPointsRollPanels);
  entries[29] = Panels(kPointsPicturePanels);
  entries[30] = {BankEntryKind::kDigits, 0x2040C0, 0, 30};
  entries[31] = {BankEntryKind::kDigits, 0x808080, 0, 30};
  for (uint32_t c = 0; c < 18; ++c) {
    entries[71 + 2 * c] = Panels(kOkPanels);
    entries[72 + 2 * c] = Panels(kCancelPanels);
  }
}

}  // namespace dialog_plans

}  // namespace tools
