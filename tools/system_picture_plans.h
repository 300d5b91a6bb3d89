// The plans of the system menu, its dialogs and the options panel in the extern bank
// (client/core/system_pictures.h): each list a frame per picture, each frame a panel at its place in the
// dialog (a picture that the code places itself stands at (0, 0)). Labels in letters and digits.
#pragma once

#include <array>
#include <cstdint>

#include "client/core/system_pictures.h"
#include "tools/dialog_picture_plans.h"
#include "tools/panel_signs.h"
#include "tools/picture_plans.h"

namespace tools {

namespace system_plans {

using namespace client::system_pictures;
using dialog_plans::kButtonColour;
using dialog_plans::kDialogColour;
using dialog_plans::kPressedColour;
inline constexpr uint32_t kHoverColour = 0x90D8E8, kInactiveColour = 0x909090, kRowColour = 0xE8F0F0;

// The menu: per entry normal, hover, pressed and inactive; then the drag bar.
inline constexpr const char* kMenuLabels[kMenuEntries] = {kSaveSign,      kLoadSign,     kPauseSign,
                                                          kRankingSign,   kGameInfoSign, kQuitSign,
                                                          kTrackBackSign, kTrackOnSign,  kHideSign};
inline constexpr auto kSystemMenuPanels = [] {
  std::array<sPanelPlan, 4 * kMenuEntries + 1> plans{};
  const uint32_t colours[4] = {kButtonColour, kHoverColour, kPressedColour, kInactiveColour};
  for (int i = 0; i < kMenuEntries; ++i) {
    for (int f = 0; f < 4; ++f)
      plans[static_cast<size_t>(4 * i + f)] = {
          static_cast<int16_t>(12 + 30 * i), 2, 28, 28, colours[f], kMenuLabels[i]};
  }
  plans[kMenuDragFrame] = {0, 0, 10, 32, 0x506070, ""};
  return plans;
}();

// A slot dialog, a frame per eSlotFrame.
inline constexpr sPanelPlan kSaveDialogPanels[] = {
    {0, 0, 190, 172, kDialogColour, "", 1},    {2, 2, 186, 16, 0xA0C8D8, "SAVE"},
    {0, 0, 151, 20, kRowColour, ""},           {0, 0, 151, 20, 0xC8E0F0, ""},
    {164, 20, 16, 16, kButtonColour, kUpSign}, {164, 124, 16, 16, kButtonColour, kDownSign},
    {164, 38, 16, 14, 0x506070, ""},           {20, 144, 60, 22, kButtonColour, "OK"},
    {20, 144, 60, 22, kPressedColour, "OK"},   {110, 144, 60, 22, kButtonColour, "NO"},
    {110, 144, 60, 22, kPressedColour, "NO"}};
inline constexpr sPanelPlan kLoadDialogPanels[] = {
    {0, 0, 190, 172, kDialogColour, "", 1},    {2, 2, 186, 16, 0xA0D8C8, "LOAD"},
    {0, 0, 151, 20, kRowColour, ""},           {0, 0, 151, 20, 0xC8E0F0, ""},
    {164, 20, 16, 16, kButtonColour, kUpSign}, {164, 124, 16, 16, kButtonColour, kDownSign},
    {164, 38, 16, 14, 0x506070, ""},           {20, 144, 60, 22, kButtonColour, "OK"},
    {20, 144, 60, 22, kPressedColour, "OK"},   {110, 144, 60, 22, kButtonColour, "NO"},
    {110, 144, 60, 22, kPressedColour, "NO"}};

// The quit confirmation: the frame with its title and question, confirm and cancel (normal, pressed).
inline constexpr const char* kQuitQuestion = "QUIT THIS GAME?";
inline constexpr sPanelPlan kQuitPanels[] = {
    {0, 0, 200, 100, kDialogColour, "", 2},      {2, 2, 196, 16, 0xA0A8E8, "QUIT"},
    {0, 30, 200, 14, kLabelOnly, kQuitQuestion}, {20, 64, 70, 24, kButtonColour, "OK"},
    {20, 64, 70, 24, kPressedColour, "OK"},      {110, 64, 70, 24, kButtonColour, "NO"},
    {110, 64, 70, 24, kPressedColour, "NO"}};

// The game information, a frame per eGameInfoFrame.
inline constexpr sPanelPlan kGameInfoPanels[] = {
    {0, 0, 360, 270, kDialogColour, ""},          {334, 2, 24, 18, kButtonColour, kCloseSign},
    {334, 2, 24, 18, kPressedColour, kCloseSign}, {176, 181, 14, 14, kButtonColour, kUpSign},
    {176, 248, 14, 14, kButtonColour, kDownSign}, {176, 197, 14, 12, 0x506070, ""},
    {0, 0, 330, 20, 0xA0C8D8, "GAME INFO"}};

// The options panel and its sub-dialogs, a frame per eOptionsFrame (the quit sub-dialog's ground with its
// title and question as parts).
inline constexpr auto kOptionsPanels = [] {
  std::array<sPanelPlan, kOptionsFrames + 2> p{};
  auto pair = [&p](int32_t frame, sPanelPlan plan, uint32_t second) {
    p[static_cast<size_t>(frame)] = plan;
    plan.Colour = second;
    p[static_cast<size_t>(frame + 1)] = plan;
  };
  p[kOptionsBackground] = {0, 0, 320, 262, kDialogColour, ""};
  p[kOptionsDrag] = {0, 0, 290, 18, 0xA0C8D8, "OPTIONS"};
  pair(kOptionsSave, {10, 230, 66, 24, kButtonColour, "SAVE"}, kPressedColour);
  pair(kOptionsLoad, {86, 230, 66, 24, kButtonColour, "LOAD"}, kPressedColour);
  pair(kOptionsQuit, {162, 230, 66, 24, kButtonColour, "QUIT"}, kPressedColour);
  pair(kOptionsPause, {238, 230, 72, 24, kButtonColour, "PAUSE"}, kPressedColour);
  pair(kOptionsClose, {294, 1, 24, 16, kButtonColour, kCloseSign}, kPressedColour);
  pair(kOptionsNotices, {10, 28, 100, 18, kInactiveColour, "NOTICE"}, kButtonColour);
  p[kOptionsLabel] = {10, 72, 70, 40, 0xD0E0E8, "T L"};
  pair(kOptionsMusic, {10, 131, 56, 18, kInactiveColour, "MUSIC"}, kButtonColour);
  pair(kOptionsEffects, {10, 161, 56, 18, kInactiveColour, "SOUND"}, kButtonColour);
  pair(kOptionsSong, {10, 192, 220, 22, kRowColour, ""}, 0xC8E0F0);
  pair(kOptionsMinus, {0, 0, 16, 16, kButtonColour, "-"}, kPressedColour);
  pair(kOptionsPlus, {0, 0, 16, 16, kButtonColour, "+"}, kPressedColour);
  pair(kOptionsJukebox, {238, 192, 72, 22, kButtonColour, "JUKE"}, kPressedColour);
  pair(kOptionsMenu, {130, 28, 100, 18, kInactiveColour, "MENU"}, kButtonColour);
  for (int d = 0; d < 5; ++d)
    p[static_cast<size_t>(kOptionsDigits + d)] = {0, 0, 14, 16, 0xF0F0F0, dialog_plans::kNumbers[d]};
  p[kOptionsSubBackground] = {0, 0, 320, 262, 0xC8D8E0, ""};
  pair(kOptionsRow, {0, 0, 151, 20, kRowColour, ""}, 0xC8E0F0);
  p[kOptionsUp] = {240, 70, 16, 16, kButtonColour, kUpSign};
  p[kOptionsDown] = {240, 174, 16, 16, kButtonColour, kDownSign};
  p[kOptionsThumb] = {240, 88, 16, 14, 0x506070, ""};
  pair(kOptionsConfirm, {60, 210, 60, 22, kButtonColour, "OK"}, kPressedColour);
  pair(kOptionsCancel, {170, 210, 60, 22, kButtonColour, "NO"}, kPressedColour);
  p[kOptionsQuitBackground] = {0, 0, 320, 262, 0xC8D8E0, "", 2};
  p[kOptionsQuitBackground + 1] = {0, 0, 290, 18, 0xA0A8E8, "QUIT"};
  p[kOptionsQuitBackground + 2] = {0, 110, 320, 14, kLabelOnly, kQuitQuestion};
  return p;
}();

}  // namespace system_plans

}  // namespace tools
