// Fonts: glyph cache over the platform's glyph source, text layout into character units, and span drawing.
#include "engine/display/font.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/base/heap_block.h"
#include "engine/display/big5_gb_pairs.h"
#include "engine/display/page.h"
#include "engine/display/span_list.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/palette.h"
#include "engine/pixels/pixel_format.h"
#include "platform/big5_bytes.h"
#include "platform/glyph_source.h"
#include "platform/text_encoding.h"

namespace engine {
namespace {

// Unit flags above the pass bits.
constexpr uint32_t kUnitFirst = 0x100;
constexpr uint32_t kUnitLast = 0x200;
constexpr uint32_t kUnitSpace = 0x400;
constexpr uint32_t kUnitDouble = 0x800;
constexpr uint32_t kUnitBreak = 0x1000;

constexpr int32_t kOwnSlot = 10;
constexpr int32_t kNoWrapLimit = 10000000;
constexpr uint32_t kStyleStackDepth = 8;
// The cell a bitmap font record is taken at.
constexpr int32_t kBitmapFontCell = 15;
// User strings may insert user strings; deeper than this they are not expanded.
constexpr int kUserStringDepth = 4;

// A user style marked with kStyleSecond, with the given colour in two of its colour fields;
// gUserStyles is built from it.
sTextStyle UserStyle(int32_t colour) {
  return {15, 15, 0, 0, kStyleSecond, 0, 0, colour, 0, colour, 0, 0, 0};
}
// The user style slots, shared by every font; a tab followed by a digit in text selects one, and
// SetUserStyle replaces one.
std::array<sTextStyle, kUserSlots> gUserStyles = {
    UserStyle(0x404040), UserStyle(0xFF0000), UserStyle(0x00FF00), UserStyle(0xFFFF00), UserStyle(0x0000FF),
    UserStyle(0xFF00FF), UserStyle(0x00FFFF), UserStyle(0xFFFFFF), UserStyle(0xFFFFFF), UserStyle(0xFFFFFF)};
// The user string slots, shared by every font; a carriage return followed by a digit inserts one,
// and an empty slot inserts nothing.
std::array<std::optional<std::string>, kUserSlots> gUserStrings;

// The Unicode code point of a one-byte code or a two-byte code of an encoding; 0 when it has none.
char32_t CodePointOf(uint32_t code, platform::Encoding encoding) {
  // ASCII codes map to themselves, and single bytes 0x80-0xFF have no code point here.
  if (code < 0x80) return code;
  if (code < 0x100) return 0;
  // The lead byte sits in bits 8-15 of a two-byte code, so it is converted first.
  const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  const auto utf16 =
      platform::ConvertText(std::string_view(bytes, 2), encoding, platform::Encoding::kUtf16Le);
  // A failed conversion, or a result shorter than one UTF-16 unit, gives 0, which GetGlyph treats
  // as no glyph.
  if (!utf16 || utf16->size() < 2) return 0;
  const auto unit = [&utf16](size_t i) {
    return static_cast<char32_t>(static_cast<uint8_t>((*utf16)[i]) | static_cast<uint8_t>((*utf16)[i + 1])
                                                                         << 8);
  };
  const char32_t first = unit(0);
  // A high surrogate followed by a low one is joined into one code point: 0xD840 then 0xDC00 give
  // 0x20000.
  if (first >= 0xD800 && first < 0xDC00 && utf16->size() >= 4) {
    return 0x10000 + ((first - 0xD800) << 10) + (unit(2) - 0xDC00);
  }
  return first;
}

// Big5 codes 0xA140-0xF9FF and the GB2312 codes of their simplified forms; every code without one two full
// stops.
constexpr uint32_t kBig5First = 0xA140, kBig5Last = 0xF9FF;
constexpr uint32_t kTwoFullStops = 0x2E2E;

// Built once, on the first call, with one entry per Big5 code in the range (22720 entries); each
// code without a pair keeps kTwoFullStops.
const std::vector<uint16_t>& BuildBig5Table() {
  static const std::vector<uint16_t> table = [] {
    std::vector<uint16_t> entries(kBig5Last - kBig5First + 1, kTwoFullStops);
    for (const auto& [big5, gb] : kBig5GbPairs) entries[big5 - kBig5First] = gb;
    return entries;
  }();
  return table;
}

// Rows are padded to whole bytes: width 9 gives 2 bytes.
uint32_t RecordRowBytes(uint32_t width) {
  return (width + 7) / 8;
}

// Writes the 4-byte header, width and then height, each as 16 bits low byte first; the rows of
// bits follow it.
void AppendRecordHeader(std::vector<uint8_t>* data, uint32_t width, uint32_t height) {
  const uint8_t header[4] = {static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                             static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
  data->insert(data->end(), header, header + 4);
}

uint32_t RecordWidth(const uint8_t* record) {
  return record[0] | uint32_t{record[1]} << 8;
}
uint32_t RecordHeight(const uint8_t* record) {
  return record[2] | uint32_t{record[3]} << 8;
}
// Bits are read most significant first: pixel (9, 1) of a record 10 wide (2 bytes per row) is bit
// 6 of byte 4 + 2 + 1.
bool RecordBit(const uint8_t* record, uint32_t x, uint32_t y) {
  return (record[4 + y * RecordRowBytes(RecordWidth(record)) + x / 8] >> (7 - x % 8)) & 1;
}

// A colour value advanced row times by step, each channel wrapping within its byte.
uint32_t RowColour(uint32_t colour, uint32_t step, int32_t row) {
  // The top byte passes through unchanged; only the low three bytes step.
  uint32_t result = colour & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    // Only the low byte of each sum is kept: channel 0xF0 with step 0x20 at row 1 gives 0x110,
    // stored as 0x10.
    const uint32_t channel = (colour >> shift) + (step >> shift) * static_cast<uint32_t>(row);
    result |= (channel & 0xFF) << shift;
  }
  return result;
}

// One placed glyph. Flags hold the style's pass bits and the kUnit flags. Box* is the glyph size
// until Run grows it into the box rectangle. Third* holds the third-pass offset until Run makes it
// absolute. Outline is -1 when there is no ring.
struct sCharUnit {
  uint32_t Flags;
  int32_t Glyph, Outline, Slot;
  int32_t BoxX, BoxY, BoxWidth, BoxHeight;
  int32_t GlyphX, GlyphY, ThirdX, ThirdY;
  int32_t CharGap;
  uint32_t Code;
  int32_t Line;
};

}  // namespace

// The layout of one text: cursor, current style and the character units, shared by measuring and drawing.
struct sTextLayout {
  // The font whose glyph cache and flags are used; Run sets it.
  cFONT* font = nullptr;
  // Pen position, the x each line restarts at, the x at which wrapping starts, the current style
  // slot and the index of the current line.
  int32_t x = 0, y = 0, margin = 0, limit = kNoWrapLimit, slot = kOwnSlot, line = 0;
  // The flags the next unit starts with: the current style's pass bits, plus kUnitFirst at the
  // start of a line.
  uint32_t flags = 0;
  sTextStyle style{};
  // The bounding box of what is drawn. Run starts it as 1x1 at the origin, and Include grows it.
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  // DrawPasses skips any pass whose bit is absent here.
  uint32_t unionFlags = 0;
  std::vector<sCharUnit> units;

  // Slot 10 reads the font's Style when called, so a change to it between layout and drawing takes
  // effect.
  const sTextStyle& SlotStyle(int32_t s) const { return s == kOwnSlot ? font->Style : gUserStyles[s]; }
  int32_t LineHeight() const { return style.Height() + style.LineGap; }

  // The unit after a new line gets kUnitFirst, so it is never wrapped again and word wrap cannot
  // reach back past it.
  void NewLine() {
    if (!units.empty()) units.back().Flags |= kUnitLast;
    ++line;
    x = margin;
    y += LineHeight();
    flags |= kUnitFirst;
  }

  void UseSlot(int32_t s) {
    slot = s;
    style = SlotStyle(s);
    // Only the pass bits are replaced; kUnitFirst and the other pending bits stay.
    flags = (flags & ~static_cast<uint32_t>(kStylePassBits)) | (style.StyleCode & kStylePassBits);
  }

  // Walks the bytes up to the end or the first NUL. Tab (9) and carriage return (13) are control
  // codes that consume the byte after them, line feed (10) starts a new line, and everything else
  // is placed as a glyph.
  void Parse(std::string_view text, int depth) {
    for (size_t i = 0; i < text.size() && text[i];) {
      const auto byte = static_cast<uint8_t>(text[i]);
      const bool hasNext = i + 1 < text.size() && text[i + 1];
      const auto next = hasNext ? static_cast<uint8_t>(text[i + 1]) : uint8_t{0};
      if (byte == 13 || byte == 9) {
        // The following byte is swallowed even when it is not a digit: a tab followed by 'x' drops
        // the 'x' and returns to the font's own style.
        i += hasNext ? 2 : 1;
        const bool digit = next >= '0' && next <= '9';
        if (byte == 9 && hasNext) UseSlot(digit ? next - '0' : kOwnSlot);
        // The depth limit stops a user string that inserts itself from recursing without end; at
        // depth 4 nothing more is expanded.
        if (byte == 13 && digit && depth < kUserStringDepth && gUserStrings[next - '0']) {
          const std::string inserted = *gUserStrings[next - '0'];  // a copy: parsing may not change it
          Parse(inserted, depth + 1);
        }
        continue;
      }
      if (byte == 10) {
        NewLine();
        ++i;
        continue;
      }
      if (byte < 0x80) {
        Place(byte, false);
        ++i;
      } else if (platform::IsBig5Trail(next)) {
        // A lead byte and a valid trail byte form one code, lead << 8 | trail.
        Place(uint32_t{byte} << 8 | next, true);
        i += 2;
      } else {
        // A lead byte at the end or before a byte that cannot follow it: a replacement for the lead alone.
        Place(kReplacementCode, true);
        ++i;
      }
    }
  }

  void Place(uint32_t code, bool isDouble) {
    // Mapping applies only to two-byte codes in the table's range; a code mapped to kTwoFullStops
    // is placed as two '.' glyphs instead.
    if (isDouble && (font->FontFlags & kFontBig5ToGb) && code >= kBig5First && code <= kBig5Last) {
      code = BuildBig5Table()[code - kBig5First];
      if (code == kTwoFullStops) {
        Place('.', false);
        Place('.', false);
        return;
      }
    }
    // The per-character bits are cleared, so only the pass bits and kUnitFirst carry over from the
    // pending flags.
    uint32_t unitFlags = flags & ~(kUnitSpace | kUnitDouble | kUnitBreak);
    if (isDouble) {
      unitFlags |= kUnitDouble | kUnitBreak;
    } else if (std::strchr("/+-*%|& ", static_cast<int>(code)) && code) {
      unitFlags |= kUnitBreak | (code == ' ' ? kUnitSpace : 0);
    }
    int32_t glyph = font->GetGlyph(code, style.CellWidth, style.Height());
    // A two-byte code without a glyph falls back to the replacement glyph. A single byte without a
    // glyph is dropped, and the pen does not move.
    if (glyph < 0 && isDouble) glyph = font->GetGlyph(kReplacementCode, style.CellWidth, style.Height());
    if (glyph < 0) return;
    const uint8_t* record = font->GlyphRecord(glyph);
    const auto width = static_cast<int32_t>(RecordWidth(record));
    const auto height = static_cast<int32_t>(RecordHeight(record));
    const bool wraps = font->FontFlags & (kFontWrapChars | kFontWrapWords);
    // Wrapping needs a unit that does not open its line and whose right edge reaches the limit:
    // limit 100, x 90 and width 12 wrap, since 102 >= 100.
    if (!(unitFlags & kUnitFirst) && x + width >= limit && wraps) {
      // Word wrap is tried first; if it moves a word, this unit follows that word on its new line
      // and so is not first.
      if (!MoveWordDown(unitFlags, isDouble)) {
        NewLine();
        if (unitFlags & kUnitSpace) return;  // no line starts with a space
        unitFlags |= kUnitFirst;
      } else {
        unitFlags &= ~kUnitFirst;
      }
    }
    sCharUnit unit{};
    // A space keeps its width but loses its pass bits, so it takes room and draws nothing.
    unit.Flags = unitFlags & kUnitSpace ? unitFlags & ~static_cast<uint32_t>(kStylePassBits) : unitFlags;
    unit.Glyph = glyph;
    unit.Outline = -1;
    // A ring is built only when the second or third pass asks for one.
    if (((unit.Flags & kStyleSecond) && (unit.Flags & kStyleSecondRing)) ||
        ((unit.Flags & kStyleThird) && (unit.Flags & kStyleThirdRing))) {
      unit.Outline = font->GetOutlineGlyph(glyph);
    }
    // Only the offset is stored here; Run adds the glyph position after alignment.
    if (unit.Flags & kStyleThird) unit.ThirdX = style.Pass3OffsetX, unit.ThirdY = style.Pass3OffsetY;
    unit.Slot = slot;
    unit.GlyphX = x, unit.GlyphY = y;
    unit.BoxWidth = width, unit.BoxHeight = height;
    unit.CharGap = style.CharGap;
    unit.Code = code;
    unit.Line = line;
    units.push_back(unit);
    // Pen advance: glyph width plus the style's character gap.
    x += width + style.CharGap;
    flags &= ~kUnitFirst;
  }

  // Word wrap: the units after the nearest break point move to a new line. False when there is none to move.
  bool MoveWordDown(uint32_t unitFlags, bool isDouble) {
    if (!(font->FontFlags & kFontWrapWords) || isDouble || (unitFlags & kUnitBreak) || units.empty())
      return false;
    size_t k = units.size() - 1;
    while (k > 0 && !(units[k].Flags & (kUnitFirst | kUnitLast | kUnitBreak))) --k;
    // If the break is the newest unit there is no word after it to move.
    if (k + 1 == units.size()) return false;
    units[k].Flags |= kUnitLast;
    units[k + 1].Flags |= kUnitFirst;
    // These are the same steps as NewLine without the pending kUnitFirst, so the caller clears it
    // for the unit being placed.
    ++line;
    x = margin;
    y += LineHeight();
    for (size_t i = k + 1; i < units.size(); ++i) {
      units[i].GlyphX = x, units[i].GlyphY = y, units[i].Line = line;
      x += units[i].BoxWidth + units[i].CharGap;
    }
    return true;
  }

  // Lays text out at (x0, y0); the OR of all unit flags, 0 when nothing is drawable.
  uint32_t Run(cFONT* f, int32_t x0, int32_t y0, const char* text, int32_t wrapLimit) {
    font = f;
    x = margin = x0, y = y0;
    // A wrap width of zero or less means no wrapping.
    limit = wrapLimit > 0 ? wrapLimit : kNoWrapLimit;
    line = 0;
    left = x0, top = y0, right = x0 + 1, bottom = y0 + 1;
    units.clear();
    flags = kUnitFirst;
    // Every text starts in the font's own style, whatever slot the previous text ended in.
    UseSlot(kOwnSlot);
    if (text) Parse(text, 0);
    unionFlags = 0;
    if (units.empty()) return 0;
    // Closes the final line.
    units.back().Flags |= kUnitLast;
    // Alignment comes before the box and third positions, since both are derived from GlyphX.
    Align();
    for (sCharUnit& unit : units) {
      if (unit.Flags & kStyleThird) {
        // A ring is one pixel wider on every side, so its origin moves up and left by 1 and it
        // grows by 2 in each direction.
        const int32_t ring = unit.Flags & kStyleThirdRing ? 1 : 0;
        unit.ThirdX += unit.GlyphX - ring, unit.ThirdY += unit.GlyphY - ring;
        Include(unit.ThirdX, unit.ThirdY, unit.BoxWidth + 2 * ring, unit.BoxHeight + 2 * ring);
      }
      if (unit.Flags & (kStyleBox | kStyleSecond)) {
        const int32_t ring = unit.Flags & kStyleSecondRing ? 1 : 0;
        unit.BoxX = unit.GlyphX - ring, unit.BoxY = unit.GlyphY - ring;
        unit.BoxWidth += 2 * ring, unit.BoxHeight += 2 * ring;
        // The box spans the gap to the next glyph except at a line's end, so the boxes along a
        // line join up.
        if (!(unit.Flags & kUnitLast)) unit.BoxWidth += unit.CharGap;
        Include(unit.BoxX, unit.BoxY, unit.BoxWidth, unit.BoxHeight);
      }
      // A unit with no pass bits, such as a space, adds nothing here and leaves the bounds
      // unchanged.
      unionFlags |= unit.Flags;
    }
    return unionFlags;
  }

  void Align() {
    const uint32_t mode = font->FontFlags & (kFontCentre | kFontRight);
    // Single-line text is left as placed, because alignment is against the widest line.
    if (!mode || units.back().Line == 0) return;
    // Each line's right edge is its furthest GlyphX + BoxWidth, measured before any ring or gap
    // growth.
    std::vector<int32_t> ends(static_cast<size_t>(units.back().Line) + 1, 0);
    for (const sCharUnit& unit : units) {
      ends[static_cast<size_t>(unit.Line)] =
          std::max(ends[static_cast<size_t>(unit.Line)], unit.GlyphX + unit.BoxWidth);
    }
    const int32_t widest = *std::max_element(ends.begin(), ends.end());
    for (sCharUnit& unit : units) {
      const int32_t shift = widest - ends[static_cast<size_t>(unit.Line)];
      // Lines ending at 100 and 60 differ by 40: centring shifts the shorter line by 20, and right
      // alignment shifts it by 40.
      unit.GlyphX += mode & kFontCentre ? shift / 2 : shift;
    }
  }

  void Include(int32_t bx, int32_t by, int32_t width, int32_t height) {
    left = std::min(left, bx), top = std::min(top, by);
    right = std::max(right, bx + width), bottom = std::max(bottom, by + height);
  }
};

namespace {

// The one layout shared by every font. Each Run overwrites it, so its units and bounds hold only
// until the next call.
sTextLayout gLayout;

// Where the passes of a laid-out text go, one run of a row at a time in the colour of that row.
class TextRows {
 public:
  virtual void Run(int32_t x, int32_t y, int32_t width, uint32_t colour) = 0;

 protected:
  // The destructor is protected and non-virtual, so a sink is never deleted through this base.
  ~TextRows() = default;
};

// Runs of a glyph or ring record at (x, y): one per run of set bits.
void GlyphRuns(TextRows& rows, const uint8_t* record, int32_t x, int32_t y, uint32_t colour, uint32_t step) {
  const auto width = static_cast<int32_t>(RecordWidth(record)),
             height = static_cast<int32_t>(RecordHeight(record));
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t c = 0; c < width;) {
      if (!RecordBit(record, static_cast<uint32_t>(c), static_cast<uint32_t>(r))) {
        ++c;
        continue;
      }
      int32_t end = c;
      while (end < width && RecordBit(record, static_cast<uint32_t>(end), static_cast<uint32_t>(r))) ++end;
      rows.Run(x + c, y + r, end - c, RowColour(colour, step, r));
      c = end;
    }
  }
}

// The passes in drawing order: box, second, third; within each the style slots from 10 down to 0.
void DrawPasses(cFONT& font, const sTextLayout& layout, TextRows& rows) {
  // Later passes draw over earlier ones, so the third pass ends on top and slot 0 is drawn last
  // within a pass.
  for (const int32_t pass : {kStyleBox, kStyleSecond, kStyleThird}) {
    if (!(layout.unionFlags & static_cast<uint32_t>(pass))) continue;
    for (int32_t slot = kOwnSlot; slot >= 0; --slot) {
      // Colour and step come from the slot's style at drawing time, not from anything stored in
      // the unit.
      const sTextStyle& style = layout.SlotStyle(slot);
      const auto colour = static_cast<uint32_t>(pass == kStyleBox      ? style.BoxColor
                                                : pass == kStyleSecond ? style.Color2
                                                                       : style.Color3);
      const auto step = static_cast<uint32_t>(pass == kStyleBox      ? style.BoxStep
                                              : pass == kStyleSecond ? style.Color2Step
                                                                     : style.Color3Step);
      for (const sCharUnit& unit : layout.units) {
        if (unit.Slot != slot || !(unit.Flags & static_cast<uint32_t>(pass))) continue;
        if (pass == kStyleBox) {
          for (int32_t r = 0; r < unit.BoxHeight; ++r) {
            rows.Run(unit.BoxX, unit.BoxY + r, unit.BoxWidth, RowColour(colour, step, r));
          }
        } else if (pass == kStyleSecond) {
          // When the unit has a ring, it is drawn one pixel up and left so that it surrounds the
          // glyph; without an outline record, the plain glyph is drawn at the glyph position.
          const bool ring = unit.Flags & kStyleSecondRing && unit.Outline >= 0;
          GlyphRuns(rows, ring ? font.OutlineRecord(unit.Outline) : font.GlyphRecord(unit.Glyph),
                    unit.GlyphX - ring, unit.GlyphY - ring, colour, step);
        } else {
          const bool ring = unit.Flags & kStyleThirdRing && unit.Outline >= 0;
          // ThirdX and ThirdY are already absolute and already include the ring offset from Run.
          GlyphRuns(rows, ring ? font.OutlineRecord(unit.Outline) : font.GlyphRecord(unit.Glyph), unit.ThirdX,
                    unit.ThirdY, colour, step);
        }
      }
    }
  }
}

// Runs recorded as spans with the current operand, rows outside the clip rows left out.
class SpanRows final : public TextRows {
 public:
  SpanRows(cSPANLISTS* lists, bool ownColour) : lists_(lists), ownColour_(ownColour) {}
  void Run(int32_t x, int32_t y, int32_t width, uint32_t colour) override {
    const sSpanSurface& s = lists_->Surface();
    // Rows are kept between max(ClipTop, 0) and min(ClipBottom, Height); columns are passed
    // through unclipped.
    if (y < std::max(s.ClipTop, 0) || y >= std::min(s.ClipBottom, s.Height)) return;
    // With ownColour, each run sets gSpanColour to its own colour; otherwise the spans use
    // whatever gSpanColour already holds.
    if (ownColour_) gSpanColour = ColorToPixel(s.PixelType, colour, nullptr);
    lists_->AddSpan(x, y, width, 0);
  }

 private:
  cSPANLISTS* lists_;
  bool ownColour_;
};

// Runs written into a picture whose top-left lies at (left, top) of the layout.
class PictureRows final : public TextRows {
 public:
  PictureRows(cPICDATA* picture, cPALETTE* palette, int32_t left, int32_t top)
      : picture_(picture),
        palette_(palette),
        left_(left),
        top_(top),
        bytes_(PixelBytes(picture->PixelType)) {}
  void Run(int32_t x, int32_t y, int32_t width, uint32_t colour) override {
    // Converts to picture coordinates and clips columns to [0, Width) in 64 bits: with left -2, a
    // run at x 0 of width 5 covers columns 2 to 7.
    const int64_t row = int64_t{y} - top_, start = std::max<int64_t>(int64_t{x} - left_, 0),
                  end = std::min<int64_t>(int64_t{x} - left_ + width, picture_->Width);
    if (row < 0 || row >= picture_->Height || start >= end) return;
    const uint32_t pixel = ColorToPixel(picture_->PixelType, colour, palette_);
    uint8_t* at = picture_->PixelAddress(static_cast<uint32_t>(start), static_cast<uint32_t>(row));
    for (int64_t i = start; i < end; ++i, at += bytes_) {
      StorePixel(at, pixel, bytes_);
    }
  }

 private:
  cPICDATA* picture_;
  cPALETTE* palette_;
  int32_t left_, top_;
  // Bytes per pixel; each stored pixel advances the address by this much.
  uint32_t bytes_;
};

void AppendLittle32(std::vector<uint8_t>* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}
uint32_t LoadLittle32(const uint8_t* at) {
  return LoadPixel(at, 4);
}

}  // namespace

// Live fonts; the last destructor clears the shared layout and user strings.
uint32_t cFONT::FontCount = 0;

// The style code is masked to its pass bits, so no unit flag bits can enter through a style.
cFONT::cFONT(const char* face, const sTextStyle* style) : Style(style ? *style : kDefaultTextStyle) {
  ++FontCount;
  Style.StyleCode &= kStylePassBits;
  SetFace(face);
}

cFONT::~cFONT() {
  if (--FontCount > 0) return;
  // The last font takes the shared layout state and the user strings with it.
  for (auto& text : gUserStrings) text.reset();
  gLayout.units.clear();
  gLayout.units.shrink_to_fit();
  gLayout.font = nullptr;
}

// A null face means the default face. The same face with an open source returns 1 at once; any
// other face empties the glyph cache first. A failed open returns 0 and sets kFontFaceFailed.
int cFONT::SetFace(const char* face) {
  const std::string name = face ? face : kDefaultFace;
  if (source_ && name == face_) return 1;
  face_ = name;
  DeleteFonts();
  FontFlags &= ~kFontFaceFailed;
  source_ = platform::GlyphSource::OpenFace(face_);
  if (!source_) {
    FontFlags |= kFontFaceFailed;
    return 0;
  }
  return 1;
}

// Zeroing the source cell size makes the next GetGlyph set the cell size again.
void cFONT::DeleteFonts() {
  source_.reset();
  sourceWidth_ = sourceHeight_ = 0;
  glyphKeys_.clear();
  glyphOffsets_.clear();
  outlineOffsets_.clear();
  glyphData_.clear();
  outlineData_.clear();
}

int cFONT::SetUserString(uint32_t slot, const char* text) {
  if (slot >= kUserSlots) return 0;
  // A null text empties the slot.
  gUserStrings[slot] = text ? std::optional<std::string>(text) : std::nullopt;
  return 1;
}

int cFONT::SetUserStyle(uint32_t slot, const sTextStyle& style) {
  if (slot >= kUserSlots) return 0;
  gUserStyles[slot] = style;
  return 1;
}

// Points into the shared array, so a later SetUserStyle changes what it shows; null for a slot out
// of range.
const sTextStyle* cFONT::UserStyle(uint32_t slot) {
  return slot < kUserSlots ? &gUserStyles[slot] : nullptr;
}

void cFONT::SetStyle(const sTextStyle& style) {
  Style = style;
  Style.StyleCode &= kStylePassBits;
}

int cFONT::UseUserStyle(uint32_t slot) {
  if (slot >= kUserSlots) return 0;
  SetStyle(gUserStyles[slot]);
  return 1;
}

// Refuses, returning 0, once 8 styles are stacked.
int cFONT::PushStyle() {
  if (styleStack_.size() >= kStyleStackDepth) return 0;
  styleStack_.push_back(Style);
  return 1;
}

int cFONT::PopStyle() {
  if (styleStack_.empty()) return 0;
  SetStyle(styleStack_.back());
  styleStack_.pop_back();
  return 1;
}

// The cache is three vectors in step, sorted by key: code << 16 | width << 8 | height. Code 0x41
// in a 16x16 cell gives 0x00411010. A code with no glyph is cached as -1, so it is not rendered
// again.
int32_t cFONT::GetGlyph(uint32_t code, int32_t cellWidth, int32_t cellHeight) {
  // The limits keep each part within its field of the key.
  if (code > 0xFFFF || cellWidth <= 0 || cellHeight <= 0 || cellWidth > 255 || cellHeight > 255) return -1;
  const bool gb = FontFlags & kFontBig5ToGb;
  // Switching encoding empties the cache but keeps the open source.
  if (gb != glyphsOfGb_) {
    // The same code names another character in the other encoding.
    std::unique_ptr<platform::GlyphSource> source = std::move(source_);
    DeleteFonts();
    source_ = std::move(source);
    glyphsOfGb_ = gb;
  }
  const uint32_t key = code << 16 | static_cast<uint32_t>(cellWidth) << 8 | static_cast<uint32_t>(cellHeight);
  const auto at = std::lower_bound(glyphKeys_.begin(), glyphKeys_.end(), key);
  const auto index = static_cast<size_t>(at - glyphKeys_.begin());
  if (at != glyphKeys_.end() && *at == key) return glyphOffsets_[index];
  if (!source_) return -1;
  int32_t offset = -1;  // a code without a glyph is remembered as such
  platform::GlyphImage image;
  const char32_t codePoint = CodePointOf(code, gb ? platform::Encoding::kGbk : platform::Encoding::kBig5);
  const auto width = static_cast<uint32_t>(cellWidth), height = static_cast<uint32_t>(cellHeight);
  // The source's cell size is changed only when the request differs.
  if (sourceWidth_ != width || sourceHeight_ != height) {
    if (!source_->SetCellSize(width, height)) return -1;
    sourceWidth_ = width, sourceHeight_ = height;
  }
  if (codePoint && source_->Render(codePoint, &image)) {
    // Glyphs wider than the cell are cut to the cell width.
    const uint32_t glyphWidth = std::min(width, image.width);
    offset = static_cast<int32_t>(glyphData_.size());
    AppendRecordHeader(&glyphData_, glyphWidth, image.height);
    const uint32_t rowBytes = RecordRowBytes(glyphWidth);
    for (uint32_t y = 0; y < image.height; ++y) {
      const size_t rowStart = glyphData_.size();
      glyphData_.resize(rowStart + rowBytes, 0);
      for (uint32_t x = 0; x < glyphWidth; ++x) {
        // Image pixels are read row by row with a stride of image.width; any nonzero value sets
        // the bit.
        if (image.pixels[size_t{y} * image.width + x]) glyphData_[rowStart + x / 8] |= 0x80 >> (x % 8);
      }
    }
  }
  // Inserting at the lower bound keeps all three vectors sorted and aligned by index.
  glyphKeys_.insert(at, key);
  glyphOffsets_.insert(glyphOffsets_.begin() + static_cast<ptrdiff_t>(index), offset);
  outlineOffsets_.insert(outlineOffsets_.begin() + static_cast<ptrdiff_t>(index), -1);
  return offset;
}

// Finds the glyph's cache index by its data offset and builds its ring once. The ring is 2 pixels
// larger than the glyph each way: a 1x1 glyph gives a 3x3 ring with the four edge centres set.
int32_t cFONT::GetOutlineGlyph(int32_t glyph) {
  const auto found = std::find(glyphOffsets_.begin(), glyphOffsets_.end(), glyph);
  if (glyph < 0 || found == glyphOffsets_.end()) return -1;
  // A reference into outlineOffsets_ stores the new offset in the cache slot at the end.
  int32_t& outline = outlineOffsets_[static_cast<size_t>(found - glyphOffsets_.begin())];
  if (outline >= 0) return outline;
  const uint8_t* record = GlyphRecord(glyph);
  const uint32_t width = RecordWidth(record), height = RecordHeight(record);
  const uint32_t ringWidth = width + 2, ringHeight = height + 2, rowBytes = RecordRowBytes(ringWidth);
  std::vector<uint8_t> ring(size_t{rowBytes} * ringHeight, 0);
  // The pixels that touch the glyph horizontally or vertically, the glyph itself left out.
  const auto inGlyph = [&](int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < width && y < height &&
           RecordBit(GlyphRecord(glyph), static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  };
  for (uint32_t y = 0; y < ringHeight; ++y) {
    for (uint32_t x = 0; x < ringWidth; ++x) {
      const int64_t gx = int64_t{x} - 1, gy = int64_t{y} - 1;
      if (!inGlyph(gx, gy) &&
          (inGlyph(gx - 1, gy) || inGlyph(gx + 1, gy) || inGlyph(gx, gy - 1) || inGlyph(gx, gy + 1))) {
        ring[size_t{y} * rowBytes + x / 8] |= 0x80 >> (x % 8);
      }
    }
  }
  outline = static_cast<int32_t>(outlineData_.size());
  AppendRecordHeader(&outlineData_, ringWidth, ringHeight);
  outlineData_.insert(outlineData_.end(), ring.begin(), ring.end());
  return outline;
}

// Does nothing without a current span buffer or without drawable units; text wraps at the
// surface's ClipRight.
void cFONT::DrawText(cSPANLISTS* lists, int32_t x, int32_t y, const char* text, bool ownColour) {
  if (!lists || !lists->CurrentSet().Buffer) return;
  if (!gLayout.Run(this, x, y, text, lists->Surface().ClipRight)) return;
  SpanRows rows(lists, ownColour);
  // The font style is pushed and popped around drawing, so the style it has afterwards is the one
  // on the stack.
  PushStyle();
  DrawPasses(*this, gLayout, rows);
  PopStyle();
}

cPICDATA* cFONT::MakeTextPicture(uint32_t pixelType, cPALETTE* palette, int32_t wrapWidth, const char* format,
                                 ...) {
  if (!format || PixelBytes(pixelType) == 0) return nullptr;
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  // The formatted text is cut at 1023 bytes.
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  sTextLayout& layout = gLayout;
  if (!layout.Run(this, 0, 0, text, wrapWidth)) return nullptr;
  const auto width = static_cast<uint32_t>(layout.right - layout.left),
             height = static_cast<uint32_t>(layout.bottom - layout.top);
  // The palette is used only while the picture is drawn.
  std::optional<cPALETTE> ownPalette;
  if (pixelType == PT_PAL_8 && !palette) palette = &ownPalette.emplace();  // the 3-3-2 colours
  cPICDATA* picture = pixelType == PT_PAL_8
                          ? NewPicDataPal8(kPicHeaderSize, width, height, palette->GetEntries())
                          : NewPicDataImage(kPicHeaderSize, width, height, pixelType);
  if (!picture) return nullptr;
  // Zeroing first leaves every pixel that no run covers at 0.
  std::memset(picture->GetPixels(), 0, size_t{width} * height * PixelBytes(pixelType));
  // A ring or third-pass offset can put the layout's top-left above or left of the origin; the
  // picture keeps that offset.
  picture->OffsetX = static_cast<int16_t>(layout.left);
  picture->OffsetY = static_cast<int16_t>(layout.top);
  PictureRows rows(picture, palette, layout.left, layout.top);
  PushStyle();
  DrawPasses(*this, layout, rows);
  PopStyle();
  return picture;
}

// Rebuilds the bytes of lines firstLine to lastLine from the units: a line feed for each line
// step, and a tab followed by a digit or 't' wherever the style slot changes. User strings appear
// expanded, spaces dropped at a wrap are missing, and mapped codes appear in GB form.
std::string cFONT::ExtractLines(int32_t wrapWidth, int32_t firstLine, int32_t lastLine, const char* text) {
  std::string lines;
  if (!text || !gLayout.Run(this, 0, 0, text, wrapWidth)) return lines;
  int32_t line = firstLine, slot = kOwnSlot;
  for (const sCharUnit& unit : gLayout.units) {
    if (unit.Line < firstLine || unit.Line > lastLine) continue;
    for (; line < unit.Line; ++line) lines += '\n';
    if (unit.Slot != slot) {
      slot = unit.Slot;
      lines += '\t';
      lines += slot == kOwnSlot ? 't' : static_cast<char>('0' + slot);
    }
    if (unit.Flags & kUnitDouble) lines += static_cast<char>(unit.Code >> 8);
    lines += static_cast<char>(unit.Code & 0xFF);
  }
  return lines;
}

// Serialises the glyph cache: tag, total size, source cell size, face, count and data size,
// zero-padded to headerBytes, then keys, offsets and glyph data. Outlines are not saved.
uint8_t* MakeBitmapFontRecord(uint32_t headerBytes, const cFONT* font) {
  if (!font || font->glyphKeys_.empty() || headerBytes < kBitmapFontHeader) return nullptr;
  const auto count = static_cast<uint32_t>(font->glyphKeys_.size());
  const auto dataBytes = static_cast<uint32_t>(font->glyphData_.size());
  const uint64_t size = uint64_t{headerBytes} + uint64_t{count} * 8 + dataBytes;
  if (size > UINT32_MAX) return nullptr;
  std::vector<uint8_t> record;
  AppendLittle32(&record, kBitmapFontTag);
  AppendLittle32(&record, static_cast<uint32_t>(size));
  AppendLittle32(&record, font->sourceWidth_);
  AppendLittle32(&record, font->sourceHeight_);
  char face[kFaceBytes] = {};
  // The face is truncated so that at least one NUL follows it.
  std::memcpy(face, font->face_.data(), std::min<size_t>(font->face_.size(), kFaceBytes - 1));
  record.insert(record.end(), face, face + kFaceBytes);
  AppendLittle32(&record, count);
  AppendLittle32(&record, dataBytes);
  record.resize(headerBytes, 0);
  for (const uint32_t key : font->glyphKeys_) AppendLittle32(&record, key);
  for (const int32_t offset : font->glyphOffsets_) AppendLittle32(&record, static_cast<uint32_t>(offset));
  record.insert(record.end(), font->glyphData_.begin(), font->glyphData_.end());
  auto* block = static_cast<uint8_t*>(BlockAlloc(static_cast<uint32_t>(record.size())));
  // Returns null when BlockAlloc fails.
  if (block) std::memcpy(block, record.data(), record.size());
  return block;
}

int cFONT::UseBitmapFont(const void* record, uint32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  // The tag is compared in the top 16 bits, so the low 16 bits may vary.
  if (!bytes || size < kBitmapFontHeader || (LoadLittle32(bytes) & 0xFFFF0000) != kBitmapFontTag) return 0;
  const uint32_t count = LoadLittle32(bytes + 48), dataBytes = LoadLittle32(bytes + 52);
  const uint32_t declared = LoadLittle32(bytes + 4);
  if (count == 0 || dataBytes == 0 || declared > size || declared < uint64_t{count} * 8 + dataBytes) return 0;
  // The header size follows from the declared total: 1000 bytes with 10 glyphs and 600 data bytes
  // leaves 320.
  const uint32_t headerBytes = declared - count * 8 - dataBytes;
  if (headerBytes < kBitmapFontHeader) return 0;
  std::vector<uint32_t> keys(count);
  std::vector<int32_t> offsets(count);
  const uint8_t* data = bytes + headerBytes + uint64_t{count} * 8;
  for (uint32_t i = 0; i < count; ++i) {
    keys[i] = LoadLittle32(bytes + headerBytes + 4 * i);
    offsets[i] = static_cast<int32_t>(LoadLittle32(bytes + headerBytes + 4 * (count + i)));
    if (i > 0 && keys[i] <= keys[i - 1]) return 0;  // the cache is searched in order
    if (offsets[i] == -1) continue;
    // A record must lie whole in the data: its header, then its rows.
    const auto at = static_cast<uint32_t>(offsets[i]);
    // Width and height are read only once the 4 header bytes are known to lie within the data.
    if (offsets[i] < 0 || uint64_t{at} + 4 > dataBytes ||
        uint64_t{at} + 4 + uint64_t{RecordRowBytes(RecordWidth(data + at))} * RecordHeight(data + at) >
            dataBytes) {
      return 0;
    }
  }
  const char* face = reinterpret_cast<const char*>(bytes + 16);
  const std::string name(face, strnlen(face, kFaceBytes));
  // Font state changes only after every check has passed.
  DeleteFonts();
  // Cell size is part of every lookup key, so layout in this style finds only records stored at
  // 15x15.
  Style.CellWidth = Style.CellHeight = kBitmapFontCell;
  face_ = name;
  FontFlags &= ~kFontFaceFailed;
  source_ = platform::GlyphSource::OpenFace(face_);  // for the glyphs the record lacks
  if (!source_) FontFlags |= kFontFaceFailed;
  // Matching the current flag keeps the next GetGlyph from emptying the loaded glyphs.
  glyphsOfGb_ = FontFlags & kFontBig5ToGb;
  glyphKeys_ = std::move(keys);
  glyphOffsets_ = std::move(offsets);
  outlineOffsets_.assign(count, -1);
  glyphData_.assign(data, data + dataBytes);
  return 1;
}

void cFONT::DrawText(cPAGE* page, int32_t x, int32_t y, const char* text) {
  // Passing the text as a "%s" argument keeps its percent signs from being read as formatting.
  if (page && text) page->DrawText(this, x, y, 0, 0, nullptr, "%s", text);
}

// Returns a static [left, top, width, height] that the next call overwrites; a null format
// measures empty text as 1x1 at the origin.
const int32_t* cFONT::Measure(int32_t wrapWidth, const char* format, ...) {
  static int32_t box[4];
  char text[1024] = {};
  if (format) {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
  }
  sTextLayout& layout = gLayout;
  layout.Run(this, 0, 0, format ? text : nullptr, wrapWidth);
  box[0] = layout.left, box[1] = layout.top;
  box[2] = layout.right - layout.left, box[3] = layout.bottom - layout.top;
  return box;
}

int32_t cFONT::CountLines(int32_t wrapWidth, const char* text) {
  if (!text) return 0;
  gLayout.Run(this, 0, 0, text, wrapWidth);
  // Lines are counted from 0, so text with no line break gives 1, and a trailing line feed adds an
  // empty line.
  return gLayout.line + 1;
}

}  // namespace engine
