// The frame's mini-map box: painting the small map with the view frame and marks, and dragging the view.
#include "mapeditor/frame/preview_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "engine/display/page.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapdoc/small_map.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/frame/page_image.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/map_window/map_child.h"

namespace mapeditor {
namespace {

// This value is filled where marks go. The rest of the page is 0, so ORing leaves the small map
// unchanged there.
constexpr QRgb kMarkColour = 0xFFFFFF;

// The cell a marked object stands on: lots by base fine (kind 0) or special items by group (kind 1).
bool MarkedAt(const mapdoc::cZANDMAP& map, uint32_t index, uint32_t kind, int32_t value, int32_t* x,
              int32_t* y) {
  const mapdoc::sMapSymCell sym{map.mapSym[index]};
  if (kind == 0) {
    // A lot is only found on a cell that is not road and whose symbol is of the build-in kind. Its
    // position is the object's x and y, not the cell's.
    if (mapdoc::sMapDataCell{map.mapData[index]}.IsRoad() || sym.Kind() != mapdoc::kKindBuildin) return false;
    const auto* lot = dynamic_cast<const mapdoc::cBUILDIN*>(map.objects[sym.ObjectIndex()].get());
    if (!lot || lot->baseFine != value) return false;
    *x = lot->x;
    *y = lot->y;
    return true;
  }
  // Only the first item on the cell is checked. If its group differs, the cell is left unmarked.
  if (kind != 1 || sym.SpeItems() == 0) return false;
  for (const mapdoc::cSPEITEM* item = mapdoc::gSpeItemList.Head(); item; item = item->Next()) {
    if (item->cellIndex != index) continue;
    if (item->pictureBase / 4 != static_cast<uint32_t>(value)) return false;
    *x = item->x;
    *y = item->y;
    return true;
  }
  return false;
}

}  // namespace

TPreviewBox::TPreviewBox(TZqMain* frame, QWidget* parent) : QWidget(parent), frame_(frame) {
  setObjectName("PreviewBox");
  setAutoFillBackground(true);
  QPalette shadow = palette();
  // The dark colour shows when there is no canvas and paintEvent falls back to QWidget's painting.
  shadow.setColor(QPalette::Window, shadow.color(QPalette::Dark));
  setPalette(shadow);
}

void TPreviewBox::BuildMarks() {
  TMapChild* child = frame_->ActiveMapChild();
  if (!child) return;
  mapdoc::cSmallMap& small = child->SmallMap();
  engine::cPAGE* marks = small.smallMapShowPage.get();
  if (!marks) return;
  // The whole mark page is cleared to 0 before each rebuild, so old marks vanish.
  marks->FillSurface(0, 0, 0, static_cast<int32_t>(marks->Width), static_cast<int32_t>(marks->Height), 0);
  const mapdoc::cZANDMAP& map = child->Map();
  for (uint32_t index = 0; index < map.grid.CellCount(); ++index) {
    int32_t x = 0, y = 0;
    if (!MarkedAt(map, index, frame_->MarkKind, frame_->MarkValue, &x, &y)) continue;
    // The spans translate a map column or row into its first pixel and pixel count on the small
    // map.
    const mapdoc::sSmallMapSpan& column = small.columnSpans[static_cast<size_t>(x)];
    const mapdoc::sSmallMapSpan& row = small.rowSpans[static_cast<size_t>(y)];
    // The block after the object's column and row spans.
    marks->FillSurface(kMarkColour, column.first + column.count, row.first + row.count, column.count,
                       row.count, 0);
  }
}

void TPreviewBox::Compose() {
  // There is no canvas unless there is a current map and an active map window.
  TMapChild* child = gCurrentMap ? frame_->ActiveMapChild() : nullptr;
  const QImage small = child ? PageImage(child->SmallMap().smallMapPage.get()) : QImage();
  if (small.isNull()) {
    canvas_ = QImage();
    return;
  }
  // The conversion makes a copy, so the drawing below never touches the engine page's memory.
  canvas_ = small.convertToFormat(QImage::Format_RGB32);
  QPainter painter(&canvas_);
  painter.setPen(QColor(Qt::white));
  painter.setBrush(Qt::NoBrush);
  // With a 1-pixel pen, left 10 and right 30 give a width of 19, which covers pixels 10 to 29.
  if (gViewRect.right > gViewRect.left && gViewRect.bottom > gViewRect.top) {
    // A stroke of one pixel covers the rectangle's size plus one: the frame spans left to right - 1.
    painter.drawRect(QRect(gViewRect.left, gViewRect.top, gViewRect.right - gViewRect.left - 1,
                           gViewRect.bottom - gViewRect.top - 1));
  }
  if (gGridMarks == 1) {
    BuildMarks();
    const QImage marks = PageImage(child->SmallMap().smallMapShowPage.get());
    if (!marks.isNull()) {
      // The mark pixels are ORed in, so white cells turn white and zeros leave the map as it was.
      painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
      painter.drawImage(0, 0, marks.convertToFormat(QImage::Format_RGB32));
    }
  }
}

void TPreviewBox::paintEvent(QPaintEvent* event) {
  Compose();
  if (canvas_.isNull()) {
    QWidget::paintEvent(event);
    return;
  }
  // The canvas is rebuilt on every paint, so Canvas() always holds the last picture painted.
  QPainter(this).drawImage(0, 0, canvas_);
}

void TPreviewBox::DragTo(QPoint point) {
  TMapChild* child = frame_->ActiveMapChild();
  if (!child) return;
  const mapdoc::cZANDMAP& map = child->Map();
  const auto smallWidth = static_cast<int32_t>(map.smallMapWidth);
  const auto smallHeight = static_cast<int32_t>(map.smallMapHeight);
  QScrollBar* horizontal = child->horizontalScrollBar();
  QScrollBar* vertical = child->verticalScrollBar();
  // The scroll ranges are the map's extent: the bars' maxima plus the client size.
  const int32_t rangeX = std::max(1, horizontal->maximum() + child->viewport()->width());
  const int32_t rangeY = std::max(1, vertical->maximum() + child->viewport()->height());
  const int32_t vw = child->viewport()->width() * smallWidth / rangeX;
  const int32_t vh = child->viewport()->height() * smallHeight / rangeY;
  // A click at 150 is clamped to 140, giving a left of 120 and a scroll value of 1600*120/160 =
  // 1200. The max keeps the upper bound at or above the lower one, as std::clamp requires, when
  // the view is wider than the small map.
  const int32_t x = std::clamp(point.x(), vw / 2, std::max(vw / 2, smallWidth - vw / 2));
  const int32_t y = std::clamp(point.y(), vh / 2, std::max(vh / 2, smallHeight - vh / 2));
  gViewRect.left = x - vw / 2;
  gViewRect.top = y - vh / 2;
  gViewRect.right = gViewRect.left + vw;
  gViewRect.bottom = gViewRect.top + vh;
  // This guard skips the division when the small map has no size.
  if (smallWidth > 0 && smallHeight > 0) {
    horizontal->setValue(rangeX * gViewRect.left / smallWidth);
    vertical->setValue(rangeY * gViewRect.top / smallHeight);
  }
  update();
}

void TPreviewBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) DragTo(event->position().toPoint());
}

void TPreviewBox::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) DragTo(event->position().toPoint());
}

}  // namespace mapeditor
