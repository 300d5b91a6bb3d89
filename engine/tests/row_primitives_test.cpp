// Mask and fill painters, the sorted-table search, HSV colours and string primitives.
#include "engine/pixels/row_primitives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The mask starts with width 10 and height 2, then holds rows of two bytes each, most significant
// bit first. Each row is painted in its own colour; pixels outside the set bits keep 0xEE.
TEST(RowPainters, MaskPaintsSetBitsOnlyAtEachSize) {
  // 10 pixels wide, 2 rows: row 0 bits 1000 0001 01xx..., row 1 all clear but pixel 9.
  const uint8_t mask[] = {10, 0, 2, 0, 0x81, 0x40, 0x00, 0x40};
  const uint32_t colours[2] = {0x44332211, 0x88776655};
  for (int bytes = 1; bytes <= 4; ++bytes) {
    const int pitch = 16 * bytes + 3;  // odd pitch: rows must move by the pitch, not the width
    std::vector<uint8_t> page(static_cast<size_t>(pitch) * 2, 0xEE);
    // The table is indexed by bytes per pixel minus one, and each set pixel gets the row colour's
    // low bytes, little-endian.
    engine::gPaintMaskRows[bytes - 1](page.data(), pitch, mask, colours);
    for (int r = 0; r < 2; ++r) {
      for (int x = 0; x < 16; ++x) {
        const bool set = r == 0 ? (x == 0 || x == 7 || x == 9) : x == 9;
        for (int b = 0; b < bytes; ++b) {
          const uint8_t expected = set ? static_cast<uint8_t>(colours[r] >> (8 * b)) : 0xEE;
          ASSERT_EQ(page[r * pitch + x * bytes + b], expected) << bytes << " bytes, row " << r << " x " << x;
        }
      }
    }
  }
}

TEST(RowPainters, FillCoversTheWholeWidth) {
  const uint32_t colours[3] = {0x00ABCDEF, 0x00123456, 0x00FEDCBA};
  std::vector<uint8_t> page(903 * 3 + 5, 0);
  // Three-byte pixels, pitch 903, width 300 and 3 rows; the 300 pixels end at byte 900, leaving 3
  // padding bytes per row.
  engine::gFillRows[2](page.data(), 903, 300, 3, colours);
  for (int r = 0; r < 3; ++r) {
    for (int x = 0; x < 300; ++x) {
      ASSERT_EQ(page[r * 903 + x * 3], colours[r] & 0xFF);
      ASSERT_EQ(page[r * 903 + x * 3 + 2], (colours[r] >> 16) & 0xFF);
    }
    EXPECT_EQ(page[r * 903 + 900], 0);  // past the width
  }
}

TEST(SortedIndex, FoundAndInsertionPoints) {
  const uint32_t table[] = {1, 3, 7};
  // A missing value comes back as 0x80000000 plus its insertion point: 5 belongs before 7, at
  // index 2.
  EXPECT_EQ(engine::FindSortedIndex(5, table, 3), 0x80000002u);
  EXPECT_EQ(engine::FindSortedIndex(7, table, 3), 2u);
  EXPECT_EQ(engine::FindSortedIndex(1, table, 3), 0u);
  EXPECT_EQ(engine::FindSortedIndex(0, table, 3), 0x80000000u);
  EXPECT_EQ(engine::FindSortedIndex(8, table, 3), 0x80000003u);
  // An empty table gives insertion point 0.
  EXPECT_EQ(engine::FindSortedIndex(9, table, 0), 0x80000000u);
}

TEST(Hsv, KnownColours) {
  struct Case {
    uint32_t rgb, hsv;
  };
  // Red is the low byte of the RGB word. The result packs hue low, saturation in the middle and
  // value high, with hue being the six-sector position 0 to 1535 divided by 6.
  const Case cases[] = {
      {0x0000FF, 0xFFFF00},                                              // red
      {0xFF0000, 0xFFFFAA},                                              // blue: hue 1024 / 6 = 170
      {0x00FF00, 0xFFFF55},                                              // green: 512 / 6 = 85
      {0x000000, 0x000000}, {0x808080, 0x800000}, {0x0080FF, 0xFFFF15},  // orange: (128 * 255 / 255) / 6 = 21
      {0xFF00FF, 0xFFFFD5},  // magenta: v = b first, 1024 + 255 = 1279 / 6 = 213
  };
  for (const Case& c : cases) EXPECT_EQ(engine::RgbToHsv(c.rgb), c.hsv) << std::hex << c.rgb;
  EXPECT_EQ(engine::HsvToRgb(0xFFFF00), 0x0000FFu);
  // Saturation 0 gives a grey at the value and ignores hue.
  EXPECT_EQ(engine::HsvToRgb(0x7F0033), 0x7F7F7Fu);
}

TEST(Hsv, RoundTripStaysClose) {
  // Each channel may drift by up to 8, since hue is kept as one byte after dividing by six.
  for (uint32_t rgb : {0x102030u, 0xFF8040u, 0x00C0C0u, 0x804020u, 0x2040FFu}) {
    const uint32_t back = engine::HsvToRgb(engine::RgbToHsv(rgb));
    for (int shift = 0; shift < 24; shift += 8) {
      EXPECT_LE(std::abs(static_cast<int>((back >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)),
                8)
          << std::hex << rgb << " -> " << back;
    }
  }
}

TEST(Strings, BoundedCopyAndAppend) {
  char buffer[4];
  // StrCopyN copies at most size - 1 characters and always ends the text, so "abcdef" in 4 bytes
  // leaves "abc".
  engine::StrCopyN(buffer, "abcdef", sizeof buffer);
  EXPECT_STREQ(buffer, "abc");
  char text[8] = "ab";
  // The limit counts the whole buffer with the text already in it: "ab" plus five characters fills
  // 8 bytes.
  engine::StrAppendN(text, "cdefgh", sizeof text);
  EXPECT_STREQ(text, "abcdefg");
  engine::StrAppendN(text, "x", sizeof text);  // already full: unchanged
  EXPECT_STREQ(text, "abcdefg");
  char big[16] = "one";
  engine::StrAppend(big, "two");
  EXPECT_STREQ(big, "onetwo");
  engine::StrCopy(big, "z");
  EXPECT_STREQ(big, "z");
  EXPECT_EQ(engine::StrLength("four"), 4u);
}

TEST(Strings, CompareIsUnsigned) {
  // The result is only the sign, -1, 0 or 1, and a prefix sorts before the longer text.
  EXPECT_EQ(engine::StrCompare("abc", "abc"), 0);
  EXPECT_EQ(engine::StrCompare("ab", "abc"), -1);
  EXPECT_EQ(engine::StrCompare("abd", "abc"), 1);
  // Bytes compare unsigned, so 0xA4 sorts above 'a' (0x61); a signed char would put it below.
  EXPECT_EQ(engine::StrCompare("\xA4", "a"), 1);  // Big5 lead bytes sort above ASCII
}

}  // namespace
