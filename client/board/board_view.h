// How board objects place their layers on the board task: clipped to the view, ordered against the lots
// around their cell.
#pragma once

#include <cstdint>

namespace engine {
class cLAYER;
}

namespace client {

constexpr int32_t kBoardViewWidth = 640;
constexpr int32_t kBoardViewHeight = 480;

// Clips a layer to the view.
void ClipToBoardView(engine::cLAYER* layer);

// Orders a layer of the board task against the lots of the eight cells around cell (x, y): the cells behind
// it (above and beside) put it after their lot's building layer, the cells in front before it, visited in the
// order (x, y-2), (x-1, y-1), (x+1, y-1), (x-2, y), (x+2, y), (x-1, y+1), (x+1, y+1), (x, y+2). Only cells
// of the map's grid count; a lot without a layer stands for the task's last layer (behind) or first layer
// (in front). A walking figure counts (x+2, y) as behind it.
void OrderAgainstLots(engine::cLAYER* layer, int32_t x, int32_t y, bool walking = false);

}  // namespace client
