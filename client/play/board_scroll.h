// The board view's free scrolling: while Shift is held (and the chat panel does not have the focus) the
// arrow keys, while both mouse buttons are held the pointer near an edge, move an offset from the camera's
// view 15 pixels a frame; the name tags and cell labels show meanwhile. Once released the offset glides
// back, 30 pixels a frame.
#pragma once

#include <cstdint>

namespace client {

// Each started frame.
void ScrollFreely();
// Another part puts the view at the camera's plus an offset (the look around of the information window).
void SetFreeScroll(int32_t x, int32_t y);
// The view stays at the camera's plus the offset, without gliding back (the target pickers' edge scrolling;
// SetFreeScroll lets it go).
void HoldFreeScroll(int32_t x, int32_t y);
// The scrolling's marks back to their start (the board task closes).
void ResetFreeScroll();

}  // namespace client
