// Glyphs through FreeType: monochrome rendering placed on the baseline of a cell, as text drawn at (0, 0).
#include "platform/glyph_source.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

struct GlyphSource::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  uint32_t cellHeight = 0;
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

GlyphSource::GlyphSource(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlyphSource::~GlyphSource() = default;

std::unique_ptr<GlyphSource> GlyphSource::OpenFace(std::string_view) {
  // The Ming faces are the only ones here; any other name falls back to the default face, as the system's
  // font mapper substitutes a face it does not have.
  return OpenFile(kMingFontFile, kMingFaceIndex);
}

std::unique_ptr<GlyphSource> GlyphSource::OpenFile(const char* path, int index) {
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) || FT_New_Face(impl->library, path, index, &impl->face) ||
      FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE)) {
    return nullptr;
  }
  return std::unique_ptr<GlyphSource>(new GlyphSource(std::move(impl)));
}

bool GlyphSource::SetCellSize(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0 || width > 1024 || height > 1024) return false;
  // A square cell takes the face's own width (and its bitmaps at the sizes that have them).
  if (FT_Set_Pixel_Sizes(impl_->face, width == height ? 0 : width, height)) return false;
  impl_->cellHeight = height;
  return true;
}

bool GlyphSource::Render(char32_t codePoint, GlyphImage* image) {
  FT_Face face = impl_->face;
  if (!impl_->cellHeight) return false;
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (!index || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) return false;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // The baseline lies where the face's ascent puts it in a cell of the face's own line height, scaled to the
  // cell when that line is taller.
  const int32_t ascent = static_cast<int32_t>(face->size->metrics.ascender >> 6);
  const int32_t line = ascent - static_cast<int32_t>(face->size->metrics.descender >> 6);
  const int32_t height = static_cast<int32_t>(impl_->cellHeight);
  const int32_t baseline = line > height && line > 0 ? ascent * height / line : ascent;
  image->width = static_cast<uint32_t>(std::max<FT_Pos>(slot->advance.x >> 6, 0));
  image->height = impl_->cellHeight;
  image->pixels.assign(size_t{image->width} * image->height, 0);
  // A glyph taller than its place on the baseline allows is moved into the cell rather than cut.
  int32_t top = baseline - slot->bitmap_top;
  top = std::max(0, std::min(top, height - static_cast<int32_t>(bitmap.rows)));
  for (uint32_t row = 0; row < bitmap.rows; ++row) {
    const int32_t y = top + static_cast<int32_t>(row);
    if (y < 0 || y >= height) continue;
    const uint8_t* bits = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    for (uint32_t column = 0; column < bitmap.width; ++column) {
      const int32_t x = slot->bitmap_left + static_cast<int32_t>(column);
      if (x < 0 || x >= static_cast<int32_t>(image->width)) continue;
      const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (bits[column >> 3] >> (7 - (column & 7))) & 1
                                                               : bits[column] >= 128;
      if (ink) image->pixels[static_cast<size_t>(y) * image->width + static_cast<uint32_t>(x)] = 1;
    }
  }
  return true;
}

}  // namespace platform
