// The emblems of the card and tool kinds.
#include "tools/emblem_art.h"

#include <algorithm>
#include <cmath>

#include "localserver/cards/card_kinds.h"
#include "localserver/cards/tool_kinds.h"
#include "tools/iso_art.h"
#include "tools/shape_art.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

namespace card_kind = localserver::card_kind;
namespace tool_kind = localserver::tool_kind;

// The palette both emblem sets share; gold, steel, ink and red also colour the coin, bars, wheels
// and missile helpers.
constexpr uint32_t kInk = Rgb(0x182030), kGold = Rgb(0xF0C030), kRed = Rgb(0xD02828), kSteel = Rgb(0x9098A8),
                   kWhite = Rgb(0xF8F8F8), kSkin = Rgb(0xF0C8A0), kIce = Rgb(0x90D8F8);

// Drawing on a grid of eighths of the emblem's half-size: (-8, -8) its top left, (8, 8) its bottom right.
struct sPen {
  // The image is held by reference, so a pen must not outlive the picture it draws on; both entry
  // points build it as a temporary.
  sRgbaImage& image;
  int32_t cx, cy, r;
  uint32_t ground;  // the colour under the emblem, for cut-outs

  int32_t X(int32_t u) const { return cx + u * r / 8; }
  int32_t Y(int32_t v) const { return cy + v * r / 8; }
  // Lengths never fall below one pixel, so a small emblem keeps every stroke: with r = 6, L(1)
  // would be 0 and becomes 1.
  int32_t L(int32_t u) const { return std::max(u * r / 8, 1); }
  // Box takes a top-left corner and a size, Oval a centre and two radii, as FillBox and
  // FillEllipse take them in the card faces.
  void Box(int32_t u, int32_t v, int32_t w, int32_t h, uint32_t colour) const {
    FillBox(image, X(u), Y(v), L(w), L(h), colour);
  }
  void Oval(int32_t u, int32_t v, int32_t w, int32_t h, uint32_t colour) const {
    FillEllipse(image, X(u), Y(v), L(w), L(h), colour);
  }
  void Line(int32_t u0, int32_t v0, int32_t u1, int32_t v1, int32_t thick, uint32_t colour) const {
    DrawLine(image, X(u0), Y(v0), X(u1), Y(v1), L(thick), colour);
  }
  void Ring(int32_t u, int32_t v, int32_t w, int32_t h, int32_t thick, uint32_t colour) const {
    DrawRing(image, X(u), Y(v), L(w), L(h), L(thick), colour);
  }
  void Arrow(int32_t u0, int32_t v0, int32_t u1, int32_t v1, int32_t head, uint32_t colour) const {
    DrawArrow(image, X(u0), Y(v0), X(u1), Y(v1), L(head), colour);
  }
  void Poly(std::initializer_list<std::pair<int32_t, int32_t>> points, uint32_t colour) const;
  // A lot is a diamond whose second extent is half its first.
  void Lot(int32_t u, int32_t v, int32_t w, uint32_t colour) const {
    FillDiamond(image, X(u), Y(v), L(w), L(w) / 2, colour);
  }
  // A coin is a dark rim, a gold face one unit smaller and a darker slot 2 units wide and w tall
  // centred on it; with w = 2 the slot runs from v - 1 to v + 1.
  void Coin(int32_t u, int32_t v, int32_t w) const {
    Oval(u, v, w, w, Shade(kGold, 70));
    Oval(u, v, w - 1, w - 1, kGold);
    Box(u - 1, v - w / 2, 2, w, Shade(kGold, 60));
  }
  // The roof is placed L(w) pixels above the box's anchor, the box's own height, and is red
  // whatever the walls' colour.
  void House(int32_t u, int32_t v, int32_t w, uint32_t colour) const {
    DrawIsoBox(image, X(u), Y(v), L(w), L(w) / 2, L(w), colour);
    DrawIsoRoof(image, X(u), Y(v) - L(w), L(w), L(w) / 2, L(w) * 2 / 3, kRed);
  }
};

// The points go to FillPolygon as a braced list of fixed length, so each count needs its own call;
// points past the eighth are dropped, and lists of 7, or of fewer than 3, draw nothing.
void sPen::Poly(std::initializer_list<std::pair<int32_t, int32_t>> points, uint32_t colour) const {
  // Up to eight points, mapped onto the grid.
  std::pair<int32_t, int32_t> p[8];
  size_t n = 0;
  for (const auto& [u, v] : points) {
    if (n < 8) p[n++] = {X(u), Y(v)};
  }
  switch (n) {
    case 3:
      FillPolygon(image, {p[0], p[1], p[2]}, colour);
      break;
    case 4:
      FillPolygon(image, {p[0], p[1], p[2], p[3]}, colour);
      break;
    case 5:
      FillPolygon(image, {p[0], p[1], p[2], p[3], p[4]}, colour);
      break;
    case 6:
      FillPolygon(image, {p[0], p[1], p[2], p[3], p[4], p[5]}, colour);
      break;
    case 8:
      FillPolygon(image, {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]}, colour);
      break;
    default:
      break;
  }
}

// Prison bars over a dark window.
void Bars(const sPen& pen) {
  // The window spans -6 to 6; bars stand at u = -5, -2, 1 and 4, with rails along its top and
  // bottom rows.
  pen.Box(-6, -6, 12, 12, Rgb(0x404048));
  for (int32_t u = -5; u <= 5; u += 3) pen.Box(u, -6, 1, 12, kSteel);
  pen.Box(-6, -6, 12, 1, kSteel);
  pen.Box(-6, 5, 12, 1, kSteel);
}

void DrawCard(const sPen& pen, uint32_t kind) {
  // Shapes are painted in order, each over the last, so a cut-out in the ground colour must follow
  // what it cuts; an unknown kind falls to the default and shows the linked rings.
  switch (static_cast<int32_t>(kind)) {
    case card_kind::kWealth:  // scales of equal wealth
      pen.Box(-1, -6, 2, 12, Rgb(0x806020));
      pen.Box(-6, -5, 12, 1, Rgb(0x806020));
      // Both pans mirror about the post: two strings fan from the beam's end at u = -5 or 5 down
      // to a pan at v = 2, with a coin just above it at v = 0.
      for (const int32_t side : {-5, 5}) {
        pen.Line(side, -5, side - 2, 1, 1, kInk);
        pen.Line(side, -5, side + 2, 1, 1, kInk);
        pen.Oval(side, 2, 3, 1, Rgb(0x806020));
        pen.Coin(side, 0, 2);
      }
      pen.Box(-4, 6, 8, 2, Rgb(0x806020));
      break;
    case card_kind::kSpoils:  // a coin cut in two, the halves apart
      pen.Oval(-2, 0, 5, 6, kGold);
      pen.Oval(2, 0, 5, 6, kGold);
      // A ground-coloured strip erases the middle of the two overlapping ovals, splitting them
      // into halves, and the red line marks the cut.
      pen.Box(-1, -7, 2, 14, pen.ground);
      pen.Line(-1, -7, 1, 7, 1, kRed);
      pen.Arrow(-3, 0, -7, 0, 2, kInk);
      pen.Arrow(3, 0, 7, 0, 2, kInk);
      break;
    case card_kind::kLandPurchase:  // a lot with the buyer's flag
      pen.Lot(0, 4, 7, Rgb(0x60B040));
      pen.Box(0, -6, 1, 10, kInk);
      pen.Poly({{1, -6}, {6, -4}, {1, -2}}, kRed);
      pen.Coin(-4, -2, 2);
      break;
    case card_kind::kLandSwap:  // two lots swapped
      pen.Lot(-4, 4, 4, Rgb(0x60B040));
      pen.Lot(4, -2, 4, Rgb(0xC0A050));
      pen.Arrow(-4, 1, 2, -5, 2, kInk);
      pen.Arrow(4, 1, -2, 6, 2, kInk);
      break;
    case card_kind::kAuction:  // the auction's gavel on its block
      pen.Box(-6, 5, 12, 2, Rgb(0x704020));
      pen.Line(-5, -5, 3, 3, 2, Rgb(0x905830));
      pen.Line(-7, -3, -3, -7, 4, Rgb(0x704020));
      pen.Oval(4, 3, 2, 1, kGold);
      break;
    case card_kind::kAngel:  // an angel: halo, face and wings
      pen.Ring(0, -6, 3, 1, 1, kGold);
      // The wings go first, then the robe and the face over them.
      pen.Poly({{-1, -1}, {-8, -4}, {-6, 3}}, kWhite);
      pen.Poly({{1, -1}, {8, -4}, {6, 3}}, kWhite);
      pen.Poly({{-3, 7}, {0, -1}, {3, 7}}, Rgb(0xF0F0FF));
      pen.Oval(0, -2, 2, 2, kSkin);
      break;
    case card_kind::kDemon:  // a devil's head with horns
      pen.Poly({{-5, -2}, {-6, -8}, {-2, -4}}, Rgb(0x501010));
      pen.Poly({{5, -2}, {6, -8}, {2, -4}}, Rgb(0x501010));
      pen.Oval(0, 1, 5, 6, Rgb(0xC02020));
      pen.Poly({{-4, -1}, {-1, 1}, {-4, 1}}, kGold);
      pen.Poly({{4, -1}, {1, 1}, {4, 1}}, kGold);
      pen.Line(-3, 4, 3, 4, 1, Rgb(0x401010));
      pen.Poly({{-1, 6}, {1, 6}, {0, 8}}, Rgb(0x401010));
      break;
    case card_kind::kMonster:  // a monster's head with teeth
      pen.Oval(0, 0, 7, 6, Rgb(0x40A040));
      pen.Oval(-3, -2, 2, 2, kWhite);
      pen.Oval(3, -2, 2, 2, kWhite);
      pen.Oval(-3, -2, 1, 1, kInk);
      pen.Oval(3, -2, 1, 1, kInk);
      pen.Box(-5, 2, 10, 3, Rgb(0x402020));
      for (int32_t u = -5; u < 5; u += 2) pen.Poly({{u, 2}, {u + 2, 2}, {u + 1, 4}}, kWhite);
      break;
    case card_kind::kTurnAbout:  // a U-turn
      pen.Ring(0, -1, 4, 4, 2, Rgb(0x2060C0));
      // The ground box erases the ring below v = -1, leaving its upper half as the bend; the
      // straight leg and the arrow then make the two legs of the U.
      pen.Box(-6, -1, 14, 8, pen.ground);
      pen.Line(4, -1, 4, 6, 2, Rgb(0x2060C0));
      pen.Arrow(-4, -1, -4, 7, 3, Rgb(0x2060C0));
      break;
    case card_kind::kStay:  // a stop sign
      // The eight points make an octagon, the longest list Poly accepts.
      pen.Poly({{-3, -7}, {3, -7}, {7, -3}, {7, 3}, {3, 7}, {-3, 7}, {-7, 3}, {-7, -3}}, kRed);
      pen.Box(-5, -1, 10, 2, kWhite);
      break;
    case card_kind::kTortoise:  // a tortoise: a domed shell, its head out in front
      pen.Oval(0, 1, 6, 6, Rgb(0x587830));
      // The ground box cuts the shell's lower part away, leaving a dome; the legs drawn next stand
      // in the cut.
      pen.Box(-7, 2, 15, 6, pen.ground);
      for (const int32_t u : {-4, 3}) pen.Oval(u, 3, 2, 2, Rgb(0x80B060));
      pen.Oval(6, 1, 2, 2, Rgb(0x80B060));
      pen.Oval(7, 0, 1, 1, kInk);
      pen.Box(-6, 1, 12, 1, Rgb(0x405820));
      // The middle scute sits one unit higher than the others, following the dome.
      for (const int32_t u : {-3, 0, 3}) pen.Oval(u, -2 + (u == 0 ? -1 : 0), 1, 1, Rgb(0x90B860));
      break;
    case card_kind::kRampage:  // a running flame: speed lines and fire
      pen.Poly({{-2, 7}, {-6, 0}, {-3, -3}, {-2, -7}, {2, -2}, {4, -5}, {6, 1}, {3, 7}}, Rgb(0xF06020));
      pen.Poly({{-1, 7}, {-3, 2}, {0, -2}, {2, 3}, {2, 7}}, Rgb(0xF8D040));
      for (int32_t v = -4; v <= 4; v += 4) pen.Line(-8, v, -6, v, 1, kInk);
      break;
    case card_kind::kRoadHog:  // the road hog's club across a road
      pen.Box(-8, 2, 16, 5, Rgb(0x606060));
      pen.Box(-6, 4, 3, 1, kWhite);
      pen.Box(2, 4, 3, 1, kWhite);
      pen.Line(-5, -6, 5, 0, 3, Rgb(0x805030));
      for (int32_t i = -2; i <= 3; i += 2) pen.Oval(i, -3 + i / 2, 1, 1, kSteel);
      break;
    case card_kind::kRogue:  // a rogue's mask
      pen.Oval(0, 0, 7, 7, kSkin);
      pen.Box(-7, -3, 14, 4, kInk);
      pen.Oval(-3, -1, 1, 1, kWhite);
      pen.Oval(3, -1, 1, 1, kWhite);
      pen.Line(-2, 4, 2, 4, 1, Rgb(0x803020));
      break;
    case card_kind::kPlunder:  // a hand grabbing a bag
      pen.Oval(2, 3, 5, 4, Rgb(0xB08040));
      pen.Poly({{0, -1}, {4, -1}, {6, -5}, {-2, -5}}, Rgb(0xB08040));
      pen.Box(-3, 0, 3, 2, kSkin);
      pen.Oval(-5, 1, 3, 3, kSkin);
      for (int32_t v = -3; v <= 1; v += 2) pen.Box(-3, v, 4, 1, kSkin);
      pen.Coin(3, 3, 2);
      break;
    case card_kind::kSleepwalk:  // the sleepwalker's moon and sleep
      pen.Oval(-2, 1, 6, 6, kGold);
      // A ground disc up and right of the gold one leaves a crescent; the Z labels scale with r,
      // the second smaller, each at scale 1 or more.
      pen.Oval(1, -1, 5, 5, pen.ground);
      DrawLabel(pen.image, pen.X(2), pen.Y(-7), "Z", Rgb(0x3050B0), std::max(pen.r / 10, 1));
      DrawLabel(pen.image, pen.X(5), pen.Y(-3), "Z", Rgb(0x3050B0), std::max(pen.r / 14, 1));
      break;
    case card_kind::kFrameUp:  // prison bars
      Bars(pen);
      break;
    case card_kind::kBlameShift:  // bars, a finger pointing at them
      Bars(pen);
      pen.Box(-8, 4, 7, 3, kSkin);
      pen.Box(-8, 2, 3, 5, kSkin);
      break;
    case card_kind::kGodDismissal:  // a charm that sends gods away: a yellow slip with red strokes
      pen.Box(-3, -8, 6, 16, Rgb(0xF0E060));
      pen.Line(0, -6, 0, 6, 1, kRed);
      for (int32_t v = -4; v <= 4; v += 4) pen.Line(-2, v, 2, v - 1, 1, kRed);
      pen.Oval(0, -6, 1, 1, kRed);
      break;
    case card_kind::kRed:    // a red card, prices rising
    case card_kind::kBlack:  // a black card, prices falling
      // Colours and arrow turn on kind being 19: that kind gets a red face and an arrow rising to
      // the upper right, the other a dark face and an arrow falling to the lower right.
      pen.Box(-5, -7, 10, 14, kind == 19 ? kRed : kInk);
      pen.Box(-4, -6, 8, 12, kind == 19 ? Rgb(0xF04040) : Rgb(0x404048));
      if (kind == 19) {
        pen.Arrow(-3, 4, 3, -4, 3, kWhite);
      } else {
        pen.Arrow(-3, -4, 3, 4, 3, kWhite);
      }
      break;
    case card_kind::kTaxAudit:  // a magnifier over a coin
      pen.Coin(-2, 2, 4);
      pen.Ring(1, -1, 4, 4, 1, kInk);
      pen.Line(4, 2, 7, 6, 2, Rgb(0x704020));
      break;
    case card_kind::kPriceRise:  // a price tag going up
      pen.Poly({{-6, -2}, {-2, -6}, {6, -6}, {6, 2}, {-2, 2}}, Rgb(0xF0D070));
      pen.Oval(-3, -2, 1, 1, kInk);
      DrawLabel(pen.image, pen.X(0), pen.Y(-5), "+", kRed, std::max(pen.r / 6, 1));
      pen.Arrow(0, 7, 0, 3, 2, kRed);
      break;
    case card_kind::kSeal:  // a lot sealed with crossed tape
      pen.House(0, 3, 5, Rgb(0xC0B090));
      pen.Line(-7, -5, 7, 6, 2, kRed);
      pen.Line(-7, 6, 7, -5, 2, kRed);
      break;
    case card_kind::kAlliance:  // two rings linked: an alliance
    // The default shares this case, so any kind not listed above draws the two rings.
    default:
      pen.Ring(-3, 0, 4, 4, 1, kGold);
      pen.Ring(3, 0, 4, 4, 1, Rgb(0xC0C8D8));
      break;
  }
}

// A vehicle's wheels.
void Wheels(const sPen& pen, int32_t u0, int32_t u1, int32_t v, int32_t w) {
  // Each wheel is a dark tyre of radius w with a steel hub of w / 2, so w = 3 gives a hub of 1
  // unit.
  for (const int32_t u : {u0, u1}) {
    pen.Oval(u, v, w, w, kInk);
    pen.Oval(u, v, w / 2, w / 2, kSteel);
  }
}

// A missile flying up and right in the body colour.
void Missile(const sPen& pen, uint32_t body) {
  // The exhaust flame goes first at the lower left, then the body as a thick diagonal, the red
  // nose at the upper right and two fins in a darker shade of the body.
  pen.Poly({{-5, 1}, {-1, 5}, {-7, 7}}, Rgb(0xF08020));
  pen.Line(-4, 4, 4, -4, 4, body);
  pen.Poly({{3, -6}, {7, -7}, {6, -3}}, kRed);
  pen.Poly({{-5, 1}, {-7, -1}, {-3, 3}}, Shade(body, 70));
  pen.Poly({{-1, 5}, {1, 7}, {-3, 3}}, Shade(body, 70));
}

void DrawTool(const sPen& pen, uint32_t kind) {
  // As with the cards, later shapes cover earlier ones, and any kind not listed falls to the
  // potion.
  switch (static_cast<int32_t>(kind)) {
    case tool_kind::kMotorbike:  // a motorbike
      Wheels(pen, -5, 5, 4, 3);
      pen.Line(-5, 4, 0, -1, 1, kInk);
      pen.Poly({{-3, 0}, {4, 0}, {5, 3}, {-1, 3}}, kRed);
      pen.Line(4, 0, 3, -5, 1, kInk);
      pen.Line(1, -5, 5, -5, 1, kInk);
      break;
    case tool_kind::kCar:  // a car
      pen.Poly({{-8, 3}, {-7, -1}, {-4, -1}, {-2, -5}, {4, -5}, {6, -1}, {8, 0}, {8, 3}}, Rgb(0x3070D0));
      pen.Poly({{-1, -4}, {3, -4}, {4, -1}, {-2, -1}}, kIce);
      Wheels(pen, -4, 5, 4, 2);
      break;
    case tool_kind::kTruck:  // a digger with its arm and bucket
      pen.Box(-7, 0, 9, 4, Rgb(0xE8B020));
      pen.Box(-5, -4, 4, 4, Rgb(0xE8B020));
      pen.Box(-4, -3, 2, 2, kIce);
      pen.Line(2, 0, 5, -6, 2, Rgb(0xC89010));
      pen.Line(5, -6, 7, 0, 2, Rgb(0xC89010));
      pen.Poly({{5, 0}, {8, 0}, {8, 3}}, kSteel);
      pen.Box(-8, 4, 11, 3, kInk);
      break;
    case tool_kind::kBuilder:  // a builder's helmet and hammer
      pen.Oval(-2, 0, 5, 4, Rgb(0xF0C020));
      pen.Box(-8, 0, 12, 2, Rgb(0xD0A010));
      pen.Line(1, 7, 6, -2, 1, Rgb(0x805030));
      pen.Line(4, -4, 8, -1, 2, kSteel);
      break;
    case tool_kind::kSweeper:  // a broom sweeping
      pen.Line(-6, -7, 2, 2, 1, Rgb(0x906030));
      pen.Poly({{0, 1}, {4, -2}, {8, 5}, {3, 7}}, Rgb(0xE0C060));
      // Three bristle strokes fan from u = 2, 3 and 4 at the top to 4, 6 and 8 at the bottom of
      // the brush.
      for (int32_t i = 0; i < 3; ++i) pen.Line(2 + i, 2, 4 + i * 2, 6, 1, Rgb(0xB09040));
      break;
    case tool_kind::kTeleporter:  // a teleporter: two glowing rings and a spark between
      pen.Oval(0, 0, 5, 5, Rgb(0xC0A0F0));
      pen.Ring(0, 5, 6, 2, 2, Rgb(0x6030C0));
      pen.Ring(0, -5, 6, 2, 2, Rgb(0x6030C0));
      for (const int32_t u : {-4, 0, 4}) pen.Line(u, -4, u, 4, 1, Rgb(0x8050E0));
      // The star is drawn in pixels through X, Y and L, since the pen has no star of its own.
      DrawStar(pen.image, pen.X(0), pen.Y(0), pen.L(3), Rgb(0xF8F8A0));
      break;
    case tool_kind::kAirTicket:  // a plane on its ticket
      pen.Box(-8, -6, 16, 12, Rgb(0xF0F0E0));
      pen.Box(-8, 3, 16, 1, kRed);
      pen.Line(-6, 0, 6, -2, 2, Rgb(0x3060C0));
      pen.Poly({{-1, -1}, {3, -6}, {4, -6}, {2, -1}}, Rgb(0x3060C0));
      pen.Poly({{0, 0}, {2, 4}, {3, 4}, {3, -1}}, Rgb(0x3060C0));
      pen.Poly({{-6, 0}, {-7, -4}, {-5, -1}}, Rgb(0x3060C0));
      break;
    case tool_kind::kRoadblock:  // a road block, striped
      pen.Box(-7, -3, 14, 4, kWhite);
      // Four slanted red stripes start at u = -6, -2, 2 and 6 along the bar.
      for (int32_t u = -6; u < 7; u += 4) pen.Poly({{u, -3}, {u + 2, -3}, {u + 1, 1}, {u - 1, 1}}, kRed);
      pen.Box(-6, 1, 2, 6, kInk);
      pen.Box(4, 1, 2, 6, kInk);
      pen.Oval(-5, -5, 1, 1, Rgb(0xF8C020));
      pen.Oval(5, -5, 1, 1, Rgb(0xF8C020));
      break;
    case tool_kind::kMine:  // a mine half buried, its trigger lit
      pen.Oval(0, 3, 7, 3, Rgb(0x705030));
      pen.Oval(0, 1, 5, 3, Rgb(0x405040));
      pen.Box(-1, -3, 2, 3, kSteel);
      pen.Oval(0, -4, 1, 1, kRed);
      break;
    case tool_kind::kTimeBomb:  // a time bomb: bomb and clock face
      pen.Oval(-1, 2, 5, 5, kInk);
      pen.Line(2, -2, 4, -5, 1, Rgb(0xC08040));
      pen.Oval(5, -6, 1, 1, Rgb(0xF8C020));
      pen.Oval(-1, 2, 3, 3, kWhite);
      pen.Line(-1, 2, -1, 0, 1, kInk);
      pen.Line(-1, 2, 1, 2, 1, kInk);
      break;
    case tool_kind::kNuclear:  // a nuclear bomb: the trefoil
      pen.Oval(0, 0, 7, 7, Rgb(0xF0D020));
      for (int i = 0; i < 3; ++i) {
        // The three blades sit 4 units out at -90, 30 and 150 degrees; rounding puts them at (0,
        // -4), (3, 2) and (-3, 2).
        const double a = -M_PI / 2 + i * 2 * M_PI / 3;
        const auto u = static_cast<int32_t>(std::lround(4 * std::cos(a)));
        const auto v = static_cast<int32_t>(std::lround(4 * std::sin(a)));
        pen.Oval(u, v, 2, 2, kInk);
      }
      pen.Oval(0, 0, 1, 1, kInk);
      break;
    case tool_kind::kMissile:  // a missile
      Missile(pen, kSteel);
      break;
    case tool_kind::kFreezeMissile:  // a freezing missile and a snow crystal
      Missile(pen, kIce);
      for (int i = 0; i < 3; ++i) {
        // The crystal's three strokes cross at (4, 4) at 0, 60 and 120 degrees; lround takes the
        // 1.5 half-widths away from zero, giving strokes from (1, 4) to (7, 4), (2, 1) to (6, 7)
        // and (6, 1) to (2, 7).
        const double a = i * M_PI / 3;
        const auto u = static_cast<int32_t>(std::lround(3 * std::cos(a)));
        const auto v = static_cast<int32_t>(std::lround(3 * std::sin(a)));
        pen.Line(4 - u, 4 - v, 4 + u, 4 + v, 1, Rgb(0x2080E0));
      }
      break;
    case tool_kind::kDog:  // a biting dog's head, teeth bared
      pen.Oval(0, 0, 5, 5, Rgb(0xA06030));
      pen.Poly({{-5, -2}, {-7, 5}, {-3, 2}}, Rgb(0x603010));
      pen.Poly({{5, -2}, {7, 5}, {3, 2}}, Rgb(0x603010));
      pen.Oval(-2, -2, 1, 1, kInk);
      pen.Oval(2, -2, 1, 1, kInk);
      pen.Box(-3, 2, 6, 3, kRed);
      // The teeth are three triangles at u = -3, -1 and 1, pointing down into the red mouth.
      for (int32_t u = -3; u < 3; u += 2) pen.Poly({{u, 2}, {u + 2, 2}, {u + 1, 4}}, kWhite);
      pen.Oval(0, 1, 1, 1, kInk);
      break;
    case tool_kind::kPotion:  // a potion that fades
    default:
      pen.Oval(0, 3, 5, 4, Rgb(0xA060E0));
      pen.Box(-2, -5, 4, 5, Rgb(0xA060E0));
      pen.Box(-2, -7, 4, 2, Rgb(0x906030));
      pen.Oval(-2, 2, 1, 1, kWhite);
      pen.Oval(2, 5, 1, 1, Rgb(0xD0B0F8));
      break;
  }
}

}  // namespace

// r is the emblem's half-size in pixels, so the grid spans a square of side 2r about (cx, cy);
// ground should be the colour under it, since cut-outs are painted in it.
void DrawCardEmblem(sRgbaImage& image, int32_t cx, int32_t cy, int32_t r, uint32_t kind, uint32_t ground) {
  DrawCard(sPen{image, cx, cy, r, ground}, kind);
}

// Tool emblems use the same grid and ground as the cards.
void DrawToolEmblem(sRgbaImage& image, int32_t cx, int32_t cy, int32_t r, uint32_t kind, uint32_t ground) {
  DrawTool(sPen{image, cx, cy, r, ground}, kind);
}

}  // namespace tools
