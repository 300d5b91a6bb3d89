// The map window: making its map, the page and scroll ranges, the edit history, keys, hovering and closing.
#include "mapeditor/map_window/map_child.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cstring>

#include "engine/display/page.h"
#include "engine/pixels/pixel_format.h"
#include "engine/pixels/row_convert.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapdoc/small_map.h"
#include "mapdoc/theme.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/dialogs/bulid_edit.h"
#include "mapeditor/dialogs/editor_dialogs.h"
#include "mapeditor/dialogs/map_attr.h"
#include "mapeditor/frame/page_image.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/map_window/cell_objects.h"
#include "mapeditor/map_window/map_placement.h"

namespace mapeditor {
namespace {

// Scroll-bar steps.
constexpr int kScrollStepX = 9;
constexpr int kScrollStepY = 33;
// Key scrolling: a plain arrow, and with Shift a cell's step.
constexpr int kKeyStep = 8;
// Edge scrolling: the band at the viewport's sides and the steps taken.
constexpr int kEdgeBandX = 80;
constexpr int kEdgeBandY = 82;
// A pointer within 80 px of the left or right side scrolls 20 px per mouse move. Within 82 px of
// the top or bottom it scrolls 10 px per move.
constexpr int kEdgeStepX = 20;
constexpr int kEdgeStepY = 10;
// The hover marker's size limits.
constexpr int kMarkerMin = 160;
// DrawHoverMarker clamps the marker to 160..480 px in width and 160..800 px in height.
constexpr int kMarkerMaxWidth = 480;
constexpr int kMarkerMaxHeight = 800;

}  // namespace

// The scale is chosen from the larger side: over 64 gives 4, 49..64 gives 6, 33..48 gives 8,
// 25..32 gives 12, and anything smaller gives 16. A 50 by 30 map uses 6.
uint32_t MiniScaleOf(int32_t width, int32_t height) {
  const int32_t side = std::max(width, height);
  return side > 64 ? 4 : side > 48 ? 6 : side > 32 ? 8 : side > 24 ? 12 : 16;
}

TMapChild* TMapChild::Create(TZqMain* frame, mapdoc::cTHEME* theme, const std::string& path,
                             uint32_t loadFull) {
  auto map = std::make_unique<mapdoc::cZANDMAP>();
  map->SetTheme(theme);
  // listFlag holds loadFull only while the map is made or read; it is set to 1 before the window
  // is built.
  map->listFlag = loadFull;
  if (path == "0") {
    if (!map->NewMap(gNewMapName.c_str(), gNewMapWidth, gNewMapHeight)) return nullptr;
    // The chosen ground: base gNewMapTerrain on every side.
    const uint32_t base = static_cast<uint32_t>(gNewMapTerrain) & 3;
    for (uint32_t& cell : map->mapData) cell = (cell & ~0xFFu) | mapdoc::sMapDataCell::PlainFace(base);
    map->ResolveCells();
  } else if (!map->Load(path.c_str())) {
    ShowBox(eBoxKind::kError, QString::fromStdString(CannotReadText(path)));
    return nullptr;
  }
  map->listFlag = 1;
  return new TMapChild(frame, std::move(map));
}

TMapChild::TMapChild(TZqMain* frame, std::unique_ptr<mapdoc::cZANDMAP> map)
    : frame_(frame), map_(std::move(map)), tools_(*map_) {
  setObjectName("MapChild");
  viewport()->setMouseTracking(true);
  horizontalScrollBar()->setSingleStep(kScrollStepX);
  verticalScrollBar()->setSingleStep(kScrollStepY);
  MakePage();
  // The flag is cleared after making or loading, so a fresh map asks nothing when its window
  // closes.
  map_->editedMark = 0;
  // MiniScale must be set before the small map is created and drawn by DrawMiniMap.
  MiniScale = MiniScaleOf(map_->grid.width, map_->grid.height);
  smallMap_ = std::make_unique<mapdoc::cSmallMap>(*map_);
  DrawMiniMap();
  ring_.history.current->mapData = map_->mapData;
  ring_.history.current->mapSym = map_->mapSym;
  // The first history step holds the cells, symbols and objects as loaded, so undoing as far as
  // possible returns to that state.
  ring_.history.current->objects = CaptureObjects(*map_);
  SetScrollRanges();
  // Ready is set last; paintEvent and mousePressEvent do nothing until the window is complete.
  Ready = 1;
  Activate();
}

TMapChild::~TMapChild() {
  if (gCurrentMap == map_.get()) gCurrentMap = nullptr;
  if (gActiveUndo == &ring_.history) gActiveUndo = nullptr;
  // The small map is the map's view: it goes first.
  smallMap_.reset();
  map_.reset();
}

void TMapChild::MakePage() {
  const QSize client = viewport()->size();
  // The page is the viewport plus 160 by 82 px, with the viewport counted as at least 1 by 1. An
  // 800 by 600 viewport gives a 960 by 682 page. pageImage_ must be rebuilt each time the page is
  // replaced.
  page_.reset(engine::cPAGE::CreateOffscreen(static_cast<uint32_t>(std::max(client.width(), 1)) + 160,
                                             static_cast<uint32_t>(std::max(client.height(), 1)) + 82, 0,
                                             nullptr));
  pageImage_ = PageImage(page_.get());
}

void TMapChild::SetScrollRanges() {
  // Integer division halves the grid first. A grid 41 cells wide gives 20*160-80 = 3120 px; with a
  // 1000 px viewport the horizontal range is 0..2120. The range never goes below 0.
  const int extentX = map_->grid.width / 2 * 160 - 80;
  const int extentY = map_->grid.height / 2 * 82 - 41;
  const QSize client = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, extentX - client.width()));
  horizontalScrollBar()->setPageStep(client.width());
  verticalScrollBar()->setRange(0, std::max(0, extentY - client.height()));
  verticalScrollBar()->setPageStep(client.height());
}

void TMapChild::Activate() {
  gCurrentMap = map_.get();
  gActiveUndo = &ring_.history;
  // Activating also tells the frame and shows the map's object count in status field 3.
  frame_->MapChildActivated();
  frame_->SetStatusText(3, QString("MaxItem:%1").arg(map_->objectCount));
}

void TMapChild::RecordStep() {
  ring_.Record(*map_, smallMap_->smallMapPage.get());
  frame_->UndoStateChanged();
}

int TMapChild::Undo() {
  const int undone = ring_.Undo(*map_, smallMap_->smallMapPage.get());
  if (undone) viewport()->update();
  return undone;
}

int TMapChild::Redo() {
  const int redone = ring_.Redo(*map_, smallMap_->smallMapPage.get());
  if (redone) viewport()->update();
  return redone;
}

void TMapChild::ClearHistory() {
  ring_.Clear();
  frame_->UndoStateChanged();
}

void TMapChild::paintEvent(QPaintEvent* /*event*/) {
  if (!Ready || pageImage_.isNull()) return;
  // The page is redrawn for the current scroll values on every paint. The viewport-sized part
  // starting at copyOrigin_ is then shown, and the hover marker is placed at its map position
  // minus the scroll.
  FormUpData(horizontalScrollBar()->value(), verticalScrollBar()->value());
  QPainter painter(viewport());
  painter.drawImage(QPoint(0, 0), pageImage_, QRect(copyOrigin_, viewport()->size()));
  if (!grid_.isNull()) {
    painter.drawImage(HoverMarkerAt() - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                      grid_);
  }
}

void TMapChild::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The page and the scroll ranges both depend on the viewport size, so both are remade on every
  // resize.
  MakePage();
  SetScrollRanges();
}

void TMapChild::scrollContentsBy(int /*dx*/, int /*dy*/) {
  // Nothing is scrolled in place: the whole viewport is repainted, and paintEvent redraws from the
  // scroll values.
  viewport()->update();
}

void TMapChild::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  QScrollBar* horizontal = horizontalScrollBar();
  QScrollBar* vertical = verticalScrollBar();
  switch (event->key()) {
    case Qt::Key_Left:
      // Shift moves by one cell step, a plain arrow by 8 px; QScrollBar::setValue keeps the value
      // inside its range. Every key press repaints, including keys that are not handled, and no
      // key is passed on to the base class.
      horizontal->setValue(horizontal->value() - (shift ? mapdoc::kCellStepX : kKeyStep));
      break;
    case Qt::Key_Right:
      horizontal->setValue(horizontal->value() + (shift ? mapdoc::kCellStepX : kKeyStep));
      break;
    case Qt::Key_Up:
      vertical->setValue(vertical->value() - (shift ? mapdoc::kCellStepY : kKeyStep));
      break;
    case Qt::Key_Down:
      vertical->setValue(vertical->value() + (shift ? mapdoc::kCellStepY : kKeyStep));
      break;
    default:
      break;
  }
  viewport()->update();
}

bool TMapChild::EdgeScroll(const QPoint& position) {
  const QSize client = viewport()->size();
  bool scrolled = false;
  // Each axis scrolls at most one way per call, and the far side is tested first. With a 1000 px
  // wide viewport, x = 950 is past 920 and scrolls right by 20 unless the bar is at its maximum; x
  // = 30 scrolls left unless the bar is at 0.
  auto step = [&](QScrollBar* bar, int at, int side, int band, int amount) {
    if (bar->value() < bar->maximum() && at > side - band) {
      bar->setValue(bar->value() + amount);
      scrolled = true;
    } else if (bar->value() > 0 && at < band) {
      bar->setValue(bar->value() - amount);
      scrolled = true;
    }
  };
  step(horizontalScrollBar(), position.x(), client.width(), kEdgeBandX, kEdgeStepX);
  step(verticalScrollBar(), position.y(), client.height(), kEdgeBandY, kEdgeStepY);
  return scrolled;
}

bool TMapChild::Hover(const QPoint& position) {
  if (!page_) return false;
  // The page shows the view drawn for the scroll position the viewport was painted at.
  const uint32_t id =
      uint32_t{page_->HitTest(position.x() + copyOrigin_.x(), position.y() + copyOrigin_.y())};
  // A miss gives 0, far beyond every cell's id once the 1000 is taken off.
  HoverId = id - 1000;
  const mapdoc::sMapGrid& grid = map_->grid;
  // HoverId holds the row of the view times 1000 plus the column. A hit of 3005 gives HoverId
  // 2005, which is column 5 and row 2 of the view, and the cell (5+ViewCellX, 2+ViewCellY). Ids
  // past the grid's last row and column are rejected.
  if (HoverId > static_cast<uint32_t>(grid.width - 1) + static_cast<uint32_t>(grid.height - 1) * 1000)
    return false;
  const int32_t x = static_cast<int32_t>(HoverId % 1000) + ViewCellX;
  const int32_t y = static_cast<int32_t>(HoverId / 1000) + ViewCellY;
  // The id is the view's: after a scroll by whole cells the same id lies over another cell.
  if (HoverId == gLastHoverId && x == CurX && y == CurY) return false;
  gLastHoverId = HoverId;
  if (x > grid.width - 1 || y > grid.height - 1) return false;
  // Using the example above, the marker for view column 5 and row 2 goes to
  // (4*kCellStepX+ViewPixelX, 1*kCellStepY+ViewPixelY).
  markerAt_ = QPoint(static_cast<int32_t>(HoverId % 1000 - 1) * mapdoc::kCellStepX + ViewPixelX,
                     static_cast<int32_t>(HoverId / 1000 - 1) * mapdoc::kCellStepY + ViewPixelY);
  CurX = x;
  CurY = y;
  tools_.NewHoveredCell();
  return true;
}

void TMapChild::mouseMoveEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  // Edge scrolling is done before the hit test on every move, even when the hovered cell then
  // turns out to be unchanged.
  const bool scrolled = EdgeScroll(position);
  if (scrolled) viewport()->update();
  if (!Hover(position)) return;
  DrawHoverMarker();
  // A drag applies the tool to each cell entered; the press recorded the step and marked the map changed.
  if (event->buttons() & Qt::LeftButton) {
    DrawMap(false);
  } else if (event->buttons() & Qt::RightButton) {
    DrawMap(true);
  }
  viewport()->update();
  ShowCellStatus();
  frame_->SetStatusText(0, QString(" X=%1 : Y=%2 : DataID=%3").arg(CurX).arg(CurY).arg(HoverId));
}

void TMapChild::mousePressEvent(QMouseEvent* event) {
  if (!Ready) return;
  const bool left = event->button() == Qt::LeftButton;
  if (!left && event->button() != Qt::RightButton) return;
  // The hit test runs first, so the press acts on the cell under the pointer.
  if (Hover(event->position().toPoint())) DrawHoverMarker();
  // Brush kinds below 10 record an undo step. Kinds 10 and above cannot be undone, so the history
  // is discarded first; a "no" to its question cancels the press.
  if (frame_->SelKind < 10) {
    RecordStep();
  } else if (!DiscardHistory(true)) {
    return;
  }
  map_->editedMark = 1;
  // In value mode the right button opens the cell's dialog instead; a drag from there erases.
  if (left || gEditMode == 0) {
    DrawMap(!left);
  } else {
    OpenCellDialog();
  }
  viewport()->update();
  frame_->UndoStateChanged();
}

bool TMapChild::DiscardHistory(bool ask) {
  const sUndoHistory& history = ring_.history;
  // The method returns false only when asked and the user declined. Objects are renumbered and the
  // history cleared only when there is at least one step to undo or redo.
  if (ask && history.undoCount && !AskYesNo(UiText(kTextIrreversible))) return false;
  // Steps to redo go too: they hold words from before the lists changed.
  if (history.undoCount || history.redoCount) {
    map_->RenumberObjects();
    ClearHistory();
  }
  return true;
}

void TMapChild::OpenCellDialog() {
  const uint32_t index = map_->grid.CellIndex(CurX, CurY);
  const mapdoc::sMapDataCell cell{map_->mapData[index]};
  QDialog* dialog = nullptr;
  // A lot cell opens TBulidEdit for the cBUILDIN on it. A road cell opens TMapAttr with the first
  // special item on the cell and the cSPECIAL there, if any. Any other cell opens nothing.
  if (cell.IsLotLink() && !cell.IsRoad()) {
    // A lot cell whose object is missing opens nothing.
    if (auto* lot = dynamic_cast<mapdoc::cBUILDIN*>(map_->ObjectAt(CurX, CurY)))
      dialog = new TBulidEdit(frame_, *map_, *lot);
  } else if (cell.IsRoad()) {
    dialog = new TMapAttr(frame_, FirstOnCell(mapdoc::gSpeItemList, CurX, CurY),
                          dynamic_cast<mapdoc::cSPECIAL*>(map_->ObjectAt(CurX, CurY)), &map_->mapData[index],
                          map_->theme);
  }
  if (!dialog) return;
  // The dialog points into the map: it never outlives this window.
  connect(this, &QObject::destroyed, dialog, [dialog] { delete dialog; });
  // When the dialog finishes, the history is discarded without asking, because the dialog may have
  // changed the object lists.
  connect(dialog, &QDialog::finished, this, [this] {
    DiscardHistory(false);
    viewport()->update();
  });
}

void TMapChild::DrawMap(bool erase) {
  const sBrushChoice brush{frame_->SelKind, frame_->SelVariant, frame_->SelPicture};
  // A false return from the tools means the object limit was reached; the history is then cleared.
  if (!tools_.DrawMap(brush, CurX, CurY, erase)) {
    ShowBox(eBoxKind::kError, UiText(kTextObjectLimit));
    ClearHistory();
  } else {
    // The mini-map id is the row times 1000 plus the column, so cell (12, 7) gives 7012. Status
    // field 3 is refreshed whether or not the draw succeeded.
    UpdateAreaMiniMap(static_cast<uint32_t>(CurY) * 1000 + static_cast<uint32_t>(CurX));
    MinImageReDraw();
  }
  frame_->SetStatusText(3, QString("MaxItem:%1").arg(map_->objectCount));
}

void TMapChild::ShowCellStatus() {
  const mapdoc::sMapDataCell cell{map_->mapData[map_->grid.CellIndex(CurX, CurY)]};
  const mapdoc::sMapSymCell sym{map_->mapSym[map_->grid.CellIndex(CurX, CurY)]};
  mapdoc::cPlacedObject* object = map_->ObjectAt(CurX, CurY);
  auto* lot =
      object && object->Kind() == mapdoc::kKindBuildin ? static_cast<mapdoc::cBUILDIN*>(object) : nullptr;
  // A lot cell shows the lot's name and fine, or nothing when its object is missing. Any other
  // cell shows the edit state when grid marks are off. With grid marks on, it shows the mark fine
  // over a lot, or the special-item name when the cell has special items.
  if (cell.IsLotLink() && !cell.IsRoad()) {
    if (!lot) return;
    const std::string name(lot->name, strnlen(lot->name, sizeof lot->name));
    frame_->SetStatusText(2, UiText(kTextLotName) + FromBig5(name) + " --- " + UiText(kTextFine) +
                                 QString::number(lot->baseFine));
  } else if (!gGridMarks) {
    frame_->SetStatusText(2, UiText(kTextEditState));
  } else if (lot) {
    frame_->SetStatusText(2, UiText(kTextMarkFine) + QString::number(frame_->MarkValue));
  } else if (sym.SpeItems()) {
    const auto& names = map_->theme->indexLists[mapdoc::kSpecInx1];
    const auto entry = static_cast<size_t>(frame_->MarkValue);
    // A MarkValue outside the list's range shows only the label.
    frame_->SetStatusText(
        2, UiText(kTextMarkSpecialItem) + (entry < names.size() ? FromBig5(names[entry]) : QString()));
  }
}

void TMapChild::DrawHoverMarker() {
  engine::cPAGE* brush = frame_->BrushPage();
  if (!brush) return;
  // The brush is drawn afresh so that one cursor never shows through the other.
  frame_->DrawBrush();
  // The cursor picture chosen depends on whether the marker is allowed on the current cell for the
  // selected brush kind.
  brush->PutPicture(frame_->CursorMarker(MarkerAllowed(*map_, frame_->SelKind, CurX, CurY) != 0), 0, 0,
                    engine::kRowTransparent);
  // The extent is at least one cell picture plus the brush offsets before it is clamped; an extent
  // of 100 by 90 ends up as 160 by 160.
  const QSize extent = frame_->BrushExtent().expandedTo(
      QSize(mapdoc::kCellPictureWidth + gBrushOffsetX, mapdoc::kCellPictureHeight + gBrushOffsetY));
  const QSize size(std::clamp(extent.width(), kMarkerMin, kMarkerMaxWidth),
                   std::clamp(extent.height(), kMarkerMin, kMarkerMaxHeight));
  grid_ = PageImage(brush).copy(QRect(QPoint(0, 0), size)).convertToFormat(QImage::Format_ARGB32);
  // Black is the colour key: the map shows through it.
  for (int row = 0; row < grid_.height(); ++row) {
    auto* pixels = reinterpret_cast<QRgb*>(grid_.scanLine(row));
    for (int column = 0; column < grid_.width(); ++column) {
      // Every pure black pixel becomes fully transparent, whatever alpha it had before.
      if ((pixels[column] & 0xFFFFFF) == 0) pixels[column] = 0;
    }
  }
}

void TMapChild::closeEvent(QCloseEvent* event) {
  // A "no" closes the window without saving. A "yes" runs the save check and then writes the map
  // to its own folder and name.
  if (map_->editedMark && AskYesNo(UiText(kTextCloseUnsaved))) {
    setEnabled(false);
    frame_->MapSaveCheck();
    const bool saved = frame_->WriteMap(QString());
    setEnabled(true);
    // A map that did not save keeps its window (the error box told why).
    if (!saved) {
      event->ignore();
      return;
    }
    ShowBox(eBoxKind::kInformation, UiText(kTextSaved));
  }
  gMapOpen = 0;
  gCurrentMap = nullptr;
  gActiveUndo = nullptr;
  // Clearing Ready makes any later paint or press on this window do nothing.
  Ready = 0;
  frame_->MapChildClosed(this);
  event->accept();
}

}  // namespace mapeditor
