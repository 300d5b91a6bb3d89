// Row painters for masks and solid rows, the sorted-table search, HSV colours and the string primitives.
#pragma once

#include <cstdint>

namespace engine {

// A 1-bit mask: 16-bit width, 8-bit row count, one spare byte, then (width + 7) / 8 bytes per row,
// leftmost pixel in the most significant bit.
#pragma pack(push, 1)
struct sRowMask {
  uint16_t width;
  uint8_t rows;
  uint8_t spare;
};
#pragma pack(pop)
static_assert(sizeof(sRowMask) == 4);

// Writes the low bytes of rowColours[r] to every pixel of row r whose mask bit is set.
using PaintMaskRowsFn = void (*)(uint8_t* destination, int32_t pitch, const uint8_t* mask,
                                 const uint32_t* rowColours);
// Fills width pixels of each row r with the low bytes of rowColours[r].
using FillRowsFn = void (*)(uint8_t* destination, int32_t pitch, int32_t width, int32_t rows,
                            const uint32_t* rowColours);

// The routines for pixel sizes 1 to 4, indexed by size - 1.
extern const PaintMaskRowsFn gPaintMaskRows[4];
extern const FillRowsFn gFillRows[4];

// Index of key in an ascending table; when missing, 0x80000000 plus the index where it would go.
uint32_t FindSortedIndex(uint32_t key, const uint32_t* table, uint32_t entries);

// Colour value (red, green, blue in bytes 0-2) to value << 16 | saturation << 8 | hue (256-step circle).
uint32_t RgbToHsv(uint32_t colour);
uint32_t HsvToRgb(uint32_t hsv);

// Zero-terminated 8-bit strings; the N forms keep the result inside a buffer of size bytes.
void StrCopy(char* destination, const char* source);
void StrCopyN(char* destination, const char* source, uint32_t size);
void StrAppend(char* destination, const char* source);
void StrAppendN(char* destination, const char* source, uint32_t size);
int StrCompare(const char* a, const char* b);
uint32_t StrLength(const char* text);

}  // namespace engine
