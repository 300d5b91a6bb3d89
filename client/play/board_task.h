// The board screen's task up to the game's start: the theme and map loaded, the static board drawn once
// into the board page, the board set up, the view scrolled over it, and the waiting frames before the start.
#pragma once

#include <cstdint>

namespace engine {
class cPAGE;
}

namespace client {

// Registers the board task and sets the board up; the task is gBoardTask. Its create loads the theme and
// the map, lists the jail and hospital spots in the world and draws the static board (DrawBoard); while the
// board exists the drawing page composes every span each frame.
void RegisterBoardTask();
// Moves the view to board pixel (x, y): nothing outside the board or at the last position.
void ScrollBoardView(int32_t x, int32_t y);
// The page that holds the static board (null without a board).
engine::cPAGE* BoardPage();

}  // namespace client
