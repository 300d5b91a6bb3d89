// Shapes the emblems and the event animations draw with: polygons, rings, arrows, stars and bursts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "tools/psd_writer.h"

namespace tools {

// A filled polygon through the points (x, y) in order, clipped to the image.
void FillPolygon(sRgbaImage& image, std::initializer_list<std::pair<int32_t, int32_t>> points,
                 uint32_t colour);
// A ring of the thickness around (cx, cy), radiusX wide and radiusY high.
void DrawRing(sRgbaImage& image, int32_t cx, int32_t cy, int32_t radiusX, int32_t radiusY, int32_t thickness,
              uint32_t colour);
// An arrow from (x0, y0) to (x1, y1) with its head of size at the end.
void DrawArrow(sRgbaImage& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t size,
               uint32_t colour);
// A five-pointed star centred at (cx, cy).
void DrawStar(sRgbaImage& image, int32_t cx, int32_t cy, int32_t radius, uint32_t colour);

// A burst of rays around (cx, cy) of the radius in the colour, lighter and white towards its middle.
void DrawBurst(sRgbaImage& image, int32_t cx, int32_t cy, int32_t radius, uint32_t colour);

// A colour written as 0xRRGGBB in the pictures' order (red in the low byte).
constexpr uint32_t Rgb(uint32_t rgb) {
  return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

}  // namespace tools
