// The map window's view: ground and roads, special spots and the grid, objects and marks, drawn on the page
// with each cell's view-relative id.
#include <QScrollBar>

#include "engine/display/page.h"
#include "engine/display/page_draw.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_document.h"
#include "mapdoc/object_drawing.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/theme_banks.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/map_window/cell_objects.h"
#include "mapeditor/map_window/map_child.h"

namespace mapeditor {
namespace {

// Marks of the frame's pictures.
constexpr uint32_t kGridFrame = 0;
constexpr uint32_t kHighlightFrame = 1;
constexpr uint32_t kForbiddenFrame = 5;  // + direction

// A special item drawn before the cell's other objects: treasure boxes, and the gate facing up-left.
bool DrawnFirst(const mapdoc::cSPEITEM& item) {
  return item.pictureBase == 0 || (item.pictureBase == 12 && item.facing == 3);
}

// Kept as drawn: a base of 1 is drawn in neither place.
bool DrawnLast(const mapdoc::cSPEITEM& item) {
  return item.pictureBase == 12 ? item.facing != 3 : item.pictureBase > 1;
}

// Columns of a view row: a cell width's worth for the whole width, `extra` more when a cell is cut at the
// right and `extra` more again while that stays inside the map.
int32_t ColumnCount(int32_t width2, int32_t parity, int32_t extra, int32_t mapWidth) {
  int32_t columns = width2 / mapdoc::kCellPictureWidth + parity;
  if (width2 % mapdoc::kCellPictureWidth) columns += extra;
  if (columns < mapWidth - 2) columns += extra;
  return columns;
}

int32_t RowCount(int32_t height2, int32_t extra, int32_t mapHeight) {
  int32_t rows = height2 / mapdoc::kCellPictureHeight;
  if (height2 % mapdoc::kCellPictureHeight) rows += extra;
  if (rows < mapHeight - 2) rows += extra;
  return rows;
}

// Visits the cells of view rows [0, rows) whose view column lies below columns(parity) + more: visit(x, y,
// index, page x, page y, id).
template <class Columns, class Visit>
void ForEachViewCell(const mapdoc::sMapGrid& grid, int32_t cellX, int32_t cellY, int32_t rows,
                     Columns columns, int32_t more, Visit visit) {
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t parity = (r + cellX + cellY) & 1;
    const int32_t count = columns(parity) + more;
    for (int32_t c = parity; c < count; c += 2) {
      const int32_t x = c + cellX, y = r + cellY;
      // Cells right of the map would wrap into the next row; a row below the map ends the view.
      if (x >= grid.width) break;
      if (!grid.Contains(x, y)) return;
      visit(x, y, grid.CellIndex(x, y), (c - 1) * mapdoc::kCellStepX, (r - 1) * mapdoc::kCellStepY,
            static_cast<uint16_t>(r * 1000 + c + 1000));
    }
  }
}

}  // namespace

void TMapChild::FormUpData(int32_t scrollX, int32_t scrollY) {
  if (!Ready || !page_) return;
  if (scrollX != gLastDrawnScrollX || scrollY != gLastDrawnScrollY) {
    gLastDrawnScrollX = scrollX;
    gLastDrawnScrollY = scrollY;
    DrawMiniMapBox();
  }
  ViewPixelX = scrollX / mapdoc::kCellPictureWidth * mapdoc::kCellPictureWidth;
  ViewPixelY = scrollY / mapdoc::kCellPictureHeight * mapdoc::kCellPictureHeight;
  ViewCellX = ViewPixelX * 2 / mapdoc::kCellPictureWidth;
  ViewCellY = ViewPixelY * 2 / mapdoc::kCellPictureHeight;
  copyOrigin_ = QPoint(scrollX - ViewPixelX, scrollY - ViewPixelY);

  const int32_t width2 = viewport()->width() * 2;
  const int32_t height2 = viewport()->height() * 2;
  const int32_t groundRows = RowCount(height2, 4, map_->grid.height);
  DrawGround(groundRows, width2, 4);
  DrawSpotsAndGrid(groundRows, width2);
  DrawObjectsAndMarks(RowCount(height2, 2, map_->grid.height), width2);
  page_->RenderSpans(true, false);
}

void TMapChild::DrawGround(int32_t rows, int32_t width2, int32_t extra) {
  const mapdoc::cTHEME& theme = *map_->theme;
  cKeyedPictures& keyed = frame_->ThemeBanks().keyedPictures;
  const auto columns = [&](int32_t parity) { return ColumnCount(width2, parity, extra, map_->grid.width); };
  ForEachViewCell(map_->grid, ViewCellX, ViewCellY, rows, columns, 0,
                  [&](int32_t, int32_t, uint32_t index, int32_t px, int32_t py, uint16_t id) {
                    uint32_t& cell = map_->mapData[index];
                    theme.ResolveCell(&cell, 0);
                    auto draw = [&](const void* picture) {
                      if (!picture) return;
                      page_->DrawPicture(keyed.Get(picture), px, py, engine::kDrawKeyZero, id, nullptr);
                    };
                    draw(theme.GetFacePicture(cell));
                    if (gRoadLayer && theme.WayVariantCount(cell)) draw(theme.GetWayPicture(cell));
                  });
}

void TMapChild::DrawSpotsAndGrid(int32_t rows, int32_t width2) {
  const auto columns = [&](int32_t parity) { return ColumnCount(width2, parity, 2, map_->grid.width); };
  // Rows 0 to the ground's row count, that one included; columns two beyond the count.
  ForEachViewCell(map_->grid, ViewCellX, ViewCellY, rows + 1, columns, 2,
                  [&](int32_t x, int32_t y, uint32_t index, int32_t px, int32_t py, uint16_t id) {
                    mapdoc::cPlacedObject* object = map_->ObjectAt(x, y);
                    if (object && object->Kind() == mapdoc::kKindSpecial) {
                      mapdoc::DrawMapObject(page_.get(), *object, ViewCellX, ViewCellY,
                                            mapdoc::kOffsetsInCells);
                    }
                    if (!gGridMarks) return;
                    const mapdoc::sMapDataCell cell{map_->mapData[index]};
                    page_->DrawPicture(MarkFrame(frame_->MapPicMarks, kGridFrame), px, py,
                                       engine::kDrawKeyZero, id, nullptr);
                    if (cell.IsLotLink()) {
                      page_->DrawPicture(MarkFrame(frame_->LotFacingMarks, cell.LotDirection()), px, py,
                                         engine::kDrawKeyZero, id, nullptr);
                    }
                  });
}

void TMapChild::DrawObjectsAndMarks(int32_t rows, int32_t width2) {
  const auto columns = [&](int32_t parity) { return ColumnCount(width2, parity, 2, map_->grid.width); };
  const int32_t offsetX = ViewCellX, offsetY = ViewCellY;
  ForEachViewCell(
      map_->grid, ViewCellX, ViewCellY, rows, columns, 0,
      [&](int32_t x, int32_t y, uint32_t index, int32_t px, int32_t py, uint16_t id) {
        if (!gRoadLayer) return;
        const mapdoc::sMapSymCell sym{map_->mapSym[index]};
        const mapdoc::sMapDataCell cell{map_->mapData[index]};
        mapdoc::cSPEITEM* item = sym.SpeItems() ? FirstOnCell(mapdoc::gSpeItemList, x, y) : nullptr;
        if (item && DrawnFirst(*item)) mapdoc::DrawMapObject(page_.get(), *item, offsetX, offsetY, 0);
        if (sym.Items()) {
          if (auto* found = FirstOnCell(mapdoc::gItemList, x, y))
            mapdoc::DrawMapObject(page_.get(), *found, offsetX, offsetY, 0);
        }
        // A count without a list object is left as it is: drawing changes no cell.
        if (sym.Players()) {
          if (auto* found = FirstOnCell(mapdoc::gPlayerList, x, y))
            mapdoc::DrawMapObject(page_.get(), *found, offsetX, offsetY, 0);
        }
        if (sym.Npcs()) {
          if (auto* found = FirstOnCell(mapdoc::gNpcList, x, y))
            mapdoc::DrawMapObject(page_.get(), *found, offsetX, offsetY, 0);
        }
        mapdoc::cPlacedObject* object = map_->ObjectAt(x, y);
        if (object && object->Kind() != mapdoc::kKindSpecial)
          mapdoc::DrawMapObject(page_.get(), *object, offsetX, offsetY, 0);
        if (item && DrawnLast(*item)) mapdoc::DrawMapObject(page_.get(), *item, offsetX, offsetY, 0);

        if (!gGridMarks) return;
        auto mark = [&](engine::cPICLINK* marks, uint32_t frame) {
          page_->DrawPicture(MarkFrame(marks, frame), px, py, engine::kDrawKeyZero, id, nullptr);
        };
        const bool lot = object && object->Kind() == mapdoc::kKindBuildin;
        if (lot && !cell.IsRoad() && static_cast<mapdoc::cBUILDIN*>(object)->baseFine == frame_->MarkValue) {
          mark(frame_->HighlightMarks, kHighlightFrame);
        } else if (!lot && item && static_cast<int32_t>(item->pictureBase / 4) == frame_->MarkValue) {
          mark(frame_->HighlightMarks, kHighlightFrame);
        }
        if (cell.IsRoad()) {
          for (uint32_t d = 0; d < mapdoc::kDirectionCount; ++d) {
            if ((cell.ForbiddenExits() >> d) & 1) mark(frame_->RoadMarks, kForbiddenFrame + d);
          }
        }
      });
}

}  // namespace mapeditor
