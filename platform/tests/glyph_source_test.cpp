// Tests of the glyph source: face lookup, cell sizes, and glyphs placed on the cell's baseline.
#include "platform/glyph_source.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Sums the pixel bytes instead of counting the non-zero ones, so it measures coverage. A blank
// glyph gives 0.
uint32_t Ink(const GlyphImage& image) {
  uint32_t count = 0;
  for (uint8_t pixel : image.pixels) count += pixel;
  return count;
}

TEST(GlyphSource, EveryFaceNameIsServedAndUnknownOnesByTheDefaultFace) {
  auto ming = GlyphSource::OpenFace("\xB2\xD3\xA9\xFA\xC5\xE9");  // "細明體" (Ming face)
  ASSERT_NE(ming, nullptr);
  ASSERT_TRUE(ming->SetCellSize(16, 16));
  GlyphImage expected;
  // The Ming face's rendering of U+570B at 16 x 16 is the reference that every other name is
  // compared with.
  ASSERT_TRUE(ming->Render(U'\u570B', &expected));
  // "標楷體" (a Kai face), names that scripts pass, and one that exists nowhere.
  for (const char* name : {"MingLiU", "\xBC\xD0\xB7\xA2\xC5\xE9", "Arial", "No Such Face", ""}) {
    auto source = GlyphSource::OpenFace(name);
    ASSERT_NE(source, nullptr) << name;
    ASSERT_TRUE(source->SetCellSize(16, 16));
    GlyphImage image;
    ASSERT_TRUE(source->Render(U'\u570B', &image)) << name;
    // Identical pixels for every name show that each of these names, the unknown and empty ones
    // included, is served by the same glyphs.
    EXPECT_EQ(image.pixels, expected.pixels) << name;
  }
  // OpenFile returns null for a missing file, whereas OpenFace returned a source for every name
  // above.
  EXPECT_EQ(GlyphSource::OpenFile("/nonexistent/font.ttf", 0), nullptr);
}

TEST(GlyphSource, FullWidthAndHalfWidthCharactersAtTheBitmapSizes) {
  auto source = GlyphSource::OpenFace("MingLiU");
  ASSERT_NE(source, nullptr);
  for (uint32_t size : {12u, 15u, 16u, 24u}) {
    ASSERT_TRUE(source->SetCellSize(size, size));
    GlyphImage wide, narrow, space;
    ASSERT_TRUE(source->Render(U'\u570B', &wide));  // a Chinese character
    ASSERT_TRUE(source->Render(U'A', &narrow));
    ASSERT_TRUE(source->Render(U' ', &space));
    EXPECT_EQ(wide.height, size);
    // One pixel entry per pixel of the image, with no row padding.
    EXPECT_EQ(wide.pixels.size(), size_t{wide.width} * wide.height);
    EXPECT_NEAR(wide.width, size, 1u) << size;
    // Worked numbers: at size 15 the narrow width must lie within 1 of 15 / 2 = 7, and the wide
    // width within 1 of 15. The ink bounds check that something was drawn: at size 16 the wide
    // glyph needs more than 32.
    EXPECT_NEAR(narrow.width, size / 2, 1u) << size;
    EXPECT_GT(Ink(wide), size * 2) << size;
    EXPECT_GT(Ink(narrow), size / 2) << size;
    EXPECT_EQ(Ink(space), 0u);
  }
}

TEST(GlyphSource, RefusesSizesAndCodePointsItCannotServe) {
  auto source = GlyphSource::OpenFace("MingLiU");
  ASSERT_NE(source, nullptr);
  GlyphImage image;
  // Rendering fails until SetCellSize succeeds.
  EXPECT_FALSE(source->Render(U'A', &image));  // no size yet
  EXPECT_FALSE(source->SetCellSize(0, 15));
  ASSERT_TRUE(source->SetCellSize(16, 15));
  EXPECT_TRUE(source->Render(U'A', &image));
  // The cell need not be square, and the image height follows the second argument.
  EXPECT_EQ(image.height, 15u);
  // U+10FFFF is refused, even though the size is set.
  EXPECT_FALSE(source->Render(0x10FFFF, &image));
}

}  // namespace
}  // namespace platform
