// The window's activation as the engine sees it.
#include "engine/display/app_active.h"

#include "engine/display/display.h"
#include "engine/input/keyboard.h"
#include "engine/display/mouse.h"

namespace engine {

// Both start as an active window with no saved mouse bits.
uint32_t gAppActive = 1;
uint32_t gSavedMouseBits = 0;

void SetAppActive(uint32_t active) {
  if (active && !gAppActive) {
    gAppActive = 1;
    if (gDisplayObj) gDisplayObj->RestoreSurfaces();
    if (gKeyboardObj) gKeyboardObj->Reacquire();
    // Re-enabled with the bits saved at the last deactivation.
    if (gMouseObj) gMouseObj->Enable(gSavedMouseBits);
  } else if (!active && gAppActive) {
    if (gMouseObj) {
      // Only the tracking and cursor-shown bits are kept, taken before the mouse is disabled.
      gSavedMouseBits = gMouseObj->flags & (kMouseTracking | kMouseShown);
      gMouseObj->Disable(0x103);
    }
    gAppActive = 0;
  }
}

}  // namespace engine
