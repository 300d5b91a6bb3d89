// The card panel: the local player's 14 card slots and 14 tool slots as pictures; a click or a digit uses
// one, Shift and two clicks swap two slots of one kind, and the row selectors choose the rows the Alt and
// Ctrl hot keys address.
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/text_style.h"

namespace engine {
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

class cCardPanel {
 public:
  static constexpr int kSlots = 14;
  static constexpr int kRowSlots = 7;
  static constexpr int32_t kToolSlotBase = 20;
  static constexpr uint32_t kDragBarId = 1700, kCloseId = 1701, kRowSelectorIds = 1702, kCardSlotIds = 1720,
                            kToolSlotIds = 1740;
  // The calculator bank's entries: the panel's frames, the card and the tool pictures by kind.
  static constexpr uint32_t kPanelEntry = 7, kCardEntry = 4, kToolEntry = 5;
  // Frames of the panel entry.
  static constexpr int32_t kBackground = 0, kDragBar = 1, kClose = 2, kClosePressed = 3, kMarker = 13,
                           kCardPlate = 17, kToolPlate = 18, kEmptyCard = 19, kEmptyTool = 20;

  // StepInput's answers besides a slot.
  static constexpr int32_t kNoSlot = -1, kCloseRequest = -2;

  cCardPanel() = default;
  // Frees the drag cursor lists.
  ~cCardPanel();
  cCardPanel(const cCardPanel&) = delete;
  cCardPanel& operator=(const cCardPanel&) = delete;

  // The panel's layers on its task, the swap cursor lists loaded; the slots drawn, the hot-key rows shown.
  void Build(engine::cTASK* task);
  // A frame's keys and clicks that both modes share: Shift with two clicks swaps, the arrows move the
  // cursor, the row selectors choose the hot-key rows. Returns the slot a digit chose (filled or not) or a
  // click chose (filled only), kCloseRequest (Space, close, frame event 8) or kNoSlot.
  int32_t StepInput();
  // The slot a digit 1-7 addresses in the cursor's row, kNoSlot for another digit.
  int32_t SlotOfKey(int32_t digit) const;
  // The local player's card or tool kind in a slot (0-13 card, 20-33 tool), -1 when empty or no slot.
  static int32_t KindOfSlot(int32_t slot);
  // The 28 slot buttons from the local player's slots.
  void RefreshSlots();
  // True when the local player's slots differ from those drawn.
  bool SlotsChanged() const;
  // Over a filled slot (0-13 card, 20-33 tool) the name plate and the kind's name at the pointer; an empty
  // slot or -1 hides both.
  void ShowSlotName(int32_t slot);
  // The keyboard cursor: rows 0-3 (card rows 1 and 2, tool rows 1 and 2) wrap, columns 0-6 wrap; the
  // pointer moves onto the cursor's slot.
  void MoveRow(int32_t down);
  void MoveColumn(int32_t right);
  // 0-3: the row the Alt (cards) or Ctrl (tools) hot keys address.
  void SetHotKeyRow(int32_t row);
  // The slot (0-13 card, 20-33 tool) of a control id, -1 for another control.
  static int32_t SlotOfControl(uint32_t id);

  // 1: a click or digit chooses the slot to give away and hands over to the player picker.
  int32_t GiftMode = 0;
  int32_t Vehicle = 0;
  int32_t SwapFirst = -1, SwapSecond = -1;
  engine::cPICLINK* NoTargetCursors = nullptr;
  engine::cPICLINK* TargetCursors = nullptr;
  engine::cLAYER* NamePlate = nullptr;
  engine::cLAYER* NameText = nullptr;
  engine::sTextStyle NameStyle{};
  int32_t Row = 0, Column = 1;
  engine::cTASK* Task = nullptr;
  std::array<engine::cLAYER*, kSlots> CardSlots{};
  std::array<engine::cLAYER*, kSlots> ToolSlots{};
  engine::cLAYER* Marker = nullptr;
  std::array<engine::cLAYER*, 4> RowSelectors{};
  // The card and tool kinds drawn.
  std::array<int32_t, 2 * kSlots> Drawn{};

 private:
  void MovePointer();
  void ShowRowSelectors();
};

// Refused with a play message while the local player moves; nothing while the panel is open.
void OpenCardPanel();
// The panel in gift mode (the pending use of the pickers a gift); nothing while a card panel is open.
void OpenCardPanelForGift();
cCardPanel* CurrentCardPanel();
// The rows the hot keys address: 0 slots 0-6, 1 slots 7-13.
int CardPage();
int ToolPage();
void ResetCardPanel();

}  // namespace client
