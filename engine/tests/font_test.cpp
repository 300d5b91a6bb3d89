// Tests of fonts: Big5 layout and measuring, glyphs against FreeType's own rendering, broken Big5, wrapping.
#include "engine/display/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "engine/base/heap_block.h"
#include "engine/display/page.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/palette.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tests/span_page_fixture.h"
#include "platform/glyph_source.h"

namespace engine {
namespace {

using test::SpanPage;

// "國" (country), Big5 B0EA; U+570B.
constexpr const char* kCountry = "\xB0\xEA";

// Prepares the span lists, resets the span globals, and marks the page recorded before drawing, so
// each draw starts from the same span state.
void Draw(SpanPage* page, cFONT* font, int32_t x, int32_t y, const char* text) {
  ASSERT_EQ(page->lists.PrepareSpanLists(), 1);
  gSpanKind = SPAN_FILL, gSpanLevel = 0, gSpanId = 0, gSpanRedraw = 0;
  page->flags |= kPageRecorded;
  font->DrawText(&page->lists, x, y, text, true);
}

// Lit pixels relative to the top-left lit pixel.
using Shape = std::set<std::pair<int32_t, int32_t>>;
Shape Normalised(const Shape& points) {
  // Starts above any coordinate, then shifts so the smallest x and the smallest y both become 0.
  // Two shapes can then be compared whatever their placement.
  int32_t left = 1 << 30, top = 1 << 30;
  for (auto [x, y] : points) left = std::min(left, x), top = std::min(top, y);
  Shape shape;
  for (auto [x, y] : points) shape.insert({x - left, y - top});
  return shape;
}

TEST(Font, AGlyphHasFreeTypesOwnPixels) {
  // For each cell size, "國" is drawn at (5,6). Every lit pixel must be 0xFFFF and lie inside the
  // size-by-size cell, and every other pixel must be 0. The shape must then equal FreeType's
  // monochrome rendering of U+570B from the same face at the same pixel size.
  for (uint32_t size : {12u, 15u, 16u}) {
    sTextStyle style = kDefaultTextStyle;
    style.CellWidth = style.CellHeight = static_cast<int32_t>(size);
    style.StyleCode = kStyleSecond;
    cFONT font(nullptr, &style);
    SpanPage page(40, 30, PT_RGB_565);
    Draw(&page, &font, 5, 6, kCountry);
    page.Render();
    Shape drawn;
    for (int32_t y = 0; y < 30; ++y) {
      for (int32_t x = 0; x < 40; ++x) {
        if (page.At(x, y) == 0xFFFF) {
          drawn.insert({x, y});
          EXPECT_TRUE(x >= 5 && x < 5 + static_cast<int32_t>(size) && y >= 6 &&
                      y < 6 + static_cast<int32_t>(size))
              << "outside the cell: " << x << "," << y;
        } else {
          ASSERT_EQ(page.At(x, y), 0);
        }
      }
    }
    FT_Library library;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, platform::kMingFontFile, platform::kMingFaceIndex, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, size), 0);
    ASSERT_EQ(FT_Load_Char(face, 0x570B, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
    Shape expected;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    for (uint32_t r = 0; r < bitmap.rows; ++r) {
      for (uint32_t c = 0; c < bitmap.width; ++c) {
        // Monochrome bitmaps hold 8 pixels per byte, most significant bit first, with rows pitch
        // bytes apart.
        if ((bitmap.buffer[r * static_cast<uint32_t>(bitmap.pitch) + c / 8] >> (7 - c % 8)) & 1) {
          expected.insert({static_cast<int32_t>(c), static_cast<int32_t>(r)});
        }
      }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Normalised(drawn), Normalised(expected)) << "size " << size;
  }
}

TEST(Font, MixedTextIsMeasuredFromHalfAndFullWidthCharacters) {
  cFONT font(nullptr, nullptr);
  ASSERT_FALSE(font.FontFlags & kFontFaceFailed);
  // Measure returns four values: x, y, width, height. A mixed line is as wide as its characters
  // added up, one line is 15 high, and two lines are 30.
  const int32_t a = font.Measure(0, "A")[2];
  const int32_t country = font.Measure(0, "%s", kCountry)[2];
  EXPECT_NEAR(country, 15, 1);
  EXPECT_LT(a, country);
  const int32_t b = font.Measure(0, "B")[2];
  const int32_t* box = font.Measure(0,
                                    "A\xB0\xEA"
                                    "B");  // A, "國" (country), B
  EXPECT_EQ(box[0], 0);
  EXPECT_EQ(box[1], 0);
  EXPECT_EQ(box[2], a + country + b);
  EXPECT_EQ(box[3], 15);
  EXPECT_EQ(font.Measure(0, "A\nB")[3], 30);
  // A trailing newline starts a third, empty line; a null text has no lines.
  EXPECT_EQ(font.CountLines(0, "A\nB\n"), 3);
  EXPECT_EQ(font.CountLines(0, nullptr), 0);
}

TEST(Font, BrokenBig5DrawsAReplacementAndStopsAtTheEnd) {
  cFONT font(nullptr, nullptr);
  const int32_t a = font.Measure(0, "A")[2];
  const int32_t replacement = font.Measure(0, "\xA1\x48")[2];  // "？" (question mark)
  ASSERT_GT(replacement, 0);
  // Exactly sized buffers, so that a read past the terminator is caught.
  const auto exact = [](const char* text) {
    auto copy = std::make_unique<char[]>(std::strlen(text) + 1);
    std::memcpy(copy.get(), text, std::strlen(text) + 1);
    return copy;
  };
  // A lead byte at the end, an unmapped code, and a lead byte before a byte that cannot follow it
  // each measure as one replacement. In the last case the following "1" keeps its own width, and a
  // lead byte before a newline still leaves two lines.
  EXPECT_EQ(font.Measure(0, "%s", exact("A\xB0").get())[2], a + replacement);  // lead byte at the end
  EXPECT_EQ(font.Measure(0, "%s", exact("\xA3\xC0").get())[2], replacement);   // unmapped code
  // A lead byte before a byte that cannot follow it (A itself can: B0 41 is a character).
  const int32_t one = font.Measure(0, "1")[2];
  EXPECT_EQ(font.Measure(0, "%s",
                         exact("\xB0"
                               "1")
                             .get())[2],
            replacement + one);
  EXPECT_EQ(font.Measure(0, "%s",
                         exact("\xB0\n"
                               "A")
                             .get())[3],
            30);  // ... or before a line break
  SpanPage page(60, 20, PT_RGB_565);
  Draw(&page, &font, 0, 0, exact("A\xB0").get());
  page.Render();
  // The rightmost lit pixel must fall within the replacement's cell right after the A.
  int32_t right = 0;
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 0; x < 60; ++x) {
      if (page.At(x, y)) right = std::max(right, x);
    }
  }
  EXPECT_GE(right, a);  // the replacement is drawn after the A
  EXPECT_LT(right, a + replacement);
}

TEST(Font, WordWrapBreaksAfterTheSpaceAndCharWrapDropsALeadingSpace) {
  cFONT font(nullptr, nullptr);
  const int32_t a = font.Measure(0, "A")[2];
  font.FontFlags |= kFontWrapWords;
  // Room for six characters: "AAAA " stays, "BBBB" moves down whole.
  EXPECT_EQ(font.CountLines(6 * a + 1, "AAAA BBBB"), 2);
  EXPECT_EQ(font.Measure(6 * a + 1, "AAAA BBBB")[3], 30);
  // Character wrap with room for four: "AAAA", then "BBBB" without the space that would start it.
  font.FontFlags = (font.FontFlags & ~kFontWrapWords) | kFontWrapChars;
  EXPECT_EQ(font.CountLines(4 * a + 1, "AAAA BBBB"), 2);
  // With width 4a+1 the widest line is exactly 4a. A wrap width of 0 means no wrapping, so the
  // text stays on 1 line.
  EXPECT_EQ(font.Measure(4 * a + 1, "AAAA BBBB")[2], 4 * a);
  EXPECT_EQ(font.CountLines(0, "AAAA BBBB"), 1);
}

TEST(Font, StylesStackEightDeepAndUserSlotsAreBounded) {
  cFONT font(nullptr, nullptr);
  // The style stack holds eight entries: a ninth push and a pop past empty both return 0. Slot 10
  // is out of range for user strings and user styles.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(font.PushStyle(), 1);
  EXPECT_EQ(font.PushStyle(), 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(font.PopStyle(), 1);
  EXPECT_EQ(font.PopStyle(), 0);
  EXPECT_EQ(cFONT::SetUserString(10, "x"), 0);
  EXPECT_EQ(cFONT::SetUserStyle(10, kDefaultTextStyle), 0);
  EXPECT_EQ(font.UseUserStyle(10), 0);
}

TEST(Font, TabSwitchesToAUserStyleAndCrInsertsAUserString) {
  cFONT font(nullptr, nullptr);
  SpanPage page(80, 20, PT_RGB_565);
  // TAB 4: user style 4 (blue, colour value 0x0000FF is red in the low byte: packed 0xF800 in 5-6-5).
  Draw(&page, &font, 0, 0, "\t4A\ttA");
  page.Render();
  std::set<uint16_t> colours;
  for (uint16_t pixel : page.pixels) colours.insert(pixel);
  EXPECT_TRUE(colours.count(static_cast<uint16_t>(ColorToPixel(PT_RGB_565, 0x0000FF, nullptr))));
  // 0xFFFF must also appear, and only the A after "\tt" can give it.
  EXPECT_TRUE(colours.count(0xFFFF));
  // A user string that inserts itself is expanded only a few levels deep.
  ASSERT_EQ(cFONT::SetUserString(3, "A\r3"), 1);
  const int32_t a = font.Measure(0, "A")[2];
  // The self-inserting string must measure as a whole number of A's and at most eight of them, so
  // its expansion stops.
  EXPECT_EQ(font.Measure(0, "\r3")[2] % a, 0);
  EXPECT_LE(font.Measure(0, "\r3")[2], 8 * a);
  // User strings are shared by all fonts, so slot 3 is cleared before other tests run.
  ASSERT_EQ(cFONT::SetUserString(3, nullptr), 1);
}

TEST(Font, AFaceThatIsNotHereDrawsWithTheDefaultFace) {
  cFONT standard(nullptr, nullptr);
  SpanPage expected(40, 20, PT_RGB_565);
  Draw(&expected, &standard, 2, 2, kCountry);
  expected.Render();
  // An unknown face and "Arial" both draw exactly the default face's pixels, don't set
  // kFontFaceFailed, and draw at least one lit pixel.
  for (const char* face : {"No Such Face", "Arial"}) {
    cFONT font(face, nullptr);
    EXPECT_FALSE(font.FontFlags & kFontFaceFailed) << face;
    SpanPage page(40, 20, PT_RGB_565);
    Draw(&page, &font, 2, 2, kCountry);
    page.Render();
    EXPECT_EQ(page.pixels, expected.pixels) << face;
    EXPECT_NE(std::count(page.pixels.begin(), page.pixels.end(), 0), 40 * 20) << face;
  }
}

// The pixels of a picture of 2-byte pixels.
std::vector<uint16_t> Pixels16(cPICDATA* picture) {
  const auto* pixels = reinterpret_cast<const uint16_t*>(picture->GetPixels());
  // Width is widened to size_t before the multiplication, so the pixel count is not computed in 32
  // bits.
  return std::vector<uint16_t>(pixels, pixels + size_t{picture->Width} * picture->Height);
}

TEST(Font, TextPicturesHoldWhatTheTextDrawsOnAPage) {
  sTextStyle style = kDefaultTextStyle;
  style.StyleCode = kStyleBox | kStyleSecond | kStyleThird | kStyleThirdRing;
  style.BoxColor = 0x400000, style.BoxStep = 0x000800;
  style.Color2 = 0xFFFFFF, style.Color3 = 0x0000C0;
  style.Pass3OffsetX = style.Pass3OffsetY = 1;
  cFONT font(nullptr, &style);
  const char* text = "Ab \xB0\xEA\n\t1xy";  // ends in "國" (country), then a line in user style 1
  cPICDATA* picture = font.MakeTextPicture(PT_RGB_565, nullptr, 0, "%s", text);
  ASSERT_NE(picture, nullptr);
  const int32_t* box = font.Measure(0, "%s", text);
  // The picture's offset and size equal the measured box. Drawing on a page at the negated offset
  // must then give the same pixels.
  EXPECT_EQ(picture->OffsetX, box[0]);
  EXPECT_EQ(picture->OffsetY, box[1]);
  ASSERT_EQ(picture->Width, uint32_t(box[2]));
  ASSERT_EQ(picture->Height, uint32_t(box[3]));
  const auto width = static_cast<int32_t>(picture->Width), height = static_cast<int32_t>(picture->Height);
  SpanPage page(width, height, PT_RGB_565);
  Draw(&page, &font, -box[0], -box[1], text);
  page.Render();
  EXPECT_EQ(Pixels16(picture), page.pixels);
  // In 8 bits, with the 3-3-2 colours: set where the 16-bit picture is set.
  cPICDATA* indexed = font.MakeTextPicture(PT_PAL_8, nullptr, 0, "%s", text);
  ASSERT_NE(indexed, nullptr);
  EXPECT_EQ(indexed->WorkFlag, kPicTag | kPicPlain | kPicPalette);
  ASSERT_EQ(indexed->Width, picture->Width);
  const std::vector<uint16_t> wide = Pixels16(picture);
  const uint8_t* narrow = indexed->GetPixels();
  cPALETTE colours;  // 3-3-2
  // The palette is stored in the picture's last 1024 bytes and must match a default cPALETTE.
  EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(indexed) + indexed->Size - 1024,
                        colours.GetEntries(), 1024),
            0);
  const uint32_t white = ColorToPixel(PT_PAL_8, 0xFFFFFF, &colours);
  for (size_t i = 0; i < wide.size(); ++i) {
    if (wide[i] == 0xFFFF) {
      EXPECT_EQ(narrow[i], white) << i;
    } else if (wide[i] == 0) {
      EXPECT_EQ(narrow[i], 0) << i;
    }
  }
  FreePicData(indexed);
  FreePicData(picture);
  // An empty text and an unknown pixel type (99) both give no picture.
  EXPECT_EQ(font.MakeTextPicture(PT_RGB_565, nullptr, 0, "%s", ""), nullptr);
  EXPECT_EQ(font.MakeTextPicture(99, nullptr, 0, "A"), nullptr);
}

TEST(Font, ExtractedLinesCarryTheirStyleSwitches) {
  cFONT font(nullptr, nullptr);
  font.FontFlags |= kFontWrapWords;
  const int32_t cell = font.Measure(0, "A")[2];
  struct Case {
    const char* text;
    int32_t wrap, first, last;
    std::string expected;
  };
  // Lines first..last are joined with '\n', and lines past the end give "". A wrapped line keeps
  // its trailing space, and empty lines are kept. A line taken after a style switch gets that
  // switch put in front of it, as in "\t4B\nC".
  const Case cases[] = {
      {"AAAA BBBB", cell * 6, 0, 1, "AAAA \nBBBB"},
      {"AAAA BBBB", cell * 6, 1, 1, "BBBB"},
      {"AAAA BBBB", cell * 6, 2, 5, ""},
      {"x\t4A\xB0\xEA\ttB\nC", 0, 0, 1, "x\t4A\xB0\xEA\ttB\nC"},
      {"x\t4A\nB\nC", 0, 1, 2, "\t4B\nC"},
      {"A\n\nB", 0, 0, 2, "A\n\nB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(font.ExtractLines(c.wrap, c.first, c.last, c.text), c.expected) << c.text;
  }
  EXPECT_EQ(font.ExtractLines(0, 0, 9, nullptr), "");
}

struct BlockDeleter {
  // Lets unique_ptr release heap blocks through BlockFree.
  void operator()(uint8_t* block) const { BlockFree(block); }
};

TEST(Font, BitmapFontRecordsCarryTheGlyphCache) {
  cFONT font(nullptr, nullptr);
  // Before any glyph is cached there is nothing to record; a header size below kBitmapFontHeader
  // is refused.
  EXPECT_EQ(MakeBitmapFontRecord(kBitmapFontHeader, &font), nullptr);  // no glyph yet
  const char* text = "Ab\xB0\xEA";
  const std::vector<int32_t> measured(font.Measure(0, "%s", text), font.Measure(0, "%s", text) + 4);
  EXPECT_EQ(MakeBitmapFontRecord(kBitmapFontHeader - 1, &font), nullptr);
  std::unique_ptr<uint8_t, BlockDeleter> record(MakeBitmapFontRecord(kBitmapFontHeader + 8, &font));
  ASSERT_TRUE(record);
  uint32_t size, count;
  // The record's total size is at offset 4 and its glyph count at 48, and the face name starts at
  // 16. The three glyphs cached by measuring are A, b and "國".
  std::memcpy(&size, record.get() + 4, 4);
  std::memcpy(&count, record.get() + 48, 4);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.get()) + 16), kDefaultFace);
  EXPECT_EQ(BlockSize(record.get()), size);

  // A record whose glyph of "A" has its first row changed: the loaded font uses the record's glyph.
  std::vector<uint8_t> changed(record.get(), record.get() + size);
  // Keys pack the character code above the two cell sizes: 'A' with 15 and 15 gives 0x00410F0F.
  // Past the header come count keys, then count offsets into the glyph data.
  const uint32_t keyA = 'A' << 16 | 15 << 8 | 15;
  const uint32_t header = kBitmapFontHeader + 8, data = header + count * 8;
  uint32_t offsetA = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t key;
    std::memcpy(&key, &changed[header + 4 * i], 4);
    if (key == keyA) std::memcpy(&offsetA, &changed[header + 4 * (count + i)], 4);
  }
  // Byte 4 of a glyph is the first byte of its first bitmap row, after the 2-byte width and 2-byte
  // height. Flipping 0x80 toggles its leftmost pixel.
  changed[data + offsetA + 4] ^= 0x80;
  cFONT loaded("Arial", nullptr);
  ASSERT_EQ(loaded.UseBitmapFont(changed.data(), size), 1);
  EXPECT_FALSE(loaded.FontFlags & kFontFaceFailed);
  EXPECT_EQ(std::vector<int32_t>(loaded.Measure(0, "%s", text), loaded.Measure(0, "%s", text) + 4), measured);
  const uint8_t* glyph = loaded.GlyphRecord(loaded.GetGlyph('A', 15, 15));
  EXPECT_EQ(glyph[4], changed[data + offsetA + 4]);

  // Records that are cut, mislabelled or inconsistent are refused and change nothing.
  const auto refused = [&](std::vector<uint8_t> bad, uint32_t badSize) {
    cFONT other("Arial", nullptr);
    EXPECT_EQ(other.UseBitmapFont(bad.data(), badSize), 0);
    // A refused record must leave the new font's A glyph without the flipped byte.
    EXPECT_NE(other.GlyphRecord(other.GetGlyph('A', 15, 15))[4], changed[data + offsetA + 4]);
  };
  refused(changed, size - 1);
  std::vector<uint8_t> bad = changed;
  bad[2] = 0x47;  // another tag
  refused(bad, size);
  bad = changed;
  std::memcpy(&bad[header], &changed[header + 4], 4);  // keys out of order
  refused(bad, size);
  bad = changed;
  const uint32_t far = size;
  std::memcpy(&bad[header + 4 * count], &far, 4);  // a glyph outside the data
  refused(bad, size);
  bad = changed;
  bad[data + offsetA + 2] = 0xFF;  // a glyph taller than the data
  refused(bad, size);
  EXPECT_EQ(loaded.UseBitmapFont(nullptr, 100), 0);
}

TEST(Font, GbModeDrawsSimplifiedFormsAndTwoFullStopsForTheRest) {
  cFONT font(nullptr, nullptr);
  const char* land = "\xA6\x61";  // "地" (land): the same form in GB2312, B5D8
  const char* inch = "\xA6\x54";  // "吋" (inch): no GB2312 form
  const int32_t landWidth = font.Measure(0, "%s", land)[2];
  SpanPage big5(20, 16, PT_RGB_565), gb(20, 16, PT_RGB_565);
  Draw(&big5, &font, 0, 0, land);
  font.FontFlags |= kFontBig5ToGb;
  Draw(&gb, &font, 0, 0, land);
  big5.Render();
  gb.Render();
  // Equal pixels show that "地" drawn through its GB2312 code uses the same glyph.
  EXPECT_EQ(gb.pixels, big5.pixels);  // the same character through its GB2312 code
  struct Case {
    const char* big5;
    const char* gb;
  };
  const Case cases[] = {
      {land, "\xB5\xD8"},
      {"\xB0\xEA", "\xB9\xFA"},  // "國" -> "国"
      {"\xC5\xE9", "\xCC\xE5"},  // "體" -> "体"
      {"\xAD\xCC", "\xC3\xC7"},  // "們" -> "们"
      {inch, ".."},
      {"A\xA1\x40", "A\xA1\xA1"},  // the ideographic space
  };
  // With kFontBig5ToGb set, ExtractLines returns GB2312 bytes. A character with no GB2312 form
  // becomes "..", and measures as wide as "..".
  for (const Case& c : cases) EXPECT_EQ(font.ExtractLines(0, 0, 0, c.big5), c.gb) << c.gb;
  // A simplified form draws as a character of its own, not as two full stops.
  SpanPage simplified(20, 16, PT_RGB_565), stops(20, 16, PT_RGB_565);
  Draw(&simplified, &font, 0, 0, "\xC5\xE9");
  Draw(&stops, &font, 0, 0, inch);
  simplified.Render();
  stops.Render();
  EXPECT_NE(simplified.pixels, stops.pixels);
  EXPECT_EQ(font.Measure(0, "%s", inch)[2], font.Measure(0, "..")[2]);
  font.FontFlags &= ~kFontBig5ToGb;
  EXPECT_EQ(font.Measure(0, "%s", land)[2], landWidth);
  EXPECT_EQ(font.ExtractLines(0, 0, 0, inch), inch);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(Font, UserStringsGoWithTheLastFont) {
  {
    cFONT font(nullptr, nullptr);
    ASSERT_EQ(cFONT::SetUserString(5, "AAA"), 1);
    const int32_t a = font.Measure(0, "A")[2];
    EXPECT_EQ(font.Measure(0, "\r5")[2], 3 * a);
    {
      cFONT second(nullptr, nullptr);
      // FontCount counts the fonts alive right now.
      EXPECT_EQ(cFONT::FontCount, 2u);
    }
    EXPECT_EQ(font.Measure(0, "\r5")[2], 3 * a);  // another font is still here
  }
  // When the last font is destroyed, the count returns to 0 and slot 5 is dropped, so a new font
  // lays out nothing for "\r5".
  EXPECT_EQ(cFONT::FontCount, 0u);
  cFONT font(nullptr, nullptr);
  EXPECT_EQ(font.Measure(0, "\r5")[3], 1);  // nothing laid out: the box of the start point
}

TEST(Font, TheOutlineRingTouchesTheGlyphAcrossItsEdges) {
  cFONT font(nullptr, nullptr);
  const int32_t glyph = font.GetGlyph('H', 15, 15);
  ASSERT_GE(glyph, 0);
  // GetOutlineGlyph caches its result, so a second call returns the same index; an invalid glyph
  // of -1 gives -1.
  const int32_t outline = font.GetOutlineGlyph(glyph);
  ASSERT_GE(outline, 0);
  EXPECT_EQ(font.GetOutlineGlyph(glyph), outline);  // made once
  const uint8_t* g = font.GlyphRecord(glyph);
  const uint8_t* o = font.OutlineRecord(outline);
  const auto width = [](const uint8_t* r) { return int32_t(r[0] | r[1] << 8); };
  const auto height = [](const uint8_t* r) { return int32_t(r[2] | r[3] << 8); };
  const auto bit = [&](const uint8_t* r, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= width(r) || y >= height(r)) return false;
    // Rows are (width+7)/8 bytes from byte 4, most significant bit first: width 9 gives 2 bytes
    // per row. Out-of-range points read as unset.
    return ((r[4 + y * ((width(r) + 7) / 8) + x / 8] >> (7 - x % 8)) & 1) != 0;
  };
  // The outline is one pixel larger on each side. A ring pixel is exactly one outside the glyph
  // with a glyph pixel left, right, above or below it.
  ASSERT_EQ(width(o), width(g) + 2);
  ASSERT_EQ(height(o), height(g) + 2);
  int32_t ring = 0;
  for (int32_t y = 0; y < height(o); ++y) {
    for (int32_t x = 0; x < width(o); ++x) {
      const bool inGlyph = bit(g, x - 1, y - 1);
      const bool touches =
          bit(g, x - 2, y - 1) || bit(g, x, y - 1) || bit(g, x - 1, y - 2) || bit(g, x - 1, y);
      EXPECT_EQ(bit(o, x, y), !inGlyph && touches) << x << "," << y;
      ring += bit(o, x, y);
    }
  }
  EXPECT_GT(ring, 0);
  EXPECT_EQ(font.GetOutlineGlyph(-1), -1);
}

TEST(Font, MeasureFormatsItsText) {
  cFONT font(nullptr, nullptr);
  // Measure runs its arguments through printf-style formatting before measuring.
  EXPECT_EQ(font.Measure(0, "%d%s", 12, "AB")[2], font.Measure(0, "12AB")[2]);
}

TEST(Font, ABitmapFontTakesTheFifteenPixelCell) {
  cFONT font(nullptr, nullptr);
  font.Measure(0, "A");
  std::unique_ptr<uint8_t, BlockDeleter> record(MakeBitmapFontRecord(kBitmapFontHeader, &font));
  ASSERT_TRUE(record);
  uint32_t size;
  std::memcpy(&size, record.get() + 4, 4);
  sTextStyle style = kDefaultTextStyle;
  style.CellWidth = 24;
  style.CellHeight = 0;
  cFONT other(nullptr, &style);
  // Loading a record cached at 15 by 15 sets the cell to 15 by 15, whatever the style asked for
  // (24 wide and 0 high here).
  ASSERT_EQ(other.UseBitmapFont(record.get(), size), 1);
  EXPECT_EQ(other.Style.CellWidth, 15);
  EXPECT_EQ(other.Style.CellHeight, 15);
}

TEST(Font, DrawingOnAPageTakesTheStylesColours) {
  std::unique_ptr<cPAGE> page(cPAGE::CreateOffscreen(64, 20, PT_RGB_565, nullptr));
  ASSERT_TRUE(page);
  sTextStyle style = kDefaultTextStyle;
  style.StyleCode = kStyleSecond;
  style.Color2 = 0x00FF00;  // green
  cFONT font(nullptr, &style);
  font.DrawText(page.get(), 2, 2, "AB");
  // The spans are rendered first, and the surface pointer is refreshed before the page's Memory is
  // read.
  page->RenderSpans(true, false);
  page->RefreshSurfacePointer();
  std::set<uint16_t> colours;
  for (int32_t y = 0; y < page->Height; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(page->Memory + y * page->Pitch);
    colours.insert(row, row + page->Width);
  }
  // Only black and the style's Color2 may appear on the page.
  EXPECT_EQ(colours,
            (std::set<uint16_t>{0, static_cast<uint16_t>(ColorToPixel(PT_RGB_565, 0x00FF00, nullptr))}));
}

}  // namespace
}  // namespace engine
