// The state icons, 16 x 18 each, drawn pixel by pixel on a rounded light tile.
#include "tools/state_icon_art.h"

#include <initializer_list>
#include <utility>

#include "tools/iso_art.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

// Every icon has this size, and the glyph code below draws in these coordinates. The three ground
// colours are also used inside the glyphs to cut shapes, so each cut only blends in on its own
// range's tile.
constexpr int32_t kWidth = 16, kHeight = 18;
constexpr uint32_t kEdge = 0x202020, kWhite = 0xF8F8F8, kGrey = 0x909090, kDark = 0x303030;
constexpr uint32_t kConditionGround = 0xE8F0F8, kGodGround = 0xD0F0F8, kOtherGround = 0xF0E0C8;
constexpr uint32_t kRed = 0x3030E0, kGold = 0x20C0F0, kGreen = 0x30A030, kBlue = 0xE08030;

// Rows of a small glyph, a bit per pixel from the left (bit 7).
void DrawBits(sRgbaImage& image, int32_t left, int32_t top, std::initializer_list<uint8_t> rows,
              uint32_t colour) {
  // Each byte is one row, drawn from top down. Only bits 7 to 0 are read, so a glyph is at most 8
  // pixels wide. For example, 0x70 at left 9 lights x 10, 11 and 12.
  int32_t y = top;
  for (const uint8_t row : rows) {
    for (int32_t x = 0; x < 8; ++x) {
      if (row & (0x80 >> x)) FillBox(image, left + x, y, 1, 1, colour);
    }
    ++y;
  }
}

// A shield narrowing to a point below.
void DrawShield(sRgbaImage& image, uint32_t colour) {
  // A dark 10 x 8 box with an 8 x 7 colour box inside leaves a one-pixel border on the top and
  // sides.
  FillBox(image, 3, 2, 10, 8, kEdge);
  FillBox(image, 4, 3, 8, 7, colour);
  // Each row below y 10 is one pixel narrower on each side. At row 3 (y 13), the edge spans x 6 to
  // 9 and the colour spans x 7 to 8.
  for (int32_t row = 0; row < 6; ++row) {
    FillBox(image, 3 + row, 10 + row, 10 - 2 * row, 1, kEdge);
    FillBox(image, 4 + row, 10 + row, 8 - 2 * row, 1, colour);
  }
  FillBox(image, 5, 4, 2, 6, Shade(colour, 140));
}

// The condition comes from frames 0 to 11. Any value outside 0 to 10 falls to the default ghost.
void DrawCondition(sRgbaImage& image, uint32_t condition) {
  switch (condition) {
    case 0:  // construction: a hard hat
      FillEllipse(image, 8, 11, 6, 6, kGold);
      // This covers the lower part of the gold disc to leave a dome. The brim and band are drawn
      // after it so they stay on top.
      FillBox(image, 1, 12, 14, 5, kConditionGround);
      FillBox(image, 7, 5, 2, 7, Shade(kGold, 125));
      FillBox(image, 1, 11, 14, 2, Shade(kGold, 75));
      FillBox(image, 4, 14, 8, 2, 0x606060);
      break;
    case 1:  // invincible: a golden star burst
      DrawLine(image, 8, 2, 8, 15, 2, kGold);
      DrawLine(image, 2, 9, 14, 9, 2, kGold);
      DrawLine(image, 4, 5, 12, 13, 1, Shade(kGold, 80));
      DrawLine(image, 12, 5, 4, 13, 1, Shade(kGold, 80));
      FillEllipse(image, 8, 9, 3, 3, kGold);
      FillEllipse(image, 7, 8, 1, 1, kWhite);
      break;
    case 2:  // floating: a balloon on its string
      DrawLine(image, 8, 12, 9, 16, 1, 0x606060);
      FillEllipse(image, 8, 7, 5, 6, kRed);
      FillBox(image, 7, 12, 3, 2, Shade(kRed, 70));
      FillBox(image, 5, 4, 2, 3, kWhite);
      break;
    case 3:  // road hog: a fast car
      FillBox(image, 1, 8, 14, 5, kRed);
      FillBox(image, 4, 5, 7, 4, kRed);
      FillBox(image, 5, 6, 2, 2, 0xF0D0A0);
      FillBox(image, 8, 6, 2, 2, 0xF0D0A0);
      FillBox(image, 13, 9, 2, 2, 0x60E0F8);
      FillEllipse(image, 4, 13, 2, 2, kDark);
      FillEllipse(image, 12, 13, 2, 2, kDark);
      break;
    case 4:  // missing: a figure's outline and a question mark
      FillEllipse(image, 6, 6, 3, 3, 0xB0B0B0);
      FillEllipse(image, 6, 14, 4, 4, 0xB0B0B0);
      DrawBits(image, 9, 3, {0x70, 0x88, 0x08, 0x10, 0x20, 0x20, 0x00, 0x20}, kRed);
      // The same glyph is drawn again one pixel to the right, which makes the question mark two
      // pixels thick.
      DrawBits(image, 10, 3, {0x70, 0x88, 0x08, 0x10, 0x20, 0x20, 0x00, 0x20}, kRed);
      break;
    case 5:  // hospital: a red cross
      FillBox(image, 6, 3, 4, 12, kRed);
      FillBox(image, 2, 7, 12, 4, kRed);
      break;
    case 6:  // jail: bars
      FillBox(image, 2, 2, 12, 14, 0x404040);
      for (const int32_t x : {3, 7, 11}) FillBox(image, x, 2, 2, 14, 0xB8B8B8);
      FillBox(image, 2, 2, 12, 2, 0x909090);
      FillBox(image, 2, 14, 12, 2, 0x909090);
      break;
    case 7:  // faint: a dizzy head with stars
      FillEllipse(image, 8, 11, 5, 5, 0x98C8F0);
      DrawLine(image, 5, 10, 7, 12, 1, kDark);
      DrawLine(image, 7, 10, 5, 12, 1, kDark);
      DrawLine(image, 9, 10, 11, 12, 1, kDark);
      DrawLine(image, 11, 10, 9, 12, 1, kDark);
      // Each star is a plus of three pixels each way, centred on (x, y).
      for (const auto& [x, y] : {std::pair{3, 3}, std::pair{8, 2}, std::pair{13, 4}}) {
        FillBox(image, x - 1, y, 3, 1, kGold);
        FillBox(image, x, y - 1, 1, 3, kGold);
      }
      break;
    case 8:  // sleepwalking: the moon and a z
      FillEllipse(image, 7, 10, 5, 5, kGold);
      // A ground-coloured disc, offset up and to the right, cuts the gold disc into a crescent.
      FillEllipse(image, 9, 8, 4, 4, kConditionGround);
      DrawBits(image, 10, 2, {0xF0, 0x20, 0x40, 0xF0}, 0x804020);
      break;
    case 9:  // frozen: a snowflake
      // Each pair is a half-span through the centre (8, 9). The pair (6, 4) draws from (2, 5) to
      // (14, 13).
      for (const auto& [dx, dy] : {std::pair{0, 7}, std::pair{6, 4}, std::pair{6, -4}}) {
        DrawLine(image, 8 - dx, 9 - dy, 8 + dx, 9 + dy, 2, 0xF0A040);
      }
      FillEllipse(image, 8, 9, 2, 2, kWhite);
      break;
    case 10:  // rogue: a mask
      FillEllipse(image, 5, 9, 4, 3, kDark);
      FillEllipse(image, 11, 9, 4, 3, kDark);
      FillBox(image, 1, 7, 14, 2, kDark);
      FillBox(image, 4, 9, 2, 1, kWhite);
      FillBox(image, 10, 9, 2, 1, kWhite);
      break;
    // Grey shapes are drawn first and white ones a pixel smaller go over them, leaving a grey
    // outline.
    default:  // invisible: a ghost
      FillEllipse(image, 8, 8, 6, 6, kGrey);
      FillBox(image, 2, 8, 13, 8, kGrey);
      FillEllipse(image, 8, 8, 5, 5, kWhite);
      FillBox(image, 3, 8, 11, 7, kWhite);
      for (const int32_t x : {5, 8, 11}) FillBox(image, x, 14, 1, 2, 0xC8D0D8);
      FillBox(image, 6, 7, 1, 2, kDark);
      FillBox(image, 10, 7, 1, 2, kDark);
      break;
  }
}

// The god comes from frame minus 12, which is 0 to 7. Value 7 and anything above it draw the
// earth.
void DrawGod(sRgbaImage& image, uint32_t god) {
  switch (god) {
    case 0:  // wealth: a gold coin
      FillEllipse(image, 8, 9, 6, 6, Shade(kGold, 70));
      FillEllipse(image, 8, 9, 5, 5, kGold);
      FillEllipse(image, 8, 9, 3, 3, Shade(kGold, 80));
      FillBox(image, 7, 8, 3, 3, Shade(kGold, 130));
      break;
    case 1:  // fortune: a four-leaf clover
      DrawLine(image, 8, 10, 11, 16, 1, Shade(kGreen, 70));
      for (const auto& [x, y] : {std::pair{5, 6}, std::pair{11, 6}, std::pair{5, 11}, std::pair{11, 11}})
        FillEllipse(image, x, y, 3, 3, kGreen);
      FillBox(image, 7, 8, 3, 2, Shade(kGreen, 130));
      break;
    case 2:  // poverty: an empty, patched purse
      FillEllipse(image, 8, 11, 6, 5, 0x306090);
      FillBox(image, 6, 3, 5, 4, 0x306090);
      FillBox(image, 5, 6, 7, 1, 0x204060);
      FillBox(image, 9, 10, 4, 4, 0x90A0A8);
      FillBox(image, 9, 10, 4, 1, 0x707880);
      break;
    case 3:  // bad luck: a raining cloud
      FillEllipse(image, 6, 7, 4, 3, 0x505050);
      FillEllipse(image, 10, 6, 4, 4, 0x606060);
      FillBox(image, 3, 7, 11, 3, 0x505050);
      for (const int32_t x : {4, 8, 12}) DrawLine(image, x, 12, x - 1, 15, 1, 0xE0A040);
      break;
    case 4:  // death: a skull
      FillEllipse(image, 8, 7, 7, 6, kGrey);
      FillBox(image, 4, 11, 9, 5, kGrey);
      // The white fill is one pixel inside the grey, so the grey stays as the skull's outline.
      FillEllipse(image, 8, 7, 6, 5, kWhite);
      FillBox(image, 5, 11, 7, 4, kWhite);
      FillEllipse(image, 6, 8, 1, 1, kDark);
      FillEllipse(image, 10, 8, 1, 1, kDark);
      for (const int32_t x : {6, 8, 10}) FillBox(image, x, 13, 1, 2, kDark);
      break;
    case 5:  // angel: wings under a halo
      FillEllipse(image, 4, 11, 4, 6, kGrey);
      FillEllipse(image, 12, 11, 4, 6, kGrey);
      FillEllipse(image, 4, 11, 3, 5, kWhite);
      FillEllipse(image, 12, 11, 3, 5, kWhite);
      FillEllipse(image, 8, 10, 2, 3, 0x98C8F0);
      FillEllipse(image, 8, 3, 5, 2, kGold);
      // A smaller ellipse of a lighter colour hollows the gold halo into a ring.
      FillEllipse(image, 8, 3, 3, 1, 0xE8F0F8);
      break;
    case 6:  // devil: a red head with horns
      DrawLine(image, 4, 6, 2, 1, 2, kDark);
      DrawLine(image, 12, 6, 14, 1, 2, kDark);
      FillEllipse(image, 8, 10, 6, 6, 0x2020C8);
      FillBox(image, 5, 8, 2, 2, 0x20E0F8);
      FillBox(image, 10, 8, 2, 2, 0x20E0F8);
      FillBox(image, 6, 13, 5, 1, kDark);
      break;
    default:  // earth: a mountain over green land
      FillBox(image, 1, 12, 14, 4, kGreen);
      // Integer division widens the slope step by step. Row 5 spans x 5 to 11 (left 8 - 3, width 1
      // + 6), and row 9 spans x 3 to 13.
      for (int32_t row = 0; row < 10; ++row)
        FillBox(image, 8 - row * 6 / 10, 3 + row, 1 + row * 12 / 10, 1, 0x305080);
      FillBox(image, 7, 3, 3, 2, kWhite);
      break;
  }
}

// The value is frame minus 20. Value 3 and anything above it draw the umbrella, so frames past 23
// also give insurance.
void DrawOther(sRgbaImage& image, uint32_t other) {
  switch (other) {
    case 0:  // a follower: a paw print
      FillEllipse(image, 8, 11, 4, 3, 0x305070);
      for (const auto& [x, y] : {std::pair{3, 6}, std::pair{6, 4}, std::pair{10, 4}, std::pair{13, 6}})
        FillEllipse(image, x, y, 2, 2, 0x305070);
      break;
    case 1:  // an alliance: two linked rings
      FillEllipse(image, 6, 9, 5, 5, kGold);
      // The ground-coloured centres hollow the discs into rings. The gold box drawn last crosses
      // over the blue ring so the two interlock.
      FillEllipse(image, 6, 9, 3, 3, kOtherGround);
      FillEllipse(image, 10, 9, 5, 5, kBlue);
      FillEllipse(image, 10, 9, 3, 3, kOtherGround);
      FillBox(image, 8, 12, 2, 2, kGold);
      break;
    case 2:  // a protection: a blue shield
      DrawShield(image, kBlue);
      break;
    default:  // insurance: an umbrella
      FillEllipse(image, 8, 8, 7, 5, kRed);
      // This covers the lower half of the canopy. The three small ground ellipses then scallop its
      // edge.
      FillBox(image, 1, 8, 15, 6, kOtherGround);
      for (const int32_t x : {3, 8, 13}) FillEllipse(image, x, 8, 2, 1, kOtherGround);
      FillBox(image, 8, 5, 1, 10, kDark);
      FillBox(image, 6, 14, 2, 1, kDark);
      FillBox(image, 6, 13, 1, 1, kDark);
      break;
  }
}

}  // namespace

// The entry argument is ignored. Only the frame picks the tile colour and the glyph.
sDrawnFrame StateIconFrame(uint32_t, uint32_t frame) {
  sRgbaImage image(kWidth, kHeight);
  const uint32_t ground = frame < 12 ? kConditionGround : frame < 20 ? kGodGround : kOtherGround;
  // The two dark boxes are offset by one pixel, which leaves the four corner pixels unpainted and
  // rounds the tile.
  FillBox(image, 1, 0, kWidth - 2, kHeight, kEdge);
  FillBox(image, 0, 1, kWidth, kHeight - 2, kEdge);
  // The ground goes down before the glyph. Glyphs that cut shapes with a ground colour depend on
  // that order.
  FillBox(image, 1, 1, kWidth - 2, kHeight - 2, ground);
  // Frames 12 to 19 are rebased to 0 to 7, and frames from 20 up are rebased from 0, before they
  // are drawn.
  if (frame < 12) {
    DrawCondition(image, frame);
  } else if (frame < 20) {
    DrawGod(image, frame - 12);
  } else {
    DrawOther(image, frame - 20);
  }
  return {image, 0, 0};
}

}  // namespace tools
