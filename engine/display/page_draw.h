// Page drawing calls: pictures, rectangles, lines and text recorded into a page's span lists.
#pragma once

#include <cstdarg>
#include <cstdint>

namespace engine {

class cFONT;
class cSPANLISTS;
struct cPICDATA;

// Drawing flags.
constexpr uint32_t kDrawOutline = 0x20;
constexpr uint32_t kDrawLine = 0x40;
constexpr uint32_t kDrawKeyZero = 0x100;  // plain pictures: pixels of value 0 are transparent
constexpr uint32_t kDrawRipple = 0x200;
constexpr uint32_t kDrawSlant = 0x400;
constexpr uint32_t kDrawMirror = 0x800;
constexpr uint32_t kDrawFlip = 0x1000;
constexpr uint32_t kDrawHotArea = 0x2000;
constexpr uint32_t kDrawEffectColour = 0x4000;
constexpr uint32_t kDrawCentreX = 0x10000;
constexpr uint32_t kDrawRight = 0x20000;
constexpr uint32_t kDrawCentreY = 0x40000;
constexpr uint32_t kDrawBottom = 0x80000;
constexpr uint32_t kDrawAdd = 0x100000;
constexpr uint32_t kDrawSubtract = 0x200000;

struct sDrawEffect {
  int32_t Level;  // 0 plain, 1-255 translucent
  uint32_t Color;
  int32_t Shear;
  const int32_t* RowOffsets;
  int32_t RowOffsetCount;
};

// Drawings of more rows get no row offsets.
constexpr int32_t kMaxOffsetRows = 1024;
// Row offsets of slanted and rippled drawing for rows rows; null when there are none or more than 1024 rows.
// The result stays valid until the next call.
const int32_t* RowOffsets(int32_t rows, uint32_t flags, const sDrawEffect* effect);

// The calls record on a page's span lists (a page of 2-byte pixels) and do nothing otherwise. Pictures are
// plain or encoded (encoded ones drawn run by run at their own levels).
void DrawPicture(cSPANLISTS* lists, cPICDATA* picture, int32_t x, int32_t y, uint32_t flags, uint16_t id,
                 const sDrawEffect* effect);
void FillRect(cSPANLISTS* lists, uint32_t colour, int32_t x, int32_t y, int32_t width, int32_t height,
              uint32_t flags, uint16_t id, const sDrawEffect* effect);
// The text is formatted (printf rules) into 1024 bytes before drawing.
void DrawText(cSPANLISTS* lists, cFONT* font, int32_t x, int32_t y, uint32_t flags, uint16_t id,
              const sDrawEffect* effect, const char* format, ...) __attribute__((format(printf, 8, 9)));
void DrawTextV(cSPANLISTS* lists, cFONT* font, int32_t x, int32_t y, uint32_t flags, uint16_t id,
               const sDrawEffect* effect, const char* format, va_list arguments)
    __attribute__((format(printf, 8, 0)));
// Another page: its spans re-recorded when it has a current set, else its pixels as a plain picture's.
void DrawPage(cSPANLISTS* lists, cSPANLISTS* source, int32_t x, int32_t y, uint32_t flags, uint16_t id,
              const sDrawEffect* effect);

}  // namespace engine
