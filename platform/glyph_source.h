// Glyphs of a named face drawn through FreeType, monochrome, as text drawn at the top left of a cell.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

// One character drawn at (0, 0): width = its advance, height = the cell height, one byte per pixel (1 = ink).
struct GlyphImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;
};

class GlyphSource {
 public:
  // The face a Big5 face name stands for: the Ming faces are served by AR PL UMing, and any other name falls
  // back to that default face. Null when the face cannot be loaded.
  static std::unique_ptr<GlyphSource> OpenFace(std::string_view big5FaceName);
  // Face `index` of a font file; null when it cannot be loaded or has no Unicode charmap.
  static std::unique_ptr<GlyphSource> OpenFile(const char* path, int index);
  ~GlyphSource();
  GlyphSource(const GlyphSource&) = delete;
  GlyphSource& operator=(const GlyphSource&) = delete;

  // Sets the cell size in pixels (the em width and height); false when the face cannot take it.
  bool SetCellSize(uint32_t width, uint32_t height);
  // Draws a Unicode code point; false when the face has no glyph for it.
  bool Render(char32_t codePoint, GlyphImage* image);

 private:
  struct Impl;
  explicit GlyphSource(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The file and face index that serve the Ming faces.
constexpr const char* kMingFontFile = "/usr/share/fonts/truetype/arphic/uming.ttc";
constexpr int kMingFaceIndex = 2;  // the Traditional Chinese face

}  // namespace platform
