// The launcher's background picture and the buttons' four-state glyphs, drawn at start-up.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace launcher {

QPixmap BackgroundPicture(QSize size);

// A labelled glyph in four states: up, disabled, under the mouse and held down.
QIcon ButtonGlyph(QSize size, QColor colour, const QString& label);

}  // namespace launcher
