// The board cell under the mouse pointer, from the board task's place, the camera and the view's scroll.
#pragma once

#include <cstdint>

namespace client {

struct sPointedCell {
  int32_t X = 0, Y = 0;
  // (x + y * map width) / 2
  int32_t WordIndex = 0;
  // The pointer relative to the board task, and whether it is inside the 640 x 480 view.
  int32_t ViewX = 0, ViewY = 0;
  bool InView = false;
};

// The cell under the pointer (without a mouse or a board: all 0 and out of view).
sPointedCell CellUnderPointer();
// The cell under a view point (relative to the board task).
sPointedCell CellAtViewPoint(int32_t viewX, int32_t viewY);

}  // namespace client
