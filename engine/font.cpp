// Fonts: glyph cache over the platform's glyph source, text layout into character units, and span drawing.
#include "engine/font.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/pixel_format.h"
#include "engine/span_list.h"
#include "platform/glyph_source.h"
#include "platform/text_encoding.h"

namespace engine {
namespace {

// Unit flags above the pass bits.
constexpr uint32_t kUnitFirst = 0x100;
// Marks the last unit of a line. NewLine, a word wrap or the end of Run sets it, and it keeps a
// box from also covering the trailing character gap.
constexpr uint32_t kUnitLast = 0x200;
// Set on a space. Such a unit loses its pass bits in Place, so it draws nothing and adds nothing
// to the bounds.
constexpr uint32_t kUnitSpace = 0x400;
// A two-byte Big5 character. It is always a break point, and it never triggers a word move of its
// own.
constexpr uint32_t kUnitDouble = 0x800;
// A unit after which MoveWordDown may carry the following units to a new line.
constexpr uint32_t kUnitBreak = 0x1000;

// The slot value that selects the font's own Style rather than a user slot. DrawText walks slots
// from here down to 0.
constexpr int32_t kOwnSlot = 10;
// Run uses this as the limit when the given wrap limit is 0 or less.
constexpr int32_t kNoWrapLimit = 10000000;
// PushStyle refuses to push beyond this many saved styles.
constexpr uint32_t kStyleStackDepth = 8;
// User strings may insert user strings; deeper than this they are not expanded.
constexpr int kUserStringDepth = 4;

sTextStyle UserStyle(int32_t colour) {
  return {15, 15, 0, 0, kStyleSecond, 0, 0, colour, 0, colour, 0, 0, 0};
}
std::array<sTextStyle, kUserSlots> gUserStyles = {
    UserStyle(0x404040), UserStyle(0xFF0000), UserStyle(0x00FF00), UserStyle(0xFFFF00), UserStyle(0x0000FF),
    UserStyle(0xFF00FF), UserStyle(0x00FFFF), UserStyle(0xFFFFFF), UserStyle(0xFFFFFF), UserStyle(0xFFFFFF)};
// Texts that a carriage return followed by a digit inserts. An empty optional makes that slot
// insert nothing.
std::array<std::optional<std::string>, kUserSlots> gUserStrings;

bool IsBig5Trail(uint8_t byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
}

// The Unicode code point of a one-byte or Big5 two-byte code; 0 when it has none.
char32_t CodePointOf(uint32_t code) {
  // Codes below 0x80 pass through unchanged, and 0x80 to 0xFF have no code point. Two-byte codes
  // go through the Big5 converter.
  if (code < 0x80) return code;
  if (code < 0x100) return 0;
  const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  const auto utf16 = platform::ConvertText(std::string_view(bytes, 2), platform::Encoding::kBig5,
                                           platform::Encoding::kUtf16Le);
  if (!utf16 || utf16->size() < 2) return 0;
  const auto unit = [&utf16](size_t i) {
    return static_cast<char32_t>(static_cast<uint8_t>((*utf16)[i]) | static_cast<uint8_t>((*utf16)[i + 1])
                                                                         << 8);
  };
  const char32_t first = unit(0);
  if (first >= 0xD800 && first < 0xDC00 && utf16->size() >= 4) {
    // A surrogate pair is combined: 0xD840 then 0xDC0B give 0x10000 + (0x40 << 10) + 0x0B =
    // 0x2000B.
    return 0x10000 + ((first - 0xD800) << 10) + (unit(2) - 0xDC00);
  }
  return first;
}

uint32_t RecordRowBytes(uint32_t width) {
  // Rows are padded to whole bytes, so width 9 takes 2 bytes per row.
  return (width + 7) / 8;
}

// A record is a 16-bit little-endian width and height, followed by rows of bits with the most
// significant bit leftmost.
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
bool RecordBit(const uint8_t* record, uint32_t x, uint32_t y) {
  // For width 12, bit x 10 of row 2 sits in byte 4 + 2 * 2 + 1 = 9, at bit 7 - 2 = 5.
  return (record[4 + y * RecordRowBytes(RecordWidth(record)) + x / 8] >> (7 - x % 8)) & 1;
}

// A colour value advanced row times by step, each channel wrapping within its byte.
uint32_t RowColour(uint32_t colour, uint32_t step, int32_t row) {
  // The top byte is kept unchanged. Each lower channel adds step's channel times row and keeps
  // only its low byte: channel 0xF8 with step 0x08 at row 2 becomes 0x08.
  uint32_t result = colour & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t channel = (colour >> shift) + (step >> shift) * static_cast<uint32_t>(row);
    result |= (channel & 0xFF) << shift;
  }
  return result;
}

// One placed character: glyph and outline record offsets, style slot, glyph position, third-pass
// position, line number and a box. The box starts as the glyph size and is grown by rings and gaps
// in Run.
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
  cFONT* font = nullptr;
  int32_t x = 0, y = 0, margin = 0, limit = kNoWrapLimit, slot = kOwnSlot, line = 0;
  uint32_t flags = 0;
  sTextStyle style{};
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  uint32_t unionFlags = 0;
  std::vector<sCharUnit> units;

  // kOwnSlot reads the font's own Style; the other slots read the shared user styles.
  const sTextStyle& SlotStyle(int32_t s) const { return s == kOwnSlot ? font->Style : gUserStyles[s]; }
  int32_t LineHeight() const { return style.Height() + style.LineGap; }

  void NewLine() {
    // The previous unit closes its line. The cursor returns to the margin one line height down,
    // and the next unit placed opens the new line.
    if (!units.empty()) units.back().Flags |= kUnitLast;
    ++line;
    x = margin;
    y += LineHeight();
    flags |= kUnitFirst;
  }

  void UseSlot(int32_t s) {
    slot = s;
    style = SlotStyle(s);
    // Only the pass bits of flags take the slot style's bits, so a pending kUnitFirst survives a
    // style change.
    flags = (flags & ~static_cast<uint32_t>(kStylePassBits)) | (style.StyleCode & kStylePassBits);
  }

  void Parse(std::string_view text, int depth) {
    // Parsing stops at the view's length or at a zero byte, whichever comes first.
    for (size_t i = 0; i < text.size() && text[i];) {
      const auto byte = static_cast<uint8_t>(text[i]);
      const bool hasNext = i + 1 < text.size() && text[i + 1];
      const auto next = hasNext ? static_cast<uint8_t>(text[i + 1]) : uint8_t{0};
      // Tab selects a style and carriage return inserts a user string. Each consumes the byte
      // after it as its argument. "\t3" switches to user slot 3, a tab before a non-digit returns
      // to the font's own style, and "\r2" lays out user string 2 in the current style.
      if (byte == 13 || byte == 9) {
        i += hasNext ? 2 : 1;
        const bool digit = next >= '0' && next <= '9';
        if (byte == 9 && hasNext) UseSlot(digit ? next - '0' : kOwnSlot);
        if (byte == 13 && digit && depth < kUserStringDepth && gUserStrings[next - '0']) {
          const std::string inserted = *gUserStrings[next - '0'];  // a copy: parsing may not change it
          Parse(inserted, depth + 1);
        }
        continue;
      }
      // A line feed ends the line at once, whatever the wrap limit.
      if (byte == 10) {
        NewLine();
        ++i;
        continue;
      }
      if (byte < 0x80) {
        Place(byte, false);
        ++i;
      } else if (IsBig5Trail(next)) {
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
    uint32_t unitFlags = flags & ~(kUnitSpace | kUnitDouble | kUnitBreak);
    if (isDouble) {
      unitFlags |= kUnitDouble | kUnitBreak;
    } else if (std::strchr("/+-*%|& ", static_cast<int>(code)) && code) {
      unitFlags |= kUnitBreak | (code == ' ' ? kUnitSpace : 0);
    }
    int32_t glyph = font->GetGlyph(code, style.CellWidth, style.Height());
    // A Big5 code with no glyph falls back to the replacement glyph, while a one-byte code without
    // one is dropped and takes no space.
    if (glyph < 0 && isDouble) glyph = font->GetGlyph(kReplacementCode, style.CellWidth, style.Height());
    if (glyph < 0) return;
    const uint8_t* record = font->GlyphRecord(glyph);
    const auto width = static_cast<int32_t>(RecordWidth(record));
    const auto height = static_cast<int32_t>(RecordHeight(record));
    const bool wraps = font->FontFlags & (kFontWrapChars | kFontWrapWords);
    // Wrapping happens when the glyph's right edge would reach the limit, but never for a line's
    // first unit. At x 90, width 12 and limit 100, 102 >= 100 wraps.
    if (!(unitFlags & kUnitFirst) && x + width >= limit && wraps) {
      // A word move is tried first. Otherwise the incoming character itself starts the new line.
      if (!MoveWordDown(unitFlags, isDouble)) {
        NewLine();
        if (unitFlags & kUnitSpace) return;  // no line starts with a space
        unitFlags |= kUnitFirst;
      } else {
        unitFlags &= ~kUnitFirst;
      }
    }
    sCharUnit unit{};
    // Spaces lose their pass bits here, so no pass draws them.
    unit.Flags = unitFlags & kUnitSpace ? unitFlags & ~static_cast<uint32_t>(kStylePassBits) : unitFlags;
    unit.Glyph = glyph;
    unit.Outline = -1;
    // An outline is only built when a pass this unit uses asks for its ring form.
    if (((unit.Flags & kStyleSecond) && (unit.Flags & kStyleSecondRing)) ||
        ((unit.Flags & kStyleThird) && (unit.Flags & kStyleThirdRing))) {
      unit.Outline = font->GetOutlineGlyph(glyph);
    }
    if (unit.Flags & kStyleThird) unit.ThirdX = style.Pass3OffsetX, unit.ThirdY = style.Pass3OffsetY;
    unit.Slot = slot;
    unit.GlyphX = x, unit.GlyphY = y;
    unit.BoxWidth = width, unit.BoxHeight = height;
    unit.CharGap = style.CharGap;
    unit.Code = code;
    unit.Line = line;
    units.push_back(unit);
    // The cursor advances by the glyph width plus the style's character gap.
    x += width + style.CharGap;
    flags &= ~kUnitFirst;
  }

  // Word wrap: the units after the nearest break point move to a new line. False when there is none to move.
  bool MoveWordDown(uint32_t unitFlags, bool isDouble) {
    // Only kFontWrapWords moves words, and only when the incoming character is neither Big5 nor a
    // break itself; in those cases the new character starts the line.
    if (!(font->FontFlags & kFontWrapWords) || isDouble || (unitFlags & kUnitBreak) || units.empty())
      return false;
    size_t k = units.size() - 1;
    while (k > 0 && !(units[k].Flags & (kUnitFirst | kUnitLast | kUnitBreak))) --k;
    // When that unit is the last one placed, there is no word to move.
    if (k + 1 == units.size()) return false;
    units[k].Flags |= kUnitLast;
    units[k + 1].Flags |= kUnitFirst;
    ++line;
    x = margin;
    y += LineHeight();
    // The moved units are laid out again from the margin with their own widths and gaps, leaving x
    // after the last of them for the incoming character.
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
    limit = wrapLimit > 0 ? wrapLimit : kNoWrapLimit;
    line = 0;
    // Bounds start as a 1 by 1 box at the origin, so an empty text measures 1 by 1.
    left = x0, top = y0, right = x0 + 1, bottom = y0 + 1;
    units.clear();
    flags = kUnitFirst;
    UseSlot(kOwnSlot);
    if (text) Parse(text, 0);
    unionFlags = 0;
    if (units.empty()) return 0;
    units.back().Flags |= kUnitLast;
    Align();
    for (sCharUnit& unit : units) {
      if (unit.Flags & kStyleThird) {
        // The third pass sits at its style offset from the glyph. A ring record is one pixel
        // larger on each side, so it starts one pixel up and left.
        const int32_t ring = unit.Flags & kStyleThirdRing ? 1 : 0;
        unit.ThirdX += unit.GlyphX - ring, unit.ThirdY += unit.GlyphY - ring;
        Include(unit.ThirdX, unit.ThirdY, unit.BoxWidth + 2 * ring, unit.BoxHeight + 2 * ring);
      }
      if (unit.Flags & (kStyleBox | kStyleSecond)) {
        const int32_t ring = unit.Flags & kStyleSecondRing ? 1 : 0;
        unit.BoxX = unit.GlyphX - ring, unit.BoxY = unit.GlyphY - ring;
        unit.BoxWidth += 2 * ring, unit.BoxHeight += 2 * ring;
        // Boxes of all but a line's last unit also span the character gap, so neighbouring boxes
        // join.
        if (!(unit.Flags & kUnitLast)) unit.BoxWidth += unit.CharGap;
        Include(unit.BoxX, unit.BoxY, unit.BoxWidth, unit.BoxHeight);
      }
      unionFlags |= unit.Flags;
    }
    return unionFlags;
  }

  void Align() {
    const uint32_t mode = font->FontFlags & (kFontCentre | kFontRight);
    // Text on one line is left where it was laid out. Otherwise each line moves right by the
    // widest line's end minus its own end, or by half of that when centring. Lines ending at 80
    // and 100 move the first by 20, or by 10 when centred.
    if (!mode || units.back().Line == 0) return;
    std::vector<int32_t> ends(static_cast<size_t>(units.back().Line) + 1, 0);
    for (const sCharUnit& unit : units) {
      ends[static_cast<size_t>(unit.Line)] =
          std::max(ends[static_cast<size_t>(unit.Line)], unit.GlyphX + unit.BoxWidth);
    }
    const int32_t widest = *std::max_element(ends.begin(), ends.end());
    for (sCharUnit& unit : units) {
      const int32_t shift = widest - ends[static_cast<size_t>(unit.Line)];
      unit.GlyphX += mode & kFontCentre ? shift / 2 : shift;
    }
  }

  void Include(int32_t bx, int32_t by, int32_t width, int32_t height) {
    left = std::min(left, bx), top = std::min(top, by);
    right = std::max(right, bx + width), bottom = std::max(bottom, by + height);
  }
};

namespace {

// One layout is shared by all fonts. DrawText, Measure and CountLines each rebuild it, so their
// results last only until the next of these calls.
sTextLayout gLayout;

// Records a glyph or ring record at (x, y): one span per run of set bits, each row in its colour.
void RecordGlyph(cSPANLISTS* lists, const uint8_t* record, int32_t x, int32_t y, bool ownColour,
                 uint32_t colour, uint32_t step) {
  const sSpanSurface& surface = lists->Surface();
  const int32_t width = static_cast<int32_t>(RecordWidth(record)),
                height = static_cast<int32_t>(RecordHeight(record));
  for (int32_t r = 0; r < height; ++r) {
    const int32_t row = y + r;
    // Rows outside the clip rows or outside the surface are skipped.
    if (row < std::max(surface.ClipTop, 0) || row >= std::min(surface.ClipBottom, surface.Height)) continue;
    // Colour is set per row from the record's own top, so the step gradient runs down each glyph.
    if (ownColour) gSpanColour = ColorToPixel(surface.PixelType, RowColour(colour, step, r), nullptr);
    for (int32_t c = 0; c < width;) {
      if (!RecordBit(record, static_cast<uint32_t>(c), static_cast<uint32_t>(r))) {
        ++c;
        continue;
      }
      // Each run of set bits becomes one span, so row bits 0111 0110 give spans of 3 and 2 pixels.
      int32_t end = c;
      while (end < width && RecordBit(record, static_cast<uint32_t>(end), static_cast<uint32_t>(r))) ++end;
      lists->AddSpan(x + c, row, end - c, 0);
      c = end;
    }
  }
}

}  // namespace

cFONT::cFONT(const char* face, const sTextStyle* style) : Style(style ? *style : kDefaultTextStyle) {
  // Only the pass bits of the style code are kept.
  Style.StyleCode &= kStylePassBits;
  SetFace(face);
}

cFONT::~cFONT() = default;

int cFONT::SetFace(const char* face) {
  const std::string name = face ? face : kDefaultFace;
  // The same face is not reopened while a source is open.
  if (source_ && name == face_) return 1;
  face_ = name;
  // Every cached glyph was rendered from the old face, so all caches are emptied with it.
  DeleteFonts();
  FontFlags &= ~kFontFaceFailed;
  source_ = platform::GlyphSource::OpenFace(face_);
  if (!source_) {
    FontFlags |= kFontFaceFailed;
    return 0;
  }
  return 1;
}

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
  gUserStrings[slot] = text ? std::optional<std::string>(text) : std::nullopt;
  return 1;
}

int cFONT::SetUserStyle(uint32_t slot, const sTextStyle& style) {
  if (slot >= kUserSlots) return 0;
  gUserStyles[slot] = style;
  return 1;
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

int32_t cFONT::GetGlyph(uint32_t code, int32_t cellWidth, int32_t cellHeight) {
  // The key packs the code into 16 bits and the cell width and height into 8 bits each, hence
  // these ranges.
  if (code > 0xFFFF || cellWidth <= 0 || cellHeight <= 0 || cellWidth > 255 || cellHeight > 255) return -1;
  // Code 0xA440 at 16 by 16 gives the key 0xA4401010.
  const uint32_t key = code << 16 | static_cast<uint32_t>(cellWidth) << 8 | static_cast<uint32_t>(cellHeight);
  const auto at = std::lower_bound(glyphKeys_.begin(), glyphKeys_.end(), key);
  const auto index = static_cast<size_t>(at - glyphKeys_.begin());
  // glyphKeys_ stays sorted. glyphOffsets_ and outlineOffsets_ are parallel arrays sharing its
  // indexes.
  if (at != glyphKeys_.end() && *at == key) return glyphOffsets_[index];
  if (!source_) return -1;
  int32_t offset = -1;  // a code without a glyph is remembered as such
  platform::GlyphImage image;
  const char32_t codePoint = CodePointOf(code);
  const auto width = static_cast<uint32_t>(cellWidth), height = static_cast<uint32_t>(cellHeight);
  // The source is resized only when the cell changes. A failed resize caches nothing, so the same
  // request tries again later.
  if (sourceWidth_ != width || sourceHeight_ != height) {
    if (!source_->SetCellSize(width, height)) return -1;
    sourceWidth_ = width, sourceHeight_ = height;
  }
  if (codePoint && source_->Render(codePoint, &image)) {
    // A rendering wider than the cell is cut to the cell width.
    const uint32_t glyphWidth = std::min(width, image.width);
    offset = static_cast<int32_t>(glyphData_.size());
    AppendRecordHeader(&glyphData_, glyphWidth, image.height);
    const uint32_t rowBytes = RecordRowBytes(glyphWidth);
    for (uint32_t y = 0; y < image.height; ++y) {
      const size_t rowStart = glyphData_.size();
      glyphData_.resize(rowStart + rowBytes, 0);
      for (uint32_t x = 0; x < glyphWidth; ++x) {
        // Source pixels are indexed by the image's full width, even when the record is narrower.
        if (image.pixels[size_t{y} * image.width + x]) glyphData_[rowStart + x / 8] |= 0x80 >> (x % 8);
      }
    }
  }
  // Inserting at the lower_bound position keeps the keys sorted. An offset of -1 is cached too, so
  // a missing glyph is not rendered again.
  glyphKeys_.insert(at, key);
  glyphOffsets_.insert(glyphOffsets_.begin() + static_cast<ptrdiff_t>(index), offset);
  outlineOffsets_.insert(outlineOffsets_.begin() + static_cast<ptrdiff_t>(index), -1);
  return offset;
}

int32_t cFONT::GetOutlineGlyph(int32_t glyph) {
  // The outline is found through the glyph's offset and cached in the matching outlineOffsets_
  // entry.
  const auto found = std::find(glyphOffsets_.begin(), glyphOffsets_.end(), glyph);
  if (glyph < 0 || found == glyphOffsets_.end()) return -1;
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
      // Ring coordinates are one more than glyph coordinates, so the ring covers one extra pixel
      // on every side.
      const int64_t gx = int64_t{x} - 1, gy = int64_t{y} - 1;
      // A ring pixel is set when it lies off the glyph but has a glyph pixel to its left, right,
      // above or below. A single dot gives four pixels in a plus around it in a 3 by 3 record.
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

void cFONT::DrawText(cSPANLISTS* lists, int32_t x, int32_t y, const char* text, bool ownColour) {
  // Without a span buffer nothing is laid out or drawn.
  if (!lists || !lists->CurrentSet().Buffer) return;
  sTextLayout& layout = gLayout;
  // Lines wrap at the clip's right edge, and nothing is drawn when the layout holds no drawable
  // unit.
  if (!layout.Run(this, x, y, text, lists->Surface().ClipRight)) return;
  const sSpanSurface& surface = lists->Surface();
  const int32_t clipTop = std::max(surface.ClipTop, 0),
                clipBottom = std::min(surface.ClipBottom, surface.Height);
  PushStyle();
  // Passes run in the order box, second, third, so later passes are added over earlier ones.
  // Within a pass, the font's own slot goes first, then user slots 9 down to 0.
  for (const int32_t pass : {kStyleBox, kStyleSecond, kStyleThird}) {
    if (!(layout.unionFlags & static_cast<uint32_t>(pass))) continue;
    for (int32_t slot = kOwnSlot; slot >= 0; --slot) {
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
            if (unit.BoxY + r < clipTop || unit.BoxY + r >= clipBottom) continue;
            // The box colour steps per row from the top of each unit's box.
            if (ownColour) gSpanColour = ColorToPixel(surface.PixelType, RowColour(colour, step, r), nullptr);
            lists->AddSpan(unit.BoxX, unit.BoxY + r, unit.BoxWidth, 0);
          }
        } else if (pass == kStyleSecond) {
          // A ring record is drawn one pixel up and left, so it surrounds the glyph's position.
          const bool ring = unit.Flags & kStyleSecondRing && unit.Outline >= 0;
          RecordGlyph(lists, ring ? OutlineRecord(unit.Outline) : GlyphRecord(unit.Glyph), unit.GlyphX - ring,
                      unit.GlyphY - ring, ownColour, colour, step);
        } else {
          const bool ring = unit.Flags & kStyleThirdRing && unit.Outline >= 0;
          // ThirdX and ThirdY already include the glyph position and the ring shift from Run.
          RecordGlyph(lists, ring ? OutlineRecord(unit.Outline) : GlyphRecord(unit.Glyph), unit.ThirdX,
                      unit.ThirdY, ownColour, colour, step);
        }
      }
    }
  }
  PopStyle();
}

const int32_t* cFONT::Measure(int32_t wrapWidth, const char* text) {
  // The result lives in a static array that the next call overwrites.
  static int32_t box[4];
  sTextLayout& layout = gLayout;
  layout.Run(this, 0, 0, text, wrapWidth);
  box[0] = layout.left, box[1] = layout.top;
  // The box is left, top, width and height, taken over every unit's box and third-pass rectangle.
  box[2] = layout.right - layout.left, box[3] = layout.bottom - layout.top;
  return box;
}

int32_t cFONT::CountLines(int32_t wrapWidth, const char* text) {
  if (!text) return 0;
  gLayout.Run(this, 0, 0, text, wrapWidth);
  // Lines are numbered from 0, so any text without a break, even an empty one, counts 1.
  return gLayout.line + 1;
}

}  // namespace engine
