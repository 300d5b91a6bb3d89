// The characters' portraits.
#include "tools/portrait_art.h"

#include "client/core/team_colours.h"
#include "tools/face_art.h"
#include "tools/iso_art.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

constexpr uint32_t kBorder = 0x181818;
constexpr uint32_t kColours = client::kTeamColours.size();

// The ready screen's portrait: its size and its place from the screen's position, so that it is centred 250
// pixels right of it, above the name written 130 pixels down.
constexpr int32_t kReadyWidth = 140, kReadyHeight = 122;
// 250 − 140/2 gives 180, so the 140-pixel-wide portrait spans x 180 to 319 and its middle falls
// 250 pixels right of the screen's position.
constexpr int16_t kReadyX = 250 - kReadyWidth / 2, kReadyY = 4;

// A box with corners rounded by the radius.
void FillRoundBox(sRgbaImage& image, int32_t left, int32_t top, int32_t width, int32_t height, int32_t radius,
                  uint32_t colour) {
  // Two crossed boxes cover all but the four corner squares, and a circle centred at each corner's
  // inner point rounds them off; this needs width and height of at least twice the radius.
  FillBox(image, left + radius, top, width - 2 * radius, height, colour);
  FillBox(image, left, top + radius, width, height - 2 * radius, colour);
  for (const int32_t x : {left + radius, left + width - 1 - radius}) {
    for (const int32_t y : {top + radius, top + height - 1 - radius})
      FillEllipse(image, x, y, radius, radius, colour);
  }
}

// A ground of the colour, lighter at the top, framed dark and rounded.
void DrawCard(sRgbaImage& image, uint32_t colour, int32_t radius) {
  const auto w = static_cast<int32_t>(image.width), h = static_cast<int32_t>(image.height);
  FillRoundBox(image, 0, 0, w, h, radius, kBorder);
  // A mask only: its set pixels mark the rounded area one pixel in, so the gradient below fills
  // that area and leaves a one-pixel rim of kBorder all round.
  sRgbaImage inside(image.width, image.height);
  FillRoundBox(inside, 1, 1, w - 2, h - 2, radius - 1, kBorder);
  for (uint32_t y = 0; y < image.height; ++y) {
    // The shade factor falls from 135 at row 0 toward 80 at the bottom; for a height of 122, row
    // 61 gives 135 − 3355/122 = 135 − 27 = 108.
    const uint32_t row = Shade(colour, 135 - 55 * static_cast<int32_t>(y) / h) | kOpaque;
    for (uint32_t x = 0; x < image.width; ++x) {
      if (inside.At(x, y)) image.At(x, y) = row;
    }
  }
}

// A round badge with a mark: an hourglass (waiting), a tick (ready) or a cross (gone).
void DrawBadge(sRgbaImage& image, int32_t cx, int32_t cy, uint32_t frame) {
  static constexpr uint32_t kBadges[3] = {0x20A0E8, 0x30B040, 0x3838C0};
  FillEllipse(image, cx, cy, 13, 13, kBorder);
  FillEllipse(image, cx, cy, 11, 11, kBadges[frame % 3]);
  // A small lighter ellipse up and left of centre, drawn before the mark so the mark stays on top.
  FillEllipse(image, cx - 3, cy - 4, 5, 3, Shade(kBadges[frame % 3], 130));
  const uint32_t white = 0xF8F8F8;
  switch (frame % 3) {
    case 0:
      // Hourglass: bars at the top and bottom, then upper rows narrowing from 11 pixels at cy − 6
      // to 1 at cy − 1 and lower rows widening from 1 at cy to 11 at cy + 5.
      FillBox(image, cx - 6, cy - 8, 13, 2, white);
      FillBox(image, cx - 6, cy + 7, 13, 2, white);
      for (int32_t row = 0; row < 6; ++row) {
        FillBox(image, cx - 5 + row, cy - 6 + row, 11 - 2 * row, 1, white);
        FillBox(image, cx - row, cy + row, 2 * row + 1, 1, white);
      }
      break;
    case 1:
      DrawLine(image, cx - 6, cy, cx - 2, cy + 5, 3, white);
      DrawLine(image, cx - 2, cy + 5, cx + 6, cy - 5, 3, white);
      break;
    default:
      DrawLine(image, cx - 5, cy - 5, cx + 5, cy + 5, 3, white);
      DrawLine(image, cx - 5, cy + 5, cx + 5, cy - 5, 3, white);
      break;
  }
}

// A small face of the character on a framed ground of its colour.
sRgbaImage SmallFace(uint32_t width, uint32_t height, uint32_t character, Mood mood) {
  sRgbaImage image(width, height);
  const auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  const uint32_t colour = LookOf(character).Colour;
  FillBox(image, 0, 0, w, h, kBorder);
  // The upper half takes the twice-paled colour; the lower half, from h/2 for h − h/2 − 1 rows,
  // takes the once-paled one and stops above the bottom border row (for h = 16, rows 8 to 14).
  FillBox(image, 1, 1, w - 2, h - 2, Pale(Pale(colour)));
  FillBox(image, 1, h / 2, w - 2, h - h / 2 - 1, Pale(colour));
  DrawBust(image, 1, 1, w - 2, h - 2, character, mood);
  return image;
}

// Frames past the colours come in pairs per character: kColours + 2c calm, kColours + 2c + 1 glad.
// The unsigned subtraction needs frame ≥ kColours, which every caller checks first.
Mood FaceMood(uint32_t frame) {
  return (frame - kColours) % 2 ? Mood::kGlad : Mood::kCalm;
}

}  // namespace

sRgbaImage PortraitImage(uint32_t width, uint32_t height, uint32_t colour, uint32_t character) {
  sRgbaImage image(width, height);
  const auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  FillBox(image, 0, 0, w, h, 0x202020);
  FillBox(image, 1, 1, w - 2, h - 2, Shade(colour, 120));
  FillBox(image, 2, 2, w - 4, h - 4, colour);
  FillEllipse(image, w / 2, h / 2, w / 3, h / 3, Shade(colour, 108));
  DrawBust(image, 2, 2, w - 4, h - 4, character, Mood::kCalm);
  return image;
}

sDrawnFrame ReadyPortraitFrame(uint32_t entry, uint32_t frame) {
  const uint32_t character = entry - client::kPortraitEntryBase;
  const uint32_t colour = LookOf(character).Colour;
  sRgbaImage image(kReadyWidth, kReadyHeight);
  const uint32_t ground = Pale(colour);
  // Frame 0, waiting, gets a darker ground; ready and gone keep the pale one.
  DrawCard(image, frame == 0 ? Shade(ground, 80) : ground, 12);
  FillEllipse(image, kReadyWidth / 2, 52, 46, 42, Shade(ground, frame == 0 ? 95 : 118));
  static constexpr Mood kMoods[3] = {Mood::kCalm, Mood::kGlad, Mood::kGone};
  DrawBust(image, 8, 6, kReadyWidth - 16, kReadyHeight - 8, character, kMoods[frame % 3]);
  // Lower edge of the frame again over the shoulders.
  FillBox(image, 12, kReadyHeight - 2, kReadyWidth - 24, 2, kBorder);
  // Greying comes after the bust and frame but before the badge, so only the gone portrait loses
  // its colour while its badge keeps it.
  if (frame == 2) Greyed(image, 90);
  DrawBadge(image, kReadyWidth - 20, kReadyHeight - 20, frame);
  return {image, kReadyX, kReadyY};
}

sDrawnFrame TeamMateFrame(uint32_t, uint32_t frame) {
  // Face frames are placed at (3, 2) inside the strip; (frame − kColours) / 2 picks the character,
  // so both frames of a pair show the same one.
  if (frame >= kColours) return {SmallFace(22, 16, (frame - kColours) / 2, FaceMood(frame)), 3, 2};
  const uint32_t colour = client::kTeamColours[frame];
  sRgbaImage image(88, 20);
  FillRoundBox(image, 0, 0, 88, 20, 4, kBorder);
  FillRoundBox(image, 1, 1, 86, 18, 3, Pale(colour));
  FillBox(image, 4, 2, 80, 2, Pale(Pale(colour)));
  FillBox(image, 4, 16, 80, 2, Shade(Pale(colour), 85));
  return {image, 0, 0};
}

sDrawnFrame StockPortraitFrame(uint32_t, uint32_t frame) {
  if (frame >= kColours) return {SmallFace(14, 14, (frame - kColours) / 2, FaceMood(frame)), 11, 0};
  const uint32_t colour = client::kTeamColours[frame];
  sRgbaImage image(10, 14);
  FillBox(image, 0, 0, 10, 14, kBorder);
  FillBox(image, 1, 1, 8, 12, colour);
  FillBox(image, 2, 2, 3, 5, Pale(colour));
  FillBox(image, 1, 10, 8, 3, Shade(colour, 75));
  return {image, 0, 0};
}

sDrawnFrame RowBadgeFrame(uint32_t, uint32_t frame) {
  // Here each frame past the colours is a whole portrait of character frame − kColours on a fixed
  // ground, one frame per character rather than a pair.
  if (frame >= kColours) return {PortraitImage(44, 56, 0xC0D0E0, frame - kColours), 36, 2};
  const uint32_t colour = client::kTeamColours[frame];
  sRgbaImage image(24, 24);
  FillEllipse(image, 12, 12, 11, 11, kBorder);
  FillEllipse(image, 12, 12, 10, 10, colour);
  FillEllipse(image, 9, 8, 4, 3, Pale(colour));
  return {image, 8, 6};
}

}  // namespace tools
