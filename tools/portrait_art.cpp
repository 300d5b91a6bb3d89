// The characters' portraits.
#include "tools/portrait_art.h"

#include "client/core/team_colours.h"
#include "tools/figure_art.h"
#include "tools/iso_art.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

// The square of the figure (40 x 64, facing down right) that holds the head and shoulders.
constexpr uint32_t kBustLeft = 6, kBustTop = 2, kBustSide = 28;

}  // namespace

sRgbaImage PortraitImage(uint32_t width, uint32_t height, uint32_t colour, uint32_t character) {
  sRgbaImage image(width, height);
  const auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  FillBox(image, 0, 0, w, h, 0x202020);
  FillBox(image, 1, 1, w - 2, h - 2, Shade(colour, 120));
  FillBox(image, 2, 2, w - 4, h - 4, colour);
  if (width <= 4 || height <= 4) return image;
  const sRgbaImage figure = CharacterImage(character, 1, 0, client::kTeamColours[character % 12]);
  for (uint32_t y = 0; y < height - 4; ++y) {
    for (uint32_t x = 0; x < width - 4; ++x) {
      const uint32_t pixel = figure.pixels[(kBustTop + y * kBustSide / (height - 4)) * figure.width +
                                           kBustLeft + x * kBustSide / (width - 4)];
      if (pixel >> 24) image.At(x + 2, y + 2) = pixel;
    }
  }
  return image;
}

}  // namespace tools
