// Fonts (cFONT): Big5 text laid out into character units and drawn as coloured spans, glyphs cached by code.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/text_style.h"

namespace platform {
class GlyphSource;
}

namespace engine {

class cPAGE;
class cPALETTE;
class cSPANLISTS;
struct cPICDATA;
class cFONT;

// FontFlags.
constexpr uint32_t kFontWrapChars = 0x02;
constexpr uint32_t kFontWrapWords = 0x04;
constexpr uint32_t kFontCentre = 0x20;
constexpr uint32_t kFontRight = 0x40;
constexpr uint32_t kFontBig5ToGb = 0x80;  // characters drawn through their GB2312 codes
constexpr uint32_t kFontFaceFailed = 0x800;

// "細明體" (the Ming face): the face of a font made without one.
constexpr const char* kDefaultFace = "\xB2\xD3\xA9\xFA\xC5\xE9";
// "？" (full-width question mark): drawn for a broken or unmapped Big5 character.
constexpr uint32_t kReplacementCode = 0xA148;
constexpr uint32_t kUserSlots = 10;
// Bitmap font records: tag and the size of the fixed header (tag, size, surface size, face, counts).
constexpr uint32_t kBitmapFontTag = 0x44460000;
constexpr uint32_t kBitmapFontHeader = 56;
constexpr uint32_t kFaceBytes = 32;

// The glyph cache of a font as one heap block (BlockFree), its fixed header headerBytes long (at least
// kBitmapFontHeader; the rest zero); null when the font holds no glyph.
uint8_t* MakeBitmapFontRecord(uint32_t headerBytes, const cFONT* font);

class cFONT {
 public:
  cFONT(const char* face, const sTextStyle* style);
  ~cFONT();
  cFONT(const cFONT&) = delete;
  cFONT& operator=(const cFONT&) = delete;

  // Null means the default face. 1 for the same face or when the face is here, 0 (and kFontFaceFailed) not.
  int SetFace(const char* face);
  // The user strings live while any font does: the last font to go frees them.
  static int SetUserString(uint32_t slot, const char* text);
  // Fonts alive.
  static uint32_t FontCount;
  static int SetUserStyle(uint32_t slot, const sTextStyle& style);
  // User style slot (the same record for the life of the process), or null.
  static const sTextStyle* UserStyle(uint32_t slot);
  void SetStyle(const sTextStyle& style);
  int UseUserStyle(uint32_t slot);
  int PushStyle();
  int PopStyle();

  // Lays the text out at (x, y), wrapping at the clip's right edge, and records its passes on the span lists
  // with the current operand; with ownColour each pass row takes its colour from the style.
  void DrawText(cSPANLISTS* lists, int32_t x, int32_t y, const char* text, bool ownColour);
  // Lays the text out at (x, y) of a page, wrapping at its clip's right edge, and records its passes in
  // the style's colours (cPAGE::DrawText with no flags, id or effect).
  void DrawText(cPAGE* page, int32_t x, int32_t y, const char* text);
  // Left, top, width and height of the laid-out text (formatted by printf rules into 1024 bytes); a wrap
  // width of 0 or less means no limit. The record is static: the next call overwrites it.
  const int32_t* Measure(int32_t wrapWidth, const char* format, ...) __attribute__((format(printf, 3, 4)));
  int32_t CountLines(int32_t wrapWidth, const char* text);
  // The text (formatted by printf rules into 1024 bytes) drawn into a new picture of its box, in a pixel
  // type (1 with the palette, or the 3-3-2 colours without one); null when nothing is drawable.
  cPICDATA* MakeTextPicture(uint32_t pixelType, cPALETTE* palette, int32_t wrapWidth, const char* format, ...)
      __attribute__((format(printf, 5, 6)));
  // The characters of lines firstLine..lastLine as laid out, with LF between lines and TAB codes where the
  // style slot changes; empty when there are none.
  std::string ExtractLines(int32_t wrapWidth, int32_t firstLine, int32_t lastLine, const char* text);
  // Takes the glyphs and the face of a bitmap font record of size bytes, the cell becoming 15 x 15; 0
  // (nothing changed) for a record that is not whole and consistent.
  int UseBitmapFont(const void* record, uint32_t size);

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
  friend uint8_t* MakeBitmapFontRecord(uint32_t headerBytes, const cFONT* font);
  void DeleteFonts();

  std::string face_;
  std::unique_ptr<platform::GlyphSource> source_;
  uint32_t sourceWidth_ = 0, sourceHeight_ = 0;
  std::vector<sTextStyle> styleStack_;
  // Sorted glyph keys (code x 65536 + cell width x 256 + cell height) and their record offsets.
  std::vector<uint32_t> glyphKeys_;
  std::vector<int32_t> glyphOffsets_, outlineOffsets_;
  std::vector<uint8_t> glyphData_, outlineData_;
  // Whether the cached glyphs are of GB2312 codes (kFontBig5ToGb when they were made).
  bool glyphsOfGb_ = false;
};

}  // namespace engine
