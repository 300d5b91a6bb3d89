// Row painters, sorted-table search, HSV colours and string primitives.
#include "engine/pixels/row_primitives.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Byte b of the pixel takes bits 8b to 8b+7 of colour, so pixels are written lowest byte first
// whatever the platform's byte order, and colour bits above kBytes * 8 are dropped.
template <int kBytes>
void PutPixel(uint8_t* at, uint32_t colour) {
  for (int b = 0; b < kBytes; ++b) at[b] = static_cast<uint8_t>(colour >> (8 * b));
}

template <int kBytes>
void PaintMaskRowsOf(uint8_t* destination, int32_t pitch, const uint8_t* mask, const uint32_t* rowColours) {
  sRowMask header;
  // The header is copied out with memcpy, so the mask pointer needs no particular alignment; the
  // row bits start right after its four bytes.
  std::memcpy(&header, mask, sizeof header);
  const uint8_t* bits = mask + sizeof header;
  // Rows are padded to whole bytes, so a width of 10 gives 2 bytes and 16 bit positions per row.
  const int rowBytes = (header.width + 7) / 8;
  // The pitch is added once per row, so a negative pitch walks upwards; rows is 8 bits wide, so at
  // most 255 rows are painted and rowColours needs one entry per row.
  for (int r = 0; r < header.rows; ++r, destination += pitch, bits += rowBytes) {
    for (int byte = 0; byte < rowBytes; ++byte) {
      // Every bit of the byte is painted; a mask keeps the bits past its width at 0.
      for (int bit = 0; bit < 8; ++bit) {
        // Bit 0x80 of a byte is the pixel at byte * 8, and 0x01 is the pixel at byte * 8 + 7.
        if (bits[byte] & (0x80 >> bit))
          PutPixel<kBytes>(destination + (byte * 8 + bit) * kBytes, rowColours[r]);
      }
    }
  }
}

template <int kBytes>
void FillRowsOf(uint8_t* destination, int32_t pitch, int32_t width, int32_t rows,
                const uint32_t* rowColours) {
  for (int32_t r = 0; r < rows; ++r, destination += pitch) {
    for (int32_t x = 0; x < width; ++x) PutPixel<kBytes>(destination + x * kBytes, rowColours[r]);
  }
}

// The quotient of |difference| * 255 / d, truncated, with the difference's sign.
int SignedHueStep(int difference, int d) {
  const int magnitude = std::abs(difference) * 255 / d;
  return difference < 0 ? -magnitude : magnitude;
}

}  // namespace

const PaintMaskRowsFn gPaintMaskRows[4] = {PaintMaskRowsOf<1>, PaintMaskRowsOf<2>, PaintMaskRowsOf<3>,
                                           PaintMaskRowsOf<4>};
const FillRowsFn gFillRows[4] = {FillRowsOf<1>, FillRowsOf<2>, FillRowsOf<3>, FillRowsOf<4>};

// For the table {2, 5, 9}, key 5 gives 1, while key 6 gives 0x80000002 because lower_bound stops
// at 9. An empty table gives 0x80000000.
uint32_t FindSortedIndex(uint32_t key, const uint32_t* table, uint32_t entries) {
  const uint32_t* end = table + entries;
  const uint32_t* at = std::lower_bound(table, end, key);
  const auto index = static_cast<uint32_t>(at - table);
  return at != end && *at == key ? index : 0x80000000u + index;
}

uint32_t RgbToHsv(uint32_t colour) {
  const int r = colour & 0xFF;
  const int g = (colour >> 8) & 0xFF;
  const int b = (colour >> 16) & 0xFF;
  const int v = std::max({r, g, b});
  const int d = v - std::min({r, g, b});
  // The saturation is the spread over the maximum, scaled to 0-255; a grey with d = 0 gets 0, and
  // so does its hue.
  const int s = v == 0 ? 0 : d * 255 / v;
  int h = 0;
  // The hue is built on a 1536-step circle (six sectors of 256), anchored at 0 for red, 512 for
  // green and 1024 for blue, and then divided by 6. A tie for the maximum goes to blue first, then
  // green. For magenta (255, 0, 255), x = 1024 + 255, which gives h = 213.
  if (s != 0) {
    int x;
    if (v == b) {
      x = 1024 + SignedHueStep(r - g, d);
    } else if (v == g) {
      x = 512 + SignedHueStep(b - r, d);
    } else {
      x = SignedHueStep(g - b, d);
    }
    // Hue just below red wraps around. For (255, 0, 128), x = -128 becomes 1408, which gives h =
    // 234.
    if (x < 0) x += 1536;
    h = x / 6;
  }
  return static_cast<uint32_t>(v) << 16 | static_cast<uint32_t>(s) << 8 | static_cast<uint32_t>(h & 0xFF);
}

uint32_t HsvToRgb(uint32_t hsv) {
  const int h = hsv & 0xFF;
  const int s = (hsv >> 8) & 0xFF;
  const int v = (hsv >> 16) & 0xFF;
  int r = v, g = v, b = v;
  if (s != 0) {
    // p is the smallest channel. i is the sector from 0 to 5: h = 255 gives 1530 >> 8 = 5.
    const int p = (255 - s) * v / 255;
    const int i = (6 * h) >> 8;
    int f = (6 * h - 255 * i) & 0xFF;
    // In even sectors f is turned around so that x falls as h rises. For h = 0 and s = 255, f
    // becomes 255 and x = 0, which gives pure red (v, 0, 0).
    if (i % 2 == 0) f = 255 - f;
    const int x = v * (255 - f * s / 255) / 255;
    switch (i) {
      case 0:
        r = v, g = x, b = p;
        break;
      case 1:
        r = x, g = v, b = p;
        break;
      case 2:
        r = p, g = v, b = x;
        break;
      case 3:
        r = p, g = x, b = v;
        break;
      case 4:
        r = x, g = p, b = v;
        break;
      default:
        r = v, g = p, b = x;
        break;
    }
  }
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}

void StrCopy(char* destination, const char* source) {
  // memmove allows the two strings to overlap, and the copy includes the terminator.
  std::memmove(destination, source, std::strlen(source) + 1);
}

void StrCopyN(char* destination, const char* source, uint32_t size) {
  if (size == 0) return;
  // At most size - 1 characters are copied, so the result is always terminated; a size of 0 writes
  // nothing.
  const size_t length = std::min<size_t>(std::strlen(source), size - 1);
  std::memmove(destination, source, length);
  destination[length] = '\0';
}

void StrAppend(char* destination, const char* source) {
  StrCopy(destination + std::strlen(destination), source);
}

void StrAppendN(char* destination, const char* source, uint32_t size) {
  // The length search stops at size, so an unterminated buffer is not read past it.
  const size_t existing = strnlen(destination, size);
  if (size == 0 || existing >= size - 1) return;  // already full
  // The room left is handed on as the size. For a size of 8 with "abcde" and "xyz", StrCopyN gets
  // 3 and appends "xy", giving 7 characters plus the terminator.
  StrCopyN(destination + existing, source, static_cast<uint32_t>(size - existing));
}

int StrCompare(const char* a, const char* b) {
  for (size_t i = 0;; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    // Bytes compare as unsigned, and the result is only -1, 0 or 1, not the difference between the
    // bytes.
    if (ca != cb) return ca < cb ? -1 : 1;
    // The two bytes are equal at this point, so a zero in b means both strings have ended
    // together.
    if (cb == 0) return 0;
  }
}

uint32_t StrLength(const char* text) {
  return static_cast<uint32_t>(std::strlen(text));
}

}  // namespace engine
