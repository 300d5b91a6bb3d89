// TMapElement: the element browser: one layer map of the theme at a time, each cell with its ground or road
// picture, the grid cell and its four corner bases, on a chequered page; the scroll bar chooses the layer.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>

class QScrollBar;

namespace engine {
class cPAGE;
}  // namespace engine

namespace mapeditor {

class TPagePaintBox;
class TZqMain;

class TMapElement : public QWidget {
  Q_OBJECT

 public:
  explicit TMapElement(TZqMain* frame);
  ~TMapElement() override;

  // Draws layer map k (none for an index the theme lacks) and shows it.
  void Form3Update(int32_t layer);
  void ScrollBar1Change();
  engine::cPAGE& Page() { return *page_; }
  QScrollBar* ScrollBar1() const { return scrollBar_; }

 private:
  // The page of layer map k, without showing it.
  void DrawLayer(int32_t layer);
  // A repaint draws the layer the scroll bar chose.
  void FormPaint();

  QPointer<TZqMain> frame_;
  std::unique_ptr<engine::cPAGE> page_;
  TPagePaintBox* paintBox_;
  QScrollBar* scrollBar_;
};

}  // namespace mapeditor
