// TPreviewBox: the frame's mini-map box: the active map window's small map, a frame around the part the
// window shows and, with the grid switched on, the marked lots or special items ORed over it; pressing and
// dragging in it scrolls the map window.
#pragma once

#include <QImage>
#include <QWidget>

namespace mapeditor {

class TZqMain;

class TPreviewBox : public QWidget {
  Q_OBJECT

 public:
  TPreviewBox(TZqMain* frame, QWidget* parent);

  // The box's picture as last painted (small map, view frame, marks); null without a map window.
  const QImage& Canvas() const { return canvas_; }
  // Paints the mark page of the active map's small map white where the marked objects are.
  void BuildMarks();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // Small map, view frame and (with the grid) the mark page ORed, into the canvas.
  void Compose();
  // Centres the view on a point of the box, kept inside the map, and scrolls the map window there.
  void DragTo(QPoint point);

  TZqMain* frame_;
  QImage canvas_;
};

}  // namespace mapeditor
