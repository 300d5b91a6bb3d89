// Page drawing calls: set the current operand from flags and effect, clip and align, record one span per run.
#include "engine/display/page_draw.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "engine/display/font.h"
#include "engine/display/span_list.h"
#include "engine/pictures/encoded_picture.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"

namespace engine {
namespace {

// Pictures and pages placed farther out than this draw nothing (no page comes near), so that positions
// plus sizes stay well inside 32 bits.
constexpr int64_t kFarPosition = int64_t{1} << 28;
std::array<int32_t, kMaxOffsetRows> gSlantTable;
std::array<int32_t, kMaxOffsetRows> gCombinedTable;
int32_t gSlantShear = 0, gSlantRows = 0;

// How the runs of an encoded picture, or the operands of a source page's spans, take their operand: their
// own kind, colour and level; the call's fill colour at their own level; or the call's kind and level.
enum class eRunMode { kOwn, kTint, kCall };

struct sOperand {
  uint8_t kind;
  uint32_t colour;
  uint32_t level;
  eRunMode mode;
};

// Prepares the lists and sets the control id and redraw mark; false when the page does not record.
bool BeginDrawing(cSPANLISTS* lists, uint16_t id) {
  if (!lists || !lists->PrepareSpanLists()) return false;
  const uint32_t flags = lists->Flags();
  gSpanId = (flags & kPageNoControlIds) ? 0 : id;
  gSpanRedraw = (flags & kPageRedrawAll) ? 1 : 0;
  return true;
}

void UseOperand(const sOperand& operand) {
  gSpanKind = operand.kind;
  gSpanColour = operand.colour;
  gSpanLevel = operand.level;
}

uint32_t PackColour(const cSPANLISTS& lists, uint32_t colour) {
  return ColorToPixel(lists.Surface().PixelType, colour, nullptr);
}

bool FarAway(int64_t x, int64_t y) {
  return x < -kFarPosition || x > kFarPosition || y < -kFarPosition || y > kFarPosition;
}

// Alignment by a width and height; of each pair the first named wins, halves rounded towards 0.
void Align(uint32_t flags, int64_t width, int64_t height, int64_t* x, int64_t* y) {
  if (flags & kDrawCentreX) {
    *x -= width / 2;
  } else if (flags & kDrawRight) {
    *x += 1 - width;
  }
  if (flags & kDrawCentreY) {
    *y -= height / 2;
  } else if (flags & kDrawBottom) {
    *y += 1 - height;
  }
}

int32_t ClipTop(const sSpanSurface& s) {
  return std::max(s.ClipTop, 0);
}
int32_t ClipBottom(const sSpanSurface& s) {
  return std::min(s.ClipBottom, s.Height);
}

// Without an effect there is nothing to slant, ripple or tint with.
uint32_t EffectFlags(uint32_t flags, const sDrawEffect* effect) {
  return effect ? flags : flags & ~(kDrawRipple | kDrawSlant | kDrawEffectColour);
}
uint32_t EffectLevel(const sDrawEffect* effect) {
  return effect ? static_cast<uint32_t>(effect->Level) & 0xFF : 0;
}

// The add and subtract flags turn a kind into its add or subtract form at level 255.
void ApplyBlendFlags(uint32_t flags, uint8_t* kind, uint32_t* level) {
  if (flags & kDrawAdd) {
    *kind = static_cast<uint8_t>(*kind + 1), *level = 255;
  } else if (flags & kDrawSubtract) {
    *kind = static_cast<uint8_t>(*kind + 2), *level = 255;
  }
}

// The operand of a picture or page call: effect colour, hot area, add and subtract; a luminance-weighted
// picture is always added.
sOperand CallOperand(const cSPANLISTS& lists, uint32_t flags, const sDrawEffect* effect, bool weighted) {
  sOperand call{(flags & kDrawMirror) ? SPAN_MIRROR : SPAN_COPY, 0, EffectLevel(effect), eRunMode::kOwn};
  if (flags & kDrawEffectColour) {
    call.colour = PackColour(lists, effect->Color), call.kind = SPAN_FILL;
  } else if (flags & kDrawHotArea) {
    call.kind = SPAN_KEEP, call.level = 0;
  }
  if (call.kind != SPAN_KEEP) {
    ApplyBlendFlags(flags, &call.kind, &call.level);
    if (!(flags & (kDrawAdd | kDrawSubtract)) && weighted && call.kind < SPAN_FILL) {
      call.kind = static_cast<uint8_t>(call.kind + 1), call.level = 255;
      flags |= kDrawAdd;
    }
  }
  if (flags & (kDrawAdd | kDrawSubtract | kDrawHotArea)) {
    call.mode = eRunMode::kCall;
  } else if (call.kind == SPAN_FILL) {
    call.mode = eRunMode::kTint;
  }
  return call;
}

// An own level combined with the call's: an opaque own level takes the call's, and a translucent one never
// turns opaque.
uint32_t CombineLevels(uint32_t callLevel, uint32_t ownLevel) {
  if (!callLevel) return ownLevel;
  if (!ownLevel) return callLevel;
  return std::max<uint32_t>(gMulTab[callLevel][ownLevel], 1);
}

// The operand of one run or source operand whose own kind, colour and level are given.
sOperand RunOperand(const sOperand& call, uint8_t ownKind, uint32_t ownColour, uint32_t ownLevel) {
  switch (call.mode) {
    case eRunMode::kOwn:
      return {ownKind, ownColour, CombineLevels(call.level, ownLevel), call.mode};
    case eRunMode::kTint:
      return {call.kind, call.colour, CombineLevels(call.level, ownLevel), call.mode};
    case eRunMode::kCall:
      break;
  }
  if (call.kind >= SPAN_FILL) return call;
  // The call's add or subtract in the run's own family: a fill has no pixels to read, and a mirrored
  // source must still be read leftwards.
  return {static_cast<uint8_t>(ownKind / 3 * 3 + call.kind % 3), ownColour, call.level, call.mode};
}

// Rows of 16-bit pixels, stride bytes apart, as spans of the current operand: mirrored and flipped as the
// flags say, zero pixels left out with kDrawKeyZero, clipped to the clip rows, shifted by the row offsets.
void RecordRows(cSPANLISTS* lists, uintptr_t data, intptr_t stride, int32_t width, int32_t height, int32_t x,
                int32_t y, uint32_t flags, const int32_t* offsets) {
  const sSpanSurface& s = lists->Surface();
  const bool mirror = flags & kDrawMirror;
  uintptr_t row = data + (mirror ? static_cast<uintptr_t>(width - 1) * 2 : 0);
  if (flags & kDrawFlip) {
    row += static_cast<uintptr_t>(height - 1) * static_cast<uintptr_t>(stride);
    stride = -stride;
  }
  for (int32_t i = 0; i < height; ++i, row += static_cast<uintptr_t>(stride)) {
    const int32_t rowY = y + i;
    if (rowY < ClipTop(s)) continue;
    if (rowY >= ClipBottom(s)) break;
    const int32_t rowX = x + (offsets ? offsets[i] : 0);
    if (!(flags & kDrawKeyZero)) {
      lists->AddSpan(rowX, rowY, width, row);
      continue;
    }
    // Runs of non-zero pixels, in drawing order.
    const auto pixel = [row, mirror](int32_t j) {
      return *reinterpret_cast<const uint16_t*>(mirror ? row - static_cast<uintptr_t>(j) * 2
                                                       : row + static_cast<uintptr_t>(j) * 2);
    };
    for (int32_t j = 0; j < width;) {
      if (!pixel(j)) {
        ++j;
        continue;
      }
      int32_t end = j;
      while (end < width && pixel(end)) ++end;
      lists->AddSpan(rowX + j, rowY, end - j, MoveSpanSource(row, gSpanKind, j));
      j = end;
    }
  }
}

// Records the runs of an encoded picture's visible rows, each with the operand its mode gives it.
class EncodedRecorder final : public EncodedRunVisitor {
 public:
  EncodedRecorder(cSPANLISTS* lists, const sEncodedView& view, const sOperand& call, int32_t x, int32_t y,
                  uint32_t flags, const int32_t* offsets)
      : lists_(lists), view_(view), call_(call), x_(x), y_(y), flags_(flags), offsets_(offsets) {}

  void Copy(uint32_t row, uint32_t column, uint32_t count, const uint8_t* pixels, uint32_t level) override {
    Record(row, column, count, reinterpret_cast<uintptr_t>(pixels),
           (flags_ & kDrawMirror) ? SPAN_MIRROR : SPAN_COPY, 0, SpanLevelOf(level));
  }
  void Fill(uint32_t row, uint32_t column, uint32_t count, uint32_t fillIndex) override {
    const uint8_t* colour = view_.FillColor(fillIndex);
    Record(row, column, count, 0, SPAN_FILL, colour[0] | uint32_t{colour[1]} << 8,
           SpanLevelOf(view_.FillLevel(fillIndex)));
  }

 private:
  // Stored levels: opaque is 0 on spans.
  static uint32_t SpanLevelOf(uint32_t level) { return level == kOpaqueLevel ? 0 : std::min(level, 255u); }

  void Record(uint32_t row, uint32_t column, uint32_t count, uintptr_t source, uint8_t ownKind,
              uint32_t ownColour, uint32_t ownLevel) {
    UseOperand(RunOperand(call_, ownKind, ownColour, ownLevel));
    const auto height = static_cast<int32_t>(view_.height), width = static_cast<int32_t>(view_.width);
    const int32_t line =
        (flags_ & kDrawFlip) ? height - 1 - static_cast<int32_t>(row) : static_cast<int32_t>(row);
    const int32_t at = x_ + (offsets_ ? offsets_[line] : 0);
    const auto n = static_cast<int32_t>(count), c = static_cast<int32_t>(column);
    if (flags_ & kDrawMirror) {
      // Mirrored: the run ends where it would start, its source read leftwards from its last pixel.
      lists_->AddSpan(at + width - c - n, y_ + line, n, source + static_cast<uintptr_t>(n - 1) * 2);
    } else {
      lists_->AddSpan(at + c, y_ + line, n, source);
    }
  }

  cSPANLISTS* lists_;
  const sEncodedView& view_;
  sOperand call_;
  int32_t x_, y_;
  uint32_t flags_;
  const int32_t* offsets_;
};

void RecordEncoded(cSPANLISTS* lists, const cPICDATA* picture, const uint8_t* data, uint32_t dataSize,
                   const sOperand& call, int32_t x, int32_t y, uint32_t flags, const int32_t* offsets) {
  sEncodedView view;
  if (!ParseEncoded(data, dataSize, 2, picture->Width, picture->Height, &view)) return;
  const sSpanSurface& s = lists->Surface();
  const auto height = static_cast<int32_t>(picture->Height);
  const int32_t top = std::max(y, ClipTop(s)), bottom = std::min(y + height, ClipBottom(s));
  if (top >= bottom) return;
  // The picture rows that land on the visible page rows (the last ones first when flipped).
  const int32_t firstRow = (flags & kDrawFlip) ? y + height - bottom : top - y;
  EncodedRecorder recorder(lists, view, call, x, y, flags, offsets);
  WalkEncodedRows(view, static_cast<uint32_t>(firstRow), static_cast<uint32_t>(bottom - top), recorder);
}

// Re-records the spans of a source page's visible rows at (x, y).
void RecordSourceSpans(cSPANLISTS* lists, const cSPANLISTS& source, const sOperand& call, bool ownIds,
                       int32_t x, int32_t y, const int32_t* offsets) {
  const sSpanSurface& s = lists->Surface();
  const sSpanSet& set = source.CurrentSet();
  const int32_t width = source.Surface().Width;
  const bool noIds = lists->Flags() & kPageNoControlIds;
  const uint16_t callId = gSpanId;
  for (int32_t i = 0; i < std::min(set.Rows, source.Surface().Height); ++i) {
    const int32_t row = y + i;
    if (row < ClipTop(s)) continue;
    if (row >= ClipBottom(s)) break;
    const int32_t rowX = x + (offsets ? offsets[i] : 0);
    int32_t nodeX = 0;
    for (const sGrNode* node = set.Buffer + i; nodeX < width && node->Kind[0] != SPAN_END;
         nodeX += node->Length, node = node->Next) {
      uint32_t first = 0;
      while (first < node->Count && node->Kind[first] == SPAN_KEEP) ++first;
      gSpanId = noIds ? 0 : (ownIds || !callId) ? node->ControlId : callId;
      for (uint32_t k = first; k < node->Count && k < kSpanOperands; ++k) {
        UseOperand(RunOperand(call, node->Kind[k], SpanColour(node->Param[k]), SpanLevel(node->Param[k])));
        lists->AddSpan(rowX + nodeX, row, node->Length, node->Source[k]);
      }
    }
  }
}

}  // namespace

const int32_t* RowOffsets(int32_t rows, uint32_t flags, const sDrawEffect* effect) {
  if (!effect || rows <= 0 || rows > kMaxOffsetRows) return nullptr;
  const int32_t* result = nullptr;
  if ((flags & kDrawSlant) && effect->Shear) {
    const int32_t shear = std::clamp(effect->Shear, 1 - rows, rows - 1);
    if (shear != gSlantShear || rows != gSlantRows) {
      const int32_t step = std::abs(shear) + 1;
      int32_t error = step / 2 - step, offset = 0;
      for (int32_t i = 0; i < rows; ++i) {
        error += step;
        if (static_cast<uint32_t>(error) > static_cast<uint32_t>(rows)) {
          error -= rows;
          offset += shear < 0 ? -1 : 1;
        }
        gSlantTable[static_cast<size_t>(i)] = offset;
      }
      gSlantShear = shear, gSlantRows = rows;
    }
    result = gSlantTable.data();
  }
  if ((flags & kDrawRipple) && effect->RowOffsets && effect->RowOffsetCount > 0) {
    for (int32_t i = 0; i < rows; ++i) {
      gCombinedTable[static_cast<size_t>(i)] =
          effect->RowOffsets[i % effect->RowOffsetCount] + (result ? result[i] : 0);
    }
    result = gCombinedTable.data();
  }
  return result;
}

void DrawPicture(cSPANLISTS* lists, cPICDATA* picture, int32_t x, int32_t y, uint32_t flags, uint16_t id,
                 const sDrawEffect* effect) {
  if (!picture || !lists || picture->PixelType != lists->Surface().PixelType) return;
  const int32_t width = static_cast<int32_t>(picture->Width), height = static_cast<int32_t>(picture->Height);
  const bool plain = picture->WorkFlag & kPicPlain;
  if (width <= 0 || height <= 0 || width > int32_t{kPicMaxSide} || height > int32_t{kPicMaxSide} ||
      FarAway(x, y)) {
    return;
  }
  const uint8_t* data = picture->GetPixels();
  const uint32_t dataSize = picture->PixelsSize();
  if (!data || (plain && dataSize < uint64_t{picture->Width} * picture->Height * 2)) return;
  if (!BeginDrawing(lists, id)) return;
  int64_t left = int64_t{x} + picture->OffsetX, top = int64_t{y} + picture->OffsetY;
  Align(flags, width, height, &left, &top);
  flags = EffectFlags(flags, effect);
  const int32_t* offsets = RowOffsets(height, flags, effect);
  const sOperand call = CallOperand(*lists, flags, effect, picture->WorkFlag & kPicWeighted);
  UseOperand(call);
  lists->Flags() |= kPageRecorded;
  if (plain) {
    RecordRows(lists, reinterpret_cast<uintptr_t>(data), intptr_t{width} * 2, width, height,
               static_cast<int32_t>(left), static_cast<int32_t>(top), flags, offsets);
  } else {
    RecordEncoded(lists, picture, data, dataSize, call, static_cast<int32_t>(left), static_cast<int32_t>(top),
                  flags, offsets);
  }
}

void DrawPage(cSPANLISTS* lists, cSPANLISTS* source, int32_t x, int32_t y, uint32_t flags, uint16_t id,
              const sDrawEffect* effect) {
  if (!lists || !source || source == lists || FarAway(x, y)) return;
  const sSpanSurface& from = source->Surface();
  if (from.PixelType != lists->Surface().PixelType || !from.Pixels || from.Width <= 0 || from.Height <= 0)
    return;
  if (!BeginDrawing(lists, id)) return;
  int64_t left = x, top = y;
  Align(flags, from.Width, from.Height, &left, &top);
  flags = EffectFlags(flags, effect);
  const int32_t* offsets = RowOffsets(from.Height, flags, effect);
  lists->Flags() |= kPageRecorded;
  if ((source->Flags() & kPageCurrentSet) && source->CurrentSet().Buffer) {
    // Mirroring and flipping are not applied to spans.
    const sOperand call = CallOperand(*lists, flags & ~(kDrawMirror | kDrawFlip), effect, false);
    const bool ownIds =
        !(id || call.level || (flags & (kDrawAdd | kDrawSubtract | kDrawHotArea | kDrawEffectColour)));
    RecordSourceSpans(lists, *source, call, ownIds, static_cast<int32_t>(left), static_cast<int32_t>(top),
                      offsets);
    return;
  }
  UseOperand(CallOperand(*lists, flags, effect, false));
  RecordRows(lists, reinterpret_cast<uintptr_t>(from.Pixels), from.Pitch, from.Width, from.Height,
             static_cast<int32_t>(left), static_cast<int32_t>(top), flags, offsets);
}

void FillRect(cSPANLISTS* lists, uint32_t colour, int32_t x, int32_t y, int32_t width, int32_t height,
              uint32_t flags, uint16_t id, const sDrawEffect* effect) {
  if (!BeginDrawing(lists, id)) return;
  flags = EffectFlags(flags, effect);
  uint32_t level = EffectLevel(effect);
  const int32_t* offsets = (flags & kDrawLine) ? nullptr : RowOffsets(height, flags, effect);
  if (flags & kDrawEffectColour) colour = effect->Color;
  uint8_t kind = SPAN_FILL;
  if (flags & kDrawHotArea) {
    kind = SPAN_KEEP, level = 0, colour = 0;
  } else {
    colour = PackColour(*lists, colour);
    ApplyBlendFlags(flags, &kind, &level);
  }
  UseOperand({kind, colour, level, eRunMode::kCall});
  lists->Flags() |= kPageRecorded;
  int64_t left = x, top = y;
  Align(flags, width, height, &left, &top);
  const sSpanSurface& s = lists->Surface();
  const int64_t clipLeft = std::max(s.ClipLeft, 0), clipRight = std::min(s.ClipRight, s.Width);
  // A span cut to the clip columns before it is narrowed to 32 bits.
  const auto span = [&](int64_t from, int64_t row, int64_t count) {
    const int64_t start = std::max(from, clipLeft), end = std::min(from + count, clipRight);
    if (start < end) {
      lists->AddSpan(static_cast<int32_t>(start), static_cast<int32_t>(row),
                     static_cast<int32_t>(end - start), 0);
    }
  };
  if (flags & kDrawLine) {
    const int64_t dx = std::abs(int64_t{width}), dy = std::abs(int64_t{height});
    const int64_t stepX = width < 0 ? -1 : 1, stepY = height < 0 ? -1 : 1;
    const bool alongX = dx > dy;
    const int64_t longer = alongX ? dx : dy, shorter = alongX ? dy : dx;
    int64_t error = longer / 2, px = left, py = top;
    const auto plot = [&] {
      if (py >= ClipTop(s) && py < ClipBottom(s)) span(px, py, 1);
    };
    // Past the clip along the longer axis nothing more can be drawn.
    const auto gone = [&] {
      return alongX ? (stepX > 0 ? px >= clipRight : px < clipLeft)
                    : (stepY > 0 ? py >= ClipBottom(s) : py < ClipTop(s));
    };
    plot();
    for (int64_t step = 0; step < longer && !gone(); ++step) {
      error += shorter;
      const bool side = error > longer;
      if (side) error -= longer;
      if (alongX) {
        px += stepX;
        if (side) py += stepY;
      } else {
        py += stepY;
        if (side) px += stepX;
      }
      plot();
    }
    return;
  }
  if (width <= 0 || height <= 0) return;
  const int64_t first = std::max<int64_t>(top, ClipTop(s)),
                last = std::min<int64_t>(top + height, ClipBottom(s));
  const bool outline = (flags & kDrawOutline) && width != 1 && height != 1;
  for (int64_t row = first; row < last; ++row) {
    const int64_t rowX = left + (offsets ? offsets[row - top] : 0);
    if (!outline || row == top || row == top + height - 1) {
      span(rowX, row, width);
    } else {
      span(rowX + width - 1, row, 1);
      span(rowX, row, 1);
    }
  }
}

void DrawTextV(cSPANLISTS* lists, cFONT* font, int32_t x, int32_t y, uint32_t flags, uint16_t id,
               const sDrawEffect* effect, const char* format, va_list arguments) {
  if (!font || !format || !BeginDrawing(lists, id)) return;
  flags = EffectFlags(flags, effect);
  uint32_t level = EffectLevel(effect);
  bool ownColour = false;
  uint32_t colour = 0;
  uint8_t kind = SPAN_FILL;
  if (flags & kDrawEffectColour) {
    colour = PackColour(*lists, effect->Color);
  } else if (flags & kDrawHotArea) {
    kind = SPAN_KEEP, level = 0;
  } else {
    ownColour = true;
  }
  if (!(flags & kDrawHotArea)) ApplyBlendFlags(flags, &kind, &level);
  UseOperand({kind, colour, level, eRunMode::kCall});
  lists->Flags() |= kPageRecorded;
  char text[1024];
  std::vsnprintf(text, sizeof text, format, arguments);
  font->DrawText(lists, x, y, text, ownColour);
}

void DrawText(cSPANLISTS* lists, cFONT* font, int32_t x, int32_t y, uint32_t flags, uint16_t id,
              const sDrawEffect* effect, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  DrawTextV(lists, font, x, y, flags, id, effect, format, arguments);
  va_end(arguments);
}

}  // namespace engine
