// The board screen's task up to the game's start: the theme and map loaded, the static board drawn once
// into the board page, the board set up, the view scrolled over it, and the waiting frames before the start.
#pragma once

#include <cstdint>

namespace engine {
class cPAGE;
}

namespace client {

// Registers the board task (its create loads and draws the board) and sets the board up; the task is
// gBoardTask.
void RegisterBoardTask();
// Renders columns x rows cells from (x0, y0) of the map into the board page.
void DrawBoard(int32_t x0, int32_t y0, int32_t columns, int32_t rows);
// Moves the view to board pixel (x, y): nothing outside the board or at the last position.
void ScrollBoardView(int32_t x, int32_t y);
// The page that holds the static board (null without a board).
engine::cPAGE* BoardPage();

}  // namespace client
