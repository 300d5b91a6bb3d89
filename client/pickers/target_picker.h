// The board target pickers: one task at a time (slot 23 of the play dialogs) that takes over the mouse
// while the local player points at the board for the pending use's target, sends the use request on a
// valid target and closes; the stock picker is a dialog of its own (stock_picker.h).
#pragma once

#include <cstdint>

namespace client {

// The board view's offsets that the edge-scrolling pickers move; 0 when none scrolls.
extern int32_t gPickScrollX;
extern int32_t gPickScrollY;

// Opens the picker (ePicker) for the pending use with its target cursor; nothing while a picker is open.
void OpenTargetPicker(int32_t picker, int32_t cursor);
// The open picker closes (its use's target went away); nothing without one.
void CloseTargetPicker();
// The pending use can still go on: the card or tool is still in its slot, the skill can still be paid;
// otherwise the play message and false.
bool PickerStillUsable();
bool TargetPickerOpen();
// The open picker's kind (ePicker), -1 without one.
int32_t OpenPickerKind();

// The module's words back to their start (the client's reset).
void ResetTargetPicker();

}  // namespace client
