// The news page's animations.
#include "tools/news_art.h"

#include <algorithm>

#include "tools/iso_art.h"
#include "tools/shape_art.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

// The screen inside the set's frame.
constexpr int32_t kScreenX = 10, kScreenY = 8, kScreenW = 140, kScreenH = 92;

// The newsreader at the desk and a chart whose bars stand by the step.
void DrawBroadcast(sRgbaImage& image, uint32_t colour, uint32_t step) {
  FillBox(image, kScreenX, kScreenY, kScreenW, kScreenH, Shade(colour, 60));
  FillBox(image, kScreenX, kScreenY + 66, kScreenW, 26, Shade(colour, 40));
  // The newsreader: head, hair, jacket and tie behind the desk.
  const int32_t x = kScreenX + 38;
  FillEllipse(image, x, kScreenY + 56, 18, 14, Rgb(0x304878));
  FillPolygon(image, {{x - 3, kScreenY + 44}, {x + 3, kScreenY + 44}, {x, kScreenY + 60}}, Rgb(0xC03030));
  FillEllipse(image, x, kScreenY + 30, 10, 12, Rgb(0xF0C8A0));
  FillEllipse(image, x, kScreenY + 21, 11, 5, Rgb(0x402818));
  FillEllipse(image, x - 4, kScreenY + 30, 1, 1, Rgb(0x202020));
  FillEllipse(image, x + 4, kScreenY + 30, 1, 1, Rgb(0x202020));
  DrawLine(image, x - 3, kScreenY + 37 + static_cast<int32_t>(step % 2), x + 3, kScreenY + 37, 1,
           Rgb(0x803030));
  FillBox(image, kScreenX + 4, kScreenY + 66, 76, 26, Rgb(0x806040));
  FillBox(image, kScreenX + 4, kScreenY + 66, 76, 3, Rgb(0xA08060));
  // The chart: five bars on a pale board.
  const int32_t left = kScreenX + 84, top = kScreenY + 10;
  FillBox(image, left, top, 50, 44, Rgb(0xF0F0E8));
  for (uint32_t b = 0; b < 5; ++b) {
    const auto height = static_cast<int32_t>(8 + (b * 7 + step * 5 + b * step * 3) % 30);
    FillBox(image, left + 4 + static_cast<int32_t>(b) * 9, top + 40 - height, 7, height,
            b % 2 ? Rgb(0x30A050) : Rgb(0xD04040));
  }
  DrawLabel(image, kScreenX + 4, kScreenY + 4, "NEWS", Rgb(0xF8F8F8), 2);
  if (step % 2 == 0) FillEllipse(image, kScreenX + 40, kScreenY + 8, 3, 3, Rgb(0xF03030));
}

}  // namespace

sRgbaImage NewsAnimImage(uint32_t colour, uint32_t frame, uint32_t frames, bool intro) {
  sRgbaImage image(kNewsWidth, kNewsHeight);
  // The set: a dark cabinet with its knobs below the screen.
  FillBox(image, 0, 0, kNewsWidth, kNewsHeight, Rgb(0x383030));
  FillBox(image, 2, 2, kNewsWidth - 4, kNewsHeight - 4, Rgb(0x584838));
  for (const int32_t x : {120, 136}) FillEllipse(image, x, 110, 5, 5, Rgb(0xA09080));
  FillBox(image, 14, 106, 80, 6, Rgb(0x302820));
  if (!intro || frame + 1 >= frames) {
    DrawBroadcast(image, colour, frame);
    return image;
  }
  // Switching on: snow, then a line of light that opens onto the picture.
  FillBox(image, kScreenX, kScreenY, kScreenW, kScreenH, Rgb(0x101010));
  if (frame == 0) {
    uint32_t seed = 12345 + colour;
    for (int32_t y = kScreenY; y < kScreenY + kScreenH; y += 2) {
      for (int32_t x = kScreenX; x < kScreenX + kScreenW; x += 2) {
        seed = seed * 1103515245 + 12345;
        const uint32_t grey = (seed >> 16) & 0xFF;
        FillBox(image, x, y, 2, 2, grey | grey << 8 | grey << 16);
      }
    }
    return image;
  }
  const int32_t open = kScreenH * static_cast<int32_t>(frame) / static_cast<int32_t>(frames);
  FillBox(image, kScreenX, kScreenY + (kScreenH - open) / 2, kScreenW, std::max(open, 2), Shade(colour, 130));
  FillBox(image, kScreenX, kScreenY + kScreenH / 2 - 1, kScreenW, 2, Rgb(0xF8F8F8));
  return image;
}

}  // namespace tools
