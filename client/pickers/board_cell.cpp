// The cell under the pointer.
#include "client/pickers/board_cell.h"

#include "client/board/board_map.h"
#include "client/core/shell_state.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

// The view's size in pixels. A point outside it still gets a cell, and only InView turns false.
constexpr int32_t kViewWidth = 640, kViewHeight = 480;

// Division rounding up, for negative numerators too.
int32_t CeilingOf(int32_t numerator, int32_t denominator) {
  // C++ division truncates toward zero, so with a positive denominator a positive remainder means
  // the quotient was rounded down. For example, 83/82 gives 1 with remainder 1 and returns 2,
  // while -41/82 gives 0 with remainder -41 and stays 0.
  const int32_t quotient = numerator / denominator;
  return quotient + (numerator % denominator > 0 ? 1 : 0);
}

}  // namespace

sPointedCell CellAtViewPoint(int32_t viewX, int32_t viewY) {
  sPointedCell cell;
  cell.ViewX = viewX;
  cell.ViewY = viewY;
  cell.InView = viewX >= 0 && viewY >= 0 && viewX < kViewWidth && viewY < kViewHeight;
  if (!gGameWorld) return cell;
  // With the camera at 0,0, view point (0,82) gives u 0 and v 82, so a = b = CeilingOf(41, 82) =
  // 1, and the cell is X 0, Y 2; view point (0,0) gives a = b = 0 and cell 0,0.
  const int32_t u = (viewX + gGameWorld->ViewLeft()) * 41 / 80;
  const int32_t v = viewY + gGameWorld->ViewTop();
  const int32_t a = CeilingOf(v + u - 41, 82);
  const int32_t b = CeilingOf(v - u - 41, 82);
  cell.X = a - b;
  cell.Y = a + b;
  // Without a map the width counts as 0, so WordIndex is then X / 2.
  const int32_t width = gGameWorld->Map ? gGameWorld->Map->Grid.width : 0;
  cell.WordIndex = (cell.X + cell.Y * width) / 2;
  return cell;
}

sPointedCell CellUnderPointer() {
  const engine::cMOUSE* mouse = engine::gMouseObj;
  // Without a mouse the default cell comes back: 0,0 and out of view.
  if (!mouse) return {};
  // The board task's place is read through its pointers on every call; without a board task the
  // origin is 0,0.
  const int32_t originX = gBoardTask ? *gBoardTask->XPointer : 0;
  const int32_t originY = gBoardTask ? *gBoardTask->YPointer : 0;
  return CellAtViewPoint(mouse->x - originX, mouse->y - originY);
}

}  // namespace client
