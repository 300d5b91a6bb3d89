// Shapes the emblems and the event animations draw with.
#include "tools/shape_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/iso_art.h"
#include "tools/tile_art.h"

namespace tools {

// FillPolygon is a scanline fill with the even-odd rule: crossings on each row are sorted and
// filled in pairs, and fewer than three points draws nothing. For example, the triangle
// (0,0),(10,0),(0,10) on row 2 samples y 2.5, skips the flat top edge and gets crossings 0 and
// 7.5, which fill x 0 to 8.
void FillPolygon(sRgbaImage& image, std::initializer_list<std::pair<int32_t, int32_t>> points,
                 uint32_t colour) {
  if (points.size() < 3) return;
  const std::vector<std::pair<int32_t, int32_t>> p(points);
  int32_t top = p[0].second, bottom = p[0].second;
  for (const auto& [x, y] : p) top = std::min(top, y), bottom = std::max(bottom, y);
  // Only rows are clipped to the image here; columns are left to FillBox.
  top = std::max(top, 0);
  bottom = std::min(bottom, static_cast<int32_t>(image.height) - 1);
  std::vector<double> crossings;
  for (int32_t y = top; y <= bottom; ++y) {
    // Crossings of the row's middle with each edge, filled pairwise.
    const double row = y + 0.5;
    crossings.clear();
    for (size_t i = 0; i < p.size(); ++i) {
      const auto& [x0, y0] = p[i];
      const auto& [x1, y1] = p[(i + 1) % p.size()];
      // The half-open test skips horizontal edges and counts a vertex shared by two edges once,
      // which keeps the crossings paired.
      if ((y0 <= row) == (y1 <= row)) continue;
      crossings.push_back(x0 + (row - y0) * (x1 - x0) / (y1 - y0));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const auto left = static_cast<int32_t>(std::lround(crossings[i]));
      const auto right = static_cast<int32_t>(std::lround(crossings[i + 1]));
      // The width is at least 1, so a sliver narrower than a pixel still marks one.
      FillBox(image, left, y, std::max(right - left, 1), 1, colour);
    }
  }
}

void DrawRing(sRgbaImage& image, int32_t cx, int32_t cy, int32_t radiusX, int32_t radiusY, int32_t thickness,
              uint32_t colour) {
  // The ellipse is drawn as straight segments, at least 12 or twice the larger radius; a radius of
  // 30 gives 60 segments.
  const int steps = std::max(12, 2 * std::max(radiusX, radiusY));
  for (int i = 0; i < steps; ++i) {
    const double a0 = 2 * M_PI * i / steps, a1 = 2 * M_PI * (i + 1) / steps;
    DrawLine(image, cx + static_cast<int32_t>(std::lround(radiusX * std::cos(a0))),
             cy + static_cast<int32_t>(std::lround(radiusY * std::sin(a0))),
             cx + static_cast<int32_t>(std::lround(radiusX * std::cos(a1))),
             cy + static_cast<int32_t>(std::lround(radiusY * std::sin(a1))), thickness, colour);
  }
}

void DrawArrow(sRgbaImage& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t size,
               uint32_t colour) {
  // The shaft is a third of size thick, at least 2; size 9 gives 3.
  const int32_t thick = std::max(size / 3, 2);
  DrawLine(image, x0, y0, x1, y1, thick, colour);
  const double angle = std::atan2(y1 - y0, x1 - x0);
  // The two barbs run back from the tip, each at 0.6 radians off the shaft direction and size
  // pixels long.
  for (const double side : {0.6, -0.6}) {
    DrawLine(image, x1, y1, x1 - static_cast<int32_t>(std::lround(size * std::cos(angle + side))),
             y1 - static_cast<int32_t>(std::lround(size * std::sin(angle + side))), thick, colour);
  }
}

void DrawStar(sRgbaImage& image, int32_t cx, int32_t cy, int32_t radius, uint32_t colour) {
  for (int i = 0; i < 5; ++i) {
    // Each of the five lines jumps 4π/5 (144°) from the top point at -π/2, which traces a
    // five-pointed star; the ends are truncated rather than rounded.
    const double a0 = -M_PI / 2 + i * 4 * M_PI / 5, a1 = a0 + 4 * M_PI / 5;
    DrawLine(image, cx + static_cast<int32_t>(radius * std::cos(a0)),
             cy + static_cast<int32_t>(radius * std::sin(a0)),
             cx + static_cast<int32_t>(radius * std::cos(a1)),
             cy + static_cast<int32_t>(radius * std::sin(a1)), std::max(radius / 4, 2), colour);
  }
  FillEllipse(image, cx, cy, radius / 3, radius / 3, colour);
}

void DrawBurst(sRgbaImage& image, int32_t cx, int32_t cy, int32_t radius, uint32_t colour) {
  for (int ray = 0; ray < 10; ++ray) {
    // Ten rays every π/5: odd rays are turned a further 0.2 radians and run the full radius, even
    // rays two thirds of it.
    const double a = ray * M_PI / 5 + (ray % 2) * 0.2;
    const int32_t length = ray % 2 ? radius : radius * 2 / 3;
    DrawLine(image, cx, cy, cx + static_cast<int32_t>(length * std::cos(a)),
             cy + static_cast<int32_t>(length * std::sin(a) * 0.7), 3, colour);
  }
  FillEllipse(image, cx, cy, radius / 2, radius / 3, Shade(colour, 140));
  FillEllipse(image, cx, cy, radius / 4, radius / 6, 0xE0F8F8);
}

}  // namespace tools
