// The sample theme's figures, drawn from ellipses and boxes.
#include "tools/figure_art.h"

#include "tools/face_art.h"
#include "tools/iso_art.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

constexpr uint32_t kSkin = 0x98C8F0;
constexpr uint32_t kShadow = 0x304030;
constexpr uint32_t kDark = 0x202020;

// Facing right (up-right, down-right) or left; towards the viewer (down-right, down-left) or away.
int32_t Side(uint32_t facing) {
  return facing < 2 ? 1 : -1;
}
bool Front(uint32_t facing) {
  return facing == 1 || facing == 2;
}

// A head at (cx, cy): the face towards the viewer or the back of the head, hair of the colour.
void DrawHead(sRgbaImage& image, int32_t cx, int32_t cy, uint32_t facing, uint32_t hair) {
  const int32_t side = Side(facing);
  FillEllipse(image, cx, cy, 8, 9, kSkin);
  if (Front(facing)) {
    FillEllipse(image, cx - side, cy - 6, 8, 4, hair);
    FillBox(image, cx + side * 2 - 1, cy - 1, 2, 3, kDark);
    FillBox(image, cx + side * 6 - 1, cy - 1, 2, 3, kDark);
    FillBox(image, cx + side * 3, cy + 5, 3, 1, 0x3040B0);
  } else {
    FillEllipse(image, cx - side, cy - 1, 8, 8, hair);
  }
}

// Legs apart in the step frame, together at rest; an arm swinging opposite.
void DrawLegs(sRgbaImage& image, int32_t cx, int32_t top, int32_t bottom, int32_t width, uint32_t frame,
              uint32_t colour) {
  const int32_t stride = frame ? 4 : 1;
  FillBox(image, cx - width - stride, top, width, bottom - top - (frame ? 2 : 0), colour);
  FillBox(image, cx + stride, top, width, bottom - top, colour);
  FillBox(image, cx - width - 1 - stride, bottom - (frame ? 4 : 2), width + 2, 3, kDark);
  FillBox(image, cx + stride - 1, bottom - 2, width + 2, 3, kDark);
}

void DrawArms(sRgbaImage& image, int32_t cx, int32_t top, int32_t apart, int32_t length, uint32_t frame,
              uint32_t sleeve) {
  const int32_t swing = frame ? 4 : 0;
  DrawLine(image, cx - apart, top + 2, cx - apart - 1 - swing, top + length, 4, sleeve);
  DrawLine(image, cx + apart, top + 2, cx + apart + 1 + swing, top + length, 4, sleeve);
  FillEllipse(image, cx - apart - 1 - swing, top + length + 1, 2, 2, kSkin);
  FillEllipse(image, cx + apart + 1 + swing, top + length + 1, 2, 2, kSkin);
}

// A build's proportions in the 40 x 64 figure standing on y 60: the head's centre, the body's centre and
// half sizes, where the legs start and how wide each is.
struct sBuildShape {
  int32_t Head, Body, HalfWidth, HalfHeight, Hips, Leg;
};
sBuildShape ShapeOf(Build body) {
  static constexpr sBuildShape kShapes[] = {
      {17, 36, 10, 11, 44, 5},  // normal
      {13, 33, 8, 12, 43, 4},   // tall and slim
      {19, 38, 14, 11, 46, 6},  // stout
      {29, 45, 8, 7, 50, 4},    // small
      {13, 33, 15, 14, 44, 7},  // a giant
  };
  return kShapes[static_cast<size_t>(body)];
}

// The hat over the head at (cx, cy), a crest of hair on a helmet; a hood is drawn round the face before.
void DrawFigureHat(sRgbaImage& image, int32_t cx, int32_t cy, uint32_t facing, const sCharacterLook& look) {
  const uint32_t hat = look.HatColour;
  switch (look.Headwear) {
    case Hat::kCap:
      FillEllipse(image, cx, cy - 8, 9, 3, hat);
      if (Front(facing)) FillEllipse(image, cx + Side(facing) * 5, cy - 4, 6, 2, Shade(hat, 70));
      break;
    case Hat::kWide:
      FillEllipse(image, cx, cy - 6, 14, 3, Shade(hat, 80));
      FillEllipse(image, cx, cy - 10, 7, 5, hat);
      FillBox(image, cx - 7, cy - 8, 15, 1, Shade(hat, 55));
      break;
    case Hat::kHelmet:
      FillEllipse(image, cx, cy - 4, 10, 7, hat);
      FillEllipse(image, cx - 3, cy - 8, 3, 2, Shade(hat, 140));
      FillEllipse(image, cx, cy - 10, 2, 3, look.Hair);
      if (Front(facing)) FillBox(image, cx - 7, cy - 1, 15, 3, 0x303030);
      break;
    case Hat::kHood:
      FillEllipse(image, cx, cy - 8, 9, 3, hat);
      if (Front(facing)) FillBox(image, cx - 6, cy + 3, 13, 5, hat);  // the mask
      break;
    case Hat::kNone:
      break;
  }
}

}  // namespace

sRgbaImage CharacterImage(uint32_t character, uint32_t facing, uint32_t frame) {
  const sCharacterLook look = LookOf(character);
  const sBuildShape shape = ShapeOf(look.Body);
  const uint32_t colour = look.Colour;
  sRgbaImage image(40, 64);
  FillEllipse(image, 20, 60, 11, 3, kShadow);
  DrawLegs(image, 20, shape.Hips, 60, shape.Leg, frame, look.Lower);
  const int32_t top = shape.Body - shape.HalfHeight;
  // A skirt flares from the hips to the knees, a robe or a coat to the ankles.
  if (look.Clothes != Dress::kTrousers) {
    const int32_t hem = look.Clothes == Dress::kLong ? 57 : shape.Hips + (60 - shape.Hips) / 2;
    for (int32_t y = shape.Body; y < hem; ++y) {
      const int32_t half = shape.HalfWidth - 2 + (y - shape.Body) / 3;
      FillBox(image, 20 - half, y, 2 * half + 1, 1, y + 1 == hem ? Shade(colour, 70) : Shade(colour, 90));
    }
  }
  FillEllipse(image, 20, shape.Body, shape.HalfWidth, shape.HalfHeight, colour);
  FillBox(image, 20 - shape.HalfWidth + 2, shape.Body + shape.HalfHeight / 2, 2 * shape.HalfWidth - 3, 4,
          Shade(colour, 70));
  if (look.Body == Build::kGiant) {  // shoulder plates and rivets
    for (const int32_t side : {-1, 1}) FillEllipse(image, 20 + side * 12, top + 4, 5, 4, Shade(colour, 125));
    for (const int32_t x : {14, 20, 26}) FillBox(image, x, shape.Body - 2, 2, 2, 0x404040);
  }
  DrawArms(image, 20, top, shape.HalfWidth - 1, shape.HalfHeight + 3, frame, Shade(colour, 85));
  const int32_t head = 20 + Side(facing);
  const int32_t headY = shape.Head;
  if (look.Headwear == Hat::kHood) FillEllipse(image, head, headY, 11, 11, look.HatColour);
  // Long hair falls to the shoulders (beside the face, or down the back over the neck); buns stand out on
  // both sides; spikes stand up.
  if (look.Style == 1 && Front(facing)) {
    FillBox(image, head - 9, headY - 5, 5, 18, look.Hair);
    FillBox(image, head + 5, headY - 5, 5, 18, look.Hair);
  }
  if (look.Style == 4) {
    for (const int32_t x : {-6, -2, 2, 6})
      DrawLine(image, head + x / 2, headY - 6, head + x, headY - 12, 2, look.Hair);
  }
  DrawHead(image, head, headY, facing, look.Hair);
  if (look.Style == 3 && Front(facing)) {  // bald on top: the hair only over the ears
    FillEllipse(image, head - Side(facing), headY - 7, 7, 3, kSkin);
    for (const int32_t side : {-1, 1}) FillEllipse(image, head + side * 7, headY - 3, 2, 3, look.Hair);
  }
  if (look.Style == 1 && !Front(facing)) FillEllipse(image, head, headY + 4, 9, 9, look.Hair);
  if (look.Style == 2) {
    FillEllipse(image, head - 8, headY - 7, 3, 3, look.Hair);
    FillEllipse(image, head + 8, headY - 7, 3, 3, look.Hair);
  }
  if (Front(facing) && look.Extra == 1) {  // glasses
    const int32_t side = Side(facing);
    FillBox(image, head + side * 2 - 2, headY - 1, 4, 1, kDark);
    FillBox(image, head + side * 6 - 2, headY - 1, 4, 1, kDark);
  }
  if (Front(facing) && look.Extra == 3)
    FillBox(image, head + Side(facing) * 3 - 2, headY + 3, 6, 1, look.Hair);
  DrawFigureHat(image, head, headY, facing, look);
  return image;
}

sRgbaImage CharacterBankImage(uint32_t character, uint32_t entry, uint32_t frame) {
  const uint32_t colour = LookOf(character).Colour;
  const uint32_t facing = entry % 4;
  sRgbaImage figure = CharacterImage(character, facing, frame);
  if (entry >= 20 && entry < 24) {  // sleepwalking: eyes shut, a cloud of sleep
    FillEllipse(figure, 31, 6, 6, 4, 0xF0E0E0);
    FillBox(figure, 28, 5, 6, 1, 0x806060);
  } else if (entry >= 60 && entry < 68) {  // lying in a coma, or frozen in a block of ice
    sRgbaImage lying(40, 64);
    FillEllipse(lying, 20, 58, 16, 4, kShadow);
    FillBox(lying, 6, 48, 26, 8, colour);
    FillEllipse(lying, 33, 51, 6, 6, kSkin);
    if (entry >= 64) {
      for (uint32_t& pixel : lying.pixels)
        pixel = pixel ? (pixel & 0xFF000000) | Shade(pixel & 0xFFFFFF, 60) : 0;
      DrawIsoBox(lying, 20, 56, 18, 9, 24, 0xF0E0B0);
      FillEllipse(lying, 20, 40, 6, 5, Shade(colour, 60));
    }
    figure = lying;
  }
  sRgbaImage image(40, 60);
  for (uint32_t y = 0; y < 60; ++y) {
    for (uint32_t x = 0; x < 40; ++x) image.At(x, y) = figure.At(x, y + 4);
  }
  if (entry >= 4 && entry < 16) {
    // A motorbike, a car or a construction vehicle under the rider.
    const uint32_t body = entry < 8 ? 0x404040 : entry < 12 ? Shade(colour, 120) : 0x20C0F0;
    const int32_t height = entry < 8 ? 8 : 16;
    FillBox(image, 2, 52 - height, 36, height, body);
    FillEllipse(image, 9, 54, 5, 5, 0x202020);
    FillEllipse(image, 31, 54, 5, 5, 0x202020);
    FillEllipse(image, 9, 54, 2, 2, 0xA0A0A0);
    FillEllipse(image, 31, 54, 2, 2, 0xA0A0A0);
    if (entry >= 12) DrawLine(image, 30, 36, 38, 24 + static_cast<int32_t>(frame) * 3, 3, 0x20A0E0);
  } else if (entry >= 24 && entry < 28) {  // arms raised
    DrawLine(image, 10, 26, 6, 10 + static_cast<int32_t>(frame) * 3, 4, Shade(colour, 85));
    DrawLine(image, 30, 26, 34, 10 + static_cast<int32_t>(frame) * 3, 4, Shade(colour, 85));
  } else if (entry == 45) {  // behind bars
    for (int32_t bar = 2; bar < 40; bar += 7) FillBox(image, bar, 0, 2, 60, 0x505050);
    FillBox(image, 0, 0, 40, 3, 0x505050);
  } else if (entry == 46) {  // a bandage and a red cross
    FillBox(image, 12, 8, 17, 3, 0xF8F8F8);
    FillBox(image, 28, 30, 10, 10, 0xF8F8F8);
    FillBox(image, 32, 31, 2, 8, 0x2020E0);
    FillBox(image, 29, 34, 8, 2, 0x2020E0);
  } else if (entry >= 73 && entry < 77) {  // floating with a balloon
    FillEllipse(image, 32, 8, 6, 7, 0x3030E0);
    DrawLine(image, 32, 15, 30, 24, 1, 0x606060);
  } else if (entry >= 77) {  // the marks: a star, a horn, a fist
    static const uint32_t kMarks[3] = {0x30D0F0, 0x3080F0, 0x3030C0};
    image = sRgbaImage(40, 60);
    FillEllipse(image, 20, 12, 9, 9, kMarks[entry - 77]);
    FillEllipse(image, 20, 12, 5, 5, 0xF8F8F8);
    FillEllipse(image, 20, 12, 2 + static_cast<int32_t>(frame), 2 + static_cast<int32_t>(frame),
                kMarks[entry - 77]);
  }
  return image;
}

sRgbaImage NpcImage(uint32_t npc, uint32_t facing, uint32_t frame) {
  // Robe colours: wealth, luck, poverty, bad luck, death, angel, devil, earth, and two townsfolk.
  static const uint32_t kRobes[10] = {0x20B0E0, 0x2080F0, 0x707880, 0x406030, 0x202020,
                                      0xF0F0F0, 0x2020C0, 0x306080, 0xC06030, 0x9060D0};
  const uint32_t robe = kRobes[npc % 10];
  sRgbaImage image(40, 64);
  FillEllipse(image, 20, 60, 12, 3, kShadow);
  if (npc % 10 == 5) {  // wings behind
    FillEllipse(image, 8, 30, 7, 12, 0xE8E8F8);
    FillEllipse(image, 32, 30, 7, 12, 0xE8E8F8);
  }
  // A robe down to the feet, swaying in the step frame.
  const int32_t sway = frame ? 2 : 0;
  for (int32_t y = 26; y < 60; ++y) {
    const int32_t half = 7 + (y - 26) / 4;
    FillBox(image, 20 - half + sway * (y - 26) / 34, y, 2 * half, 1, y % 9 == 0 ? Shade(robe, 80) : robe);
  }
  DrawArms(image, 20, 27, 9, 14, frame, Shade(robe, 90));
  const uint32_t hair = npc % 10 == 7 || npc % 10 == 0 ? 0xE0E0E0 : npc % 10 == 4 ? 0x101010 : 0x303040;
  DrawHead(image, 20 + Side(facing), 17, facing, hair);
  switch (npc % 10) {
    case 0:  // a gold hat
    case 1:
      FillBox(image, 12, 4, 17, 4, 0x20C0F0);
      FillBox(image, 15, 0, 11, 5, 0x10A0E0);
      break;
    case 2:  // patches
      FillBox(image, 14, 40, 5, 5, 0x507090);
      FillBox(image, 22, 48, 6, 4, 0x405060);
      break;
    case 3:  // a dark cloud
      FillEllipse(image, 20, 4, 12, 4, 0x404040);
      break;
    case 4:  // a hood and a scythe
      FillEllipse(image, 20 + Side(facing), 12, 10, 8, 0x202020);
      DrawLine(image, 33, 10, 33, 60, 2, 0x406080);
      DrawLine(image, 33, 10, 22, 6, 3, 0xC0C0C0);
      break;
    case 5:  // a halo
      FillEllipse(image, 21, 3, 8, 2, 0x40E0F0);
      break;
    case 6:  // horns and a tail
      DrawLine(image, 14, 8, 11, 1, 2, 0x101090);
      DrawLine(image, 26, 8, 29, 1, 2, 0x101090);
      DrawLine(image, 30, 52, 37, 44, 2, 0x101090);
      break;
    case 7:  // a beard and a staff
      FillEllipse(image, 20 + 2 * Side(facing), 26, 5, 6, 0xF0F0F0);
      DrawLine(image, 4, 20, 4, 60, 2, 0x204060);
      FillEllipse(image, 4, 18, 3, 3, 0x2090D0);
      break;
    default:
      break;
  }
  return image;
}

sRgbaImage SceneryImage(uint32_t kind, uint32_t facing) {
  sRgbaImage image(40, 56);
  FillEllipse(image, 20, 52, 14, 4, kShadow);
  const int32_t lean = facing % 2 ? 1 : -1;
  if (kind % 2 == 0) {
    FillBox(image, 18, 30, 5, 22, 0x204878);
    FillEllipse(image, 20 + lean, 24, 15, 14, 0x207828);
    FillEllipse(image, 17 + lean, 18, 11, 10, 0x309838);
    FillEllipse(image, 14 + lean, 14, 5, 4, 0x50B860);
  } else {
    FillEllipse(image, 20, 44, 16, 10, 0x288830);
    FillEllipse(image, 16 + lean, 40, 9, 7, 0x40A848);
    FillEllipse(image, 26 + lean, 42, 3, 3, 0x4040E0);
    FillEllipse(image, 12, 46, 3, 3, 0x40C0F0);
  }
  return image;
}

sRgbaImage WorldSceneImage(uint32_t facing) {
  sRgbaImage image(120, 100);
  DrawIsoBox(image, 60, 80, 56, 28, 6, 0x8898A8);
  FillDiamond(image, 60, 74, 44, 22, 0xA0B0C0);
  DrawIsoBox(image, 60, 74, 26, 13, 10, 0xB0B8C0);
  FillDiamond(image, 60, 64, 22, 11, 0xE0A040);
  FillBox(image, 57, 30, 6, 34, 0xC0C8D0);
  // Water springing up and falling, leaning with the facing.
  const int32_t lean = facing % 2 ? 6 : -6;
  DrawLine(image, 60, 30, 60 + lean, 22, 3, 0xF0D080);
  DrawLine(image, 60, 30, 60 - lean, 22, 3, 0xF0D080);
  FillEllipse(image, 60, 30, 5, 3, 0xF8E0A0);
  return image;
}

sRgbaImage ItemImage(uint32_t kind, uint32_t facing, uint32_t frame) {
  sRgbaImage image(32, 32);
  FillEllipse(image, 16, 28, 10, 3, kShadow);
  const uint32_t blink = frame % 2 ? 0x4040F0 : 0x2020A0;
  switch (kind % 9) {
    case 0:  // a roadblock
      FillBox(image, 4, 14, 24, 6, 0xF0F0F0);
      for (int32_t s = 0; s < 3; ++s) FillBox(image, 5 + 8 * s, 14, 4, 6, 0x2020D0);
      FillBox(image, 6, 20, 3, 8, 0x404040);
      FillBox(image, 23, 20, 3, 8, 0x404040);
      FillEllipse(image, 6, 12, 2, 2, blink);
      break;
    case 1:  // a mine
      FillEllipse(image, 16, 22, 10, 5, 0x304030);
      FillEllipse(image, 16, 19, 7, 4, 0x405040);
      FillEllipse(image, 16, 16, 2, 2, blink);
      break;
    case 2:  // a bomb with a burning fuse
      FillEllipse(image, 16, 19, 9, 9, 0x303030);
      FillEllipse(image, 13, 16, 2, 2, 0x808080);
      DrawLine(image, 20, 11, 24, 6, 2, 0x4080C0);
      FillEllipse(image, 25, 5, 2 + static_cast<int32_t>(frame % 2), 2, 0x20C0F0);
      break;
    case 3:  // a sparkle
    case 5:
      for (int32_t ray = 0; ray < 4; ++ray) {
        const int32_t length = 4 + static_cast<int32_t>((frame + static_cast<uint32_t>(ray)) % 4) * 2;
        static const int32_t kX[4] = {1, 1, -1, -1}, kY[4] = {1, -1, 1, -1};
        DrawLine(image, 16, 16, 16 + kX[ray] * length, 16 + kY[ray] * length, 2, 0x60E8F8);
      }
      FillEllipse(image, 16, 16, 3, 3, 0xF8F8F8);
      break;
    case 4: {  // a little dog walking
      const int32_t side = Side(facing), step = frame % 2 ? 2 : 0;
      FillEllipse(image, 16, 18, 9, 5, 0x3070B0);
      FillEllipse(image, 16 + side * 9, 13, 5, 4, 0x3070B0);
      FillBox(image, 16 + side * 11, 12, 2, 2, kDark);
      FillBox(image, 9 + step, 22, 3, 6, 0x204060);
      FillBox(image, 20 - step, 22, 3, 6, 0x204060);
      break;
    }
    case 6:  // a treasure chest
      FillBox(image, 6, 14, 20, 12, 0x2060A0);
      FillBox(image, 6, 12, 20, 4, 0x3080C0);
      FillBox(image, 14, 16, 4, 4, 0x30D0F0);
      break;
    case 7:  // a cone
      for (int32_t row = 0; row < 18; ++row)
        FillBox(image, 16 - row / 3, 8 + row, 2 * (row / 3) + 1, 1, 0x2080F0);
      FillBox(image, 10, 15, 12, 2, 0xF0F0F0);
      FillBox(image, 8, 26, 16, 2, 0x2060C0);
      break;
    default:  // a barrel
      FillEllipse(image, 16, 22, 8, 4, 0x205080);
      FillBox(image, 8, 10, 17, 12, 0x3070A0);
      FillEllipse(image, 16, 10, 8, 3, 0x4090C0);
      FillBox(image, 8, 14, 17, 2, 0x404040);
      break;
  }
  return image;
}

sRgbaImage FlagImage(uint32_t group, uint32_t facing) {
  static const uint32_t kColours[5] = {0x2080C0, 0x20A020, 0xF0F0F0, 0xC04080, 0x2020E0};
  sRgbaImage image(32, 48);
  FillEllipse(image, 16, 45, 7, 2, kShadow);
  FillBox(image, 15, 6, 2, 40, 0x606060);
  FillEllipse(image, 16, 5, 2, 2, 0x30C0F0);
  const uint32_t cloth = kColours[group % 5];
  const int32_t side = Side(facing);
  for (int32_t x = 0; x < 13; ++x) {
    const int32_t wave = (x / 3) % 2;
    FillBox(image, 16 + side * (x + 1), 7 + wave, 1, 10, cloth);
  }
  FillEllipse(image, 16 + side * 7, 12, 2, 2, Shade(cloth, 50));
  return image;
}

}  // namespace tools
