// The game's global hot keys, read by the HUD once per frame.
#pragma once

namespace client {

class cHudManager;

// Only after a key went down since the last frame, with no Control, Shift or Alt held, the chat panel
// without the focus and no popup or dialog open; the key used is cleared and, as a rule, clicks. Returns the
// number of click sounds played.
int ReadHudKeys(cHudManager& hud);

}  // namespace client
