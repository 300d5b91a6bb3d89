// Pixel-format ids, colour values, the per-format packers and the shared drawing lookup tables.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace engine {

class cPALETTE;

// Pixel-format ids (`PixelType`).
enum : uint32_t {
  PT_NULL = 0,
  PT_PAL_8 = 1,
  PT_RGB_332 = 2,
  PT_RGB_444 = 3,
  PT_RGB_555 = 4,
  PT_BGR_555 = 5,
  PT_RGB_556 = 6,
  PT_BGR_556 = 7,
  PT_RGB_565 = 8,
  PT_BGR_565 = 9,
  PT_RGB_655 = 10,
  PT_BGR_655 = 11,
  PT_RGB_888 = 12,
  PT_BGR_888 = 13,
  PT_XRGB_8888 = 14,
  PT_XBGR_8888 = 15,
};
constexpr uint32_t kPixelTypeCount = 16;

// Colour value: red bits 0-7, green 8-15, blue 16-23; with this bit set, bits 0-7 are a palette index.
constexpr uint32_t kColorPaletteIndex = 0x01000000;

constexpr uint8_t gPixelByte[kPixelTypeCount] = {0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 4, 4};
constexpr uint8_t gPixelRedHigh[kPixelTypeCount] = {0, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
constexpr uint32_t gPixelRedMask[kPixelTypeCount] = {0,        0,      0xE0,     0x0F00, 0x7C00, 0x001F,
                                                     0xF800,   0x003F, 0xF800,   0x001F, 0xFC00, 0x001F,
                                                     0xFF0000, 0xFF,   0xFF0000, 0xFF};
constexpr uint32_t gPixelGreenMask[kPixelTypeCount] = {0,      0,      0x1C,   0x00F0, 0x03E0, 0x03E0,
                                                       0x07C0, 0x07C0, 0x07E0, 0x07E0, 0x03E0, 0x03E0,
                                                       0xFF00, 0xFF00, 0xFF00, 0xFF00};
constexpr uint32_t gPixelBlueMask[kPixelTypeCount] = {0,      0,        0x03,   0x000F,  0x001F, 0x7C00,
                                                      0x003F, 0xF800,   0x001F, 0xF800,  0x001F, 0xFC00,
                                                      0xFF,   0xFF0000, 0xFF,   0xFF0000};

// Bytes per pixel of an id; 0 for ids outside the table.
constexpr uint32_t PixelBytes(uint32_t type) {
  return type < kPixelTypeCount ? gPixelByte[type] : 0;
}

// A pixel (or any little-endian value) of 1-4 bytes read from or written to memory.
inline uint32_t LoadPixel(const uint8_t* at, uint32_t bytes) {
  uint32_t value = 0;
  for (uint32_t i = 0; i < bytes; ++i) value |= uint32_t{at[i]} << (8 * i);
  return value;
}
inline void StorePixel(uint8_t* at, uint32_t value, uint32_t bytes) {
  for (uint32_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Keeps the top bits of a channel byte, as many as the mask has, shifted into the mask (no rounding).
constexpr uint32_t PackChannel(uint32_t channel, uint32_t mask) {
  return ((channel & 0xFF) >> (8 - std::popcount(mask))) << std::countr_zero(mask);
}
// The inverse placement: the field's bits to the top of the byte, low bits zero.
constexpr uint32_t UnpackChannel(uint32_t pixel, uint32_t mask) {
  return ((pixel & mask) >> std::countr_zero(mask)) << (8 - std::popcount(mask));
}
// A colour value (no palette index) packed into a pixel of an id 2-15, and back.
template <uint32_t kType>
constexpr uint32_t PackRgb(uint32_t color) {
  return PackChannel(color, gPixelRedMask[kType]) | PackChannel(color >> 8, gPixelGreenMask[kType]) |
         PackChannel(color >> 16, gPixelBlueMask[kType]);
}
template <uint32_t kType>
constexpr uint32_t UnpackRgb(uint32_t pixel) {
  return UnpackChannel(pixel, gPixelRedMask[kType]) | UnpackChannel(pixel, gPixelGreenMask[kType]) << 8 |
         UnpackChannel(pixel, gPixelBlueMask[kType]) << 16;
}

using ColorToPixelFunction = uint32_t (*)(uint32_t color, cPALETTE* palette);
using PixelToColorFunction = uint32_t (*)(uint32_t pixel, cPALETTE* palette);
extern const ColorToPixelFunction gColorToPixel[kPixelTypeCount];
extern const PixelToColorFunction gPixelToColor[kPixelTypeCount];

// Packs or unpacks through the tables; ids outside the table give 0.
uint32_t ColorToPixel(uint32_t type, uint32_t color, cPALETTE* palette);
uint32_t PixelToColor(uint32_t type, uint32_t pixel, cPALETTE* palette);

// The id-2 colour of index i (also the default palette's entries).
constexpr uint32_t Rgb332Color(uint32_t i) {
  return (i & 0xE0) | ((i & 0x1C) * 8) << 8 | ((i & 3) * 64) << 16;
}

// Index of the entry nearest to colour (squared RGB distance); the highest exact match, else the lowest
// of the nearest.
uint32_t NearestPaletteIndex(const uint32_t* entries, uint32_t color);

// The DirectDraw-style description of a pixel layout that display surfaces are made from.
struct sDDPixelFormat {
  uint32_t size;
  uint32_t flags;
  uint32_t fourCC;
  uint32_t rgbBitCount;
  uint32_t redMask;
  uint32_t greenMask;
  uint32_t blueMask;
  uint32_t alphaMask;
};
static_assert(sizeof(sDDPixelFormat) == 32);
constexpr uint32_t kDDPixelRgb = 0x40;
constexpr uint32_t kDDPixelPaletteIndexed8 = 0x20;

void PixelFormatToDD(uint32_t type, sDDPixelFormat* format);
uint32_t PixelFormatFromDD(const sDDPixelFormat& format);

// Copies the part of a source from (x, y) into a destination of width by height (both without row gaps);
// zeros where the source has nothing.
void CopyPixelRect(const void* source, int32_t x, int32_t y, uint32_t sourceWidth, uint32_t sourceHeight,
                   void* destination, uint32_t width, uint32_t height, uint32_t bytesPerPixel);

// Squares of channel differences -255..255, addressed as gSquareTab[255 + d].
extern const std::array<int32_t, 511> gSquareTab;
// gMulTab[a][b] = a * b >> 8.
extern const std::array<std::array<uint8_t, 256>, 256> gMulTab;
// gLevelTab[r][uint8_t(s)] = s * r / 64 truncated toward zero, for a signed byte s and level r 0..127,
// stored modulo 256: added to a channel byte modulo 256 it gives the blended byte.
extern const std::array<std::array<uint8_t, 256>, 128> gLevelTab;

// Blends one channel byte at level 0-255: d + gLevelTab[level >> 1][floor((s - d) / 2)].
inline uint32_t BlendChannel(uint32_t destination, uint32_t source, uint32_t level) {
  const int32_t half = (static_cast<int32_t>(source) - static_cast<int32_t>(destination)) >> 1;
  return (destination + gLevelTab[level >> 1][static_cast<uint8_t>(half)]) & 0xFF;
}

// 0x1 MMX, 0x2 CMOV (detected by GrapSupInit); 0x4 skips the detection; 0x8 display blits instead of flips.
constexpr uint32_t kCpuMmx = 0x1;
constexpr uint32_t kCpuCmov = 0x2;
constexpr uint32_t kCpuNoDetect = 0x4;
constexpr uint32_t kCpuBlitBackBuffer = 0x8;
extern uint32_t gCpuFlags;

// Detects the processor features once.
void GrapSupInit();

}  // namespace engine
