// Page drawing calls: set the current operand from flags and effect, clip and align, record one span per run.
#include "engine/page_draw.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/font.h"
#include "engine/pic_data.h"
#include "engine/pixel_format.h"
#include "engine/span_list.h"

namespace engine {
namespace {

// Both offset tables have one entry per drawn row, so RowOffsets returns null for more rows than
// this.
constexpr int32_t kMaxOffsetRows = 1024;
// Shared by all calls, so a pointer returned by RowOffsets is only valid until the next call
// rewrites the table it points into.
std::array<int32_t, kMaxOffsetRows> gSlantTable;
std::array<int32_t, kMaxOffsetRows> gCombinedTable;
// These record the shear and row count gSlantTable was last built for, so a repeated slant with
// the same pair reuses the table.
int32_t gSlantShear = 0, gSlantRows = 0;

// Prepares the lists and sets the control id and redraw mark; false when the page does not record.
bool BeginDrawing(cSPANLISTS* lists, uint16_t id) {
  if (!lists || !lists->PrepareSpanLists()) return false;
  const uint32_t flags = lists->Flags();
  // Each draw call sets these, along with gSpanKind, gSpanColour and gSpanLevel, before it adds
  // any span.
  gSpanId = (flags & kPageNoControlIds) ? 0 : id;
  gSpanRedraw = (flags & kPageRedrawAll) ? 1 : 0;
  return true;
}

uint32_t PackColour(const cSPANLISTS& lists, uint32_t colour) {
  return ColorToPixel(lists.Surface().PixelType, colour, nullptr);
}

// Alignment by a width and height (halves rounded towards 0 when asked for by division).
void Align(uint32_t flags, int32_t width, int32_t height, int32_t* x, int32_t* y) {
  // Centring wins over right and bottom alignment. Example: width 10 at x 100 gives x 95 when
  // centred and 91 when right-aligned, so the last column lands on 100.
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

// The add and subtract flags turn a kind into its add or subtract form at level 255.
void ApplyBlendFlags(uint32_t flags, uint8_t* kind, uint32_t* level) {
  // The add form is the kind plus one and the subtract form the kind plus two, both at full level;
  // add wins when both flags are set.
  if (flags & kDrawAdd) {
    *kind = static_cast<uint8_t>(*kind + 1), *level = 255;
  } else if (flags & kDrawSubtract) {
    *kind = static_cast<uint8_t>(*kind + 2), *level = 255;
  }
}

}  // namespace

// Returns per-row x offsets, or null when neither slant nor ripple applies. Slant comes first and
// ripple is added on top of it.
const int32_t* RowOffsets(int32_t rows, uint32_t flags, const sDrawEffect* effect) {
  if (!effect || rows <= 0 || rows > kMaxOffsetRows) return nullptr;
  const int32_t* result = nullptr;
  if ((flags & kDrawSlant) && effect->Shear) {
    // Clamping to rows-1 means step never exceeds rows, so the offset moves by at most one column
    // per row.
    const int32_t shear = std::clamp(effect->Shear, 1 - rows, rows - 1);
    if (shear != gSlantShear || rows != gSlantRows) {
      const int32_t step = std::abs(shear) + 1;
      // After the first add, error equals step/2, so it is never negative when compared. Example:
      // rows 4 and shear 2 give step 3 and offsets 0, 0, 1, 2.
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
  // Ripple entries repeat cyclically. Example: with 3 entries and 5 rows, the entries used are 0,
  // 1, 2, 0, 1, each added to any slant offset.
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
  // Only plain pictures whose data holds every row are drawn here.
  const int32_t width = static_cast<int32_t>(picture->Width), height = static_cast<int32_t>(picture->Height);
  // The data must hold 2 bytes per pixel for every row. The product is taken in 64 bits so large
  // sizes cannot wrap.
  if (!(picture->WorkFlag & kPicPlain) || width <= 0 || height <= 0 || width > 0x10000 || height > 0x10000 ||
      picture->DataSize() < uint64_t{picture->Width} * picture->Height * 2) {
    return;
  }
  if (!BeginDrawing(lists, id)) return;
  // The picture's own offset is applied before alignment, so alignment works from the shifted
  // point.
  x += picture->OffsetX, y += picture->OffsetY;
  Align(flags, width, height, &x, &y);
  uint32_t level = 0;
  const int32_t* offsets = nullptr;
  if (effect) {
    level = static_cast<uint32_t>(effect->Level) & 0xFF;
    offsets = RowOffsets(height, flags, effect);
  } else {
    // Clearing the effect flags when there is no effect keeps the later effect->Color reads from
    // running with a null effect.
    flags &= ~(kDrawRipple | kDrawSlant | kDrawEffectColour);
  }
  uint8_t kind = (flags & kDrawMirror) ? SPAN_MIRROR : SPAN_COPY;
  uint32_t colour = 0;
  if (flags & kDrawEffectColour) {
    colour = PackColour(*lists, effect->Color), kind = SPAN_FILL;
  }
  // A hot area without an effect colour records SPAN_KEEP spans at level 0, and no blend or
  // weighting is applied.
  if (!(flags & kDrawEffectColour) && (flags & kDrawHotArea)) {
    kind = SPAN_KEEP, level = 0;
  } else {
    ApplyBlendFlags(flags, &kind, &level);
    // A luminance-weighted picture is always added.
    if (!(flags & (kDrawAdd | kDrawSubtract)) && (picture->WorkFlag & kPicWeighted) && kind < SPAN_FILL) {
      kind = static_cast<uint8_t>(kind + 1), level = 255;
    }
  }
  gSpanKind = kind, gSpanColour = colour, gSpanLevel = level;
  const uint8_t* data = picture->GetPixels();
  if (!data) return;
  // The page is only marked as recorded once the pixels are known to exist.
  lists->Flags() |= kPageRecorded;
  const sSpanSurface& s = lists->Surface();
  const bool mirror = flags & kDrawMirror;
  intptr_t stride = static_cast<intptr_t>(width) * 2;
  // When mirrored, each row address points at the row's last pixel and the pixel lambda reads
  // backwards. Example: width 4 starts 6 bytes in.
  uintptr_t row = reinterpret_cast<uintptr_t>(data) + (mirror ? static_cast<uintptr_t>(width - 1) * 2 : 0);
  // Flipping starts at the last row and walks up with a negative stride. Example: width 4 and
  // height 3 start 16 bytes in.
  if (flags & kDrawFlip) {
    row += static_cast<uintptr_t>(height - 1) * static_cast<uintptr_t>(stride);
    stride = -stride;
  }
  for (int32_t i = 0; i < height; ++i, row += static_cast<uintptr_t>(stride)) {
    const int32_t rowY = y + i;
    // Rows only increase, so rows above the clip are skipped and the first row below it ends the
    // loop.
    if (rowY < ClipTop(s)) continue;
    if (rowY >= ClipBottom(s)) break;
    const int32_t rowX = x + (offsets ? offsets[i] : 0);
    // Without the zero key, each row becomes a single span whose source is the row address.
    if (!(flags & kDrawKeyZero)) {
      lists->AddSpan(rowX, rowY, width, row);
      continue;
    }
    // Runs of non-zero pixels, in drawing order.
    const auto pixel = [row, mirror](int32_t j) {
      return *reinterpret_cast<const uint16_t*>(mirror ? row - static_cast<uintptr_t>(j) * 2
                                                       : row + static_cast<uintptr_t>(j) * 2);
    };
    // Example: pixels 0, 5, 5, 0, 7 give spans at columns 1 (length 2) and 4 (length 1). Each
    // span's source comes from MoveSpanSource with the run's column.
    for (int32_t j = 0; j < width;) {
      if (!pixel(j)) {
        ++j;
        continue;
      }
      int32_t end = j;
      while (end < width && pixel(end)) ++end;
      lists->AddSpan(rowX + j, rowY, end - j, MoveSpanSource(row, kind, j));
      j = end;
    }
  }
}

// With kDrawLine, width and height are signed distances to the line's end point. Otherwise they
// are the rectangle's size.
void FillRect(cSPANLISTS* lists, uint32_t colour, int32_t x, int32_t y, int32_t width, int32_t height,
              uint32_t flags, uint16_t id, const sDrawEffect* effect) {
  if (!BeginDrawing(lists, id)) return;
  uint32_t level = 0;
  const int32_t* offsets = nullptr;
  if (effect) {
    level = static_cast<uint32_t>(effect->Level) & 0xFF;
    if (!(flags & kDrawLine)) offsets = RowOffsets(height, flags, effect);
  } else {
    flags &= ~(kDrawRipple | kDrawSlant | kDrawEffectColour);
  }
  // This can only run with an effect, because the flag was cleared above when there is none.
  if (flags & kDrawEffectColour) colour = effect->Color;
  uint8_t kind = SPAN_FILL;
  // A hot area records SPAN_KEEP spans with no colour or level, and blend flags are ignored.
  if (flags & kDrawHotArea) {
    kind = SPAN_KEEP, level = 0, colour = 0;
  } else {
    colour = PackColour(*lists, colour);
    ApplyBlendFlags(flags, &kind, &level);
  }
  gSpanKind = kind, gSpanColour = colour, gSpanLevel = level;
  lists->Flags() |= kPageRecorded;
  // Alignment uses the raw width and height, even when they are the signed distances of a line.
  Align(flags, width, height, &x, &y);
  const sSpanSurface& s = lists->Surface();
  if (flags & kDrawLine) {
    // Each point of a line is clipped on its own, so a line may leave and re-enter the clip area.
    const auto plot = [&](int32_t px, int32_t py) {
      if (px >= s.ClipLeft && px < s.ClipRight && py >= ClipTop(s) && py < ClipBottom(s)) {
        lists->AddSpan(px, py, 1, 0);
      }
    };
    // The walk steps along the longer axis. Example: 4 by 2 plots offsets (0,0), (1,0), (2,1),
    // (3,1), (4,2). A zero-length line plots one point.
    const int32_t dx = std::abs(width), dy = std::abs(height);
    const int32_t stepX = width < 0 ? -1 : 1, stepY = height < 0 ? -1 : 1;
    const bool alongX = dx > dy;
    const int32_t longer = alongX ? dx : dy, shorter = alongX ? dy : dx;
    int32_t error = longer / 2;
    plot(x, y);
    for (int32_t step = 0; step < longer; ++step) {
      error += shorter;
      const bool side = error > longer;
      if (side) error -= longer;
      if (alongX) {
        x += stepX;
        if (side) y += stepY;
      } else {
        y += stepY;
        if (side) x += stepX;
      }
      plot(x, y);
    }
    return;
  }
  // An empty rectangle still leaves the operand set and the page marked as recorded.
  if (width <= 0 || height <= 0) return;
  const int32_t first = std::max(y, ClipTop(s)), last = std::min(y + height, ClipBottom(s));
  // With a width or height of 1 there is no inside to leave open, so the whole shape is drawn as
  // filled rows.
  const bool outline = (flags & kDrawOutline) && width != 1 && height != 1;
  for (int32_t row = first; row < last; ++row) {
    // row - y stays within 0 to height-1 because rows are clipped to the rectangle.
    const int32_t rowX = x + (offsets ? offsets[row - y] : 0);
    if (!outline || row == y || row == y + height - 1) {
      lists->AddSpan(rowX, row, width, 0);
    } else {
      lists->AddSpan(rowX + width - 1, row, 1, 0);
      lists->AddSpan(rowX, row, 1, 0);
    }
  }
}

void DrawText(cSPANLISTS* lists, cFONT* font, int32_t x, int32_t y, uint32_t flags, uint16_t id,
              const sDrawEffect* effect, const char* format, ...) {
  if (!font || !format || !BeginDrawing(lists, id)) return;
  uint32_t level = effect ? static_cast<uint32_t>(effect->Level) & 0xFF : 0;
  if (!effect) flags &= ~kDrawEffectColour;
  // ownColour, which is passed to the font, is true only when neither an effect colour nor a hot
  // area applies.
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
  // Unlike DrawPicture, a hot area here skips the blend flags even when an effect colour is set.
  if (!(flags & kDrawHotArea)) ApplyBlendFlags(flags, &kind, &level);
  gSpanKind = kind, gSpanColour = colour, gSpanLevel = level;
  lists->Flags() |= kPageRecorded;
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  // Formatted text longer than 1023 characters is cut short by vsnprintf.
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  font->DrawText(lists, x, y, text, ownColour);
}

}  // namespace engine
