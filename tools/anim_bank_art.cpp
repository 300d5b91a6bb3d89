// Pictures of the animation banks.
#include "tools/anim_bank_art.h"

#include <algorithm>
#include <cmath>

#include "localserver/world/rule_tables.h"
#include "tools/event_art.h"
#include "tools/figure_art.h"
#include "tools/iso_art.h"
#include "tools/shape_art.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

// A brown dog of 40 x 40, its feet at y 36, trotting towards the facing (0 up-right ... 3 up-left), its legs
// apart in the step.
sRgbaImage DogImage(uint32_t facing, uint32_t step) {
  constexpr uint32_t kCoat = 0x2060A0;
  sRgbaImage image(40, 40);
  const bool right = facing < 2, away = facing == 0 || facing == 3;
  const int32_t head = right ? 30 : 10, tail = right ? 8 : 32;
  FillEllipse(image, 20, 36, 13, 3, 0x303030);
  for (const int32_t x : {13, 17, 23, 27}) {
    const int32_t lean = step && (x == 13 || x == 23) ? 2 : step ? -2 : 0;
    DrawLine(image, x, 26, x + lean, 34, 3, Shade(kCoat, 70));
  }
  FillEllipse(image, 20, 24, 11, 6, kCoat);
  DrawLine(image, tail, 22, tail + (right ? -4 : 4), 14 + static_cast<int32_t>(step) * 2, 2, kCoat);
  FillEllipse(image, head, away ? 16 : 18, 6, 5, Shade(kCoat, 115));
  FillEllipse(image, head + (right ? -3 : 3), away ? 11 : 13, 2, 3, Shade(kCoat, 60));
  if (!away) FillEllipse(image, head + (right ? 2 : -2), 17, 1, 1, 0x101010);
  FillEllipse(image, head + (right ? 5 : -5), away ? 17 : 19, 2, 2, 0x202020);
  return image;
}

// A fireball growing with the fraction grow (0-4), smoke above when it has grown.
void DrawExplosion(sRgbaImage& image, int32_t grow, bool big) {
  const int32_t r = (big ? 12 : 8) + grow * (big ? 6 : 4);
  if (grow >= 2) FillEllipse(image, kEventGroundX, kEventGroundY - r - 8, r * 2 / 3, r / 2, 0x606060);
  FillEllipse(image, kEventGroundX, kEventGroundY - r / 2, r, r * 2 / 3, 0x1040D0);
  FillEllipse(image, kEventGroundX, kEventGroundY - r / 2, r * 2 / 3, r / 2, 0x1090F0);
  FillEllipse(image, kEventGroundX, kEventGroundY - r / 2, r / 3, r / 4, 0xB0F0F8);
}

// A car on the ground point in the body colour facing right, its roof light flashing between two colours.
void DrawCar(sRgbaImage& image, uint32_t body, uint32_t light, uint32_t mark) {
  const int32_t x = kEventGroundX, y = kEventGroundY;
  FillEllipse(image, x, y, 30, 6, 0x303030);
  DrawIsoBox(image, x, y - 6, 28, 10, 14, body);
  DrawIsoBox(image, x - 4, y - 20, 14, 6, 10, Shade(body, 110));
  DrawFaceWindow(image, x - 4, y - 20, 14, 6, 0, 0.3, 2, 8, 6, 0x604020);
  FillBox(image, x - 8, y - 36, 8, 5, light);
  FillBox(image, x - 14, y - 12, 10, 3, mark);
  for (const int32_t wheel : {-16, 14}) FillEllipse(image, x + wheel, y - 2, 5, 5, 0x202020);
}

}  // namespace

sRgbaImage EventAnimImage(uint32_t entry, uint32_t frame, uint32_t frames) {
  sRgbaImage image(96, 80);
  const auto grow = static_cast<int32_t>(frames > 1 ? 4 * frame / (frames - 1) : 2);
  const int32_t x = kEventGroundX, y = kEventGroundY;
  switch (entry) {
    case 0:  // a crane lowering a house's wall
      DrawIsoBox(image, x, y, 22, 11, 4 + grow * 6, 0xB0C8D8);
      DrawLine(image, x + 30, y, x + 30, y - 56, 3, 0x20B0E0);
      DrawLine(image, x - 20, y - 54, x + 34, y - 54, 3, 0x20B0E0);
      DrawLine(image, x - 10, y - 54, x - 10, y - 44 + grow * 2, 1, 0x303030);
      FillBox(image, x - 16, y - 44 + grow * 2, 12, 8, 0x4060C0);
      break;
    case 5:  // a bomb with a burning fuse
      FillEllipse(image, x, y - 14, 14, 14, 0x303030);
      FillEllipse(image, x - 5, y - 19, 3, 3, 0x909090);
      DrawLine(image, x + 8, y - 26, x + 14, y - 34, 2, 0x4080C0);
      FillEllipse(image, x + 15, y - 35, 2 + grow % 2 * 2, 2 + grow % 2 * 2, 0x20C0F0);
      break;
    case 2:
      DrawExplosion(image, grow, false);
      break;
    case 7:  // the missile's blast throws rubble about
      DrawExplosion(image, grow, false);
      DrawRubbleFlying(image, frame, frames);
      break;
    case 13:
      DrawFreezingBlast(image, frame, frames);
      break;
    case 6:
      DrawExplosion(image, grow, true);
      break;
    case 12:
      DrawMushroomCloud(image, frame, frames);
      break;
    case 4:  // the sparkle of a disarmed trap
      DrawBurst(image, x, y - 20, 10 + grow * 4, 0x60E0F0);
      break;
    case 14:  // a net dropping over its catch
      for (int32_t i = -3; i <= 3; ++i) {
        DrawLine(image, x + i * 7, y - 40 + grow * 4, x + i * 9, y, 1, 0x406080);
        DrawLine(image, x - 24, y - 34 + grow * 3 + (i + 3) * 5, x + 24, y - 34 + grow * 3 + (i + 3) * 5, 1,
                 0x406080);
      }
      DrawLine(image, x - 26, y - 3, x + 26, y - 3, 3, 0x203050);
      break;
    case 16:
      DrawCar(image, 0xF0F0F0, frame % 2 ? 0x2020E0 : 0xE02020, 0x2020D0);
      break;
    case 17:
      DrawCar(image, 0x603010, frame % 2 ? 0x2020E0 : 0xE02020, 0xF0F0F0);
      break;
    case 18:  // a lot raised: an arrow up
      DrawIsoBox(image, x, y - grow * 3, 18, 9, 10, 0x40C060);
      DrawLine(image, x, y - 24 - grow * 3, x, y - 50 - grow * 3, 5, 0x30C0F0);
      DrawLine(image, x, y - 52 - grow * 3, x - 8, y - 42 - grow * 3, 4, 0x30C0F0);
      DrawLine(image, x, y - 52 - grow * 3, x + 8, y - 42 - grow * 3, 4, 0x30C0F0);
      break;
    case 19:  // a lot wrecked: rubble and dust
      for (int32_t s = 0; s < 6; ++s)
        DrawIsoBox(image, x - 20 + s * 8, y - (s % 3) * 3, 5, 3, 4 + (s * 5) % 7, 0x708090);
      FillEllipse(image, x, y - 20 - grow * 2, 16 + grow * 3, 8 + grow, 0x8090A0);
      break;
    case 3:  // the plane that carries a player
      DrawCarrierPlane(image, frame);
      break;
    case 8:
      DrawNuclearLaunch(image, frame, frames);
      break;
    case 20:
      DrawMonsterStamp(image, frame, frames);
      break;
    case 74:
      DrawNuclearFlight(image, frame);
      break;
    case 75:
      DrawBlownAway(image, frame, frames);
      break;
    case 71: {  // the hit star, a frame per facing
      DrawBurst(image, x + (frame % 2 ? 8 : -8), y - 50, 16, 0x20D0F0);
      break;
    }
    case 72:  // the coma stars circling
      for (int32_t s = 0; s < 3; ++s) {
        const double a = (s * 2.1 + frame * 0.8);
        const int32_t sx = x + static_cast<int32_t>(18 * std::cos(a)),
                      sy = y - 56 + static_cast<int32_t>(5 * std::sin(a));
        FillDiamond(image, sx, sy, 4, 4, 0x30E0F8);
        FillDiamond(image, sx, sy, 1, 1, 0xE0F8F8);
      }
      break;
    default: {
      if (entry >= kSkillEventEntry &&
          entry < kSkillEventEntry + static_cast<uint32_t>(localserver::kSkillCount)) {
        DrawSkillEvent(image, entry - kSkillEventEntry, frame, frames);
        break;
      }
      // Entries no event shows.
      static const uint32_t kSparks[6] = {0x40C0F0, 0xF08040, 0x60E060, 0xE060E0, 0x4080F0, 0xF0E060};
      DrawBurst(image, x, y - 24, 8 + grow * 5, kSparks[entry % 6]);
      break;
    }
  }
  return image;
}

sRgbaImage NpcAnimImage(uint32_t entry, uint32_t frame) {
  const uint32_t step = frame % 2;
  if (entry >= 36 && entry < 40) {
    // On the figures' ground line, 8 pixels above the bottom of 40 x 64.
    const sRgbaImage dog = DogImage(entry - 36, step);
    sRgbaImage image(40, 64);
    std::copy(dog.pixels.begin(), dog.pixels.end(), image.pixels.begin() + 20 * 40);
    return image;
  }
  if (entry >= 90) return NpcImage(entry - 90, 1, step);
  if (entry >= 50) return NpcImage((entry - 50) / 4, (entry - 50) % 4, step);
  if (entry >= 40) return NpcImage(entry - 40, 1, step);
  return NpcImage(entry / 4, entry % 4, step);
}

int16_t NpcAnimOffsetX(uint32_t entry) {
  return entry >= 50 ? 24 : 0;
}

int16_t NpcAnimOffsetY(uint32_t entry) {
  return entry >= 50 ? -14 : -4;
}

}  // namespace tools
