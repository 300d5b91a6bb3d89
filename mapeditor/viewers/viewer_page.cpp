// The viewers' chequered background and page paint box.
#include "mapeditor/viewers/viewer_page.h"

#include <QPainter>
#include <utility>

#include "engine/display/page.h"
#include "mapeditor/frame/page_image.h"

namespace mapeditor {

void FillChequer(engine::cPAGE& page) {
  int32_t perRow = page.Width / kChequerSide + 1;
  // With an odd count each row starts on the other colour. Example: 1024 / 8 + 1 = 129, so row 1
  // starts at index 129, which is odd, giving dark.
  if (perRow % 2 == 0) ++perRow;
  const int32_t rows = page.Height / kChequerSide + 1;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < perRow; ++c) {
      const uint32_t colour = (r * perRow + c) % 2 == 0 ? kChequerLight : kChequerDark;
      page.FillSurface(colour, c * kChequerSide, r * kChequerSide, kChequerSide, kChequerSide, 0);
    }
  }
}

TPagePaintBox::TPagePaintBox(QWidget* parent, std::function<void()> redraw)
    : QWidget(parent), redraw_(std::move(redraw)) {}

void TPagePaintBox::paintEvent(QPaintEvent* /*event*/) {
  // The window redraws the page first, so the image is the current frame.
  if (redraw_) redraw_();
  const QImage image = PageImage(page_);
  if (image.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

}  // namespace mapeditor
