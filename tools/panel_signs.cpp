// The panels' signs: the tabs' 16 x 12, the menu buttons' 20 x 20, the ping marks' 12 x 12, each drawn into
// the image at its corner.
#include "tools/panel_signs.h"

#include <algorithm>
#include <utility>

#include "tools/iso_art.h"
#include "tools/shape_art.h"
#include "tools/tile_art.h"

namespace tools {
namespace {

// The tab signs draw in 16 x 12, the menu buttons in 20 x 20 and the ping marks in 12 x 12, each
// from the top-left corner it is given. kInk and the raw 0xFFFFFF have equal channels, so they
// need no Rgb conversion.
constexpr int32_t kWidth = 16, kHeight = 12, kButton = 20, kPing = 12;
constexpr uint32_t kInk = 0x202020;

// There are two coin stacks, 3 coins at x + 5 and 2 at x + 11, each coin 3 pixels above the last
// (first stack: y + 10, y + 7, y + 4). The dark ellipse sits one pixel below the gold one to show
// a rim, and the later coins cover the earlier ones.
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

// The axes run along the left and bottom edges, a three-segment red line rises across them, and a
// triangle at the top right forms its arrowhead.
void DrawStocks(sRgbaImage& image, int32_t x, int32_t y) {
  FillBox(image, x, y, 1, kHeight, Rgb(0x505868));
  FillBox(image, x, y + kHeight - 1, kWidth, 1, Rgb(0x505868));
  DrawLine(image, x + 2, y + 9, x + 6, y + 5, 1, Rgb(0xD03020));
  DrawLine(image, x + 6, y + 5, x + 9, y + 7, 1, Rgb(0xD03020));
  DrawLine(image, x + 9, y + 7, x + 13, y + 3, 1, Rgb(0xD03020));
  FillPolygon(image, {{x + 16, y}, {x + 16, y + 6}, {x + 10, y}}, Rgb(0xD03020));
}

// Each fold is 6 wide and starts 5 further right, so neighbours share a column. The odd fold's
// corners are lifted the other way, so the folds tilt alternately.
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

// The handle is drawn first so the lens covers its inner end; the ink disc one pixel wider than
// the glass forms the rim.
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
  // Three grey text lines sit at rows 5, 7 and 9 beside the picture block.
  for (int32_t row = 5; row <= 9; row += 2) FillBox(image, x + 8, y + row, 5, 1, Rgb(0x909090));
}

void DrawSave(sRgbaImage& image, int32_t x, int32_t y) {
  FillBox(image, x + 2, y + 2, 16, 16, kInk);
  FillBox(image, x + 3, y + 3, 14, 14, Rgb(0x3060B0));
  // The grey shutter at the top has a blue slot cut back into it; the white label sits below with
  // two grey lines.
  FillBox(image, x + 6, y + 3, 8, 5, Rgb(0xC0C8D0));
  FillBox(image, x + 11, y + 4, 2, 3, Rgb(0x3060B0));
  FillBox(image, x + 5, y + 10, 10, 7, Rgb(0xF8F8F0));
  for (int32_t row = 12; row <= 14; row += 2) FillBox(image, x + 6, y + row, 8, 1, Rgb(0x9090A0));
}

void DrawLoad(sRgbaImage& image, int32_t x, int32_t y) {
  FillBox(image, x + 1, y + 4, 8, 3, Rgb(0xC09020));
  FillBox(image, x + 1, y + 6, 17, 11, Rgb(0xC09020));
  // The front of the folder is skewed 3 pixels, so its top edge overhangs the back to the right.
  FillPolygon(image, {{x + 4, y + 9}, {x + 20, y + 9}, {x + 17, y + 18}, {x + 1, y + 18}}, Rgb(0xF0C848));
  FillBox(image, x + 5, y + 10, 13, 1, Rgb(0xFFE898));
}

void DrawPause(sRgbaImage& image, int32_t x, int32_t y) {
  // Ink bars one pixel larger on each side outline the pale fills, and each fill's left column is
  // white as a highlight.
  FillBox(image, x + 4, y + 3, 5, 14, kInk);
  FillBox(image, x + 11, y + 3, 5, 14, kInk);
  for (const int32_t left : {5, 12}) {
    FillBox(image, x + left, y + 4, 3, 12, Rgb(0xD8D8E0));
    FillBox(image, x + left, y + 4, 1, 12, Rgb(0xFFFFFF));
  }
}

void DrawRanking(sRgbaImage& image, int32_t x, int32_t y) {
  const struct {
    int32_t left, top;
    uint32_t colour;
  } kSteps[] = {{7, 6, Rgb(0xF0C020)}, {1, 10, Rgb(0xC0C8D0)}, {13, 13, Rgb(0xC07838)}};
  for (const auto& step : kSteps) {
    // Every step reaches the base at y + 19, so its height is 19 - top. The gold step (top 6) is
    // 13 high with a 5 x 11 fill inside its 1-pixel ink border, the silver (top 10) 9 high and the
    // bronze (top 13) 6 high.
    FillBox(image, x + step.left, y + step.top, 7, 19 - step.top, kInk);
    FillBox(image, x + step.left + 1, y + step.top + 1, 5, 17 - step.top, step.colour);
  }
  DrawStar(image, x + 10, y + 3, 3, Rgb(0xF0C020));
}

void DrawGameInfo(sRgbaImage& image, int32_t x, int32_t y) {
  // An ink disc one pixel wider than the blue one outlines it; white boxes form the dot, the stem
  // and the foot of an "i".
  FillEllipse(image, x + 10, y + 10, 9, 9, kInk);
  FillEllipse(image, x + 10, y + 10, 8, 8, Rgb(0x3070D0));
  FillBox(image, x + 9, y + 4, 3, 3, 0xFFFFFF);
  FillBox(image, x + 9, y + 8, 3, 8, 0xFFFFFF);
  FillBox(image, x + 8, y + 15, 5, 1, 0xFFFFFF);
}

void DrawQuit(sRgbaImage& image, int32_t x, int32_t y) {
  FillBox(image, x + 2, y + 1, 11, 18, kInk);
  FillBox(image, x + 3, y + 2, 9, 16, Rgb(0x3A2A1A));
  FillPolygon(image, {{x + 3, y + 2}, {x + 9, y + 4}, {x + 9, y + 19}, {x + 3, y + 17}}, Rgb(0xA06830));
  FillBox(image, x + 7, y + 10, 1, 2, Rgb(0xF0C020));
  DrawLine(image, x + 11, y + 10, x + 17, y + 10, 2, Rgb(0x30B040));
  FillPolygon(image, {{x + 20, y + 10}, {x + 16, y + 6}, {x + 16, y + 14}}, Rgb(0x30B040));
}

// A note with a triangle pointing back (-1) or on (1).
void DrawTrack(sRgbaImage& image, int32_t x, int32_t y, int32_t way) {
  // The two facings mirror each other: going back puts the note at 13 and the arrow's tip at 1
  // pointing left; going on puts the note at 7 and the tip at 19 pointing right.
  const int32_t note = way < 0 ? 13 : 7;
  const uint32_t ink = Rgb(0x283070);
  FillEllipse(image, x + note - 2, y + 15, 3, 2, ink);
  FillBox(image, x + note, y + 3, 2, 12, ink);
  FillPolygon(image, {{x + note + 2, y + 3}, {x + note + 6, y + 7}, {x + note + 2, y + 7}}, ink);
  const int32_t tip = way < 0 ? 1 : 19, back = way < 0 ? 6 : 14;
  FillPolygon(image, {{x + tip, y + 10}, {x + back, y + 5}, {x + back, y + 15}}, Rgb(0x30A0E0));
}
// These wrappers give DrawTrack the (image, x, y) shape that kSigns' function pointers need.
void DrawTrackBack(sRgbaImage& image, int32_t x, int32_t y) {
  DrawTrack(image, x, y, -1);
}
void DrawTrackOn(sRgbaImage& image, int32_t x, int32_t y) {
  DrawTrack(image, x, y, 1);
}

void DrawHide(sRgbaImage& image, int32_t x, int32_t y) {
  // The dark copy is drawn first, shifted one pixel down and right, so the red cross on top leaves
  // a shadow.
  for (const auto& [shift, colour] : {std::pair{1, Rgb(0x701810)}, std::pair{0, Rgb(0xD03828)}}) {
    DrawLine(image, x + 4 + shift, y + 4 + shift, x + 16 + shift, y + 16 + shift, 3, colour);
    DrawLine(image, x + 16 + shift, y + 4 + shift, x + 4 + shift, y + 16 + shift, 3, colour);
  }
}

void DrawHelp(sRgbaImage& image, int32_t x, int32_t y) {
  FillEllipse(image, x + 10, y + 10, 9, 9, Rgb(0xE03020));
  // For each axis direction, a white band runs from radius 4 to 9 and spans 3 pixels either side.
  // For up (0, -1) its corners are (x + 7, y + 1), (x + 13, y + 1), (x + 13, y + 6) and (x + 7, y
  // + 6). The grey hub drawn after covers the inner ends.
  for (const auto& [dx, dy] : {std::pair{0, -1}, std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}}) {
    FillPolygon(image,
                {{x + 10 + dx * 9 - dy * 3, y + 10 + dy * 9 - dx * 3},
                 {x + 10 + dx * 9 + dy * 3, y + 10 + dy * 9 + dx * 3},
                 {x + 10 + dx * 4 + dy * 3, y + 10 + dy * 4 + dx * 3},
                 {x + 10 + dx * 4 - dy * 3, y + 10 + dy * 4 - dx * 3}},
                Rgb(0xF8F8F8));
  }
  FillEllipse(image, x + 10, y + 10, 4, 4, Rgb(0x7088A0));
}

void DrawOptions(sRgbaImage& image, int32_t x, int32_t y) {
  const uint32_t steel = Rgb(0x8890A0);
  // A cross and two diagonals of steel make eight spokes, covered at the middle by a pale disc and
  // an ink hub.
  FillBox(image, x + 8, y + 1, 4, 18, steel);
  FillBox(image, x + 1, y + 8, 18, 4, steel);
  DrawLine(image, x + 4, y + 4, x + 16, y + 16, 4, steel);
  DrawLine(image, x + 16, y + 4, x + 4, y + 16, 4, steel);
  FillEllipse(image, x + 10, y + 10, 6, 6, Rgb(0xB0B8C8));
  FillEllipse(image, x + 10, y + 10, 2, 2, kInk);
}

void DrawGift(sRgbaImage& image, int32_t x, int32_t y) {
  // The lid is 2 pixels wider than the box and overlaps its top; the ribbon runs down through
  // both, and the bow's two loops sit above.
  FillBox(image, x + 2, y + 7, 16, 12, Rgb(0xD03050));
  FillBox(image, x + 1, y + 5, 18, 4, Rgb(0xE85070));
  FillBox(image, x + 9, y + 5, 3, 14, Rgb(0xF0D040));
  FillEllipse(image, x + 7, y + 3, 3, 2, Rgb(0xF0D040));
  FillEllipse(image, x + 13, y + 3, 3, 2, Rgb(0xF0D040));
}

void DrawPlayer(sRgbaImage& image, int32_t x, int32_t y) {
  // The body is drawn first, so the face covers its top and the hair covers the top of the face.
  FillEllipse(image, x + 10, y + 17, 8, 6, Rgb(0x3080D0));
  FillEllipse(image, x + 10, y + 7, 5, 5, Rgb(0xF0C8A0));
  FillEllipse(image, x + 10, y + 3, 5, 3, Rgb(0x604020));
  FillBox(image, x + 8, y + 7, 1, 1, kInk);
  FillBox(image, x + 12, y + 7, 1, 1, kInk);
}

void DrawBulletin(sRgbaImage& image, int32_t x, int32_t y) {
  FillBox(image, x + 1, y + 2, 18, 16, Rgb(0x704820));
  FillBox(image, x + 2, y + 3, 16, 14, Rgb(0xC89858));
  FillBox(image, x + 4, y + 5, 6, 6, Rgb(0xF8F0C0));
  FillBox(image, x + 11, y + 7, 6, 8, Rgb(0xF8F8F8));
  FillBox(image, x + 5, y + 12, 5, 4, Rgb(0xB0E0F0));
  // One red pin is drawn on each of the three notes.
  for (const auto& [px, py] : {std::pair{7, 5}, std::pair{14, 7}, std::pair{7, 12}})
    FillBox(image, x + px, y + py, 1, 1, Rgb(0xE03020));
}

// Bars 3, 6 and 9 pixels high on one base line; the first `lit` dark, the others faint.
template <int32_t lit>
void DrawPing(sRgbaImage& image, int32_t x, int32_t y) {
  // Bar i is 3·(i + 1) high with its bottom at y + 11 and its left at x + 1 + 4i. DrawPing<0>
  // shows all bars faint and DrawPing<3> shows all of them dark.
  for (int32_t bar = 0; bar < 3; ++bar) {
    const int32_t height = 3 * (bar + 1);
    FillBox(image, x + 1 + 4 * bar, y + 11 - height, 3, height, bar < lit ? kInk : Rgb(0xE8E8E8));
  }
}

// A filled triangle pointing along (dx, dy), as large as the box's inside allows, outlined in ink with a
// lit edge.
void DrawArrowSign(sRgbaImage& image, int32_t left, int32_t top, int32_t width, int32_t height, int32_t dx,
                   int32_t dy) {
  // A margin of at least 3 pixels is left around the triangle, but half never drops below 2. A 16
  // x 16 box gives half 5; a 24 x 24 box gives 9.
  const int32_t half = std::max(2, (std::min(width, height) - 6) / 2);
  const int32_t cx = left + width / 2, cy = top + height / 2;
  // The tip, then the base's ends, for a given half size.
  const auto corner = [&](int32_t size, int32_t which) -> std::pair<int32_t, int32_t> {
    if (which == 0) return {cx + dx * size, cy + dy * size};
    const int32_t side = which == 1 ? 1 : -1;
    return {cx - dx * size + dy * side * size, cy - dy * size + dx * side * size};
  };
  // The blue triangle is one step smaller than the ink one, so an ink rim shows. The lit edge
  // joins the tip, one base end and the centre, and is drawn only when half is at least 4, so its
  // triangle keeps some size.
  FillPolygon(image, {corner(half, 0), corner(half, 1), corner(half, 2)}, kInk);
  FillPolygon(image, {corner(half - 1, 0), corner(half - 1, 1), corner(half - 1, 2)}, Rgb(0x3068C8));
  if (half >= 4) FillPolygon(image, {corner(half - 2, 0), corner(half - 2, 1), {cx, cy}}, Rgb(0x88B8F0));
}

// A triangle pointing right that fills the whole box, outlined in ink, on a transparent ground.
void DrawOwnSeatSign(sRgbaImage& image, int32_t left, int32_t top, int32_t width, int32_t height) {
  // Every pixel of the box is set to 0 first, so whatever lay beneath is cleared and only the
  // triangle shows.
  for (int32_t y = top; y < top + height; ++y) {
    for (int32_t x = left; x < left + width; ++x)
      image.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) = 0;
  }
  const int32_t middle = top + height / 2, right = left + width - 1, bottom = top + height - 1;
  FillPolygon(image, {{left, top}, {right, middle}, {left, bottom}}, kInk);
  // The fill is inset 2 pixels from the left, 4 from the top and bottom and 3 from the tip,
  // leaving the ink outline visible.
  FillPolygon(image, {{left + 2, top + 4}, {right - 3, middle}, {left + 2, bottom - 4}}, Rgb(0xF8B020));
}

// Two red strokes crossing, with a shadow below and right.
void DrawCloseSign(sRgbaImage& image, int32_t left, int32_t top, int32_t width, int32_t height) {
  // The margin here is 4 pixels a side. A 20 x 16 close button gives half 4 and strokes 2 thick;
  // strokes are 3 thick once the smaller side is at least 18.
  const int32_t half = std::max(2, (std::min(width, height) - 8) / 2);
  const int32_t cx = left + width / 2, cy = top + height / 2, thickness = half >= 5 ? 3 : 2;
  for (const auto& [shift, colour] : {std::pair{1, Rgb(0x701810)}, std::pair{0, Rgb(0xD03828)}}) {
    DrawLine(image, cx - half + shift, cy - half + shift, cx + half + shift, cy + half + shift, thickness,
             colour);
    DrawLine(image, cx + half + shift, cy - half + shift, cx - half + shift, cy + half + shift, thickness,
             colour);
  }
}

}  // namespace

// Arrows, the own-seat sign and the close sign scale to fill the given box. Every other sign keeps
// its fixed size and is centred in the box. The result is false, with nothing drawn, when the
// label matches no sign.
bool DrawSign(sRgbaImage& image, int32_t left, int32_t top, int32_t width, int32_t height,
              std::string_view label) {
  static const struct {
    std::string_view name;
    void (*draw)(sRgbaImage&, int32_t, int32_t);
    int32_t width, height;
  } kSigns[] = {
      {kAssetsSign, &DrawAssets, kWidth, kHeight},      {kStocksSign, &DrawStocks, kWidth, kHeight},
      {kMiniMapSign, &DrawMiniMap, kWidth, kHeight},    {kCloseUpSign, &DrawCloseUp, kWidth, kHeight},
      {kNewsSign, &DrawNews, kWidth, kHeight},          {kSaveSign, &DrawSave, kButton, kButton},
      {kLoadSign, &DrawLoad, kButton, kButton},         {kPauseSign, &DrawPause, kButton, kButton},
      {kRankingSign, &DrawRanking, kButton, kButton},   {kGameInfoSign, &DrawGameInfo, kButton, kButton},
      {kQuitSign, &DrawQuit, kButton, kButton},         {kTrackBackSign, &DrawTrackBack, kButton, kButton},
      {kTrackOnSign, &DrawTrackOn, kButton, kButton},   {kHideSign, &DrawHide, kButton, kButton},
      {kHelpSign, &DrawHelp, kButton, kButton},         {kOptionsSign, &DrawOptions, kButton, kButton},
      {kGiftSign, &DrawGift, kButton, kButton},         {kPlayerSign, &DrawPlayer, kButton, kButton},
      {kBulletinSign, &DrawBulletin, kButton, kButton}, {kPingNoneSign, &DrawPing<0>, kPing, kPing},
      {kPingSlowSign, &DrawPing<1>, kPing, kPing},      {kPingMediumSign, &DrawPing<2>, kPing, kPing},
      {kPingFastSign, &DrawPing<3>, kPing, kPing}};
  static const struct {
    std::string_view name;
    int32_t dx, dy;
  } kArrows[] = {{kUpSign, 0, -1}, {kDownSign, 0, 1}, {kLeftSign, -1, 0}, {kRightSign, 1, 0}};
  // The labels are compared in a fixed order: arrows first, then the own-seat sign and the close
  // sign, then the fixed-size table.
  for (const auto& arrow : kArrows) {
    if (arrow.name != label) continue;
    DrawArrowSign(image, left, top, width, height, arrow.dx, arrow.dy);
    return true;
  }
  if (label == kOwnSeatSign) {
    DrawOwnSeatSign(image, left, top, width, height);
    return true;
  }
  if (label == kCloseSign) {
    DrawCloseSign(image, left, top, width, height);
    return true;
  }
  for (const auto& sign : kSigns) {
    if (sign.name != label) continue;
    // The offset is negative when the sign is larger than the box: a 20 x 20 button sign in a 16 x
    // 16 box starts 2 pixels up and left of it. A 16 x 12 tab sign in a 20 x 16 box starts at (2,
    // 2).
    sign.draw(image, left + (width - sign.width) / 2, top + (height - sign.height) / 2);
    return true;
  }
  return false;
}

}  // namespace tools
