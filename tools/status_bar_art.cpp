// The status bar: a shaded bar, the name's box and the figures' pictures, each outlined in dark so it stands
// out on the bar; the colour marks are bevelled frames of the colours.
#include "tools/status_bar_art.h"

#include <utility>

#include "client/core/team_colours.h"
#include "tools/iso_art.h"
#include "tools/shape_art.h"
#include "tools/tile_art.h"

namespace tools {
namespace {

constexpr int32_t kBarWidth = 640, kBarHeight = 50;
constexpr uint32_t kEdge = 0x202020, kBar = 0x603018, kNameBox = 0xE8F0F8;
const uint32_t kGold = Rgb(0xF0C020), kDarkGold = Rgb(0xA87810), kPaper = Rgb(0xF4F0E4);
const uint32_t kStone = Rgb(0xE8E0D0), kShadow = Rgb(0x707888), kRed = Rgb(0xE04030);

// A banknote with a stack of coins before it.
void DrawCash(sRgbaImage& image) {
  FillBox(image, 0, 2, 15, 10, Rgb(0x3C8040));
  FillBox(image, 1, 3, 13, 8, Rgb(0x80C878));
  FillEllipse(image, 7, 7, 2, 2, Rgb(0x3C8040));
  FillBox(image, 2, 4, 2, 1, Rgb(0x3C8040));
  for (int32_t coin = 0; coin < 3; ++coin) {
    const int32_t cy = 13 - 3 * coin;
    FillEllipse(image, 14, cy, 5, 2, kDarkGold);
    FillEllipse(image, 14, cy - 1, 5, 2, kGold);
  }
  FillBox(image, 12, 6, 3, 1, Rgb(0xFFF0A0));
}

// A bank: a pediment with a coin, four columns and the steps.
void DrawDeposit(sRgbaImage& image) {
  FillPolygon(image, {{10, 0}, {20, 5}, {0, 5}}, kStone);
  FillEllipse(image, 10, 3, 1, 1, kGold);
  FillBox(image, 1, 5, 18, 1, kShadow);
  FillBox(image, 2, 6, 16, 7, Rgb(0x485060));
  for (int32_t x = 2; x < 18; x += 4) {
    FillBox(image, x, 6, 3, 7, kStone);
    FillBox(image, x + 2, 6, 1, 7, Rgb(0xB8B0A0));
  }
  FillBox(image, 1, 13, 18, 1, kStone);
  FillBox(image, 0, 14, 20, 2, Rgb(0xB8B0A0));
}

// A clock's face with its hands at ten to two.
void DrawClock(sRgbaImage& image) {
  FillEllipse(image, 9, 9, 8, 8, Rgb(0xC8C8D0));
  FillEllipse(image, 9, 9, 6, 6, kPaper);
  for (const auto& [x, y] : {std::pair{9, 4}, std::pair{14, 9}, std::pair{9, 14}, std::pair{4, 9}})
    FillBox(image, x, y, 1, 1, kEdge);
  DrawLine(image, 9, 9, 12, 6, 1, kEdge);
  DrawLine(image, 9, 9, 6, 7, 1, kEdge);
  FillBox(image, 9, 9, 1, 1, kRed);
}

// A gold star with a light upper left.
void DrawPoints(sRgbaImage& image) {
  DrawStar(image, 11, 9, 8, kDarkGold);
  DrawStar(image, 11, 8, 7, kGold);
  FillBox(image, 9, 6, 2, 2, Rgb(0xFFF0A0));
}

// A lightning bolt.
void DrawStamina(sRgbaImage& image) {
  FillPolygon(image, {{12, 0}, {4, 9}, {9, 9}, {6, 16}, {16, 6}, {11, 6}, {15, 0}}, Rgb(0xF8D820));
  DrawLine(image, 12, 1, 7, 8, 1, Rgb(0xFFF8C0));
}

// Three bars rising to the right and an arrow over them.
void DrawPriceIndex(sRgbaImage& image) {
  FillBox(image, 0, 15, 20, 1, kPaper);
  for (const auto& [left, top] : {std::pair{2, 10}, std::pair{8, 7}, std::pair{14, 4}}) {
    FillBox(image, left, top, 4, 15 - top, Rgb(0x60A0F0));
    FillBox(image, left, top, 1, 15 - top, Rgb(0xA8D0FF));
  }
  DrawArrow(image, 1, 8, 17, 1, 5, kRed);
}

// Stairs with a flag on the top step.
void DrawLevel(sRgbaImage& image) {
  const uint32_t step = Rgb(0xD8B080), riser = Rgb(0x987048);
  for (int32_t s = 0; s < 3; ++s) {
    const int32_t left = 1 + 6 * s, top = 12 - 4 * s;
    FillBox(image, left, top, 19 - left, 16 - top, riser);
    FillBox(image, left, top, 19 - left, 1, step);
  }
  FillBox(image, 16, 0, 1, 4, kPaper);
  FillPolygon(image, {{17, 0}, {20, 1}, {17, 3}}, kRed);
}

// Two footprints, one a step ahead of the other: toes, the sole and the heel.
void DrawSteps(sRgbaImage& image) {
  const uint32_t foot = Rgb(0xF0E0C8);
  for (const auto& [x, y] : {std::pair{5, 8}, std::pair{14, 6}}) {
    for (const int32_t toe : {-2, 0, 2}) FillBox(image, x + toe, y - 5, 1, 1, foot);
    FillBox(image, x - 1, y - 3, 3, 1, foot);
    FillBox(image, x - 2, y - 2, 5, 3, foot);
    FillBox(image, x - 1, y + 1, 3, 2, foot);
    FillBox(image, x - 1, y + 4, 3, 2, foot);
  }
}

using tDraw = void (*)(sRgbaImage&);
constexpr tDraw kDraws[kBarPictures.size()] = {&DrawCash,    &DrawDeposit,    &DrawClock, &DrawPoints,
                                               &DrawStamina, &DrawPriceIndex, &DrawLevel, &DrawSteps};

// The picture's pixels drawn into the bar at (left, top), with a dark line around them.
void Stamp(sRgbaImage& bar, const sRgbaImage& picture, int32_t left, int32_t top) {
  const auto w = static_cast<int32_t>(picture.width), h = static_cast<int32_t>(picture.height);
  const auto opaque = [&](int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < w && y < h && (picture.pixels[static_cast<size_t>(y * w + x)] >> 24) != 0;
  };
  for (int32_t y = -1; y <= h; ++y) {
    for (int32_t x = -1; x <= w; ++x) {
      if (opaque(x, y)) {
        FillBox(bar, left + x, top + y, 1, 1, picture.pixels[static_cast<size_t>(y * w + x)]);
      } else if (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)) {
        FillBox(bar, left + x, top + y, 1, 1, kEdge);
      }
    }
  }
}

sRgbaImage BarImage() {
  sRgbaImage image(kBarWidth, kBarHeight);
  FillBox(image, 0, 0, kBarWidth, kBarHeight, kEdge);
  // Lighter at the top, a highlight under the top edge and a shadow over the bottom one.
  for (int32_t y = 2; y < kBarHeight - 2; ++y)
    FillBox(image, 2, y, kBarWidth - 4, 1, Shade(kBar, 125 - y * 45 / kBarHeight));
  FillBox(image, 2, 2, kBarWidth - 4, 1, Shade(kBar, 170));
  FillBox(image, 2, kBarHeight - 3, kBarWidth - 4, 1, Shade(kBar, 60));
  FillBox(image, 106, 3, 72, 22, kEdge);
  FillBox(image, 108, 5, 68, 18, kNameBox);
  FillBox(image, 108, 5, 68, 1, Shade(kNameBox, 80));
  for (size_t p = 0; p < kBarPictures.size(); ++p) {
    const sBarPicture& place = kBarPictures[p];
    sRgbaImage picture(place.Width, place.Height);
    kDraws[p](picture);
    Stamp(image, picture, place.X, place.Y);
  }
  return image;
}

// A colour's frame around the portrait, lit from the upper left.
sRgbaImage ColourMarkImage(uint32_t colour) {
  constexpr int32_t kWidth = 48, kHeight = 46;
  sRgbaImage image(kWidth, kHeight);
  FillBox(image, 0, 0, kWidth, kHeight, kEdge);
  FillBox(image, 2, 2, kWidth - 4, kHeight - 4, Shade(colour, 60));
  FillBox(image, 2, 2, kWidth - 5, kHeight - 5, Shade(colour, 150));
  FillBox(image, 3, 3, kWidth - 6, kHeight - 6, colour);
  return image;
}

}  // namespace

sDrawnFrame StatusBarFrame(uint32_t, uint32_t frame) {
  if (frame == 0) return {BarImage(), 0, 0};
  return {ColourMarkImage(client::kTeamColours[(frame - 1) % 12]), 2, 2};
}

}  // namespace tools
