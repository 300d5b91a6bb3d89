// TMapChild: the map window inside its MDI sub-window: a scroll area whose viewport shows the view drawn on
// the window's page. It owns the map, its small map and its edit history; closing it asks to save a changed
// map and clears gMapOpen and gCurrentMap.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <cstdint>
#include <memory>
#include <string>

#include "mapeditor/core/editor_state.h"
#include "mapeditor/map_window/map_tools.h"
#include "mapeditor/map_window/undo_history.h"

namespace engine {
class cPAGE;
}  // namespace engine

namespace mapdoc {
class cSmallMap;
class cTHEME;
class cZANDMAP;
}  // namespace mapdoc

namespace mapeditor {

class TZqMain;

// Pixels per two cells of a map's first small map, by its larger side.
uint32_t MiniScaleOf(int32_t width, int32_t height);

class TMapChild : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // The map of a file (loadFull 0: the terrain only), or for "0" a new map from the new-map parameters;
  // null after an error box when the map cannot be read or made.
  static TMapChild* Create(TZqMain* frame, mapdoc::cTHEME* theme, const std::string& path, uint32_t loadFull);
  ~TMapChild() override;

  // Makes this window's map and history the current ones and shows them on the frame.
  void Activate();
  // Before an edit of cells.
  void RecordStep();
  int Undo();
  int Redo();
  void ClearHistory();
  // Before an edit the history cannot hold (list objects, dialogs): asks first when there is a step to undo
  // and ask is set; false when the user said no. The history is then empty.
  bool DiscardHistory(bool ask);

  // Draws the view for a scroll position in map pixels onto the page; painting copies the page from
  // (scrollX mod 160, scrollY mod 82).
  void FormUpData(int32_t scrollX, int32_t scrollY);
  // The chosen tool at (CurX, CurY); then the mini map around it and the object count on the status bar.
  void DrawMap(bool erase);

  // Mini map: built at MiniScale, refreshed around an edited cell (y * 1000 + x), the view box computed
  // from the scroll bars and the frame's box repainted.
  void DrawMiniMap();
  void UpdateAreaMiniMap(uint32_t packed);
  void MinImageReDraw();
  void DrawMiniMapBox();

  mapdoc::cZANDMAP& Map() { return *map_; }
  mapdoc::cSmallMap& SmallMap() { return *smallMap_; }
  cMapTools& Tools() { return tools_; }
  const sUndoHistory& History() const { return ring_.history; }
  engine::cPAGE& Page() { return *page_; }
  // The page pixel the viewport's top-left shows.
  QPoint CopyOrigin() const { return copyOrigin_; }
  // The hover marker's picture (black shows the map) and its top-left in map pixels.
  const QImage& HoverMarker() const { return grid_; }
  QPoint HoverMarkerAt() const { return markerAt_ - QPoint(gBrushOffsetX, gBrushOffsetY); }

  uint32_t HoverId = 0;
  int32_t CurX = 0, CurY = 0;
  int32_t ViewCellX = 0, ViewCellY = 0;
  int32_t ViewPixelX = 0, ViewPixelY = 0;
  uint32_t MiniScale = 16;
  uint32_t Ready = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TMapChild(TZqMain* frame, std::unique_ptr<mapdoc::cZANDMAP> map);
  // The page one cell wider and higher than the viewport, and the image over its pixels.
  void MakePage();
  void SetScrollRanges();
  // The drawing passes of FormUpData.
  void DrawGround(int32_t rows, int32_t columns2, int32_t columns4);
  void DrawSpotsAndGrid(int32_t rows, int32_t columns2);
  void DrawObjectsAndMarks(int32_t rows, int32_t columns2);
  // Scrolls when the pointer (viewport pixels) is near an edge that has more map beyond it; true when it did.
  bool EdgeScroll(const QPoint& position);
  // The cell under a viewport pixel becomes the hovered one; true when the pointer entered another cell.
  bool Hover(const QPoint& position);
  // Value mode: the lot dialog for a lot cell, the road-cell dialog for a road cell; the history goes when
  // it closes.
  void OpenCellDialog();
  // Status panel 2: the lot's name and fine, or the marking state.
  void ShowCellStatus();
  // The brush with the allowed or refused cursor for the hovered cell, taken from the brush page.
  void DrawHoverMarker();
  void ComputeViewBox();

  TZqMain* frame_;
  std::unique_ptr<mapdoc::cZANDMAP> map_;
  std::unique_ptr<mapdoc::cSmallMap> smallMap_;
  std::unique_ptr<engine::cPAGE> page_;
  QImage pageImage_;
  QPoint copyOrigin_;
  // The hover marker and where it lies in map pixels (before the brush offsets); null before a hover.
  QImage grid_;
  QPoint markerAt_;
  cUndoRing ring_;
  cMapTools tools_;
};

}  // namespace mapeditor
