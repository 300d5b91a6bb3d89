// Fonts (cFONT): Big5 text laid out into character units and drawn as coloured spans, glyphs cached by code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/text_style.h"

namespace platform {
class GlyphSource;
}

namespace engine {

class cSPANLISTS;

// FontFlags.
constexpr uint32_t kFontWrapChars = 0x02;
constexpr uint32_t kFontWrapWords = 0x04;
constexpr uint32_t kFontCentre = 0x20;
constexpr uint32_t kFontRight = 0x40;
constexpr uint32_t kFontFaceFailed = 0x800;

// "細明體" (the Ming face): the face of a font made without one.
constexpr const char* kDefaultFace = "\xB2\xD3\xA9\xFA\xC5\xE9";
// "？" (full-width question mark): drawn for a broken or unmapped Big5 character.
constexpr uint32_t kReplacementCode = 0xA148;
constexpr uint32_t kUserSlots = 10;

class cFONT {
 public:
  cFONT(const char* face, const sTextStyle* style);
  ~cFONT();
  cFONT(const cFONT&) = delete;
  cFONT& operator=(const cFONT&) = delete;

  // Null means the default face. 1 for the same face or when the face is here, 0 (and kFontFaceFailed) not.
  int SetFace(const char* face);
  static int SetUserString(uint32_t slot, const char* text);
  static int SetUserStyle(uint32_t slot, const sTextStyle& style);
  void SetStyle(const sTextStyle& style);
  int UseUserStyle(uint32_t slot);
  int PushStyle();
  int PopStyle();

  // Lays the text out at (x, y), wrapping at the clip's right edge, and records its passes on the span lists
  // with the current operand; with ownColour each pass row takes its colour from the style.
  void DrawText(cSPANLISTS* lists, int32_t x, int32_t y, const char* text, bool ownColour);
  // Left, top, width and height of the laid-out text; a wrap width of 0 or less means no limit.
  const int32_t* Measure(int32_t wrapWidth, const char* text);
  int32_t CountLines(int32_t wrapWidth, const char* text);

  // The glyph record of a code at a cell size: offset into the glyph data, or -1 when there is none.
  int32_t GetGlyph(uint32_t code, int32_t cellWidth, int32_t cellHeight);
  int32_t GetOutlineGlyph(int32_t glyph);
  // A record: u16 width, u16 height, then rows of (width + 7) / 8 bytes, most significant bit leftmost.
  const uint8_t* GlyphRecord(int32_t offset) const { return glyphData_.data() + offset; }
  const uint8_t* OutlineRecord(int32_t offset) const { return outlineData_.data() + offset; }

  uint32_t FontFlags = 1;
  sTextStyle Style;

 private:
  friend struct sTextLayout;
  void DeleteFonts();

  std::string face_;
  std::unique_ptr<platform::GlyphSource> source_;
  uint32_t sourceWidth_ = 0, sourceHeight_ = 0;
  std::vector<sTextStyle> styleStack_;
  // Sorted glyph keys (code x 65536 + cell width x 256 + cell height) and their record offsets.
  std::vector<uint32_t> glyphKeys_;
  std::vector<int32_t> glyphOffsets_, outlineOffsets_;
  std::vector<uint8_t> glyphData_, outlineData_;
};

}  // namespace engine
