// The mouse while a board target is picked: the target and no-target cursor lists of the stock market bank,
// the hand cursor narrowed off the game's buttons, and everything given back when the pick ends.
#pragma once

#include <cstdint>

namespace engine {
struct cPICLINK;
}

namespace client {

// The cursor lists' entries in the stock market bank, and the frame the card panel's swap shows.
constexpr uint32_t kTargetCursorEntry = 5;
constexpr uint32_t kNoTargetCursorEntry = 6;
constexpr int32_t kPickCursorFrames = 24;
constexpr int32_t kSwapCursorFrame = 3;

// One more open dialog; the cursor lists loaded unless they are; the hand narrowed.
void PickerBegin();
// The cursors given back, the lists freed, one open dialog less.
void PickerEnd();
// 0: the hand cursor only over controls 29998-29999 (the buttons of the game show no hand while picking);
// 1: the mouse's normal cursor back and the hand over the controls it covered before (1000-29999 when it was
// never narrowed).
void RestorePickCursor(int32_t mode);

// The mouse shows the frame of the picker's target list, or the frame of its no-target list (with frame
// -1, or a frame past the list, the normal cursor). Only while the lists are loaded.
void ShowTargetCursor(int32_t frame);
void ShowNoTargetCursor(int32_t frame);
// The mouse shows a picture of a list the caller owns (the card panel's); null shows the normal cursor.
void ShowPickCursor(void* picture);
bool PickCursorsLoaded();
// The picture the mouse shows as its normal cursor now (for the tests), and a frame of the loaded lists.
const void* ShownPickCursor();
const void* TargetCursorFrame(int32_t frame);
const void* NoTargetCursorFrame(int32_t frame);

// Every module word back to its start (the cursors are not touched: the client's reset).
void ResetPickCursors();

}  // namespace client
