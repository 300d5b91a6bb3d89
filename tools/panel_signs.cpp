// The panels' signs, each 16 x 12, drawn into the image at its corner.
#include "tools/panel_signs.h"

#include <utility>

#include "tools/iso_art.h"
#include "tools/shape_art.h"
#include "tools/tile_art.h"

namespace tools {
namespace {

constexpr int32_t kWidth = 16, kHeight = 12;
constexpr uint32_t kInk = 0x202020;

void DrawAssets(sRgbaImage& image, int32_t x, int32_t y) {
  for (const auto& [cx, coins] : {std::pair{5, 3}, std::pair{11, 2}}) {
    for (int32_t c = 0; c < coins; ++c) {
      const int32_t cy = y + 10 - 3 * c;
      FillEllipse(image, x + cx, cy, 4, 2, Rgb(0x886010));
      FillEllipse(image, x + cx, cy - 1, 4, 2, Rgb(0xF0C020));
    }
  }
  FillBox(image, x + 3, y + 3, 3, 1, Rgb(0xFFF0A0));
}

void DrawStocks(sRgbaImage& image, int32_t x, int32_t y) {
  FillBox(image, x, y, 1, kHeight, Rgb(0x505868));
  FillBox(image, x, y + kHeight - 1, kWidth, 1, Rgb(0x505868));
  DrawLine(image, x + 2, y + 9, x + 6, y + 5, 1, Rgb(0xD03020));
  DrawLine(image, x + 6, y + 5, x + 9, y + 7, 1, Rgb(0xD03020));
  DrawLine(image, x + 9, y + 7, x + 13, y + 3, 1, Rgb(0xD03020));
  FillPolygon(image, {{x + 16, y}, {x + 16, y + 6}, {x + 10, y}}, Rgb(0xD03020));
}

void DrawMiniMap(sRgbaImage& image, int32_t x, int32_t y) {
  // Three folds, the middle one in shadow, a road across and a pin.
  for (int32_t fold = 0; fold < 3; ++fold) {
    const uint32_t ground = fold == 1 ? Rgb(0x78B060) : Rgb(0xA0D880);
    FillPolygon(image,
                {{x + 5 * fold, y + (fold % 2 ? 0 : 1)},
                 {x + 5 * fold + 6, y + (fold % 2 ? 1 : 0)},
                 {x + 5 * fold + 6, y + (fold % 2 ? 12 : 11)},
                 {x + 5 * fold, y + (fold % 2 ? 11 : 12)}},
                ground);
  }
  DrawLine(image, x + 1, y + 9, x + 14, y + 4, 1, Rgb(0x707070));
  FillEllipse(image, x + 10, y + 3, 2, 2, Rgb(0xE03030));
  FillBox(image, x + 10, y + 5, 1, 3, kInk);
}

void DrawCloseUp(sRgbaImage& image, int32_t x, int32_t y) {
  DrawLine(image, x + 9, y + 8, x + 14, y + 11, 2, Rgb(0x805020));
  FillEllipse(image, x + 6, y + 5, 5, 5, kInk);
  FillEllipse(image, x + 6, y + 5, 4, 4, Rgb(0xC8E8F8));
  FillBox(image, x + 4, y + 3, 2, 2, 0xFFFFFF);
}

void DrawNews(sRgbaImage& image, int32_t x, int32_t y) {
  FillBox(image, x + 1, y, 14, 12, kInk);
  FillBox(image, x + 2, y + 1, 12, 10, Rgb(0xF8F4E8));
  FillBox(image, x + 3, y + 2, 10, 2, kInk);
  FillBox(image, x + 3, y + 5, 4, 4, Rgb(0x6090C0));
  for (int32_t row = 5; row <= 9; row += 2) FillBox(image, x + 8, y + row, 5, 1, Rgb(0x909090));
}

}  // namespace

bool DrawSign(sRgbaImage& image, int32_t left, int32_t top, int32_t width, int32_t height,
              std::string_view label) {
  static const std::pair<std::string_view, void (*)(sRgbaImage&, int32_t, int32_t)> kSigns[] = {
      {kAssetsSign, &DrawAssets},
      {kStocksSign, &DrawStocks},
      {kMiniMapSign, &DrawMiniMap},
      {kCloseUpSign, &DrawCloseUp},
      {kNewsSign, &DrawNews}};
  for (const auto& [name, draw] : kSigns) {
    if (name != label) continue;
    draw(image, left + (width - kWidth) / 2, top + (height - kHeight) / 2);
    return true;
  }
  return false;
}

}  // namespace tools
