// The skill dialog: the local player's five skill slots with their points and stamina costs; rows that
// cannot be paid show in a second colour and take no click, rows not learnt or disabled are hidden; a click,
// a digit or the arrows and a digit use one.
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/text_style.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cSkillDialog {
 public:
  static constexpr int kRows = 5;
  static constexpr uint8_t kNoHighlight = 255;
  static constexpr uint32_t kDragBarId = 1570, kCloseId = 1571, kRowIds = 1580;
  // The calculator bank's entry and its frames: the rows are frames 1-5.
  static constexpr uint32_t kEntry = 10;
  static constexpr int32_t kBackground = 0, kDragBar = 6, kClose = 7, kClosePressed = 8, kHighlight = 9;

  // Points, stamina and level read again, the rows styled.
  void Refresh();
  void HighlightRow(int32_t row);
  // 0 or 1: the highlight to the previous or next usable row and the pointer onto it; 11-15: the skill of
  // row code - 11 used when usable, and the dialog closes.
  void KeyAction(int32_t code);
  // The row's skill is shown (enabled and learnt) and usable (shown and paid).
  bool Shown(int32_t row) const;
  bool Usable(int32_t row) const;

  engine::cLAYER* Highlight = nullptr;
  int32_t Points = -1, Stamina = -1, Level = -1;
  engine::sTextStyle Heading{}, Unpaid{}, Paid{};
  std::array<engine::cLAYER*, kRows> Buttons{};
  std::array<engine::cLAYER*, kRows> Names{};
  std::array<engine::cLAYER*, kRows> Costs{};
  uint8_t HighlightIndex = kNoHighlight;
  engine::cTASK* Task = nullptr;
};

// Refused with a play message while the local player moves; nothing while the dialog is open.
void OpenSkillDialog();
cSkillDialog* CurrentSkillDialog();
void ResetSkillDialog();

}  // namespace client
