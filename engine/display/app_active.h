// Whether the game's window is active: the frame, the mouse's timers, the keyboard poll and the display's
// present run only while it is.
#pragma once

#include <cstdint>

namespace engine {

// 1 when the program starts.
extern uint32_t gAppActive;
// The mouse's tracking and cursor bits kept while the window is inactive.
extern uint32_t gSavedMouseBits;

// Deactivation (window deactivated or minimised) saves the mouse's bits 1 and 2, switches the mouse off
// with 0x103 and clears gAppActive; activation sets it, restores the display's surfaces, reacquires the
// keyboard and switches the mouse on with the saved bits. Nothing when the state does not change.
void SetAppActive(uint32_t active);

}  // namespace engine
