// The characters' faces, drawn four times as fine and smoothed down.
#include "tools/face_art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/iso_art.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

constexpr uint32_t kSkin = 0x98C8F0;
constexpr uint32_t kInk = 0x302018;
constexpr uint32_t kLips = 0x3040B0;
constexpr uint32_t kMouth = 0x201878;
constexpr int32_t kFine = 4;

// A canvas kFine times as fine as the box, its shapes placed by the head: (x, y) in head radii from its
// centre.
class cBustCanvas {
 public:
  cBustCanvas(int32_t width, int32_t height) : image_(Side(width), Side(height)) {
    const double w = image_.width, h = image_.height;
    cy_ = 0.44 * h;
    ry_ = std::min(0.34 * h, 0.42 * w);
    rx_ = 0.86 * ry_;
    cx_ = 0.5 * w;
  }
  sRgbaImage& Image() { return image_; }
  double Width() const { return image_.width; }
  double Height() const { return image_.height; }
  double HeadX(double x) const { return cx_ + x * rx_; }
  double HeadY(double y) const { return cy_ + y * ry_; }
  // An ellipse at a head point, its radii in head radii.
  void Oval(double x, double y, double radiusX, double radiusY, uint32_t colour) {
    Round(HeadX(x), HeadY(y), radiusX * rx_, radiusY * ry_, colour);
  }
  // An ellipse in canvas pixels.
  void Round(double x, double y, double radiusX, double radiusY, uint32_t colour) {
    FillEllipse(image_, Pixel(x), Pixel(y), std::max(1, Pixel(radiusX)), std::max(1, Pixel(radiusY)), colour);
  }
  // A line between head points, its thickness in head radii.
  void Stroke(double x0, double y0, double x1, double y1, double thickness, uint32_t colour) {
    DrawLine(image_, Pixel(HeadX(x0)), Pixel(HeadY(y0)), Pixel(HeadX(x1)), Pixel(HeadY(y1)),
             std::max(1, Pixel(thickness * ry_)), colour);
  }

 private:
  static uint32_t Side(int32_t side) { return static_cast<uint32_t>(std::max(side, 1) * kFine); }
  static int32_t Pixel(double v) { return static_cast<int32_t>(std::lround(v)); }

  sRgbaImage image_;
  double cx_ = 0, cy_ = 0, rx_ = 0, ry_ = 0;
};

// How wide the shoulders stand by build.
double ShoulderWidth(Build body) {
  static constexpr double kWidths[] = {1.0, 0.86, 1.16, 0.78, 1.3};
  return kWidths[static_cast<size_t>(body)];
}

// The shoulders in the clothes' colour, lit from the upper left, with a round neckline (a raised collar for a
// coat, plates for the giant's armour).
void DrawShoulders(cBustCanvas& canvas, const sCharacterLook& look) {
  const double w = canvas.Width(), h = canvas.Height();
  const double top = canvas.HeadY(0.92),
               half = std::min(0.48 * w, (canvas.HeadX(2.3) - canvas.HeadX(0)) * ShoulderWidth(look.Body));
  canvas.Round(w / 2, top + 0.3 * h, half * 0.36, 0.3 * h, kSkin);
  canvas.Round(w / 2, top + 0.32 * h, half, 0.32 * h, Shade(look.Colour, 70));
  canvas.Round(w / 2 - half * 0.08, top + 0.33 * h, half * 0.9, 0.3 * h, look.Colour);
  if (look.Clothes == Dress::kLong) {
    for (const double side : {-1.0, 1.0})
      canvas.Stroke(side * 0.2, 1.0, side * 0.7, 1.9, 0.14, Shade(look.Colour, 60));
  }
  if (look.Body == Build::kGiant) {
    for (const double side : {-1.0, 1.0}) canvas.Oval(side * 1.5, 1.3, 0.5, 0.3, Shade(look.Colour, 125));
  }
  canvas.Oval(0, 0.95, 0.52, 0.3, Shade(look.Colour, 130));
  canvas.Oval(0, 0.9, 0.4, 0.26, Shade(kSkin, 90));
}

// What stands behind the head: a hood, long hair falling to the shoulders, or the back of short hair and its
// buns.
void DrawBackHair(cBustCanvas& canvas, const sCharacterLook& look) {
  if (look.Headwear == Hat::kHood) {
    canvas.Oval(0, 0.1, 1.34, 1.3, look.HatColour);
    return;
  }
  if (look.Style == 1) {
    canvas.Oval(0, 0.45, 1.28, 1.35, look.Hair);
    canvas.Oval(0, 0.5, 1.12, 1.2, Shade(look.Hair, 85));
    return;
  }
  if (look.Style == 2) {
    for (const double side : {-1.0, 1.0}) {
      canvas.Oval(side * 0.98, -0.6, 0.42, 0.4, look.Hair);
      canvas.Oval(side * 0.78, -0.4, 0.12, 0.12, Shade(look.Colour, 120));
    }
  }
  if (look.Style == 4) {
    for (const double x : {-0.7, -0.25, 0.25, 0.7}) canvas.Stroke(x, -0.6, x * 1.4, -1.3, 0.22, look.Hair);
  }
  if (look.Style != 3) canvas.Oval(0, -0.12, 1.1, 1.02, look.Hair);
}

// A hat over the hair: a cap with its brim, a wide hat, a helmet with a visor or the front of a hood; the
// hair shows under it at the sides (or on the forehead under a hood).
void DrawHat(cBustCanvas& canvas, const sCharacterLook& look) {
  const uint32_t hat = look.HatColour;
  if (look.Headwear == Hat::kHood) {
    canvas.Oval(0, -0.62, 0.7, 0.2, look.Hair);
    canvas.Oval(0, -0.92, 1.12, 0.34, hat);
    for (const double side : {-1.0, 1.0}) canvas.Oval(side * 0.98, 0, 0.22, 0.8, hat);
    return;
  }
  for (const double side : {-1.0, 1.0}) canvas.Oval(side * 0.86, -0.2, 0.24, 0.36, look.Hair);
  switch (look.Headwear) {
    case Hat::kCap:
      canvas.Oval(0, -0.7, 1.06, 0.5, hat);
      canvas.Oval(-0.3, -0.88, 0.32, 0.14, Shade(hat, 130));
      canvas.Oval(0.42, -0.3, 0.86, 0.11, Shade(hat, 65));
      break;
    case Hat::kWide:
      canvas.Oval(0, -0.52, 1.9, 0.24, Shade(hat, 80));
      canvas.Oval(0, -0.9, 0.92, 0.5, hat);
      canvas.Oval(0, -0.62, 0.94, 0.1, Shade(hat, 55));
      break;
    default:  // a helmet, a crest of hair on its top
      canvas.Oval(0, -1.18, 0.18, 0.3, look.Hair);
      canvas.Oval(0, -0.5, 1.12, 0.72, hat);
      canvas.Oval(-0.3, -0.86, 0.3, 0.14, Shade(hat, 140));
      canvas.Oval(0, -0.2, 0.96, 0.12, 0x303030);
      break;
  }
}

// The hair over the forehead, or the hat with the hair showing under it.
void DrawTopHair(cBustCanvas& canvas, const sCharacterLook& look) {
  if (look.Headwear != Hat::kNone) return DrawHat(canvas, look);
  const uint32_t lit = Shade(look.Hair, 135);
  switch (look.Style) {
    case 1:  // parted in the middle, locks beside the face
      canvas.Oval(-0.45, -0.66, 0.64, 0.48, look.Hair);
      canvas.Oval(0.45, -0.66, 0.64, 0.48, look.Hair);
      for (const double side : {-1.0, 1.0}) canvas.Oval(side * 0.92, 0.15, 0.2, 0.62, look.Hair);
      canvas.Oval(-0.45, -0.8, 0.3, 0.12, lit);
      break;
    case 2:  // drawn back smooth
      canvas.Oval(0, -0.66, 1.0, 0.46, look.Hair);
      canvas.Oval(-0.3, -0.82, 0.4, 0.12, lit);
      break;
    case 3:  // a bald crown, the hair left over the ears
      for (const double side : {-1.0, 1.0}) canvas.Oval(side * 0.9, -0.25, 0.26, 0.42, look.Hair);
      canvas.Oval(-0.3, -0.72, 0.3, 0.12, Shade(kSkin, 112));
      break;
    case 4:  // standing up in spikes
      canvas.Oval(0, -0.7, 1.0, 0.42, look.Hair);
      for (const double x : {-0.55, 0.0, 0.55}) canvas.Stroke(x, -0.7, x * 1.2, -1.25, 0.2, look.Hair);
      break;
    default:  // a fringe swept to one side
      canvas.Oval(0, -0.68, 1.02, 0.48, look.Hair);
      canvas.Oval(-0.5, -0.42, 0.48, 0.3, look.Hair);
      canvas.Oval(0.2, -0.86, 0.4, 0.12, lit);
      break;
  }
}

void DrawEyes(cBustCanvas& canvas, const sCharacterLook& look, Mood mood) {
  const uint32_t brows = Shade(look.Hair, 80);
  for (const double side : {-1.0, 1.0}) {
    if (mood == Mood::kGone) {
      canvas.Stroke(side * 0.2, -0.28, side * 0.56, -0.14, 0.08, brows);
      canvas.Stroke(side * 0.24, 0.1, side * 0.52, 0.12, 0.06, kInk);
      continue;
    }
    const double raise = mood == Mood::kGlad ? 0.05 : 0;
    canvas.Stroke(side * 0.2, -0.2 - raise, side * 0.56, -0.18 - raise, 0.08, brows);
    if (look.Extra == 1) {  // glasses: dark rims, a bridge between them
      canvas.Oval(side * 0.38, 0.08, 0.28, 0.23, 0x303030);
      canvas.Oval(side * 0.38, 0.08, 0.22, 0.17, Shade(kSkin, 108));
      canvas.Stroke(side * 0.1, 0.04, 0, 0.04, 0.05, 0x303030);
    }
    canvas.Oval(side * 0.38, 0.08, 0.17, 0.13, 0xF8F8F8);
    canvas.Oval(side * 0.38 + 0.04, 0.1, 0.09, 0.11, kInk);
    canvas.Oval(side * 0.38 + 0.01, 0.05, 0.03, 0.03, 0xFFFFFF);
  }
}

void DrawMouth(cBustCanvas& canvas, const sCharacterLook& look, Mood mood) {
  switch (mood) {
    case Mood::kGlad:
      for (const double side : {-1.0, 1.0}) canvas.Oval(side * 0.56, 0.4, 0.16, 0.1, 0x9898F0);
      canvas.Oval(0, 0.54, 0.34, 0.22, kMouth);
      canvas.Oval(0, 0.5, 0.28, 0.1, 0xF8F8F8);
      canvas.Oval(0, 0.41, 0.4, 0.16, kSkin);
      break;
    case Mood::kGone:
      canvas.Oval(0, 0.7, 0.24, 0.12, kLips);
      canvas.Oval(0, 0.78, 0.3, 0.12, kSkin);
      break;
    case Mood::kCalm:
      canvas.Stroke(-0.2, 0.58, 0.2, 0.56, 0.07, kLips);
      break;
  }
  if (look.Extra == 3) {
    for (const double side : {-1.0, 1.0}) canvas.Oval(side * 0.18, 0.45, 0.2, 0.08, look.Hair);
  }
}

// The fine canvas smoothed into the box: each pixel the mean of the drawn fine pixels over it, laid over
// what the image holds by how many were drawn; on a transparent pixel only when at least half were.
void SmoothInto(sRgbaImage& image, int32_t left, int32_t top, const sRgbaImage& fine) {
  const auto width = static_cast<int32_t>(fine.width) / kFine,
             height = static_cast<int32_t>(fine.height) / kFine;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int32_t ix = left + x, iy = top + y;
      if (ix < 0 || iy < 0 || ix >= static_cast<int32_t>(image.width) ||
          iy >= static_cast<int32_t>(image.height))
        continue;
      std::array<uint32_t, 3> sum{};
      uint32_t drawn = 0;
      for (int32_t fy = 0; fy < kFine; ++fy) {
        for (int32_t fx = 0; fx < kFine; ++fx) {
          const uint32_t pixel = fine.pixels[static_cast<size_t>(y * kFine + fy) * fine.width +
                                             static_cast<size_t>(x * kFine + fx)];
          if (!(pixel >> 24)) continue;
          ++drawn;
          for (uint32_t c = 0; c < 3; ++c) sum[c] += pixel >> (8 * c) & 0xFF;
        }
      }
      if (!drawn) continue;
      uint32_t& target = image.At(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy));
      const bool under = target >> 24;
      if (!under && drawn * 2 < kFine * kFine) continue;
      const uint32_t weight = under ? drawn : kFine * kFine, all = kFine * kFine;
      uint32_t mixed = 0;
      for (uint32_t c = 0; c < 3; ++c) {
        const uint32_t mean = sum[c] / drawn, below = target >> (8 * c) & 0xFF;
        mixed |= ((mean * weight + below * (all - weight)) / all) << (8 * c);
      }
      target = mixed | kOpaque;
    }
  }
}

}  // namespace

sCharacterLook LookOf(uint32_t character) {
  using enum Build;
  using enum Hat;
  using enum Dress;
  // Hair colours; the clothes each of its own hue or shade.
  constexpr uint32_t kBlack = 0x181818, kDarkBrown = 0x103050, kAuburn = 0x1838A8, kBlonde = 0x50C8F0,
                     kGrey = 0xB0B0B0, kGinger = 0x2070E0, kSilver = 0xD8D0C8, kBrown = 0x2050A0,
                     kCrimson = 0x4020A0;
  constexpr uint32_t kDenim = 0x804020, kDarkTrousers = 0x282828, kGreyTrousers = 0x686868,
                     kBrownTrousers = 0x204060, kStockings = 0xE0E0E8;
  static constexpr sCharacterLook kLooks[19] = {
      {kBlack, 0x2020D0, kDenim, 0, kNormal, kNone, 0, kTrousers, 0},                   // red shirt
      {kDarkBrown, 0x902070, kDarkTrousers, 0, kTall, kNone, 0, kTrousers, 1},          // purple suit
      {kBlack, 0xE0D040, kStockings, 1, kTall, kNone, 0, kSkirt, 0},                    // cyan dress
      {kCrimson, 0xA020E0, kStockings, 2, kStout, kNone, 0, kSkirt, 4},                 // magenta gown
      {kGrey, 0x206050, kBrownTrousers, 3, kNormal, kWide, 0x60C0E0, kTrousers, 3},     // olive, straw hat
      {kBlack, 0x20D8F8, kStockings, 2, kSmall, kNone, 0, kSkirt, 2},                   // yellow frock
      {kBlack, 0x305080, kGreyTrousers, 0, kTall, kNone, 0, kTrousers, 1},              // brown suit
      {kBlonde, 0x40B040, kStockings, 1, kTall, kNone, 0, kSkirt, 4},                   // green dress
      {kGinger, 0x1080F0, kDenim, 4, kSmall, kNone, 0, kTrousers, 2},                   // orange
      {kDarkBrown, 0x909020, kGreyTrousers, 0, kNormal, kCap, 0x505010, kTrousers, 0},  // teal, cap
      {kSilver, 0x989898, 0x505050, 4, kGiant, kHelmet, 0x606060, kTrousers, 0},        // steel
      {kSilver, 0x30E0A0, kStockings, 0, kSmall, kNone, 0, kTrousers, 0},               // lime romper
      {kBlack, 0x601818, 0x401010, 0, kTall, kHood, 0x401010, kTrousers, 0},            // navy, hood
      {kBrown, 0x5070F0, kStockings, 0, kStout, kNone, 0, kSkirt, 4},                   // salmon
      {kGrey, 0x181818, kDarkTrousers, 1, kTall, kWide, 0x101010, kLong, 0},            // black cloak
      {kAuburn, 0xE090C0, kStockings, 1, kNormal, kNone, 0, kSkirt, 0},                 // lavender
      {kGrey, 0xF0F0F0, kGreyTrousers, 3, kNormal, kNone, 0, kLong, 1},                 // white coat
      {kBlack, 0xB05020, 0x602010, 0, kStout, kCap, 0x402010, kTrousers, 3},            // blue uniform
      {kDarkBrown, 0x7098A8, kBrownTrousers, 0, kNormal, kNone, 0, kTrousers, 0},       // the fallback
  };
  return kLooks[std::min<uint32_t>(character, 18)];
}

void DrawBust(sRgbaImage& image, int32_t left, int32_t top, int32_t width, int32_t height, uint32_t character,
              Mood mood) {
  if (width <= 0 || height <= 0) return;
  const sCharacterLook look = LookOf(character);
  cBustCanvas canvas(width, height);
  DrawBackHair(canvas, look);
  DrawShoulders(canvas, look);
  for (const double side : {-1.0, 1.0}) {
    canvas.Oval(side * 0.98, 0.12, 0.2, 0.24, Shade(kSkin, 92));
    if (look.Extra == 4) canvas.Oval(side * 0.98, 0.42, 0.09, 0.09, 0x30C0F0);
  }
  canvas.Oval(0, 0, 1, 1, kSkin);
  canvas.Oval(0.3, 0.3, 0.6, 0.62, Shade(kSkin, 96));
  canvas.Oval(-0.08, 0.1, 0.86, 0.86, kSkin);
  DrawTopHair(canvas, look);
  DrawEyes(canvas, look, mood);
  canvas.Oval(0.05, 0.32, 0.1, 0.08, Shade(kSkin, 82));
  if (look.Extra == 2) {
    for (const double side : {-1.0, 1.0}) {
      for (const double x : {0.34, 0.48, 0.62})
        canvas.Oval(side * x, 0.3 + (x == 0.48 ? 0.06 : 0), 0.035, 0.035, 0x5078B0);
    }
  }
  DrawMouth(canvas, look, mood);
  if (look.Headwear == Hat::kHood) canvas.Oval(0, 0.74, 0.8, 0.32, look.HatColour);  // a mask over the mouth
  SmoothInto(image, left, top, canvas.Image());
}

void Greyed(sRgbaImage& image, int32_t percent) {
  for (uint32_t& pixel : image.pixels) {
    if (!(pixel >> 24)) continue;
    const uint32_t grey = ((pixel & 0xFF) * 3 + (pixel >> 8 & 0xFF) * 6 + (pixel >> 16 & 0xFF)) / 10;
    pixel = (pixel & 0xFF000000) | Shade(grey * 0x010101, percent);
  }
}

}  // namespace tools
