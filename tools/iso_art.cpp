// Shaded isometric shapes for the sample pictures.
#include "tools/iso_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/tile_art.h"

namespace tools {

namespace {

// Coordinates off the image are dropped before the unsigned cast, so negative values never wrap.
// The colour is ORed with kOpaque, so every pixel written here is opaque whatever its top byte
// held.
void Put(sRgbaImage& image, int32_t x, int32_t y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= static_cast<int32_t>(image.width) || y >= static_cast<int32_t>(image.height))
    return;
  image.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) = colour | kOpaque;
}

struct sPoint {
  double x, y;
};

// Twice the signed area of the triangle a, b, p; its sign tells which side of the line from a to b
// p lies on. For example, a=(0,0), b=(1,0), p=(0,1) gives 1*1 - 0*0 = 1.
double Cross(sPoint a, sPoint b, sPoint p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Scans the corners' bounding box and tests each pixel centre's three weights. Each weight is
// divided by the whole area, so the test holds for either winding order. The -0.01 slack fills
// centres lying on a shared edge from both neighbouring triangles, so no gap opens between them.
void FillTriangle(sRgbaImage& image, sPoint a, sPoint b, sPoint c, uint32_t colour) {
  const auto left = static_cast<int32_t>(std::floor(std::min({a.x, b.x, c.x})));
  const auto right = static_cast<int32_t>(std::ceil(std::max({a.x, b.x, c.x})));
  const auto top = static_cast<int32_t>(std::floor(std::min({a.y, b.y, c.y})));
  const auto bottom = static_cast<int32_t>(std::ceil(std::max({a.y, b.y, c.y})));
  const double area = Cross(a, b, c);
  // Collinear corners draw nothing, and the area is never used as a zero divisor.
  if (area == 0) return;
  for (int32_t y = top; y <= bottom; ++y) {
    for (int32_t x = left; x <= right; ++x) {
      const sPoint p{x + 0.5, y + 0.5};
      const double u = Cross(b, c, p) / area, v = Cross(c, a, p) / area, w = Cross(a, b, p) / area;
      if (u >= -0.01 && v >= -0.01 && w >= -0.01) Put(image, x, y, colour);
    }
  }
}

// The y of the footprint's front edges at x: the lower boundary of the diamond.
double FrontEdge(int32_t cx, int32_t cy, int32_t halfWidth, int32_t halfHeight, double x) {
  // Gives cy + halfHeight at the front corner (x = cx) and cy at the side corners (x = cx ±
  // halfWidth). For example, cx=10, cy=20, halfWidth=8, halfHeight=4, x=14 gives 20 + 4*(1 - 0.5)
  // = 22.
  return cy + halfHeight * (1.0 - std::fabs(x - cx) / halfWidth);
}

}  // namespace

uint32_t Shade(uint32_t colour, int32_t percent) {
  uint32_t shaded = 0;
  for (uint32_t shift = 0; shift < 24; shift += 8) {
    // The shift binds tighter than &, so this takes one byte. Only the low three bytes are kept,
    // and integer division truncates: 49 at 70 gives 34.
    const int32_t channel = static_cast<int32_t>(colour >> shift & 0xFF) * percent / 100;
    // Lightening can overflow a channel: 200 at 140 gives 280, which is clamped to 255.
    shaded |= static_cast<uint32_t>(std::clamp(channel, 0, 255)) << shift;
  }
  return shaded;
}

void FillDiamond(sRgbaImage& image, int32_t cx, int32_t cy, int32_t halfWidth, int32_t halfHeight,
                 uint32_t colour) {
  // Guards the division by halfHeight below.
  if (halfWidth <= 0 || halfHeight <= 0) return;
  for (int32_t y = cy - halfHeight; y <= cy + halfHeight; ++y) {
    // The half-row shrinks linearly from halfWidth on the centre row to 0 at the top and bottom
    // rows. For example, halfWidth=8 and halfHeight=4 give span 4 two rows from the centre, so x
    // runs from cx-4 to cx+4.
    const double span = halfWidth * (1.0 - std::fabs(y - cy) / static_cast<double>(halfHeight));
    for (int32_t x = static_cast<int32_t>(std::ceil(cx - span)); x <= cx + span; ++x)
      Put(image, x, y, colour);
  }
}

// Draws columns from the footprint's front edge up height+1 pixels. Columns left of cx use the
// colour and the rest use 70%. The columns at the two side corners and the front corner use 50%
// and read as vertical edges.
void DrawIsoBox(sRgbaImage& image, int32_t cx, int32_t cy, int32_t halfWidth, int32_t halfHeight,
                int32_t height, uint32_t colour) {
  if (halfWidth <= 0 || halfHeight <= 0) return;
  const uint32_t leftFace = colour, rightFace = Shade(colour, 70), edge = Shade(colour, 50);
  for (int32_t x = cx - halfWidth; x <= cx + halfWidth; ++x) {
    const auto bottom = static_cast<int32_t>(FrontEdge(cx, cy, halfWidth, halfHeight, x));
    const uint32_t face = x < cx ? leftFace : rightFace;
    const bool outline = x == cx - halfWidth || x == cx + halfWidth || x == cx;
    for (int32_t y = bottom - height; y <= bottom; ++y) Put(image, x, y, outline ? edge : face);
    Put(image, x, bottom, edge);
  }
  // Drawn after the columns, so the top covers their upper ends.
  FillDiamond(image, cx, cy - height, halfWidth, halfHeight, Shade(colour, 125));
  // The top's front edges.
  for (int32_t x = cx - halfWidth; x <= cx + halfWidth; ++x)
    Put(image, x, static_cast<int32_t>(FrontEdge(cx, cy - height, halfWidth, halfHeight, x)),
        Shade(colour, 140));
}

// The back slopes are filled first, so the front slopes cover them where they overlap. A line at
// 55% from the front corner to the apex then marks the ridge between the front slopes.
void DrawIsoRoof(sRgbaImage& image, int32_t cx, int32_t cy, int32_t halfWidth, int32_t halfHeight,
                 int32_t rise, uint32_t colour) {
  const sPoint apex{static_cast<double>(cx), static_cast<double>(cy - rise)};
  const sPoint left{static_cast<double>(cx - halfWidth), static_cast<double>(cy)};
  const sPoint right{static_cast<double>(cx + halfWidth), static_cast<double>(cy)};
  const sPoint front{static_cast<double>(cx), static_cast<double>(cy + halfHeight)};
  const sPoint back{static_cast<double>(cx), static_cast<double>(cy - halfHeight)};
  FillTriangle(image, left, back, apex, Shade(colour, 130));
  FillTriangle(image, back, right, apex, Shade(colour, 95));
  FillTriangle(image, left, front, apex, Shade(colour, 110));
  FillTriangle(image, front, right, apex, Shade(colour, 75));
  DrawLine(image, cx, cy + halfHeight, cx, cy - rise, 1, Shade(colour, 55));
}

// Steps width columns along the face's footprint edge. Side 0 starts at the left corner and moves
// right; side 1 starts at the right corner and moves left. Each step drops by slope. For example,
// cx=50, cy=40, halfWidth=20, halfHeight=10, side 0 and along 0.5 start at (40, 45).
void DrawFaceWindow(sRgbaImage& image, int32_t cx, int32_t cy, int32_t halfWidth, int32_t halfHeight,
                    int32_t side, double along, int32_t up, int32_t width, int32_t height, uint32_t colour) {
  const double slope = static_cast<double>(halfHeight) / halfWidth;
  const double x0 = side == 0 ? cx - halfWidth + along * halfWidth : cx + halfWidth - along * halfWidth;
  const double y0 = cy + along * halfHeight;
  for (int32_t d = 0; d < width; ++d) {
    const double x = side == 0 ? x0 + d : x0 - d;
    const auto bottom = static_cast<int32_t>(y0 + d * slope) - up;
    // Each column holds height pixels ending just above the raised edge.
    for (int32_t y = bottom - height; y < bottom; ++y) Put(image, static_cast<int32_t>(x), y, colour);
  }
}

void FillEllipse(sRgbaImage& image, int32_t cx, int32_t cy, int32_t radiusX, int32_t radiusY,
                 uint32_t colour) {
  if (radiusX <= 0 || radiusY <= 0) return;
  for (int32_t y = -radiusY; y <= radiusY; ++y) {
    for (int32_t x = -radiusX; x <= radiusX; ++x) {
      const double u = static_cast<double>(x) / radiusX, v = static_cast<double>(y) / radiusY;
      // Tests the normalised ellipse equation. For example, radiusX=4, radiusY=2 puts (2,1) at
      // 0.25+0.25=0.5, which is inside.
      if (u * u + v * v <= 1.0) Put(image, cx + x, cy + y, colour);
    }
  }
}

void DrawLine(sRgbaImage& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness,
              uint32_t colour) {
  // Steps along the longer axis, so stamps are at most one pixel apart. The floor of 1 keeps the
  // division by steps valid when both ends coincide.
  const int32_t steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
  for (int32_t i = 0; i <= steps; ++i) {
    const int32_t x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
    // Stamps a thickness-by-thickness square, offset by half the thickness so it sits around the
    // point.
    FillBox(image, x - thickness / 2, y - thickness / 2, thickness, thickness, colour);
  }
}

}  // namespace tools
