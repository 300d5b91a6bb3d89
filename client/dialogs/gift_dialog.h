// The gift dialog: the other players of the game as a list; the house beside the local player goes to the
// one chosen (give, or a double click on a row). The keyboard moves the focus over the rows and buttons.
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/text_style.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cGiftDialog {
 public:
  static constexpr int kRows = 11;
  static constexpr uint32_t kTitleId = 1510, kGiveId = 1511, kCloseId = 1512, kRowIds = 1520;
  static constexpr uint8_t kNone = 255, kGiveFocus = 15, kCloseFocus = 16;

  // Row n is selected: the marker moves onto it and give becomes a button.
  void Select(int32_t row);
  // A key of the keyboard focus (the arrows and Tab); the pointer goes onto the focused control.
  void KeyUp();
  void KeyDown();
  void KeyLeft();
  void KeyRight();
  void KeyTab();
  // Sends the house to the recipient of the row.
  void Give(int32_t row) const;

  int32_t Rows = 0;
  std::array<int32_t, kRows> Seats{};
  uint8_t Selected = kNone;
  uint8_t Focus = kNone;
  int32_t Lot = -1;
  engine::cTASK* Task = nullptr;
  engine::cLAYER* GiveButton = nullptr;
  engine::cLAYER* Marker = nullptr;
  engine::sTextStyle NameStyle{};

 private:
  // The focus lands on a row (selecting it) or a button; the pointer follows.
  void FocusOn(uint8_t focus);
};

// The dialog for the lot unless it is open.
void OpenGiftDialog(int32_t lot);
cGiftDialog* CurrentGiftDialog();
void ResetGiftDialog();

}  // namespace client
