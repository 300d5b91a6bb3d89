// The pages of the element browser and the animation viewer: their chequered background, and the paint box
// that shows a page.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

namespace engine {
class cPAGE;
}  // namespace engine

namespace mapeditor {

// The viewers' pages: 1024 x 768 in the display's pixel format.
constexpr uint32_t kViewerPageWidth = 1024;
constexpr uint32_t kViewerPageHeight = 768;
// Squares of the background and their two colours, the first one at the top left.
constexpr int32_t kChequerSide = 8;
constexpr uint32_t kChequerLight = 0xC0C0C0;
constexpr uint32_t kChequerDark = 0x404040;

// Paints the chequered background straight onto the page's surface: rows of (width / 8) + 1 squares, made
// odd, so the colour alternating across the whole page alternates from row to row as well.
void FillChequer(engine::cPAGE& page);

// A widget that shows a page at its top left; before each paint it lets its window redraw the page.
class TPagePaintBox : public QWidget {
  Q_OBJECT

 public:
  TPagePaintBox(QWidget* parent, std::function<void()> redraw);
  void SetPage(engine::cPAGE* page) { page_ = page; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void()> redraw_;
  engine::cPAGE* page_ = nullptr;
};

}  // namespace mapeditor
