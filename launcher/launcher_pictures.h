// The launcher's background picture and the buttons' four-state glyphs, drawn at start-up.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace launcher {

QPixmap BackgroundPicture(QSize size);

// Up, disabled, under the mouse and held down.
QIcon ButtonGlyph(QSize size, QColor colour);

}  // namespace launcher
