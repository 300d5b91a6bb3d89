// The sample theme's lots and special spots, drawn as shaded isometric blocks.
#include "tools/lot_art.h"

#include <algorithm>
#include <string>

#include "client/core/team_colours.h"
#include "tools/iso_art.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

constexpr uint32_t kGrass = 0x48B060;
constexpr uint32_t kSoil = 0x3C6C94;
constexpr uint32_t kWall = 0xC8E0F0;
constexpr uint32_t kWindow = 0x804020;
constexpr uint32_t kLitWindow = 0x70E8F8;
constexpr uint32_t kUnownedRoof = 0x404890;
constexpr uint32_t kDark = 0x202020;
constexpr uint32_t kWhite = 0xF8F8F8;

// The plate of a lot: a slab of soil with grass on top, rimmed in the owner's colour when it has one.
void DrawPlate(sRgbaImage& image, uint32_t owner) {
  const uint32_t rim = owner ? client::TeamColour(static_cast<int32_t>(owner) - 1) : kSoil;
  DrawIsoBox(image, kLotFootX, kLotFootY + 4, 58, 29, 6, rim);
  FillDiamond(image, kLotFootX, kLotFootY - 2, 52, 26, kGrass);
  FillDiamond(image, kLotFootX, kLotFootY - 2, 46, 23, Shade(kGrass, 110));
}

// Stones of a path from the building's door towards the road side the lot faces.
void DrawPath(sRgbaImage& image, uint32_t facing) {
  static const int32_t kDx[4] = {1, 1, -1, -1}, kDy[4] = {-1, 1, 1, -1};
  for (int32_t step = 2; step <= 4; ++step) {
    const int32_t x = kLotFootX + kDx[facing] * step * 10, y = kLotFootY - 2 + kDy[facing] * step * 5;
    FillDiamond(image, x, y, 5, 3, 0xB0C0C8);
  }
}

// A house or a tower of the floors; the door on the side the lot faces.
void DrawFloors(sRgbaImage& image, uint32_t floors, uint32_t facing, uint32_t roof) {
  const auto level = static_cast<int32_t>(floors);
  const int32_t halfWidth = level <= 3 ? 22 + 4 * level : 34, halfHeight = halfWidth / 2;
  const int32_t storey = level <= 3 ? 14 : 11;
  const int32_t height = 6 + storey * level;
  const int32_t cy = kLotFootY - 4;
  DrawIsoBox(image, kLotFootX, cy, halfWidth, halfHeight, height, kWall);
  for (int32_t f = 0; f < level; ++f) {
    for (int32_t side = 0; side < 2; ++side) {
      for (int32_t w = 0; w < 3; ++w) {
        const bool lit = (f * 3 + w + side) % 4 == 1;
        DrawFaceWindow(image, kLotFootX, cy, halfWidth, halfHeight, side, 0.18 + 0.28 * w, 5 + f * storey, 5,
                       storey - 6, lit ? kLitWindow : kWindow);
      }
    }
  }
  // The door on the front face that looks towards the lot's facing.
  const int32_t doorSide = facing == 1 || facing == 0 ? 1 : 0;
  DrawFaceWindow(image, kLotFootX, cy, halfWidth, halfHeight, doorSide, 0.5, 0, 6, 10, 0x204060);
  if (level <= 3) {
    DrawIsoRoof(image, kLotFootX, cy - height, halfWidth + 3, halfHeight + 2, 12 + 3 * level, roof);
  } else {
    // A flat roof with a rim and a mast in the owner's colour.
    DrawIsoBox(image, kLotFootX, cy - height, halfWidth - 6, halfHeight - 3, 4, roof);
    DrawLine(image, kLotFootX, cy - height - 4, kLotFootX, cy - height - 18, 2, 0x808080);
    FillBox(image, kLotFootX + 1, cy - height - 18, 10, 6, roof);
  }
}

// A chain store: a wide low hall with a striped awning and its sign board.
void DrawChainStore(sRgbaImage& image, uint32_t roof) {
  const int32_t cy = kLotFootY - 4;
  DrawIsoBox(image, kLotFootX, cy, 44, 22, 30, 0x60B8F0);
  for (int32_t side = 0; side < 2; ++side) {
    for (int32_t w = 0; w < 4; ++w)
      DrawFaceWindow(image, kLotFootX, cy, 44, 22, side, 0.1 + 0.22 * w, 4, 8, 14, kLitWindow);
    for (int32_t stripe = 0; stripe < 8; ++stripe)
      DrawFaceWindow(image, kLotFootX, cy, 44, 22, side, 0.02 + 0.12 * stripe, 22, 5, 6,
                     stripe % 2 ? kWhite : 0x2828D0);
  }
  FillBox(image, kLotFootX - 30, cy - 62, 60, 22, kDark);
  FillBox(image, kLotFootX - 28, cy - 60, 56, 18, roof);
  DrawLabel(image, kLotFootX - 23, cy - 56, "SHOP", kWhite, 3);
  DrawLine(image, kLotFootX - 20, cy - 40, kLotFootX - 20, cy - 30, 2, 0x606060);
  DrawLine(image, kLotFootX + 20, cy - 40, kLotFootX + 20, cy - 30, 2, 0x606060);
}

// An amusement park: trees, a carousel and a big wheel.
void DrawPark(sRgbaImage& image, uint32_t roof) {
  const int32_t cy = kLotFootY - 2;
  for (const auto& [dx, dy] : {std::pair{-34, -4}, std::pair{30, 6}, std::pair{-6, 14}}) {
    FillBox(image, kLotFootX + dx - 1, cy + dy - 10, 3, 10, 0x204060);
    FillEllipse(image, kLotFootX + dx, cy + dy - 16, 9, 9, 0x208830);
    FillEllipse(image, kLotFootX + dx - 2, cy + dy - 19, 5, 5, 0x40B050);
  }
  // The wheel on its stand.
  const int32_t wx = kLotFootX + 8, wy = cy - 58;
  DrawLine(image, wx - 16, cy - 6, wx, wy, 3, 0x707070);
  DrawLine(image, wx + 16, cy - 6, wx, wy, 3, 0x707070);
  FillEllipse(image, wx, wy, 34, 34, 0xE0E0E0);
  FillEllipse(image, wx, wy, 30, 30, 0xF0C890);
  for (int32_t spoke = 0; spoke < 8; ++spoke) {
    static const int32_t kX[8] = {30, 21, 0, -21, -30, -21, 0, 21}, kY[8] = {0, 21, 30, 21, 0, -21, -30, -21};
    DrawLine(image, wx, wy, wx + kX[spoke], wy + kY[spoke], 1, 0x808080);
    FillBox(image, wx + kX[spoke] - 4, wy + kY[spoke] - 3, 8, 7, spoke % 2 ? roof : 0x3030E0);
  }
  FillEllipse(image, wx, wy, 4, 4, 0x404040);
  // The carousel's tent.
  DrawIsoBox(image, kLotFootX - 24, cy + 4, 14, 7, 10, 0xF0F0F0);
  DrawIsoRoof(image, kLotFootX - 24, cy - 6, 16, 8, 14, roof);
}

void DrawPad(sRgbaImage& image, uint32_t colour) {
  DrawIsoBox(image, kSpotFootX, kSpotFootY + 3, 44, 22, 4, Shade(colour, 70));
  FillDiamond(image, kSpotFootX, kSpotFootY - 1, 38, 19, colour);
  FillDiamond(image, kSpotFootX, kSpotFootY - 1, 30, 15, Shade(colour, 120));
}

// A sign board on two posts behind the pad with the text.
void DrawSign(sRgbaImage& image, const std::string& text, uint32_t board, uint32_t ink) {
  const auto width = static_cast<int32_t>(text.size()) * 8 + 6;
  const int32_t left = kSpotFootX - width / 2, top = 8;
  DrawLine(image, left + 4, top + 14, left + 4, kSpotFootY - 16, 2, 0x505050);
  DrawLine(image, left + width - 5, top + 14, left + width - 5, kSpotFootY - 16, 2, 0x505050);
  FillBox(image, left, top, width, 16, kDark);
  FillBox(image, left + 1, top + 1, width - 2, 14, board);
  DrawLabel(image, left + 4, top + 3, text, ink, 2);
}

// The emblem of a spot kind standing on the pad.
void DrawEmblem(sRgbaImage& image, uint32_t kind) {
  const int32_t x = kSpotFootX, y = kSpotFootY - 8;
  switch (kind) {
    case 0:  // an aeroplane
      FillEllipse(image, x, y - 10, 18, 4, 0xF0F0F0);
      DrawLine(image, x - 2, y - 22, x + 6, y + 2, 4, 0xD0D0D0);
      DrawLine(image, x - 16, y - 14, x - 14, y - 6, 3, 0x3030C0);
      break;
    case 1:  // a shield
      FillEllipse(image, x, y - 14, 12, 14, 0x30A040);
      FillBox(image, x - 2, y - 22, 4, 14, kWhite);
      FillBox(image, x - 7, y - 17, 14, 4, kWhite);
      break;
    case 2:  // a bank house with columns
      DrawIsoBox(image, x, y, 22, 11, 20, 0xD8E8F0);
      for (int32_t c = 0; c < 3; ++c) {
        DrawFaceWindow(image, x, y, 22, 11, 0, 0.15 + 0.3 * c, 2, 3, 15, 0x909090);
        DrawFaceWindow(image, x, y, 22, 11, 1, 0.15 + 0.3 * c, 2, 3, 15, 0x707070);
      }
      DrawIsoRoof(image, x, y - 20, 24, 12, 10, 0x20A0D0);
      FillEllipse(image, x, y - 36, 6, 6, 0x20C8F0);
      break;
    case 3:  // an arrow on the road
      DrawLine(image, x - 18, y + 8, x + 10, y - 6, 6, kWhite);
      DrawLine(image, x + 14, y - 8, x + 2, y - 10, 4, kWhite);
      DrawLine(image, x + 14, y - 8, x + 8, y + 2, 4, kWhite);
      break;
    case 4:  // a stall with an awning
      DrawIsoBox(image, x, y, 18, 9, 16, 0xA0D0F0);
      DrawIsoRoof(image, x, y - 16, 21, 11, 8, 0x3030D0);
      FillEllipse(image, x - 6, y - 6, 3, 3, 0x30C0F0);
      break;
    case 5:  // a wizard's hat and a star
      DrawLine(image, x - 14, y - 2, x, y - 34, 2, 0x902080);
      for (int32_t row = 0; row < 32; ++row) FillBox(image, x - row / 2 + 1, y - 34 + row, row, 1, 0xA03090);
      FillEllipse(image, x, y, 18, 4, 0x802070);
      FillEllipse(image, x + 2, y - 18, 3, 3, 0x40E0F0);
      break;
    case 7:  // a lottery drum
      FillEllipse(image, x, y - 14, 15, 15, 0x30B0E0);
      FillEllipse(image, x, y - 14, 10, 10, 0xF0F0F0);
      FillEllipse(image, x - 3, y - 17, 3, 3, 0x3030E0);
      FillEllipse(image, x + 4, y - 11, 3, 3, 0xE03030);
      break;
    case 8:
    case 13:  // a barred cell
      DrawIsoBox(image, x, y, 18, 9, 24, 0x707070);
      for (int32_t bar = 0; bar < 4; ++bar) {
        DrawFaceWindow(image, x, y, 18, 9, 0, 0.15 + 0.22 * bar, 3, 2, 18, kDark);
        DrawFaceWindow(image, x, y, 18, 9, 1, 0.15 + 0.22 * bar, 3, 2, 18, kDark);
      }
      break;
    case 9:
    case 14:  // a red cross
      DrawIsoBox(image, x, y, 18, 9, 22, kWhite);
      FillBox(image, x - 3, y - 44, 6, 16, 0x2020E0);
      FillBox(image, x - 8, y - 39, 16, 6, 0x2020E0);
      break;
    case 10:
    case 11:
    case 12:  // a coin
      FillEllipse(image, x, y - 12, 14, 12, 0x1090C0);
      FillEllipse(image, x, y - 13, 12, 10, 0x30C8F0);
      break;
    default:
      break;
  }
}

}  // namespace

sRgbaImage LotImage(uint32_t type, uint32_t facing, uint32_t owner) {
  sRgbaImage image(kLotWidth, kLotHeight);
  DrawPlate(image, owner);
  const uint32_t roof = owner ? client::TeamColour(static_cast<int32_t>(owner) - 1) : kUnownedRoof;
  if (type == 0) {
    // An empty lot: a stake with a small board where a building may stand.
    DrawLine(image, kLotFootX - 4, kLotFootY - 2, kLotFootX - 4, kLotFootY - 22, 2, 0x305070);
    FillBox(image, kLotFootX - 12, kLotFootY - 30, 18, 10, owner ? roof : kWhite);
    FillBox(image, kLotFootX - 10, kLotFootY - 28, 14, 6, owner ? Shade(roof, 120) : 0xD0E8F0);
    return image;
  }
  if (type <= 8) {
    DrawPath(image, facing);
    DrawFloors(image, type, facing, roof);
  } else if (type == 9) {
    DrawChainStore(image, roof);
  } else {
    DrawPark(image, roof);
  }
  return image;
}

sRgbaImage SpotImage(uint32_t kind) {
  struct sSpotLook {
    uint32_t pad;
    const char* sign;
  };
  static const sSpotLook kLooks[15] = {{0xD08040, "AIRPORT"},  {0x40A040, "INSURE"},  {0x20A0D0, "BANK"},
                                       {0xA0A0A0, "GO"},       {0x3060D0, "SHOP"},    {0xA04090, "MAGIC"},
                                       {0x808080, ""},         {0x30B0E0, "LOTTERY"}, {0x606060, "JAIL"},
                                       {0xE0E0E0, "HOSPITAL"}, {0x30C0F0, "+10"},     {0x30C0F0, "+30"},
                                       {0x30C0F0, "+50"},      {0x606060, "JAIL"},    {0xE0E0E0, "HOSPITAL"}};
  const sSpotLook& look = kLooks[kind % 15];
  sRgbaImage image(kSpotWidth, kSpotHeight);
  DrawPad(image, look.pad);
  if (*look.sign) DrawSign(image, look.sign, 0xF0F0F0, 0x202020);
  DrawEmblem(image, kind % 15);
  return image;
}

}  // namespace tools
