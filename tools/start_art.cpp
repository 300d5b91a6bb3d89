// The game start's pictures.
#include "tools/start_art.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "tools/iso_art.h"
#include "tools/portrait_art.h"
#include "tools/tile_art.h"
#include "tools/title_art.h"

namespace tools {

namespace {

// Width and height per resolution; the start picture's frame number picks a row modulo 3.
constexpr uint32_t kSizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};

// A die on the ground at (cx, cy): a white box, its top showing five and its faces three and two.
void DrawDie(sRgbaImage& image, int32_t cx, int32_t cy, int32_t half) {
  // With the 640-wide frame, half = 45 gives rise = 36 and pip = 6; the floor of 2 keeps pips
  // visible on very small dice.
  const int32_t rise = half * 4 / 5, pip = std::max(half / 7, 2);
  DrawIsoBox(image, cx, cy, half, half / 2, rise, 0xE8E8F0);
  const int32_t top = cy - rise;
  // The lone centre pip of the top's five, raised by rise above (cx, cy).
  FillEllipse(image, cx, top, pip, pip / 2 + 1, 0x2020B0);
  for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
    FillEllipse(image, cx + dx * half / 2, top + dy * half / 4, pip, pip / 2 + 1, 0x202020);
  // Three pips stepping diagonally down face 0: at along 0.3 the height is 36 × 0.38, cut to 13
  // when rise = 36.
  for (const double along : {0.3, 0.5, 0.7})
    DrawFaceWindow(image, cx, cy, half, half / 2, 0, along, static_cast<int32_t>(rise * (0.2 + along * 0.6)),
                   pip, pip, 0x202020);
  // Two pips on face 1, rising the other way as along grows.
  for (const double along : {0.35, 0.65})
    DrawFaceWindow(image, cx, cy, half, half / 2, 1, along, static_cast<int32_t>(rise * (0.8 - along * 0.6)),
                   pip, pip, 0x202020);
}

// Copies part onto image with its top-left at (left, top), without blending.
void Paste(sRgbaImage& image, const sRgbaImage& part, int32_t left, int32_t top) {
  for (uint32_t y = 0; y < part.height; ++y) {
    for (uint32_t x = 0; x < part.width; ++x) {
      const int32_t ix = left + static_cast<int32_t>(x), iy = top + static_cast<int32_t>(y);
      // Pixels falling outside the image are dropped, so a part may overhang any edge.
      if (ix < 0 || iy < 0 || ix >= static_cast<int32_t>(image.width) ||
          iy >= static_cast<int32_t>(image.height))
        continue;
      const uint32_t pixel = part.pixels[size_t{y} * part.width + x];
      // Only pixels with a non-zero top (alpha) byte are copied; fully transparent ones leave the
      // image beneath.
      if (pixel >> 24) image.At(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy)) = pixel;
    }
  }
}

}  // namespace

sDrawnFrame StartPictureFrame(uint32_t, uint32_t frame) {
  // Frame 4, for example, gives 4 % 3 = 1, so 800 × 600.
  const uint32_t width = kSizes[frame % 3][0], height = kSizes[frame % 3][1];
  sRgbaImage image = TitleImage(width, height, 0x5040A0, "");
  // Whatever TitleImage leaves fully transparent becomes an opaque ground, so the finished picture
  // has no holes.
  for (uint32_t& pixel : image.pixels) {
    if (!(pixel >> 24)) pixel = 0x306040 | kOpaque;
  }
  const auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  // Six of the characters side by side on a banner across the middle.
  const int32_t card = w / 9, gap = card / 5, row = 6 * card + 5 * gap;
  // At 640 wide: card = 71, gap = 14, row = 496, so left = 72 and top = 106.
  const int32_t left = (w - row) / 2, top = h * 2 / 9;
  FillBox(image, left - gap - 3, top - gap - 3, row + 2 * gap + 6, card * 6 / 5 + 2 * gap + 6, 0x183048);
  FillBox(image, left - gap, top - gap, row + 2 * gap, card * 6 / 5 + 2 * gap, 0x3070B0);
  FillBox(image, left - gap, top - gap, row + 2 * gap, 3, 0x60B0E8);
  // Character numbers of the six portraits, left to right.
  static constexpr uint32_t kShown[6] = {0, 7, 2, 15, 4, 11};
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t character = kShown[i];
    const sRgbaImage portrait =
        PortraitImage(static_cast<uint32_t>(card), static_cast<uint32_t>(card * 6 / 5), 0xD8E8F0, character);
    Paste(image, portrait, left + static_cast<int32_t>(i) * (card + gap), top);
  }
  // The dice before them, thrown.
  const int32_t half = w / 14;
  // The dice sit either side of the centre, the right one a third of half lower.
  DrawDie(image, w / 2 - half - half / 3, h * 4 / 5, half);
  DrawDie(image, w / 2 + half + half / 3, h * 4 / 5 + half / 3, half);
  return {image, 0, 0};
}

sDrawnFrame ReadyPanelFrame(uint32_t, uint32_t frame) {
  static constexpr uint32_t kGrounds[3] = {0x403020, 0x204030, 0x482810};
  // The entry's frame number chooses one of three grounds, wrapping past 2.
  const uint32_t ground = kGrounds[frame % 3];
  sRgbaImage image(640, 480);
  FillBox(image, 0, 0, 640, 480, 0x101010);
  FillBox(image, 4, 4, 632, 472, 0x40A8D8);
  FillBox(image, 7, 7, 626, 466, Shade(ground, 70));
  FillBox(image, 10, 10, 620, 460, ground);
  // A lattice of diamonds, lighter towards the middle.
  for (int32_t y = 0; y < 480 + 40; y += 40) {
    // Odd rows start 40 pixels in, staggering the diamonds; the loops run past the edges so the
    // lattice covers them.
    for (int32_t x = (y / 40) % 2 * 40; x < 640 + 80; x += 80) {
      // far is capped at 40, so the outer diamond's shade stays in 150-190 and the inner one's in
      // 110-150.
      const int32_t far = std::min(std::abs(x - 320) / 8 + std::abs(y - 240) / 6, 40);
      FillDiamond(image, x, y, 38, 19, Shade(ground, 190 - far));
      FillDiamond(image, x, y, 34, 17, Shade(ground, 150 - far));
    }
  }
  // Dark 10-pixel bands hide diamonds that spill over the frame.
  for (const int32_t edge : {0, 1}) {
    FillBox(image, 0, edge * 470, 640, 10, 0x101010);
    FillBox(image, edge * 630, 0, 10, 480, 0x101010);
  }
  // The bands covered the blue frame line drawn earlier, so it is drawn again here.
  FillBox(image, 4, 4, 632, 3, 0x40A8D8);
  FillBox(image, 4, 473, 632, 3, 0x40A8D8);
  FillBox(image, 4, 4, 3, 472, 0x40A8D8);
  FillBox(image, 633, 4, 3, 472, 0x40A8D8);
  return {image, 0, 0};
}

}  // namespace tools
