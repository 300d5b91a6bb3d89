// Tests of the pixel-format table, the packers and unpackers, nearest colours and the lookup tables.
#include "engine/pixels/pixel_format.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/pixels/palette.h"
#include "engine/tests/pixel_formula_fixture.h"

namespace engine {
namespace {

// Types start at 2 here. For each one, the colour masks must not overlap and must fit in the
// pixel's byte count. gPixelRedHigh must be set just when red lies above blue.
TEST(PixelFormat, TableMatchesTheLayouts) {
  for (uint32_t type = 2; type < kPixelTypeCount; ++type) {
    const uint32_t all = gPixelRedMask[type] | gPixelGreenMask[type] | gPixelBlueMask[type];
    EXPECT_EQ(gPixelRedMask[type] & gPixelGreenMask[type], 0u) << type;
    EXPECT_EQ(gPixelRedMask[type] & gPixelBlueMask[type], 0u) << type;
    EXPECT_LE(uint64_t{all}, (uint64_t{1} << (8 * gPixelByte[type])) - 1) << type;
    EXPECT_EQ(gPixelRedHigh[type], gPixelRedMask[type] > gPixelBlueMask[type] ? 1 : 0) << type;
  }
  EXPECT_EQ(PixelBytes(16), 0u);
}

TEST(PixelFormat, PackingFollowsTheBitFormulas) {
  for (uint32_t type = 2; type < kPixelTypeCount; ++type) {
    for (uint32_t color : test::SampleColors()) {
      EXPECT_EQ(ColorToPixel(type, color, nullptr), test::PackFormula(type, color))
          << "type " << type << " colour " << std::hex << color;
    }
  }
}

TEST(PixelFormat, UnpackingFollowsTheBitFormulas) {
  for (uint32_t type = 2; type < kPixelTypeCount; ++type) {
    // Formats of one or two bytes are checked for every pixel value. Wider ones get a limit of 0
    // and are checked on the sample values only.
    const uint32_t limit = gPixelByte[type] <= 2 ? (1u << (8 * gPixelByte[type])) : 0;
    for (uint32_t pixel = 0; pixel < limit; ++pixel) {
      ASSERT_EQ(PixelToColor(type, pixel, nullptr), test::UnpackFormula(type, pixel)) << type << " " << pixel;
    }
    for (uint32_t pixel : test::SampleColors()) {
      // The function gets the value masked to the pixel width, while the formula gets it with high
      // bits set. This shows the formula ignores bits above the pixel.
      pixel |= 0xAB000000u;
      EXPECT_EQ(PixelToColor(type, pixel & ((uint64_t{1} << (8 * gPixelByte[type])) - 1), nullptr),
                test::UnpackFormula(type, pixel))
          << type;
    }
  }
}

TEST(PixelFormat, NamedCases) {
  EXPECT_EQ(ColorToPixel(PT_RGB_565, 0xFFFFFF, nullptr), 0xFFFFu);
  EXPECT_EQ(PixelToColor(PT_RGB_565, 0xFFFF, nullptr), 0xF8FCF8u);
  // Colours keep red in the low byte. RGB_888 moves it to the top, so 0x123456 packs to 0x563412.
  EXPECT_EQ(ColorToPixel(PT_RGB_888, 0x123456, nullptr), 0x563412u);
  EXPECT_EQ(ColorToPixel(PT_BGR_888, 0x123456, nullptr), 0x123456u);
  cPALETTE palette;
  EXPECT_EQ(ColorToPixel(PT_PAL_8, kColorPaletteIndex | 5, nullptr), 5u);
  EXPECT_EQ(ColorToPixel(PT_PAL_8, kColorPaletteIndex | 5, &palette), 5u);
  // A palette index cannot be resolved without a palette, so a non-palette type gets 0. A plain
  // colour packed to PAL_8 without a palette also gives 0.
  EXPECT_EQ(ColorToPixel(PT_RGB_565, kColorPaletteIndex | 5, nullptr), 0u);
  EXPECT_EQ(ColorToPixel(PT_PAL_8, 0x123456, nullptr), 0u);
  // With a palette the index is resolved first: entry 0x1F of the 3-3-2 palette is (0, 224, 192).
  EXPECT_EQ(ColorToPixel(PT_RGB_888, kColorPaletteIndex | 0x1F, &palette), 0x00E0C0u);
  EXPECT_EQ(PixelToColor(PT_PAL_8, 0x1F, &palette), 0xC0E000u);
  EXPECT_EQ(PixelToColor(PT_PAL_8, 0x1F, nullptr), 0u);
  EXPECT_EQ(ColorToPixel(PT_NULL, 0xFFFFFF, nullptr), 0u);
  EXPECT_EQ(PixelToColor(PT_XBGR_8888, 0xFF123456u, nullptr), 0x123456u);
}

// Equal exact matches resolve to the higher index, 200. Entries 3 and 200 each at distance 4
// resolve to the lower index, 3.
TEST(PixelFormat, NearestPaletteIndexTiesAndExactMatches) {
  std::vector<uint32_t> entries(256, 0xFFFFFF);
  entries[3] = 0x102030;
  entries[200] = 0x102030;
  EXPECT_EQ(NearestPaletteIndex(entries.data(), 0x102030), 200u);
  entries[3] = 0x102032;
  entries[200] = 0x10202E;
  EXPECT_EQ(NearestPaletteIndex(entries.data(), 0x102030), 3u);
  for (uint32_t color : test::SampleColors()) {
    EXPECT_EQ(NearestPaletteIndex(entries.data(), color), test::NearestFormula(entries.data(), color));
  }
}

TEST(PixelFormat, DirectDrawDescriptions) {
  struct Case {
    uint32_t bits, red, green, blue, alpha, flags, type;
  };
  for (const Case& c : {Case{16, 0xF800, 0x07E0, 0x001F, 0, kDDPixelRgb, PT_RGB_565},
                        Case{16, 0x7C00, 0x03E0, 0x001F, 0x8000, kDDPixelRgb, PT_RGB_555},
                        Case{4, 0xF800, 0x07E0, 0x001F, 0, kDDPixelRgb, PT_NULL},
                        Case{8, 0, 0, 0, 0, kDDPixelRgb | kDDPixelPaletteIndexed8, PT_PAL_8},
                        Case{32, 0xFF, 0xFF00, 0xFF0000, 0, kDDPixelRgb, PT_XBGR_8888}}) {
    // The 4-bit description maps to PT_NULL. Each type from 1 up must survive the round trip to a
    // description and back.
    EXPECT_EQ(PixelFormatFromDD({32, c.flags, 0, c.bits, c.red, c.green, c.blue, c.alpha}), c.type);
  }
  for (uint32_t type = 1; type < kPixelTypeCount; ++type) {
    sDDPixelFormat format;
    PixelFormatToDD(type, &format);
    EXPECT_EQ(format.size, 32u);
    EXPECT_EQ(format.rgbBitCount, 8u * gPixelByte[type]);
    EXPECT_EQ(PixelFormatFromDD(format), type);
  }
}

TEST(PixelFormat, CopyPixelRect) {
  const uint8_t source[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 4 x 3
  struct Case {
    int32_t x, y;
    uint32_t width, height;
    std::vector<uint8_t> expected;
  };
  // Parts of the rectangle outside the 4 x 3 source are written as 0, and the 0xEE fill must not
  // survive. For example, at (3, 2) only the source byte 12 lies inside.
  for (const Case& c : {Case{1, 1, 2, 2, {6, 7, 10, 11}}, Case{3, 2, 2, 2, {12, 0, 0, 0}},
                        Case{4, 0, 2, 1, {0, 0}}, Case{0, 3, 1, 1, {0}}, Case{-1, 0, 1, 1, {0}},
                        Case{0, 0, 4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}) {
    std::vector<uint8_t> out(c.expected.size(), 0xEE);
    CopyPixelRect(source, c.x, c.y, 4, 3, out.data(), c.width, c.height, 1);
    EXPECT_EQ(out, c.expected) << c.x << "," << c.y;
  }
  const uint16_t wide[4] = {0x1111, 0x2222, 0x3333, 0x4444};  // 2 x 2
  uint16_t out[2];
  // With 2-byte pixels, column 1 of the 2 x 2 source gives 0x2222 and 0x4444.
  CopyPixelRect(wide, 1, 0, 2, 2, out, 1, 2, 2);
  EXPECT_EQ(out[0], 0x2222);
  EXPECT_EQ(out[1], 0x4444);
}

TEST(PixelFormat, LookupTables) {
  // The square table is offset by 255, so difference d is found at d + 255.
  for (int32_t d = -255; d <= 255; ++d) EXPECT_EQ(gSquareTab[static_cast<size_t>(d + 255)], d * d);
  // Both multiply cases equal a * b >> 8: 65025 >> 8 = 254, and 256 >> 8 = 1.
  EXPECT_EQ(gMulTab[255][255], 254);
  EXPECT_EQ(gMulTab[128][2], 1);
  for (int32_t r = 0; r < 128; ++r) {
    for (int32_t s = -128; s < 128; ++s) {
      // Level 64 leaves a value unchanged, as with [64][100] = 100. Signed results are truncated
      // toward zero, so -3 * 32 / 64 = -1.5 becomes -1, stored as a byte.
      const int32_t truncated = s * r / 64;  // toward zero
      ASSERT_EQ(gLevelTab[static_cast<size_t>(r)][static_cast<uint8_t>(s)],
                static_cast<uint8_t>(truncated & 0xFF));
    }
  }
  EXPECT_EQ(gLevelTab[64][100], 100);
  EXPECT_EQ(gLevelTab[32][static_cast<uint8_t>(-3)], static_cast<uint8_t>(-1));
  // Calling the init twice must be harmless, and afterwards only the MMX and CMOV bits may be set
  // in gCpuFlags.
  GrapSupInit();
  GrapSupInit();
  EXPECT_EQ(gCpuFlags & ~(kCpuMmx | kCpuCmov), 0u);
}

}  // namespace
}  // namespace engine
