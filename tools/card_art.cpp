// Card faces for the sample pictures.
#include "tools/card_art.h"

#include <algorithm>
#include <cmath>

#include "tools/emblem_art.h"
#include "tools/iso_art.h"
#include "tools/shape_art.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

constexpr uint32_t kInk = 0x302018;

// A card of the colour over the whole image: a dark rim, a light bevel and corners cut round.
void DrawCard(sRgbaImage& image, uint32_t colour) {
  // Four nested fills make the edge: on a 40-pixel width the rim covers columns 0-39, the bevel
  // 1-38, the third fill 2-38 and the face 2-37, so the bevel shows only at the top and left and
  // the third shade only at the bottom and right.
  const auto w = static_cast<int32_t>(image.width), h = static_cast<int32_t>(image.height);
  FillBox(image, 0, 0, w, h, Shade(colour, 35));
  FillBox(image, 1, 1, w - 2, h - 2, Shade(colour, 125));
  FillBox(image, 2, 2, w - 3, h - 3, Shade(colour, 80));
  FillBox(image, 2, 2, w - 4, h - 4, colour);
  // The four corner pixels are set to 0, which ItemCardImage treats as empty when it copies a card
  // onto its slot.
  for (const auto& [x, y] :
       {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}})
    image.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) = 0;
}

// The pips of a step count, 1-9, in three columns over the box at (left, top).
void DrawPips(sRgbaImage& image, int32_t left, int32_t top, int32_t width, int32_t height, int steps) {
  // Each entry is nine bits, one octal digit per row of three cells, picked by the step count, so
  // only entries 1-9 are read.
  static const uint16_t kLayouts[10] = {0, 0020, 0401, 0421, 0505, 0525, 0555, 0575, 0757, 0777};
  const int32_t r = std::max(std::min(width, height) / 9, 2);
  for (int cell = 0; cell < 9; ++cell) {
    // Cell 0 tests the highest of the nine bits, so cells run left to right, top row first.
    if (!(kLayouts[steps] >> (8 - cell) & 1)) continue;
    // Centres sit at 1/6, 3/6 and 5/6 of the box: with left 6 and width 30 the columns fall at 11,
    // 21 and 31.
    const int32_t x = left + width * (2 * (cell % 3) + 1) / 6, y = top + height * (2 * (cell / 3) + 1) / 6;
    FillEllipse(image, x + 1, y + 1, r, r, Shade(kInk, 300));
    FillEllipse(image, x, y, r, r, steps == 1 ? 0x2020C0 : kInk);
  }
}

// A question mark of height size centred at (cx, cy): a hook from the left over the top, then the stem and
// the dot.
void DrawQuestion(sRgbaImage& image, int32_t cx, int32_t cy, int32_t size, uint32_t colour) {
  const int32_t r = size / 4, dot = std::max(size / 16, 1), hookY = cy - size / 4;
  // Thirteen dots run from angle pi to 2.5 pi, starting left of the centre, going over the top and
  // ending straight below it at (cx, hookY + r), where the stem begins.
  for (int i = 0; i <= 12; ++i) {
    const double t = M_PI + 1.5 * M_PI * i / 12;
    FillEllipse(image, cx + static_cast<int32_t>(std::lround(r * std::cos(t))),
                hookY + static_cast<int32_t>(std::lround(r * std::sin(t))), dot, dot, colour);
  }
  DrawLine(image, cx, hookY + r, cx, cy + size / 8, 2 * dot + 1, colour);
  FillEllipse(image, cx, cy + size / 3, dot + 1, dot + 1, colour);
}

}  // namespace

sRgbaImage MoveCardImage(uint32_t width, uint32_t height, uint32_t colour, const std::string& value) {
  sRgbaImage image(width, height);
  DrawCard(image, colour);
  const auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  DrawLabel(image, 4, 4, value, kInk, 1);
  DrawLabel(image, w - 7, h - 9, value, kInk, 1);
  const int32_t left = 6, top = 11, boxW = w - 12, boxH = h - 22, cx = w / 2, cy = h / 2;
  // Only the first character picks the emblem; an empty value leaves a bare card with no emblem.
  const char c = value.empty() ? ' ' : value[0];
  if (c >= '1' && c <= '9') {
    DrawPips(image, left, top, boxW, boxH, c - '0');
  } else if (c == '0') {
    FillEllipse(image, cx, cy, boxW / 3, boxW / 3, kInk);
    FillEllipse(image, cx, cy, boxW / 3 - 2, boxW / 3 - 2, colour);
  } else if (c == 'D') {
    DrawArrow(image, cx, top + boxH - 2, cx, top + 2, boxW / 2, 0x208020);
  } else if (c == 'J') {
    // Twelve dots from angle pi down to 0 trace an arch over the top, left to right, centred 4
    // pixels below cy; the arrow then drops from its right end.
    for (int i = 0; i < 12; ++i) {
      const double a = M_PI * (1 - i / 11.0);
      FillEllipse(image, cx + static_cast<int32_t>(boxW / 2.5 * std::cos(a)),
                  cy + 4 - static_cast<int32_t>(boxH / 2.5 * std::sin(a)), 1, 1, 0x2060C0);
    }
    DrawArrow(image, cx + boxW / 3, cy - 2, cx + boxW / 2 - 1, cy + 6, boxW / 3, 0x2060C0);
  } else if (c == '-') {
    DrawArrow(image, cx, top + 2, cx, top + boxH - 2, boxW / 2, 0x2020B0);
  } else if (c == 'Q') {
    DrawQuestion(image, cx, cy, boxH, 0x803080);
  } else if (c == 'F') {
    DrawStar(image, cx, cy, boxW / 2, 0x10A0D0);
  }
  return image;
}

sRgbaImage ItemCardImage(uint32_t width, uint32_t height, uint32_t colour, uint32_t kind, bool tool) {
  sRgbaImage image(width, height);
  const auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  // A card stands upright in the middle; a tool's tag lies across with a hole for its string.
  const int32_t cardW = tool ? w - 4 : h * 3 / 4 - 2, cardH = tool ? h * 3 / 4 - 2 : h - 4;
  // The card is drawn on its own image so that its cut corners, left 0, are skipped in the copy;
  // the emblem's ground is the face, so its cut-outs match the card.
  sRgbaImage card(static_cast<uint32_t>(cardW), static_cast<uint32_t>(cardH));
  const uint32_t face = Shade(colour, 150);
  DrawCard(card, face);
  if (tool) {
    // The string's hole sits 5 pixels in from the tag's left edge, and the emblem is moved 3
    // pixels right of centre to clear it.
    FillEllipse(card, 5, cardH / 2, 2, 2, kInk);
    DrawToolEmblem(card, cardW / 2 + 3, cardH / 2, cardH / 2 - 4, kind, face);
  } else {
    DrawCardEmblem(card, cardW / 2, cardH / 2, cardW / 2 - 4, kind, face);
  }
  // For a 50 x 50 slot a card is 35 x 46 and lands at (7, 2); a tag is 46 x 35 at (2, 7).
  const int32_t left = (w - cardW) / 2, top = (h - cardH) / 2;
  for (int32_t y = 0; y < cardH; ++y) {
    for (int32_t x = 0; x < cardW; ++x) {
      const uint32_t pixel = card.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
      // Zero pixels are skipped, and when a card is wider than a short, broad slot, left goes
      // negative and the columns outside the slot are dropped.
      if (pixel && left + x >= 0 && left + x < w && top + y >= 0 && top + y < h)
        image.At(static_cast<uint32_t>(left + x), static_cast<uint32_t>(top + y)) = pixel;
    }
  }
  return image;
}

}  // namespace tools
