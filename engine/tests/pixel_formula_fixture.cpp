// Pixel formulas written out per format, for tests.
#include "engine/tests/pixel_formula_fixture.h"

#include <limits>

namespace engine::test {

// The colour holds red in the low byte and blue in bits 16 to 23. Each case keeps the top bits of
// each channel at its field width, so 565 keeps 5, 6 and 5. Types 12 and 14 share one layout, as
// do 13 and 15.
uint32_t PackFormula(uint32_t type, uint32_t color) {
  const uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  switch (type) {
    case 2:
      return (r >> 5) << 5 | (g >> 5) << 2 | b >> 6;
    case 3:
      return (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
    case 4:
      return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case 5:
      return (b >> 3) << 10 | (g >> 3) << 5 | r >> 3;
    case 6:
      return (r >> 3) << 11 | (g >> 3) << 6 | b >> 2;
    case 7:
      return (b >> 3) << 11 | (g >> 3) << 6 | r >> 2;
    case 8:
      return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case 9:
      return (b >> 3) << 11 | (g >> 2) << 5 | r >> 3;
    case 10:
      return (r >> 2) << 10 | (g >> 3) << 5 | b >> 3;
    case 11:
      return (b >> 2) << 10 | (g >> 3) << 5 | r >> 3;
    case 12:
    case 14:
      return r << 16 | g << 8 | b;
    case 13:
    case 15:
      return b << 16 | g << 8 | r;
    default:
      return 0;
  }
}

// Each field is shifted back to 8 bits with zeros below, so 0xFFFF in 565 gives 248, 252, 248,
// that is 0xF8FCF8.
uint32_t UnpackFormula(uint32_t type, uint32_t p) {
  uint32_t r = 0, g = 0, b = 0;
  switch (type) {
    case 2:
      r = ((p >> 5) & 7) << 5, g = ((p >> 2) & 7) << 5, b = (p & 3) << 6;
      break;
    case 3:
      r = ((p >> 8) & 15) << 4, g = ((p >> 4) & 15) << 4, b = (p & 15) << 4;
      break;
    case 4:
      r = ((p >> 10) & 31) << 3, g = ((p >> 5) & 31) << 3, b = (p & 31) << 3;
      break;
    case 5:
      b = ((p >> 10) & 31) << 3, g = ((p >> 5) & 31) << 3, r = (p & 31) << 3;
      break;
    case 6:
      r = ((p >> 11) & 31) << 3, g = ((p >> 6) & 31) << 3, b = (p & 63) << 2;
      break;
    case 7:
      b = ((p >> 11) & 31) << 3, g = ((p >> 6) & 31) << 3, r = (p & 63) << 2;
      break;
    case 8:
      r = ((p >> 11) & 31) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
      break;
    case 9:
      b = ((p >> 11) & 31) << 3, g = ((p >> 5) & 63) << 2, r = (p & 31) << 3;
      break;
    case 10:
      r = ((p >> 10) & 63) << 2, g = ((p >> 5) & 31) << 3, b = (p & 31) << 3;
      break;
    case 11:
      b = ((p >> 10) & 63) << 2, g = ((p >> 5) & 31) << 3, r = (p & 31) << 3;
      break;
    case 12:
    case 14:
      r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      break;
    case 13:
    case 15:
      b = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, r = p & 0xFF;
      break;
    default:
      break;
  }
  return r | g << 8 | b << 16;
}

// An exact match is searched from index 255 down, so duplicates give the highest index. Otherwise
// the strict < keeps the lowest index among equal distances.
uint32_t NearestFormula(const uint32_t* entries, uint32_t color) {
  auto distance = [&](uint32_t entry) {
    int64_t sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int64_t d = int64_t((entry >> shift) & 0xFF) - int64_t((color >> shift) & 0xFF);
      sum += d * d;
    }
    return sum;
  };
  for (int i = 255; i >= 0; --i) {
    if (distance(entries[i]) == 0) return static_cast<uint32_t>(i);
  }
  int64_t best = std::numeric_limits<int64_t>::max();
  uint32_t index = 0;
  for (uint32_t i = 0; i < 256; ++i) {
    if (distance(entries[i]) < best) best = distance(entries[i]), index = i;
  }
  return index;
}

// Index bits 7-5 become red, bits 4-2 green and bits 1-0 blue, each moved to the top of its byte.
// For example, 0x1F gives 0xC0E000.
uint32_t Rgb332Formula(uint32_t i) {
  return (i & 0xE0) | ((i & 0x1C) << 3) << 8 | ((i & 3) << 6) << 16;
}

// The list is built once and is the same on every run: fixed edge colours, then 400 steps of a
// linear congruential generator. Each step is shifted right by 8 to keep 24 bits.
const std::vector<uint32_t>& SampleColors() {
  static const std::vector<uint32_t> colors = [] {
    std::vector<uint32_t> list = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x070707, 0x080808,
                                  0x7F7F7F, 0x808080, 0xF8FCF8, 0x030303, 0x123456, 0x01FE02};
    uint32_t seed = 12345;
    for (int i = 0; i < 400; ++i) {
      seed = seed * 1664525u + 1013904223u;
      list.push_back(seed >> 8);
    }
    return list;
  }();
  return colors;
}

}  // namespace engine::test
