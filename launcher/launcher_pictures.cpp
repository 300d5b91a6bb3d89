// Drawing the launcher's background and button glyphs.
#include "launcher/launcher_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace launcher {
namespace {

// Draws one state of a button: a rounded rectangle whose fill runs from face.lighter(140) at the
// top down to face, a 2-pixel edge, and the label in bold white, centred. The label's pixel size
// is a third of the height but never below 12, so a 30-pixel glyph gets 12 and a 60-pixel glyph
// gets 20.
QPixmap Glyph(QSize size, QColor face, QColor edge, const QString& label) {
  QPixmap pixmap(size);
  // The transparent fill keeps the corners outside the rounded rectangle see-through.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient shade(0, 0, 0, size.height());
  shade.setColorAt(0, face.lighter(140));
  shade.setColorAt(1, face);
  painter.setBrush(shade);
  painter.setPen(QPen(edge, 2));
  // The 1-pixel inset keeps the 2-pixel pen, which is centred on the outline, inside the pixmap.
  painter.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 6, 6);
  QFont font = painter.font();
  font.setPixelSize(std::max(12, size.height() / 3));
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, label);
  return pixmap;
}

}  // namespace

// The gradient covers every pixel, so the pixmap needs no fill first; it runs from dark red at the
// top to gold at the bottom.
QPixmap BackgroundPicture(QSize size) {
  QPixmap pixmap(size);
  QPainter painter(&pixmap);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, QColor(156, 28, 36));
  sky.setColorAt(1, QColor(236, 186, 82));
  painter.fillRect(pixmap.rect(), sky);
  return pixmap;
}

// Each pixmap is keyed by a mode and state pair; the Normal/On pair has a darker face and edge.
QIcon ButtonGlyph(QSize size, QColor colour, const QString& label) {
  QIcon icon;
  icon.addPixmap(Glyph(size, colour, colour.darker(160), label), QIcon::Normal, QIcon::Off);
  icon.addPixmap(Glyph(size, QColor(150, 150, 150), QColor(110, 110, 110), label), QIcon::Disabled,
                 QIcon::Off);
  icon.addPixmap(Glyph(size, colour.lighter(125), Qt::white, label), QIcon::Active, QIcon::Off);
  icon.addPixmap(Glyph(size, colour.darker(130), colour.darker(200), label), QIcon::Normal, QIcon::On);
  return icon;
}

}  // namespace launcher
