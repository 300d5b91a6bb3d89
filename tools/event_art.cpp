// The skills' animations and the carrying, launching and wrecking ones of the event animation bank.
#include "tools/event_art.h"

#include <algorithm>
#include <cmath>

#include "localserver/cards/skill_kinds.h"
#include "tools/anim_bank_art.h"
#include "tools/iso_art.h"
#include "tools/shape_art.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

namespace skill_kind = localserver::skill_kind;

// The target's feet stand at this ground point, and every picture below is placed by offsets from
// it, so moving the ground moves all skill and event art together.
constexpr int32_t kX = kEventGroundX, kY = kEventGroundY;
// The target's chest and head above its feet.
constexpr int32_t kChestY = kY - 28, kHeadY = kY - 46;
// The shared palette; each colour goes through Rgb once here, and drawings that need a darker tone
// pass one of these through Shade instead of adding another constant.
constexpr uint32_t kInk = Rgb(0x202028), kWhite = Rgb(0xF8F8F8), kGold = Rgb(0xF8D040), kRed = Rgb(0xE03020),
                   kSteel = Rgb(0xA0A8B8), kSkin = Rgb(0xF0C8A0), kIce = Rgb(0xA8E8FF),
                   kIceDark = Rgb(0x3890D0), kMagic = Rgb(0xB050E0);

// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3; the sine and cosine
// offsets below rely on this to stay symmetric about the centre.
int32_t Round(double v) {
  return static_cast<int32_t>(std::lround(v));
}

// Where a frame stands in its animation: from 0 at the first to 1 at the last.
double Progress(uint32_t frame, uint32_t frames) {
  // Dividing by frames - 1 makes the last frame land exactly on 1: with 5 frames, frame 2 gives
  // 0.5 and frame 4 gives 1.0. With 0 or 1 frames it returns 1.0, so a single frame shows the
  // finished state and never divides by zero.
  return frames > 1 ? static_cast<double>(frame) / (frames - 1) : 1.0;
}

// A thrown thing's flight from the upper left to the target's chest over all frames but the last, which shows
// it hitting with a flash in the colour; draw(x, y) draws the thing at its place.
template <typename tDraw>
void Throw(sRgbaImage& image, uint32_t frame, uint32_t frames, uint32_t flash, tDraw draw) {
  // The last frame is kept for the hit, so the flight below uses only frames 0 to frames - 2.
  if (frame + 1 >= frames) {
    DrawBurst(image, kX - 4, kChestY, 18, flash);
    draw(kX - 10, kChestY - 2);
    return;
  }
  // Dividing by frames - 2 brings the thing to the target on the last flying frame: with 6 frames,
  // frames 0 to 4 give t = 0, 0.25, 0.5, 0.75 and 1. With 2 frames, the only flying frame sits at
  // the start, t = 0.
  const double t = frames > 2 ? static_cast<double>(frame) / (frames - 2) : 0.0;
  // The straight path runs from (14, 12) to (kX - 14, kChestY), and subtracting 8·sin(t·π) lifts
  // it into an arc that is highest at the middle (8 pixels at t = 0.5) and meets the line again at
  // both ends.
  const int32_t x = Round(14 + (kX - 28) * t), y = Round(12 + (kChestY - 12) * t - 8 * std::sin(t * M_PI));
  // Three short white streaks trail behind and above the thing, stepping 6 pixels left and 2 up
  // each, so the flight reads from left to right.
  for (int32_t s = 1; s <= 3; ++s)
    DrawLine(image, x - 6 * s, y - 2 * s, x - 6 * s - 3, y - 2 * s - 1, 1, kWhite);
  draw(x, y);
}

// Stars of a daze circling over the head.
void DazeStars(sRgbaImage& image, uint32_t frame, uint32_t colour) {
  for (int32_t s = 0; s < 3; ++s) {
    // The three stars are 2.1 radians (about 120°) apart and turn 0.9 radians each frame around a
    // flat ellipse, 16 pixels wide and 4 tall, centred just above the head.
    const double a = s * 2.1 + frame * 0.9;
    DrawStar(image, kX + Round(16 * std::cos(a)), kHeadY - 4 + Round(4 * std::sin(a)), 4, colour);
  }
}

// A snow crystal of six arms.
void Crystal(sRgbaImage& image, int32_t cx, int32_t cy, int32_t r, uint32_t colour) {
  // Three full diameters at 0°, 60° and 120° give the six arms. For r = 5, the 60° arm ends at dx
  // = Round(2.5) = 3, dy = Round(4.33) = 4.
  for (int i = 0; i < 3; ++i) {
    const double a = i * M_PI / 3;
    const int32_t dx = Round(r * std::cos(a)), dy = Round(r * std::sin(a));
    DrawLine(image, cx - dx, cy - dy, cx + dx, cy + dy, 1, colour);
  }
  FillEllipse(image, cx, cy, 1, 1, kWhite);
}

// Ice standing round the target's legs and body, higher with grow (0-1).
void IceBlock(sRgbaImage& image, double grow) {
  // At grow 0 the ice reaches 8 pixels above the feet, and at grow 1 it reaches 48; every spike's
  // base stays on the ground line kY.
  const int32_t top = kY - Round(8 + 40 * grow);
  for (int32_t i = 0; i < 5; ++i) {
    // Five spikes 10 pixels apart span kX - 20 to kX + 20. The odd ones peak 8 pixels lower and
    // use the plain ice colour, while the even ones are shaded, so the edge looks jagged.
    const int32_t x = kX - 20 + i * 10, peak = top + (i % 2) * 8;
    FillPolygon(image, {{x - 6, kY}, {x, peak}, {x + 6, kY}}, i % 2 ? kIce : Shade(kIce, 85));
    DrawLine(image, x, peak + 2, x - 2, kY - 2, 1, kWhite);
  }
}

// A fist of the colour punching towards the right at (x, y).
void Fist(sRgbaImage& image, int32_t x, int32_t y, uint32_t colour) {
  // The forearm is a darker box reaching 22 pixels left of (x, y), and the knuckle ellipse sits
  // over its right end.
  FillBox(image, x - 22, y - 4, 14, 8, Shade(colour, 80));
  FillEllipse(image, x - 4, y, 8, 7, colour);
  // Four short dark strokes, 3 pixels apart, mark the finger joints on the front of the fist.
  for (int32_t k = -1; k <= 2; ++k)
    DrawLine(image, x + 1, y + k * 3 - 2, x + 3, y + k * 3 - 2, 1, Shade(colour, 60));
  FillEllipse(image, x - 8, y - 6, 4, 2, colour);
}

// A slash arc from the upper left down to the right of the target, its trail fading.
void Slash(sRgbaImage& image, double t, uint32_t colour, int32_t width) {
  // The arc's sweep grows with t from 0.1π to π. At t = 1 the angles run from -0.1π to 0.9π, so
  // the dots start low at the left, about 25 pixels left of kX and 17 below the chest, pass over
  // the top and end at the right.
  const double end = M_PI * (0.1 + 0.9 * t);
  for (int i = 0; i <= 20; ++i) {
    const double a = -M_PI * 0.1 + end * i / 20;
    // Using cos(π - a), which is -cos(a), makes the arc start on the left of the target and travel
    // right as the angle grows.
    const int32_t x = kX + Round(26 * std::cos(M_PI - a)), y = kChestY - Round(22 * std::sin(a)) + 10;
    // The dot size grows with i from 1 up to width, so the stroke is thin at its start and
    // thickest at its leading edge. The last six dots (i = 15 to 20) are white, as the tip's
    // gleam.
    FillEllipse(image, x, y, std::max(width * i / 20, 1), std::max(width * i / 20, 1),
                i > 14 ? kWhite : colour);
  }
}

// Motes of the colour rising around the target, higher with the frame.
void Motes(sRgbaImage& image, uint32_t frame, uint32_t colour) {
  for (int32_t m = 0; m < 8; ++m) {
    // (m·37) % 44 scatters the eight motes across 44 pixels (0, 37, 30, 23, …) so that neighbours
    // are not side by side. Each frame lifts a mote 9 pixels, and the % 52 wraps it back to the
    // ground, so the rising loops.
    const int32_t x = kX - 22 + (m * 37) % 44, y = kY - 6 - ((m * 13 + static_cast<int32_t>(frame) * 9) % 52);
    DrawStar(image, x, y, 2 + m % 2, colour);
  }
}

// A heart centred at (cx, cy).
void Heart(sRgbaImage& image, int32_t cx, int32_t cy, int32_t r, uint32_t colour) {
  // Two round lobes sit r/2 either side of the centre, a little above it, and the triangle below
  // them closes to a point r under the centre. For r = 6, the lobes are at cx ∓ 3, cy - 2 with
  // radius 4, and the point is at cy + 6.
  FillEllipse(image, cx - r / 2, cy - r / 3, r / 2 + 1, r / 2 + 1, colour);
  FillEllipse(image, cx + r / 2, cy - r / 3, r / 2 + 1, r / 2 + 1, colour);
  FillPolygon(image, {{cx - r, cy - r / 4}, {cx + r, cy - r / 4}, {cx, cy + r}}, colour);
  // A one-pixel white highlight on the left lobe.
  FillEllipse(image, cx - r / 2, cy - r / 2, 1, 1, kWhite);
}

// A lot's footprint with a storey on it, for the skills cast on lots.
void LotBlock(sRgbaImage& image, int32_t height, uint32_t colour) {
  // The footprint is always drawn. With height 0 the colour goes unused, which is why callers that
  // want a bare lot pass 0 for both.
  FillDiamond(image, kX, kY, 30, 15, Rgb(0x70A050));
  if (height > 0) DrawIsoBox(image, kX, kY, 18, 9, height, colour);
}

}  // namespace

// Draws one frame of a skill's animation over the event ground, chosen by skill. The named
// skill_kind constants and the bare numbers are separate case labels of one switch. Any value that
// matches no label falls through to the gourd drawn for kDemonPot.
void DrawSkillEvent(sRgbaImage& image, uint32_t skill, uint32_t frame, uint32_t frames) {
  const double t = Progress(frame, frames);
  // Several cases swap in a finished picture (rubble, ice, a heart, daze stars) only on this
  // frame.
  const bool last = frame + 1 >= frames;
  // The cast matches the signed type of the case labels; a skill too large for int32_t wraps to a
  // negative value and ends in default.
  switch (static_cast<int32_t>(skill)) {
    case skill_kind::kBuild: {  // a hammer knocking a new storey up
      // The new storey grows from 10 to 24 pixels high while the "+1" rises 6 pixels.
      LotBlock(image, 10 + Round(14 * t), Rgb(0xE0D0B0));
      // The hammer head drops 6 pixels on odd frames, so it knocks.
      const int32_t hx = kX + 22, hy = kY - 36 + (frame % 2) * 6;
      DrawLine(image, hx, hy, hx + 10, hy - 12, 2, Rgb(0x905830));
      FillBox(image, hx - 4, hy - 3, 10, 6, kSteel);
      DrawLabel(image, kX - 6, kY - 50 - Round(6 * t), "+1", Rgb(0x20A040), 2);
      break;
    }
    case skill_kind::kDemolish: {  // a wrecking ball swinging into a storey
      // The storey stays at 24 pixels until the last frame, where it drops to 8 and the rubble
      // below is added.
      LotBlock(image, last ? 8 : 24, Rgb(0xC0B8A8));
      // The swing angle goes from -0.9 rad to 0. At t = 0 the ball sits at about (kX - 31, kY -
      // 45), and at t = 1 it is straight under its rope, at (kX, kY - 30), hitting the storey.
      const double swing = -0.9 + 0.9 * t;
      const int32_t bx = kX + Round(40 * std::sin(swing)), by = kY - 70 + Round(40 * std::cos(swing));
      // The rope hangs from the top edge of the image at kX.
      DrawLine(image, kX, 0, bx, by, 1, kInk);
      FillEllipse(image, bx, by, 8, 8, Rgb(0x404048));
      if (last) {
        for (int32_t s = 0; s < 6; ++s)
          DrawIsoBox(image, kX - 24 + s * 10, kY - (s % 2) * 6, 4, 2, 4, Rgb(0xA09888));
      }
      break;
    }
    case skill_kind::kSeize: {  // a flag planted on the lot
      LotBlock(image, 0, 0);
      // The pole grows from 10 to 50 pixels above the ground, and the flag rides at its top.
      const int32_t top = kY - 10 - Round(40 * t);
      DrawLine(image, kX, kY, kX, top, 2, Rgb(0x604020));
      FillPolygon(image, {{kX + 1, top}, {kX + 22, top + 6}, {kX + 1, top + 12}}, kRed);
      break;
    }
    case skill_kind::kTradingHalt: {  // the market's chart crossed out
      FillBox(image, kX - 24, kY - 62, 48, 36, Rgb(0xF0F0E0));
      FillBox(image, kX - 24, kY - 62, 48, 2, kInk);
      // Five segments make a zigzag. Their heights come from (i·7) % 20, which gives 0, 7, 14, 1,
      // 8, 15, so the line rises and then dips.
      for (int32_t i = 0; i < 5; ++i)
        DrawLine(image, kX - 20 + i * 9, kY - 34 - (i * 7) % 20, kX - 11 + i * 9,
                 kY - 34 - ((i + 1) * 7) % 20, 1, Rgb(0x20A040));
      // The cross blinks on odd frames and is held on the last, so the animation ends with the
      // chart crossed out.
      if (frame % 2 || last) {
        DrawLine(image, kX - 20, kY - 58, kX + 20, kY - 30, 3, kRed);
        DrawLine(image, kX + 20, kY - 58, kX - 20, kY - 30, 3, kRed);
      }
      break;
    }
    case skill_kind::kRob: {  // a sack snatched away over the head
      // Over the animation the sack is pulled 30 pixels left and 6 up, while the burst at the
      // chest grows from 8 to 14.
      const int32_t x = kX - Round(30 * t), y = kHeadY - 4 - Round(6 * t);
      FillEllipse(image, x, y + 6, 9, 8, Rgb(0xB08040));
      FillBox(image, x - 3, y - 4, 6, 4, Rgb(0x906030));
      DrawLabel(image, x - 2, y + 3, "$", Rgb(0x207030), 1);
      DrawBurst(image, kX + 8, kChestY, 8 + Round(6 * t), Rgb(0xF0E040));
      break;
    }
    case skill_kind::kSteal: {  // points lifted off as stars
      // Four gold stars, zigzagging 6 pixels, drift 26 pixels left and 10 up, while the hand moves
      // in 10 pixels to meet them.
      for (int32_t s = 0; s < 4; ++s)
        DrawStar(image, kX - 6 - Round(26 * t) + s * 8, kHeadY - 2 - Round(10 * t) + (s % 2) * 6, 4, kGold);
      FillEllipse(image, kX - 30 + Round(10 * t), kHeadY + 10, 5, 4, kSkin);
      break;
    }
    case skill_kind::kKidnap: {  // a lasso dropping round the target
      // The loop drops 30 pixels, from 10 above the head to around the chest.
      const int32_t y = kHeadY - 10 + Round(30 * t);
      DrawRing(image, kX, y, 18, 6, 2, Rgb(0xC09050));
      DrawLine(image, kX - 18, y, 2, 10, 2, Rgb(0xC09050));
      FillEllipse(image, kX - 18, y, 3, 3, Rgb(0x805020));
      break;
    }
    case skill_kind::kPickUp: {  // a box lifted off the cell with a sparkle
      // The box rises 30 pixels from the cell, and its sparkle pulses between sizes 5 and 7 on
      // alternate frames.
      const int32_t y = kY - 6 - Round(30 * t);
      DrawIsoBox(image, kX, y, 10, 5, 10, Rgb(0x3080C0));
      DrawStar(image, kX + 14, y - 16, 5 + static_cast<int32_t>(frame % 2) * 2, kGold);
      break;
    }
    case skill_kind::kRoadHog: {  // a club raised over the road, an angry mark
      // The club angle runs from -1.5 rad, nearly straight up because y grows downwards, at t = 0
      // to -0.3 rad at t = 1, so the 28-pixel club swings down towards the right.
      const double a = -0.3 - 1.2 * (1 - t);
      DrawLine(image, kX + 18, kChestY + 6, kX + 18 + Round(28 * std::cos(a)),
               kChestY + 6 + Round(28 * std::sin(a)), 5, Rgb(0x805030));
      // Four red strokes on the diagonals, each from radius 3 to 7, form the angry mark beside the
      // head.
      for (int32_t k = 0; k < 4; ++k) {
        const double b = k * M_PI / 2 + M_PI / 4;
        DrawLine(image, kX - 16 + Round(3 * std::cos(b)), kHeadY + Round(3 * std::sin(b)),
                 kX - 16 + Round(7 * std::cos(b)), kHeadY + Round(7 * std::sin(b)), 2, kRed);
      }
      break;
    }
    case skill_kind::kPurify:  // a cleansing light: bubbles and sparkles rising
      // Six bubbles, 8 pixels apart, rise 12 pixels a frame and wrap every 50 pixels, starting at
      // staggered heights.
      for (int32_t b = 0; b < 6; ++b)
        DrawRing(image, kX - 20 + b * 8, kY - 8 - ((b * 11 + static_cast<int32_t>(frame) * 12) % 50), 3, 3, 1,
                 kIce);
      Motes(image, frame, kWhite);
      break;
    case skill_kind::kPriceRise:  // coins over the lot and an arrow up
      LotBlock(image, 0, 0);
      // Three coins step 12 pixels right and 3 pixels up each. Each coin is a shaded ellipse with
      // the bright one 2 pixels above it, which gives it a rim.
      for (int32_t c = 0; c < 3; ++c) {
        FillEllipse(image, kX - 12 + c * 12, kY - 8 - c * 3, 6, 3, Shade(kGold, 70));
        FillEllipse(image, kX - 12 + c * 12, kY - 10 - c * 3, 6, 3, kGold);
      }
      // Both ends of the arrow move up by 10 together, so the arrow keeps its length as it climbs.
      DrawArrow(image, kX, kY - 20 - Round(10 * t), kX, kY - 54 - Round(10 * t), 10, Rgb(0x20B040));
      break;
    case skill_kind::kAlliance:  // two rings drawing together, a heart over them
      // The rings start 40 pixels apart and each moves 12 inwards, ending 16 apart; the heart
      // appears only once they have met.
      DrawRing(image, kX - 20 + Round(12 * t), kHeadY - 2, 8, 8, 2, kGold);
      DrawRing(image, kX + 20 - Round(12 * t), kHeadY - 2, 8, 8, 2, kSteel);
      if (last) Heart(image, kX, kHeadY - 18, 6, Rgb(0xF05080));
      break;
    case skill_kind::kSeal: {  // tape across the lot and the seal stamped down
      LotBlock(image, 16, Rgb(0xD0C8B0));
      DrawLine(image, kX - 26, kY - 26, kX + 26, kY - 2, 3, kRed);
      DrawLine(image, kX - 26, kY - 2, kX + 26, kY - 26, 3, kRed);
      // The stamp comes down 30 pixels onto the taped lot. Its red face is drawn under the handle
      // box.
      const int32_t y = kY - 60 + Round(30 * t);
      FillBox(image, kX - 6, y - 10, 12, 10, Rgb(0x804020));
      FillBox(image, kX - 9, y, 18, 5, kRed);
      break;
    }
    case skill_kind::kFirstKnockBack:  // a stone
      // Each Throw case passes only the look of the thing; the flight path, the trail and the hit
      // flash on the last frame all come from Throw.
      Throw(image, frame, frames, Rgb(0xF0E060), [&image](int32_t x, int32_t y) {
        FillEllipse(image, x, y, 6, 5, Rgb(0x707068));
        FillEllipse(image, x - 2, y - 2, 2, 1, Rgb(0xB0B0A8));
      });
      break;
    case 14:  // a dart
      Throw(image, frame, frames, Rgb(0xF0E060), [&image](int32_t x, int32_t y) {
        DrawLine(image, x - 10, y - 3, x + 4, y + 1, 1, kSteel);
        FillPolygon(image, {{x - 14, y - 8}, {x - 8, y - 3}, {x - 14, y + 1}}, kRed);
      });
      break;
    case 15:  // a pistol's bullet, the muzzle flashing
      // The muzzle flash at (10, 12) shows only on the first frame, next to where Throw's flight
      // starts at (14, 12).
      if (frame == 0) DrawBurst(image, 10, 12, 8, kGold);
      Throw(image, frame, frames, kGold, [&image](int32_t x, int32_t y) {
        DrawLine(image, x - 12, y - 2, x, y, 1, kGold);
        FillEllipse(image, x, y, 3, 2, Rgb(0xB08030));
      });
      break;
    case 16:  // a paper fan slapping
      Throw(image, frame, frames, kWhite, [&image](int32_t x, int32_t y) {
        for (int32_t r = 0; r < 7; ++r) {
          // Seven ribs open over a fan of angles from 1.1π to about 1.88π, pointing upwards, and
          // alternate between paper and red.
          const double a = M_PI * (1.1 + r * 0.13);
          DrawLine(image, x, y + 6, x + Round(14 * std::cos(a)), y + 6 + Round(14 * std::sin(a)), 2,
                   r % 2 ? Rgb(0xF0F0E8) : Rgb(0xE06060));
        }
      });
      break;
    case 17:  // a shell
      Throw(image, frame, frames, Rgb(0xF0A0C0), [&image](int32_t x, int32_t y) {
        FillEllipse(image, x, y, 7, 6, Rgb(0xF0B0B8));
        // Five ridges run from the shell's base to its top edge, spreading 3 pixels apart.
        for (int32_t r = -2; r <= 2; ++r) DrawLine(image, x, y + 5, x + r * 3, y - 5, 1, Rgb(0xC07080));
      });
      break;
    case 18:  // hidden needles, three at once
      Throw(image, frame, frames, kWhite, [&image](int32_t x, int32_t y) {
        for (int32_t n = -1; n <= 1; ++n) {
          DrawLine(image, x - 10, y + n * 6 - 2, x + 2, y + n * 6, 1, kSteel);
          FillEllipse(image, x - 11, y + n * 6 - 2, 1, 1, kRed);
        }
      });
      break;
    case 19:  // a beeping bomb
      // The lambda captures frame so that the fuse light blinks red on odd frames.
      Throw(image, frame, frames, Rgb(0xF08020), [&image, frame](int32_t x, int32_t y) {
        FillEllipse(image, x, y, 6, 6, kInk);
        FillEllipse(image, x, y - 7, 2, 2, frame % 2 ? kRed : Rgb(0x600000));
        DrawRing(image, x, y - 7, 6, 4, 1, Rgb(0xF0F080));
      });
      break;
    case 20:  // a spinning throwing star
      Throw(image, frame, frames, kWhite, [&image, frame](int32_t x, int32_t y) {
        for (int32_t p = 0; p < 4; ++p) {
          // Each blade is a triangle whose tip lies 9 pixels out and whose base lies 3 pixels out,
          // 1.2 rad either side. The whole star turns 0.6 rad a frame.
          const double a = p * M_PI / 2 + frame * 0.6;
          FillPolygon(image,
                      {{x + Round(3 * std::cos(a + 1.2)), y + Round(3 * std::sin(a + 1.2))},
                       {x + Round(9 * std::cos(a)), y + Round(9 * std::sin(a))},
                       {x + Round(3 * std::cos(a - 1.2)), y + Round(3 * std::sin(a - 1.2))}},
                      kSteel);
        }
        FillEllipse(image, x, y, 1, 1, kInk);
      });
      break;
    case 21:  // a laser beam
      // The beam has no flight: it reaches the chest on every frame, and only the burst at its end
      // grows, by 3 pixels a frame.
      DrawLine(image, 0, 10, kX - 6, kChestY, 3, Rgb(0xF04040));
      DrawLine(image, 0, 10, kX - 6, kChestY, 1, Rgb(0xFFD0D0));
      DrawBurst(image, kX - 6, kChestY, 8 + static_cast<int32_t>(frame) * 3, Rgb(0xF06060));
      break;
    case skill_kind::kLastKnockBack:  // a grenade, then its blast
      // This case draws its own explosion on the last frame, so Throw is called only on earlier
      // frames and its hit branch is never reached here.
      if (last) {
        FillEllipse(image, kX, kChestY, 22, 16, Rgb(0xF08020));
        FillEllipse(image, kX, kChestY, 12, 9, kGold);
        FillEllipse(image, kX - 8, kChestY - 20, 10, 6, Rgb(0x707070));
      } else {
        Throw(image, frame, frames, kGold, [&image](int32_t x, int32_t y) {
          FillEllipse(image, x, y, 5, 7, Rgb(0x406030));
          FillBox(image, x - 2, y - 10, 4, 3, kSteel);
          DrawLine(image, x + 2, y - 9, x + 5, y - 6, 1, kSteel);
        });
      }
      break;
    case skill_kind::kFirstLongStun:  // a sword drawn in one stroke
      // The daze stars are added only once the stroke has finished.
      Slash(image, t, kSteel, 3);
      if (last) DazeStars(image, frame, kGold);
      break;
    case 24:  // a dragon-slaying stroke: a great golden arc and a swirl
      Slash(image, t, kGold, 5);
      // The swirl widens from 10×6 to 24×14 as the stroke completes.
      DrawRing(image, kX, kChestY, 10 + Round(14 * t), 6 + Round(8 * t), 1, Rgb(0x30A0F0));
      break;
    case 25:  // an iron fist
      // The fist punches 18 pixels to the right, ending 8 pixels left of kX at the chest.
      Fist(image, kX - 26 + Round(18 * t), kChestY, kSteel);
      if (last) DrawBurst(image, kX - 4, kChestY, 14, kWhite);
      break;
    case skill_kind::kLastLongStun:  // a fist of flashing light
      Fist(image, kX - 26 + Round(18 * t), kChestY, kSkin);
      // Three lightning bolts, 12 pixels apart, slide 10 pixels right along with the fist.
      for (int32_t b = 0; b < 3; ++b) {
        const int32_t x = kX - 30 + b * 12 + Round(10 * t);
        FillPolygon(image,
                    {{x, kChestY - 18},
                     {x + 6, kChestY - 10},
                     {x + 2, kChestY - 10},
                     {x + 8, kChestY - 2},
                     {x - 2, kChestY - 12},
                     {x + 2, kChestY - 12}},
                    kGold);
      }
      break;
    case skill_kind::kSummon: {  // a ghost rising from the ground
      // The ghost rises 34 pixels, while the purple pool it came out of stays on the ground.
      const int32_t y = kY - 10 - Round(34 * t);
      FillEllipse(image, kX + 20, y, 9, 10, Rgb(0xE0E8F8));
      FillPolygon(image,
                  {{kX + 11, y}, {kX + 29, y}, {kX + 26, y + 18}, {kX + 20, y + 12}, {kX + 14, y + 18}},
                  Rgb(0xE0E8F8));
      FillEllipse(image, kX + 17, y - 2, 1, 2, kInk);
      FillEllipse(image, kX + 23, y - 2, 1, 2, kInk);
      FillEllipse(image, kX + 20, kY, 14, 4, Rgb(0x6040A0));
      break;
    }
    case skill_kind::kCurse:  // a skull in a purple cloud
      // Five puffs, alternating 4 pixels in height, make the cloud, which rises 1 pixel per frame;
      // the skull is drawn over it.
      for (int32_t c = 0; c < 5; ++c)
        FillEllipse(image, kX - 20 + c * 10, kHeadY - 8 + (c % 2) * 4 - static_cast<int32_t>(frame), 8, 6,
                    Rgb(0x703090));
      FillEllipse(image, kX, kHeadY - 14, 8, 8, Rgb(0xF0F0E0));
      FillBox(image, kX - 4, kHeadY - 8, 8, 5, Rgb(0xF0F0E0));
      FillEllipse(image, kX - 3, kHeadY - 15, 2, 2, kInk);
      FillEllipse(image, kX + 3, kHeadY - 15, 2, 2, kInk);
      break;
    case skill_kind::kInvincible:  // a golden shield of light round the body
      // The outer ring's width pulses between 24 and 26 on alternate frames, and the inner one
      // stays fixed.
      DrawRing(image, kX, kChestY - 4, 24 + static_cast<int32_t>(frame % 2) * 2, 34, 2, kGold);
      DrawRing(image, kX, kChestY - 4, 20, 30, 1, Rgb(0xFFF0A0));
      Motes(image, frame, kGold);
      break;
    case skill_kind::kFirstFreeze:  // a freezing wave rolling in
      for (int32_t w = 0; w < 3; ++w) {
        // Three rings, 8 pixels apart and each narrower than the one before, roll in 30 pixels
        // from x = 10 towards the target.
        const int32_t x = 10 + Round(30 * t) + w * 8;
        DrawRing(image, x, kChestY, 6, 14 - w * 2, 2, w % 2 ? kIce : kIceDark);
      }
      // On the last frame the ice is shown at 0.6 of its full height, so the wave leaves the
      // target part frozen.
      if (last) IceBlock(image, 0.6);
      break;
    case 31:  // a freeze gun's icy beam
      DrawLine(image, 0, 14, kX - 8, kChestY, 4, kIce);
      DrawLine(image, 0, 14, kX - 8, kChestY, 1, kWhite);
      // The crystal at the end of the beam grows by 2 pixels a frame.
      Crystal(image, kX - 8, kChestY, 6 + static_cast<int32_t>(frame) * 2, kIceDark);
      break;
    case 32:  // an ice palm's print
      FillEllipse(image, kX - 6, kChestY, 8 + Round(4 * t), 9 + Round(4 * t), kIce);
      for (int32_t f = 0; f < 4; ++f)
        DrawLine(image, kX - 12 + f * 4, kChestY - 8, kX - 14 + f * 4, kChestY - 18 - (f % 3) * 2, 3, kIce);
      Crystal(image, kX + 12, kChestY - 14, 5, kIceDark);
      break;
    case skill_kind::kLastFreeze:  // ice closing over the target
      IceBlock(image, t);
      Crystal(image, kX + 18, kHeadY, 5, kIceDark);
      break;
    case skill_kind::kFirstAreaFreeze:  // a flood of water that turns to ice
      // The pool stays blue until the last frame, when it turns to ice and low ice spikes appear.
      FillEllipse(image, kX, kY - 2, 40, 10 + Round(4 * t), last ? kIce : Rgb(0x4080E0));
      for (int32_t w = 0; w < 4; ++w)
        DrawLine(image, kX - 30 + w * 16, kY - 4, kX - 22 + w * 16, kY - 8, 1, kWhite);
      if (last) IceBlock(image, 0.4);
      break;
    case skill_kind::kLastAreaFreeze:  // a blizzard of snow crystals
      // Nine crystals move 7 pixels right and 11 down each frame. The % 80 and % 60 wrap them
      // within a field starting at (8, 6), so the snow keeps falling. Their sizes cycle through 3,
      // 4 and 5.
      for (int32_t c = 0; c < 9; ++c)
        Crystal(image, 8 + (c * 29 + static_cast<int32_t>(frame) * 7) % 80,
                6 + (c * 17 + static_cast<int32_t>(frame) * 11) % 60, 3 + c % 3, c % 2 ? kIceDark : kWhite);
      break;
    case skill_kind::kInvokeGod:  // a pillar of light out of a cloud
      // The outer beam widens by 2 pixels a frame about kX and runs from the top of the image down
      // to the feet; the white core stays 8 wide.
      FillBox(image, kX - 10 - static_cast<int32_t>(frame), 0, 20 + 2 * static_cast<int32_t>(frame), kY,
              Rgb(0xFFF0B0));
      FillBox(image, kX - 4, 0, 8, kY, kWhite);
      for (int32_t c = 0; c < 4; ++c) FillEllipse(image, kX - 18 + c * 12, 6, 10, 6, Rgb(0xF0F0F8));
      break;
    case skill_kind::kCharge:  // a dash: speed lines and dust
      for (int32_t l = 0; l < 4; ++l)
        DrawLine(image, 4 + Round(10 * t), kChestY - 12 + l * 8, 28 + Round(10 * t), kChestY - 12 + l * 8, 2,
                 kWhite);
      FillEllipse(image, kX - 20, kY - 4, 10 + static_cast<int32_t>(frame) * 2, 5, Rgb(0xC0B090));
      break;
    case skill_kind::kFlight:  // wings opening at the back
      // side mirrors one wing shape to the left and the right. Each wingtip reaches from 14 to 28
      // pixels out and lifts 6 pixels as the wings open.
      for (const int32_t side : {-1, 1}) {
        const int32_t tip = Round(14 + 14 * t);
        FillPolygon(image,
                    {{kX + side * 4, kChestY - 6},
                     {kX + side * (4 + tip), kChestY - 20 - Round(6 * t)},
                     {kX + side * (6 + tip), kChestY - 4},
                     {kX + side * (4 + tip / 2), kChestY + 6}},
                    kWhite);
        DrawLine(image, kX + side * 6, kChestY - 4, kX + side * (2 + tip), kChestY - 12, 1, Rgb(0xB0C0D0));
      }
      break;
    case skill_kind::kInvisibility:  // a dotted outline fading away
      // The step between dots is 1 + frame, so the outline thins out over the frames: 24 dots on
      // frame 0, 12 on frame 1, 8 on frame 2 and 6 on frame 3.
      for (int32_t d = 0; d < 24; d += 1 + static_cast<int32_t>(frame)) {
        const double a = d * M_PI / 12;
        FillEllipse(image, kX + Round(14 * std::cos(a)), kChestY - 6 + Round(30 * std::sin(a)), 1, 1,
                    Rgb(0xC0E0F0));
      }
      Motes(image, frame, Rgb(0xD0F0FF));
      break;
    case skill_kind::kFirstSleepwalk:  // a hypnotic spiral
      for (int i = 0; i < 40; ++i) {
        // The 40 dots lie on a spiral whose radius grows 0.45 per dot, to about 17.5. The spiral
        // turns 0.8 rad a frame and is squashed to 0.7 of its height.
        const double a = i * 0.45 + frame * 0.8, r = i * 0.45;
        FillEllipse(image, kX + Round(r * std::cos(a)), kHeadY - 6 + Round(r * 0.7 * std::sin(a)), 1, 1,
                    i % 2 ? kMagic : kWhite);
      }
      break;
    case 41:  // waves of confusion
      for (int32_t w = 0; w < 3; ++w)
        DrawRing(image, kX, kHeadY, 8 + w * 7 + static_cast<int32_t>(frame) * 2,
                 5 + w * 4 + static_cast<int32_t>(frame), 1, w % 2 ? kMagic : Rgb(0xE080F0));
      DrawLabel(image, kX + 14, kHeadY - 20, "Z", Rgb(0x4060C0), 2);
      break;
    case 42:  // bewitching hearts
      for (int32_t h = 0; h < 3; ++h)
        Heart(image, kX - 16 + h * 16, kHeadY - 4 - ((h * 9 + static_cast<int32_t>(frame) * 6) % 18), 5,
              Rgb(0xF060A0));
      break;
    case skill_kind::kLastSleepwalk: {  // the soul drawn out as a wisp
      // The wisp's head rises 14 pixels above the chest, and its tail line stays tied to the
      // chest.
      const int32_t y = kChestY - Round(14 * t);
      FillEllipse(image, kX + 10, y - 6, 6, 6, Rgb(0xD0E8FF));
      DrawLine(image, kX + 10, y, kX + 4, kChestY, 3, Rgb(0xD0E8FF));
      FillEllipse(image, kX + 8, y - 7, 1, 1, kInk);
      FillEllipse(image, kX + 12, y - 7, 1, 1, kInk);
      break;
    }
    case skill_kind::kGather:  // arrows drawing in from all sides
      for (int32_t a = 0; a < 4; ++a) {
        const double angle = a * M_PI / 2 + M_PI / 4;
        // The four arrows sit on the diagonals, squashed to 0.7 vertically. Their tails close in
        // from 40 to 20 pixels and their heads from 22 to 10, so they converge on the chest.
        const int32_t far = Round(40 - 20 * t), near = Round(22 - 12 * t);
        DrawArrow(image, kX + Round(far * std::cos(angle)), kChestY + Round(far * 0.7 * std::sin(angle)),
                  kX + Round(near * std::cos(angle)), kChestY + Round(near * 0.7 * std::sin(angle)), 7,
                  Rgb(0x30B0F0));
      }
      FillEllipse(image, kX, kChestY, 3, 2, kWhite);
      break;
    case skill_kind::kBlastAway:  // a shock ring thrown outwards
      // Two rings spread out from near the feet. The outer one grows from 10×5 to 44×19 and the
      // inner one lags behind it.
      DrawRing(image, kX, kY - 6, 10 + Round(34 * t), 5 + Round(14 * t), 2, kWhite);
      DrawRing(image, kX, kY - 6, 6 + Round(24 * t), 3 + Round(10 * t), 1, Rgb(0x90D0F0));
      break;
    case skill_kind::kDemonPot:  // a gourd drinking in a swirl
    // The default label shares this body, so any skill number without its own case also gets the
    // gourd.
    default: {
      FillEllipse(image, kX + 22, kChestY + 10, 9, 10, Rgb(0xC08030));
      FillEllipse(image, kX + 22, kChestY - 6, 5, 6, Rgb(0xC08030));
      FillBox(image, kX + 20, kChestY - 15, 4, 4, kRed);
      for (int i = 0; i < 24; ++i) {
        // The 24 dots spiral inwards, from radius 22 down to about 3.6, and turn 0.9 rad a frame,
        // as if drawn into the gourd's mouth.
        const double a = i * 0.5 + frame * 0.9, r = 22 - i * 0.8;
        FillEllipse(image, kX + 6 + Round(r * std::cos(a)), kChestY - 10 + Round(r * 0.6 * std::sin(a)), 1, 1,
                    kMagic);
      }
      break;
    }
  }
}

// The plane and its shadow stay still; frame only blinks the red light on its nose.
void DrawCarrierPlane(sRgbaImage& image, uint32_t frame) {
  const int32_t x = kX, y = kY - 20;
  FillEllipse(image, x, kY, 26, 5, Rgb(0x303030));
  FillPolygon(image, {{x - 30, y + 2}, {x + 22, y - 4}, {x + 34, y}, {x + 24, y + 6}, {x - 26, y + 8}},
              kWhite);
  FillPolygon(image, {{x - 4, y + 2}, {x + 10, y + 2}, {x - 10, y + 22}, {x - 18, y + 22}}, Rgb(0x3060C0));
  FillPolygon(image, {{x - 2, y}, {x + 8, y}, {x - 6, y - 16}, {x - 12, y - 16}}, Rgb(0x3060C0));
  FillPolygon(image, {{x - 30, y + 2}, {x - 36, y - 12}, {x - 30, y - 12}, {x - 22, y + 2}}, Rgb(0x3060C0));
  for (int32_t w = 0; w < 5; ++w) FillBox(image, x - 14 + w * 7, y + 1, 3, 2, Rgb(0x90C8F0));
  FillEllipse(image, x + 34, y + 1, 2, 2, frame % 2 ? kRed : Rgb(0x600000));
}

void DrawNuclearLaunch(sRgbaImage& image, uint32_t frame, uint32_t frames) {
  // The rocket climbs 30 pixels over the animation from its pad, which stays on the ground.
  const int32_t y = kY - 20 - Round(30 * Progress(frame, frames));
  FillEllipse(image, kX, kY - 2, 20, 5, Rgb(0x909090));
  // The exhaust flame is 6 pixels longer on odd frames, so it flickers.
  FillPolygon(image, {{kX - 6, y + 18}, {kX, y + 32 + static_cast<int32_t>(frame % 2) * 6}, {kX + 6, y + 18}},
              Rgb(0xF08020));
  FillBox(image, kX - 5, y - 10, 10, 28, kWhite);
  FillPolygon(image, {{kX - 5, y - 10}, {kX, y - 22}, {kX + 5, y - 10}}, kRed);
  FillPolygon(image, {{kX - 5, y + 10}, {kX - 11, y + 20}, {kX - 5, y + 18}}, kRed);
  FillPolygon(image, {{kX + 5, y + 10}, {kX + 11, y + 20}, {kX + 5, y + 18}}, kRed);
  FillEllipse(image, kX, y, 2, 2, Rgb(0xF0D020));
}

void DrawNuclearFlight(sRgbaImage& image, uint32_t frame) {
  // The bomb drops 8 pixels a frame in a cycle of four, from 56 to 32 above the ground, then
  // starts over; the smoke puffs above it follow.
  const int32_t y = kY - 56 + static_cast<int32_t>(frame % 4) * 8;
  for (int32_t s = 1; s <= 3; ++s) FillEllipse(image, kX, y - 10 - s * 8, 4 - s / 2, 4, Rgb(0xC0C0C0));
  FillEllipse(image, kX, y + 4, 9, 12, Rgb(0x506040));
  FillPolygon(image, {{kX - 8, y - 6}, {kX - 10, y - 14}, {kX + 10, y - 14}, {kX + 8, y - 6}}, Rgb(0x404830));
  FillEllipse(image, kX, y + 4, 5, 5, Rgb(0xF0D020));
  FillEllipse(image, kX, y + 4, 2, 2, kInk);
  // The ring on the ground marks the target and blinks between red and pale red.
  DrawRing(image, kX, kY, 16, 6, 1, frame % 2 ? kRed : Rgb(0xF0A0A0));
}

void DrawMonsterStamp(sRgbaImage& image, uint32_t frame, uint32_t frames) {
  const double t = Progress(frame, frames);
  const bool last = frame + 1 >= frames;
  FillDiamond(image, kX, kY, 30, 15, Rgb(0x70A050));
  if (last) {
    for (int32_t s = 0; s < 6; ++s)
      DrawIsoBox(image, kX - 24 + s * 10, kY - (s % 2) * 5, 4, 2, 4, Rgb(0xA09888));
    // On the last frame the building gives way to six pieces of rubble and a dust cloud.
    FillEllipse(image, kX, kY - 12, 30, 8, Rgb(0xB0A898));
  } else {
    DrawIsoBox(image, kX, kY, 16, 8, 20, Rgb(0xE0D8C8));
  }
  // The foot comes down from above, green and clawed.
  const int32_t foot = Round(-10 + (kY - 26) * t);
  // The leg reaches from the top edge down to the foot. std::max keeps its height at least 1 while
  // foot is still zero or negative on the first frames.
  FillBox(image, kX - 10, 0, 20, std::max(foot, 1), Rgb(0x408030));
  FillEllipse(image, kX, foot, 20, 9, Rgb(0x40A040));
  for (int32_t c = -1; c <= 1; ++c)
    FillPolygon(image, {{kX + c * 12 - 3, foot + 6}, {kX + c * 12 + 3, foot + 6}, {kX + c * 12, foot + 12}},
                kWhite);
}

void DrawRubbleFlying(sRgbaImage& image, uint32_t frame, uint32_t frames) {
  const double t = Progress(frame, frames);
  for (int32_t r = 0; r < 6; ++r) {
    // The six pieces fan out over angles from 1.1π to 1.9π, where sine is negative, so all of them
    // fly upwards.
    const double a = M_PI * (1.1 + r * 0.16);
    const int32_t reach = Round(10 + 30 * t);
    const int32_t x = kX + Round(reach * std::cos(a)),
                  y = kY - 14 + Round(reach * std::sin(a)) + Round(14 * t * t);
    DrawIsoBox(image, x, y, 3, 2, 3, Rgb(0x807868));
  }
}

void DrawFreezingBlast(sRgbaImage& image, uint32_t frame, uint32_t frames) {
  const double t = Progress(frame, frames);
  // The ice puddle spreads from 12×5 to 38×14 while the burst above it grows from 10 to 24.
  FillEllipse(image, kX, kY - 4, Round(12 + 26 * t), Round(5 + 9 * t), kIce);
  DrawBurst(image, kX, kY - 20, Round(10 + 14 * t), kIceDark);
  for (int32_t c = 0; c < 5; ++c)
    Crystal(image, kX - 28 + c * 14, kY - 30 - (c % 2) * 14 - Round(8 * t), 3 + Round(3 * t),
            c % 2 ? kWhite : kIceDark);
}

void DrawMushroomCloud(sRgbaImage& image, uint32_t frame, uint32_t frames) {
  const double t = Progress(frame, frames);
  // The stem's top rises from 18 to 46 pixels above the ground, and the cap grows from 8 to 18.
  const int32_t top = kY - Round(18 + 28 * t), cap = Round(8 + 10 * t);
  FillEllipse(image, kX, kY - 4, Round(16 + 20 * t), Round(5 + 5 * t), Rgb(0x907060));
  FillBox(image, kX - 6, top, 12, kY - top, Rgb(0xE08030));
  FillBox(image, kX - 3, top, 6, kY - top, Rgb(0xF8D060));
  // Three layers from dark to bright. At t = 1, with cap = 18, they are 22×12, 18×9 and 9×4, so
  // the bright core stays inside the darker rim.
  FillEllipse(image, kX, top, cap + 4, cap * 2 / 3, Rgb(0xB06040));
  FillEllipse(image, kX, top - 2, cap, cap / 2, Rgb(0xF0A040));
  FillEllipse(image, kX, top - 2, cap / 2, cap / 4, Rgb(0xF8E8A0));
}

void DrawBlownAway(sRgbaImage& image, uint32_t frame, uint32_t frames) {
  const double t = Progress(frame, frames);
  // Two dust clouds either side of the feet widen from 10 to 18 while the shock ring grows from
  // 14×5 to 30×11; the daze stars circle the whole time.
  FillEllipse(image, kX - 18, kY - 4, 10 + Round(8 * t), 5, Rgb(0xC0B090));
  FillEllipse(image, kX + 18, kY - 4, 10 + Round(8 * t), 5, Rgb(0xC0B090));
  DrawRing(image, kX, kY - 4, 14 + Round(16 * t), 5 + Round(6 * t), 2, kWhite);
  DazeStars(image, frame, kGold);
}

}  // namespace tools
