// The title screen's backdrop.
#include "tools/title_art.h"

#include <algorithm>

#include "tools/iso_art.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

// The colour a fraction num / den of the way from one colour to another, channel by channel.
uint32_t Blend(uint32_t from, uint32_t to, int32_t num, int32_t den) {
  uint32_t colour = 0;
  for (uint32_t shift = 0; shift < 24; shift += 8) {
    const auto a = static_cast<int32_t>(from >> shift & 0xFF), b = static_cast<int32_t>(to >> shift & 0xFF);
    colour |= static_cast<uint32_t>(a + (b - a) * num / den) << shift;
  }
  return colour;
}

// Towers along the horizon at y, lit windows on their faces; the heights follow a fixed pattern.
void DrawSkyline(sRgbaImage& image, int32_t horizon, uint32_t colour) {
  static const int32_t kHeights[] = {70, 120, 90, 160, 60, 110, 140, 80, 100, 150, 75, 125, 95};
  const auto width = static_cast<int32_t>(image.width);
  for (int32_t i = 0; i * 52 - 20 < width; ++i) {
    const int32_t cx = i * 52 + (i % 2) * 14, rise = kHeights[i % std::size(kHeights)];
    const uint32_t tower = Shade(colour, 70 + (i * 17) % 40);
    DrawIsoBox(image, cx, horizon, 22, 11, rise, tower);
    for (int32_t up = 12; up + 8 < rise; up += 14) {
      for (const double along : {0.25, 0.6}) {
        const uint32_t light = (i + up / 14) % 3 ? 0x60D0F0 : Shade(tower, 60);
        DrawFaceWindow(image, cx, horizon, 22, 11, 0, along, up, 4, 6, light);
        DrawFaceWindow(image, cx, horizon, 22, 11, 1, along, up, 4, 6, Shade(light, 80));
      }
    }
  }
}

// A board of lots in front: diamonds in two ground colours with a road across, some lots with houses.
void DrawBoard(sRgbaImage& image, int32_t top) {
  const auto width = static_cast<int32_t>(image.width), height = static_cast<int32_t>(image.height);
  static const uint32_t kOwners[] = {0x3040D0, 0xD06030, 0x30B040, 0x20C0E0};
  for (int32_t row = 0; top + row * 20 - 20 < height; ++row) {
    for (int32_t column = -1; column * 80 - 40 < width; ++column) {
      const int32_t cx = column * 80 + (row % 2) * 40, cy = top + row * 20;
      const bool road = (row + 2 * column) % 7 == 3;
      const uint32_t ground = road ? 0x707070 : (row + column) % 2 ? 0x40A060 : 0x50B070;
      FillDiamond(image, cx, cy, 40, 20, Shade(ground, 60));
      FillDiamond(image, cx, cy, 38, 18, ground);
      if (!road && (row * 5 + column * 3) % 4 == 0) {
        const uint32_t owner = kOwners[static_cast<uint32_t>(row + column * 3) % 4];
        DrawIsoBox(image, cx, cy, 16, 8, 14 + (row % 3) * 8, 0xE0E0E8);
        DrawIsoRoof(image, cx, cy - 14 - (row % 3) * 8, 16, 8, 10, owner);
      }
    }
  }
}

// The name in raised block letters, centred at y top: a dark depth behind a gold face with a light rim.
void DrawName(sRgbaImage& image, int32_t top, const std::string& name) {
  const int32_t scale = name.size() > 8 ? 10 : 14;
  const auto width = static_cast<int32_t>(name.size()) * 4 * scale - scale;
  const int32_t left = (static_cast<int32_t>(image.width) - width) / 2;
  for (int32_t depth = 8; depth > 0; --depth)
    DrawLabel(image, left + depth, top + depth, name, 0x102040, scale);
  for (const auto& [dx, dy] : {std::pair{-2, 0}, std::pair{2, 0}, std::pair{0, -2}, std::pair{0, 2}})
    DrawLabel(image, left + dx, top + dy, name, 0x183060, scale);
  DrawLabel(image, left, top, name, 0x30B0F0, scale);
  // A lighter upper half on each letter, as if lit from above.
  for (int32_t row = 0; row < 5 * scale / 2; ++row) {
    for (int32_t x = left; x < left + width; ++x) {
      if (x < 0 || x >= static_cast<int32_t>(image.width)) continue;
      uint32_t& pixel = image.At(static_cast<uint32_t>(x), static_cast<uint32_t>(top + row));
      if ((pixel & 0xFFFFFF) == 0x30B0F0) pixel = 0x80E8F8 | kOpaque;
    }
  }
}

}  // namespace

sRgbaImage TitleImage(uint32_t width, uint32_t height, uint32_t colour, const std::string& name) {
  sRgbaImage image(width, height);
  const auto h = static_cast<int32_t>(height);
  const int32_t horizon = h * 3 / 5;
  for (int32_t y = 0; y < horizon; ++y)
    FillBox(image, 0, y, static_cast<int32_t>(width), 1, Blend(Shade(colour, 60), 0x60A0F0, y, horizon));
  FillEllipse(image, static_cast<int32_t>(width) * 4 / 5, horizon - 40, 36, 36, 0x80D8F8);
  DrawSkyline(image, horizon, Shade(colour, 90));
  DrawBoard(image, horizon + 10);
  DrawName(image, 36, name);
  return image;
}

}  // namespace tools
