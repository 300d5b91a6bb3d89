// The static board's three drawing passes.
#include "client/board/board_draw.h"

#include <algorithm>

#include "client/board/board_map.h"
#include "client/map/board_theme.h"
#include "client/map/map_objects.h"
#include "client/world/game_world.h"
#include "engine/display/page.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/row_convert.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"

namespace client {

namespace {

// Calls draw(x, y) for the map's cells in rows y0 to y0 + rows - 1 and columns x0 to x0 + columns - 1, rows
// top to bottom.
template <class Draw>
void ForEachRegionCell(const cZANDMAP& map, int32_t x0, int32_t y0, int64_t columns, int64_t rows,
                       Draw draw) {
  const mapdoc::sMapGrid& grid = map.Grid;
  // Nothing is drawn when MapData or MapSym is shorter than the grid's cell count, so a cell index
  // from the grid stays inside MapData.
  if (map.MapData.size() < grid.CellCount() || map.MapSym.size() < grid.CellCount()) return;
  // The sum is taken in 64 bits, so a large count cannot overflow, and it is capped at the grid.
  // Example: x0 = -2, columns = 5 on a 40-wide grid gives x from 0 to 2.
  const int32_t xEnd = static_cast<int32_t>(std::min<int64_t>(x0 + columns, grid.width));
  const int32_t yEnd = static_cast<int32_t>(std::min<int64_t>(y0 + rows, grid.height));
  for (int32_t y = std::max(y0, 0); y < yEnd; ++y) {
    for (int32_t x = std::max(x0, 0); x < xEnd; ++x) {
      // The grid is still asked about each cell, so Contains has the last word on which cells are
      // drawn.
      if (grid.Contains(x, y)) draw(x, y);
    }
  }
}

void PutOnCell(engine::cPAGE& page, const void* picture, int32_t x, int32_t y) {
  if (!picture) return;
  // PutPicture takes a non-const picture; each one is drawn at the cell's picture position with
  // kRowTransparent.
  page.PutPicture(const_cast<engine::cPICDATA*>(static_cast<const engine::cPICDATA*>(picture)),
                  mapdoc::CellPictureX(x), mapdoc::CellPictureY(y), engine::kRowTransparent);
}

// Scenery that animates is no part of the static board.
engine::cPICDATA* StaticSceneryPicture(const cSCENERY& scenery) {
  const engine::cPICLINK* list = scenery.Picture.List();
  // Only a list with exactly one frame is drawn here; a scenery object with more frames, or
  // without a list, gives null and is skipped.
  return list && list->FrameCount == 1 ? scenery.Picture.ListFrame(0) : nullptr;
}

}  // namespace

void DrawBoard(engine::cPAGE* page, int32_t x0, int32_t y0, int32_t columns, int32_t rows) {
  const cZANDMAP* map = gGameWorld ? gGameWorld->Map.get() : nullptr;
  if (!map || !map->Theme || !page) return;
  const mapdoc::cTHEME& theme = map->Theme->Data;
  // The road is drawn right after the face of the same cell, so it lies on top of that face.
  ForEachRegionCell(*map, x0, y0, columns, rows, [&](int32_t x, int32_t y) {
    const uint32_t cell = map->MapData[map->Grid.CellIndex(x, y)];
    PutOnCell(*page, theme.GetFacePicture(cell), x, y);
    PutOnCell(*page, theme.GetWayPicture(cell), x, y);
  });
  ForEachRegionCell(*map, x0, y0, columns, rows, [&](int32_t x, int32_t y) {
    const cMapObject* object = map->ObjectAt(x, y);
    if (object && object->Kind() == mapdoc::kKindSpecial)
      PutOnCell(*page, static_cast<const cSPECIAL*>(object)->Picture.Picture(), x, y);
  });
  // The row count is widened before adding 2, so rows near the int32 limit do not overflow.
  ForEachRegionCell(*map, x0, y0, columns, int64_t{rows} + 2, [&](int32_t x, int32_t y) {
    const cMapObject* object = map->ObjectAt(x, y);
    if (!object) return;
    if (object->Kind() == mapdoc::kKindScenery) {
      PutOnCell(*page, StaticSceneryPicture(*static_cast<const cSCENERY*>(object)), x, y);
    } else if (object->Kind() == mapdoc::kKindWScene) {
      PutOnCell(*page, static_cast<const cWSCENE*>(object)->Picture.CurrentFrame(), x, y);
    }
  });
}

}  // namespace client
