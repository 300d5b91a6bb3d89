// Plain drawing for the sample pictures.
#include "tools/tile_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/image_files/image_bytes.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "mapeditor/theme_import/theme_import.h"

namespace tools {

namespace {

// Rotated cell coordinates: a grows towards up-right, b towards down-right; the diamond is |a|, |b| <= 1.
void Rotated(uint32_t x, uint32_t y, double* a, double* b) {
  // The centre is (80, 40.5), and pixels are sampled at their centres. For example, pixel (159,
  // 40) gives u = 0.994 and v = 0, so a = b = 0.994, which is inside. Corner (0, 0) gives b =
  // -1.98, which is outside.
  const double u = (x + 0.5 - 80.0) / 80.0, v = (y + 0.5 - 40.5) / 40.5;
  *a = u - v;
  *b = u + v;
}

// Both values are in rotated units: the strip reaches 0.34 from its middle line, and the outer
// 0.07 (across > 0.27) is drawn in the edge colour.
constexpr double kRoadHalfWidth = 0.34;
constexpr double kRoadEdge = 0.07;

// Rows of 3 bits, top first, for ' ', '+', '-', '?', '0'-'9', 'A'-'Z'.
uint16_t Glyph(char c) {
  // Each glyph is 15 bits, 5 rows of 3 columns, which DrawLabel reads from the top row down and
  // the highest bit first.
  static const uint16_t kDigits[10] = {075557, 026227, 071747, 071717, 055711,
                                       074717, 074757, 071111, 075757, 075717};
  static const uint16_t kLetters[26] = {
      025755, 065656, 034443, 065556, 074647, 074644, 034553, 055755, 072227, 011157, 055655, 044447, 057555,
      065555, 025552, 065644, 025573, 065655, 034317, 072222, 055557, 055552, 055575, 055255, 055222, 071247};
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
  // Lower-case letters share the upper-case shapes.
  if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
  if (c == '+') return 002720;
  if (c == '-') return 000700;
  if (c == '?') return 071202;
  // Any other character is blank.
  return 0;
}

// The image's DrawnPixel colours in 32 bits, transparent pixels 0.
engine::cPICDATA* WidePicture(const sRgbaImage& image) {
  // Alpha is dropped, so transparent pixels are 0 and opaque ones are never 0, because DrawnPixel
  // keeps their colour non-zero.
  engine::cPICDATA* wide = engine::NewImagePicture(image.width, image.height, engine::PT_XBGR_8888);
  if (!wide) return nullptr;
  auto* pixels = reinterpret_cast<uint32_t*>(wide->GetPixels());
  for (size_t i = 0; i < image.pixels.size(); ++i) pixels[i] = DrawnPixel(image.pixels[i]) & 0xFFFFFF;
  return wide;
}

}  // namespace

uint8_t CellRegion(uint32_t x, uint32_t y) {
  if (x >= 160 || y >= 81) return 0;
  double a, b;
  Rotated(x, y, &a, &b);
  // Pixels outside the diamond belong to no side.
  if (std::fabs(a) > 1.0 || std::fabs(b) > 1.0) return 0;
  // The split is at column 80 and row 40. Row 40 counts as lower and column 80 as right, so (118,
  // 20) gives 1 and (40, 60) gives 3.
  const bool right = x >= 80, up = y < 40;
  return right ? (up ? 1 : 2) : (up ? 4 : 3);
}

void DrawGroundCell(sRgbaImage& image, uint32_t left, uint32_t top, const uint32_t sideColours[4],
                    uint32_t variant) {
  for (uint32_t y = 0; y < 81; ++y) {
    for (uint32_t x = 0; x < 160; ++x) {
      const uint8_t region = CellRegion(x, y);
      if (!region) continue;
      uint32_t colour = sideColours[region - 1];
      // A sparse speckle, a little darker, different for each variant.
      if ((x * 7 + y * 13 + variant * 5) % (17 + variant * 2) == 0)
        colour = (colour >> 1 & 0x7F7F7F) + 0x101010;
      image.At(left + x, top + y) = colour | kOpaque;
    }
  }
}

void DrawRoadCell(sRgbaImage& image, uint32_t left, uint32_t top, uint32_t exits, uint32_t colour) {
  // The edge colour takes each channel of the road colour, halves it and adds 0x60.
  const uint32_t edge = (colour >> 1 & 0x7F7F7F) + 0x606060;
  for (uint32_t y = 0; y < 81; ++y) {
    for (uint32_t x = 0; x < 160; ++x) {
      if (!CellRegion(x, y)) continue;
      double a, b;
      Rotated(x, y, &a, &b);
      // Along a (directions 0 and 2) the strip is narrow in b, along b (1 and 3) narrow in a.
      double across = -1;
      // The centre square is drawn whatever the exits, measured by the larger of |a| and |b|.
      if (std::fabs(a) <= kRoadHalfWidth && std::fabs(b) <= kRoadHalfWidth)
        across = std::fmax(std::fabs(a), std::fabs(b));
      // Exit bits 1 and 4 run the strip along a, in its positive and negative halves. Where strips
      // meet, the smaller distance wins, so one strip's edge never covers the other's middle.
      if (((exits & 1) && a >= 0) || ((exits & 4) && a <= 0)) {
        if (std::fabs(b) <= kRoadHalfWidth) across = std::fabs(b);
      }
      if (((exits & 2) && b >= 0) || ((exits & 8) && b <= 0)) {
        if (std::fabs(a) <= kRoadHalfWidth)
          across = across < 0 ? std::fabs(a) : std::fmin(across, std::fabs(a));
      }
      // Pixels that no strip reaches are left as they were.
      if (across < 0) continue;
      image.At(left + x, top + y) = (across > kRoadHalfWidth - kRoadEdge ? edge : colour) | kOpaque;
    }
  }
}

void FillBox(sRgbaImage& image, int32_t left, int32_t top, int32_t width, int32_t height, uint32_t colour) {
  // Drawing starts at 0 for negative corners and stops at the image bounds, so a width or height
  // of zero or less draws nothing.
  for (int32_t y = std::max(top, 0); y < top + height && y < static_cast<int32_t>(image.height); ++y) {
    for (int32_t x = std::max(left, 0); x < left + width && x < static_cast<int32_t>(image.width); ++x)
      image.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) = colour | kOpaque;
  }
}

void DrawLabel(sRgbaImage& image, int32_t left, int32_t top, const std::string& text, uint32_t colour,
               int32_t scale) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint16_t glyph = Glyph(text[i]);
    // Each character advances 4 · scale pixels: 3 columns plus a one-column gap.
    const int32_t x0 = left + static_cast<int32_t>(i) * 4 * scale;
    for (int32_t row = 0; row < 5; ++row) {
      for (int32_t column = 0; column < 3; ++column) {
        // Row 0, column 0 is bit 14, and row 4, column 2 is bit 0.
        if (glyph >> ((4 - row) * 3 + (2 - column)) & 1)
          FillBox(image, x0 + column * scale, top + row * scale, scale, scale, colour);
      }
    }
  }
}

uint32_t DrawnPixel(uint32_t pixel) {
  // Any pixel with zero alpha becomes 0, colour and all.
  if (!(pixel >> 24)) return 0;
  // An opaque colour that packs to 0 in 565 becomes 0x080808 with its alpha kept, so it is never
  // taken for a transparent 0.
  return engine::PackRgb<engine::PT_RGB_565>(pixel & 0xFFFFFF) == 0 ? (pixel & 0xFF000000) | 0x080808 : pixel;
}

engine::cPICDATA* PlainImagePicture(const sRgbaImage& image) {
  engine::cPICDATA* wide = WidePicture(image);
  if (!wide) return nullptr;
  // PlainPictureOf may hand back wide itself; in that case wide is returned, not freed.
  engine::cPICDATA* picture = engine::PlainPictureOf(wide, engine::PT_RGB_565);
  if (picture != wide) engine::FreePicData(wide);
  return picture;
}

engine::cPICDATA* PictureOf(const sRgbaImage& image, int16_t offsetX, int16_t offsetY) {
  engine::cPICDATA* wide = WidePicture(image);
  // The wide picture is only an intermediate and is freed once the bank form is made.
  engine::cPICDATA* picture = wide ? mapeditor::BankFormPicture(wide) : nullptr;
  engine::FreePicData(wide);
  if (picture) {
    picture->OffsetX = offsetX;
    picture->OffsetY = offsetY;
  }
  return picture;
}

sRgbaImage LotSignImage(uint32_t colour, const std::string& label) {
  // The post runs from row 20 to the bottom, and the board has a 2-pixel dark border. With scale 2
  // each character takes 8 pixels from x = 4, so the fifth ends at 42, while a sixth would run
  // past the board's edge at 48 and be clipped.
  sRgbaImage image(48, 40);
  FillBox(image, 22, 20, 4, 20, 0x604020);
  FillBox(image, 0, 0, 48, 22, 0x202020);
  FillBox(image, 2, 2, 44, 18, colour);
  DrawLabel(image, 4, 6, label, 0x101010, 2);
  return image;
}

engine::cPICDATA* LotSignPicture(uint32_t colour, const std::string& label) {
  // The post stands left of the cell's centre (80, 48), before the building.
  return PictureOf(LotSignImage(colour, label), 20, 8);
}

}  // namespace tools
