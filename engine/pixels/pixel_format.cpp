// Per-format packers and unpackers, nearest-colour search, format descriptions and the lookup tables.
#include "engine/pixels/pixel_format.h"

#include <algorithm>
#include <cstring>

#include "engine/pixels/palette.h"

namespace engine {

namespace {

// Resolves a palette-index colour value through the palette; 0 when there is none.
uint32_t ResolveColor(uint32_t color, cPALETTE* palette) {
  // When the palette-index bit is set, the colour becomes that entry of the palette's current
  // entries and its other bits are ignored. With no palette the result is 0.
  if (!(color & kColorPaletteIndex)) return color;
  return palette ? palette->GetEntries()[color & 0xFF] : 0;
}

uint32_t PackNull(uint32_t, cPALETTE*) {
  return 0;
}
uint32_t UnpackNull(uint32_t, cPALETTE*) {
  return 0;
}

uint32_t PackIndex(uint32_t color, cPALETTE* palette) {
  // An index colour passes through as its low byte without consulting the palette. An RGB colour
  // maps to the nearest current entry, or to 0 when there is no palette.
  if (color & kColorPaletteIndex) return color & 0xFF;
  return palette ? NearestPaletteIndex(palette->GetEntries(), color) : 0;
}
uint32_t UnpackIndex(uint32_t pixel, cPALETTE* palette) {
  return palette ? palette->GetEntries()[pixel & 0xFF] : 0;
}

template <uint32_t kType>
uint32_t PackColor(uint32_t color, cPALETTE* palette) {
  // Resolving first lets an index colour be packed into a direct format as its entry's RGB.
  return PackRgb<kType>(ResolveColor(color, palette));
}
template <uint32_t kType>
uint32_t UnpackColor(uint32_t pixel, cPALETTE*) {
  return UnpackRgb<kType>(pixel);
}

}  // namespace

// The tables are indexed by id, so their order must follow the enum, PT_NULL through PT_XBGR_8888.
const ColorToPixelFunction gColorToPixel[kPixelTypeCount] = {
    PackNull,      PackIndex,     PackColor<2>,  PackColor<3>, PackColor<4>,  PackColor<5>,
    PackColor<6>,  PackColor<7>,  PackColor<8>,  PackColor<9>, PackColor<10>, PackColor<11>,
    PackColor<12>, PackColor<13>, PackColor<14>, PackColor<15>};
const PixelToColorFunction gPixelToColor[kPixelTypeCount] = {
    UnpackNull,      UnpackIndex,     UnpackColor<2>,  UnpackColor<3>, UnpackColor<4>,  UnpackColor<5>,
    UnpackColor<6>,  UnpackColor<7>,  UnpackColor<8>,  UnpackColor<9>, UnpackColor<10>, UnpackColor<11>,
    UnpackColor<12>, UnpackColor<13>, UnpackColor<14>, UnpackColor<15>};

uint32_t ColorToPixel(uint32_t type, uint32_t color, cPALETTE* palette) {
  return type < kPixelTypeCount ? gColorToPixel[type](color, palette) : 0;
}

uint32_t PixelToColor(uint32_t type, uint32_t pixel, cPALETTE* palette) {
  return type < kPixelTypeCount ? gPixelToColor[type](pixel, palette) : 0;
}

uint32_t NearestPaletteIndex(const uint32_t* entries, uint32_t color) {
  const int32_t red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
  uint32_t best = 0xFFFFFFFFu, candidate = 0;
  // The scan runs from 255 down, and <= lets each later, lower index win a tie, while an exact
  // match stops the scan at once. So entries 3 and 7 both at distance 5 give 3, but both exact
  // give 7. Adding 255 maps differences -255..255 onto the table, and the largest possible sum,
  // 195075, fits.
  for (int32_t i = 255; i >= 0; --i) {
    const uint32_t entry = entries[i];
    const uint32_t distance = static_cast<uint32_t>(
        gSquareTab[static_cast<size_t>(static_cast<int32_t>(entry & 0xFF) - red + 255)] +
        gSquareTab[static_cast<size_t>(static_cast<int32_t>((entry >> 8) & 0xFF) - green + 255)] +
        gSquareTab[static_cast<size_t>(static_cast<int32_t>((entry >> 16) & 0xFF) - blue + 255)]);
    if (distance <= best) {
      best = distance;
      candidate = static_cast<uint32_t>(i);
      if (distance == 0) break;
    }
  }
  return candidate;
}

void PixelFormatToDD(uint32_t type, sDDPixelFormat* format) {
  // Ids outside the table are described as PT_NULL, with zero masks and a zero bit count. fourCC
  // and alphaMask stay 0.
  if (type >= kPixelTypeCount) type = PT_NULL;
  *format = sDDPixelFormat{};
  format->size = sizeof(sDDPixelFormat);
  format->flags = type == PT_PAL_8 ? kDDPixelRgb | kDDPixelPaletteIndexed8 : kDDPixelRgb;
  format->rgbBitCount = 8u * gPixelByte[type];
  format->redMask = gPixelRedMask[type];
  format->greenMask = gPixelGreenMask[type];
  format->blueMask = gPixelBlueMask[type];
}

uint32_t PixelFormatFromDD(const sDDPixelFormat& format) {
  // The palette flag decides on its own. Otherwise the first id with the same whole-byte count and
  // the same masks wins; for example, a bit count of 16 compares as 2 bytes.
  if (format.flags & kDDPixelPaletteIndexed8) return PT_PAL_8;
  for (uint32_t type = 0; type < kPixelTypeCount; ++type) {
    if (format.rgbBitCount / 8 == gPixelByte[type] && format.redMask == gPixelRedMask[type] &&
        format.greenMask == gPixelGreenMask[type] && format.blueMask == gPixelBlueMask[type]) {
      return type;
    }
  }
  return PT_NULL;
}

void CopyPixelRect(const void* source, int32_t x, int32_t y, uint32_t sourceWidth, uint32_t sourceHeight,
                   void* destination, uint32_t width, uint32_t height, uint32_t bytesPerPixel) {
  auto* out = static_cast<uint8_t*>(destination);
  const size_t destinationBytes = size_t{width} * height * bytesPerPixel;
  // A start outside the source zeroes the whole destination.
  if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= sourceWidth || static_cast<uint32_t>(y) >= sourceHeight) {
    if (destinationBytes) std::memset(out, 0, destinationBytes);
    return;
  }
  const uint32_t copyWidth = std::min(sourceWidth - static_cast<uint32_t>(x), width);
  const uint32_t copyHeight = std::min(sourceHeight - static_cast<uint32_t>(y), height);
  // Example: source width 100, x 90 and width 20 copy 10 columns. The destination is zeroed first,
  // so its right 10 columns stay 0.
  if ((copyWidth < width || copyHeight < height) && destinationBytes) std::memset(out, 0, destinationBytes);
  const auto* in =
      static_cast<const uint8_t*>(source) +
      (size_t{static_cast<uint32_t>(y)} * sourceWidth + static_cast<uint32_t>(x)) * bytesPerPixel;
  // Destination rows are width pixels apart, and source rows are sourceWidth pixels apart.
  for (uint32_t row = 0; row < copyHeight; ++row) {
    std::memcpy(out + size_t{row} * width * bytesPerPixel, in + size_t{row} * sourceWidth * bytesPerPixel,
                size_t{copyWidth} * bytesPerPixel);
  }
}

// The tables are built at compile time, so they are ready before any code runs.
constexpr std::array<int32_t, 511> gSquareTab = [] {
  std::array<int32_t, 511> table{};
  // Index 0 holds the square for d = -255, and index 510 holds it for d = 255.
  for (int32_t d = -255; d <= 255; ++d) table[static_cast<size_t>(d + 255)] = d * d;
  return table;
}();

constexpr std::array<std::array<uint8_t, 256>, 256> gMulTab = [] {
  std::array<std::array<uint8_t, 256>, 256> table{};
  for (uint32_t a = 0; a < 256; ++a) {
    // For example, [255][255] is 65025 >> 8 = 254.
    for (uint32_t b = 0; b < 256; ++b) table[a][b] = static_cast<uint8_t>(a * b >> 8);
  }
  return table;
}();

constexpr std::array<std::array<uint8_t, 256>, 128> gLevelTab = [] {
  std::array<std::array<uint8_t, 256>, 128> table{};
  for (int32_t r = 0; r < 128; ++r) {
    for (int32_t j = 0; j < 256; ++j) {
      // Bytes 128-255 are read as negative s, and C++ division truncates toward zero. Example
      // through BlendChannel: destination 0, source 255 and level 255 give half 127 and row 127,
      // so the table value is 127 * 127 / 64 = 252.
      const int32_t s = j < 128 ? j : j - 256;
      table[static_cast<size_t>(r)][static_cast<size_t>(j)] = static_cast<uint8_t>(s * r / 64);
    }
  }
  return table;
}();

uint32_t gCpuFlags = 0;

void GrapSupInit() {
  // Only the first call acts, even if gCpuFlags changes later. A caller may set kCpuNoDetect
  // beforehand to skip detection.
  static bool done = false;
  if (done) return;
  done = true;
  if (gCpuFlags & kCpuNoDetect) return;
#if defined(__x86_64__) || defined(__i386__)
  // Detected bits are ORed in, so flags already set are kept. Processors other than x86 get no
  // detected bits.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("mmx")) gCpuFlags |= kCpuMmx;
  if (__builtin_cpu_supports("cmov")) gCpuFlags |= kCpuCmov;
#endif
}

}  // namespace engine
