// The function sub-menu: five buttons that open the help viewer, the options panel, the gift menu, the
// player detail and the bulletin-board menu; folded under a cover while the local character may not act.
// The arrow keys move the pointer across its buttons while it has the HUD's focus.
#pragma once

#include <cstdint>

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cFunctionMenu {
 public:
  static constexpr uint32_t kHelpId = 6950, kOptionsId = 6951, kGiftId = 6952, kPlayerDetailId = 6953,
                            kBulletinId = 6954, kBackgroundId = 6990, kDragBarId = 6995;
  static constexpr int32_t kButtons = 5;

  // Registers the menu's task (layer value 0) at (x, y).
  cFunctionMenu(engine::cBANKREAD* bank, int32_t x, int32_t y);
  ~cFunctionMenu();
  cFunctionMenu(const cFunctionMenu&) = delete;
  cFunctionMenu& operator=(const cFunctionMenu&) = delete;

  // 1 shows the menu (cover hidden), 0 folds it under its cover, -1 flips.
  void SetShown(int32_t state);
  // The button of a control id performs its action; false for another id.
  bool Act(uint32_t id);
  // Left (-1) or right (+1): the hot spot moves, wrapping, and the pointer goes onto it.
  void MoveHotSpot(int32_t step);

  engine::cBANKREAD* Bank;
  engine::cTASK* Task = nullptr;
  engine::cLAYER* Highlight = nullptr;
  engine::cLAYER* Cover = nullptr;
  int32_t X, Y;
  int32_t Shown = 1;
  int32_t HotSpot = 0;
};

extern cFunctionMenu* gFunctionMenu;

// The menu at (x, y) unless it exists.
void OpenFunctionMenu(int32_t x, int32_t y);
void SetFunctionMenuShown(int32_t state);
void ResetFunctionMenu();

}  // namespace client
