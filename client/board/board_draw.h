// The static board: the map's faces and roads, its special spots, then its scenery and world scenes, rendered
// once into the board page when the board screen is made.
#pragma once

#include <cstdint>

namespace engine {
class cPAGE;
}

namespace client {

// Renders the cells of columns x rows from (x0, y0) of the world's map into the board page, each picture
// at its cell's place on the board, in three passes over the rows: every cell's face and, on a road, its
// road; then every special spot's picture; then, over two more rows (pictures that reach up into the region),
// every scenery object whose picture list has one frame and every world scene's current frame. Cells the
// map does not have are passed over; nothing without a map, theme or board page.
void DrawBoard(engine::cPAGE* page, int32_t x0, int32_t y0, int32_t columns, int32_t rows);

}  // namespace client
