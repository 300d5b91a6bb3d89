// A QImage over an engine page's pixels (no copy): how the editor's widgets show pages.
#pragma once

#include <QImage>

#include "engine/display/page.h"
#include "engine/pixels/pixel_format.h"

namespace mapeditor {

// Null for a missing page or one of a pixel format Qt cannot show; valid while the page keeps its memory.
inline QImage PageImage(engine::cPAGE* page) {
  if (!page || !page->Memory) return QImage();
  QImage::Format format = QImage::Format_Invalid;
  if (page->PixelType == engine::PT_RGB_565) format = QImage::Format_RGB16;
  if (page->PixelType == engine::PT_RGB_555) format = QImage::Format_RGB555;
  if (format == QImage::Format_Invalid) return QImage();
  return QImage(page->Memory, static_cast<int>(page->Width), static_cast<int>(page->Height),
                static_cast<qsizetype>(page->Pitch), format);
}

}  // namespace mapeditor
