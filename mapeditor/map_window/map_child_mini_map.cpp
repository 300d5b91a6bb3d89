// The map window's mini map: building it, refreshing the cells around an edit, and the view box shown in the
// frame's mini-map box.
#include <QScrollBar>
#include <algorithm>
#include <span>

#include "mapdoc/map_document.h"
#include "mapdoc/small_map.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/frame/preview_box.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/map_window/map_child.h"
#include "mapeditor/map_window/map_placement.h"

namespace mapeditor {
namespace {

// The odd-row cells around an edited cell whose small-map blocks it touches, by the parity of its row.
constexpr sCellOffset kAroundEvenRow[24] = {{-1, -5}, {1, -5},  {-3, -3}, {-1, -3}, {1, -3}, {3, -3},
                                            {-5, -1}, {-3, -1}, {-1, -1}, {1, -1},  {3, -1}, {5, -1},
                                            {-5, 1},  {-3, 1},  {-1, 1},  {1, 1},   {3, 1},  {5, 1},
                                            {-3, 3},  {-1, 3},  {1, 3},   {3, 3},   {-1, 5}, {1, 5}};
// For an odd row the offsets are all even in y, so every visited cell stays on an odd row; this
// table includes the edited cell itself at {0, 0}, while the even-row table with its odd y offsets
// never does.
constexpr sCellOffset kAroundOddRow[21] = {{-2, -4}, {0, -4}, {2, -4}, {-4, -2}, {-2, -2}, {0, -2}, {2, -2},
                                           {4, -2},  {-4, 0}, {-2, 0}, {0, 0},   {2, 0},   {4, 0},  {-4, 2},
                                           {-2, 2},  {0, 2},  {2, 2},  {4, 2},   {-2, 4},  {0, 4},  {2, 4}};

}  // namespace

// Every cell is resolved before the build so the small map reads current pictures. The size is
// MiniScale pixels per two cells: MiniScale 16 on a 100 by 60 map builds 800 by 480.
void TMapChild::DrawMiniMap() {
  map_->ResolveCells();
  smallMap_->BuildSmallMap(MiniScale * static_cast<uint32_t>(map_->grid.width) / 2,
                           MiniScale * static_cast<uint32_t>(map_->grid.height) / 2);
}

// Unpacks y * 1000 + x, so x must stay below 1000: 12034 gives x 34, y 12. The table is chosen by
// the parity of y, and offsets falling outside the map are skipped.
void TMapChild::UpdateAreaMiniMap(uint32_t packed) {
  const auto x = static_cast<int32_t>(packed % 1000), y = static_cast<int32_t>(packed / 1000);
  const std::span<const sCellOffset> offsets =
      y % 2 == 0 ? std::span<const sCellOffset>(kAroundEvenRow) : std::span<const sCellOffset>(kAroundOddRow);
  for (const sCellOffset& o : offsets) {
    if (map_->grid.Contains(x + o.dx, y + o.dy))
      map_->theme->ResolveCell(&map_->mapData[map_->grid.CellIndex(x + o.dx, y + o.dy)], 0);
  }
  // A second pass, so that every cell of the area is already resolved before the first small-map
  // block is drawn.
  for (const sCellOffset& o : offsets) {
    if (map_->grid.Contains(x + o.dx, y + o.dy)) smallMap_->DrawSmallMapCell(x + o.dx, y + o.dy);
  }
}

// Scales the scroll position into small-map pixels. Each range is the scroll bar's maximum plus
// the viewport length, the whole content length, kept at least 1 so the division never divides by
// zero. With a small width of 400, a maximum of 3200 and a viewport of 800 (range 4000), position
// 1600 gives left 400 * 1600 / 4000 = 160 and right 800 * 400 / 4000 + 160 = 240.
void TMapChild::ComputeViewBox() {
  const auto smallWidth = static_cast<uint32_t>(map_->smallMapWidth);
  const auto smallHeight = static_cast<uint32_t>(map_->smallMapHeight);
  const auto rangeX =
      static_cast<uint32_t>(std::max(1, horizontalScrollBar()->maximum() + viewport()->width()));
  const auto rangeY =
      static_cast<uint32_t>(std::max(1, verticalScrollBar()->maximum() + viewport()->height()));
  const auto positionX = static_cast<uint32_t>(horizontalScrollBar()->value());
  const auto positionY = static_cast<uint32_t>(verticalScrollBar()->value());
  gViewRect.top = static_cast<int32_t>(smallHeight * positionY / rangeY);
  gViewRect.left = static_cast<int32_t>(smallWidth * positionX / rangeX);
  gViewRect.bottom =
      static_cast<int32_t>(static_cast<uint32_t>(viewport()->height()) * smallHeight / rangeY) +
      gViewRect.top;
  gViewRect.right =
      static_cast<int32_t>(static_cast<uint32_t>(viewport()->width()) * smallWidth / rangeX) + gViewRect.left;
}

// The box is recomputed even when the frame has no preview box; the repaint is then skipped.
void TMapChild::MinImageReDraw() {
  ComputeViewBox();
  if (TPreviewBox* box = frame_->PreviewBox()) box->update();
}

void TMapChild::DrawMiniMapBox() {
  // The box's paint rebuilds the mark page.
  MinImageReDraw();
}

}  // namespace mapeditor
