// Tests of the page drawing calls: row offsets, keyed and mirrored pictures, rectangles, lines, and a golden
// page.
#include "engine/page_draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/pic_data.h"
#include "engine/pixel_format.h"
#include "engine/tests/png_image_fixture.h"
#include "engine/tests/span_page_fixture.h"

namespace engine {
namespace {

using test::SpanPage;

struct PictureDeleter {
  void operator()(cPICDATA* picture) const { FreePicData(picture); }
};
using Picture = std::unique_ptr<cPICDATA, PictureDeleter>;

Picture MakePicture(int32_t width, int32_t height, const std::vector<uint16_t>& pixels) {
  Picture picture(NewPicDataImage(kPicHeaderSize, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                  PT_RGB_565));
  std::memcpy(picture->GetPixels(), pixels.data(), pixels.size() * 2);
  return picture;
}

TEST(PageDraw, RowOffsetsOfSlantAndRipple) {
  sDrawEffect effect{0, 0, 3, nullptr, 0};
  const int32_t* slant = RowOffsets(10, kDrawSlant, &effect);
  ASSERT_NE(slant, nullptr);
  EXPECT_EQ(std::vector<int32_t>(slant, slant + 10), (std::vector<int32_t>{0, 0, 0, 1, 1, 2, 2, 2, 3, 3}));
  effect.Shear = -3;
  slant = RowOffsets(10, kDrawSlant, &effect);
  EXPECT_EQ(std::vector<int32_t>(slant, slant + 10),
            (std::vector<int32_t>{0, 0, 0, -1, -1, -2, -2, -2, -3, -3}));
  effect.Shear = 9;
  const std::vector<int32_t> nine(RowOffsets(10, kDrawSlant, &effect),
                                  RowOffsets(10, kDrawSlant, &effect) + 10);
  effect.Shear = 20;
  slant = RowOffsets(10, kDrawSlant, &effect);
  EXPECT_EQ(std::vector<int32_t>(slant, slant + 10), nine);
  const int32_t ripple[3] = {1, -1, 0};
  effect = {0, 0, 3, ripple, 3};
  const int32_t* both = RowOffsets(10, kDrawSlant | kDrawRipple, &effect);
  EXPECT_EQ(std::vector<int32_t>(both, both + 10), (std::vector<int32_t>{1, -1, 0, 2, 0, 2, 3, 1, 3, 4}));
  EXPECT_EQ(RowOffsets(1025, kDrawSlant, &effect), nullptr);
  EXPECT_EQ(RowOffsets(10, 0, &effect), nullptr);
}

TEST(PageDraw, ZeroPixelsOfAKeyedPictureRecordNothing) {
  SpanPage page(20, 2, PT_RGB_565);
  Picture picture = MakePicture(5, 1, {0, 5, 5, 0, 7});
  DrawPicture(&page.lists, picture.get(), 3, 0, kDrawKeyZero, 0, nullptr);
  std::vector<std::pair<int32_t, int32_t>> drawn;  // start and length of each drawn node
  int32_t x = 0;
  for (const sGrNode* n = page.lists.CurrentSet().Buffer; x < 20; x += n->Length, n = n->Next) {
    if (n->Kind[0] == SPAN_COPY) drawn.push_back({x, n->Length});
  }
  EXPECT_EQ(drawn, (std::vector<std::pair<int32_t, int32_t>>{{4, 2}, {7, 1}}));
}

TEST(PageDraw, MirroredAndFlippedPicturesCoverTheirOwnColumns) {
  SpanPage page(10, 3, PT_RGB_565);
  Picture picture = MakePicture(3, 2, {1, 2, 3, 4, 5, 6});
  DrawPicture(&page.lists, picture.get(), 2, 0, kDrawMirror, 0, nullptr);
  DrawPicture(&page.lists, picture.get(), 6, 0, kDrawMirror | kDrawFlip | kDrawKeyZero, 0, nullptr);
  page.Render();
  const std::vector<uint16_t> row0(page.pixels.begin(), page.pixels.begin() + 10);
  const std::vector<uint16_t> row1(page.pixels.begin() + 10, page.pixels.begin() + 20);
  EXPECT_EQ(row0, (std::vector<uint16_t>{0, 0, 3, 2, 1, 0, 6, 5, 4, 0}));
  EXPECT_EQ(row1, (std::vector<uint16_t>{0, 0, 6, 5, 4, 0, 3, 2, 1, 0}));
}

TEST(PageDraw, OutlinesStartTheirSidesAtTheFirstVisibleRow) {
  SpanPage page(8, 6, PT_RGB_565);
  page.surface.ClipTop = 2;
  FillRect(&page.lists, 0xFFFFFF, 1, 0, 5, 5, kDrawOutline, 0, nullptr);
  page.Render();
  for (int32_t y = 0; y < 6; ++y) {
    std::string row;
    for (int32_t x = 0; x < 8; ++x) row += page.At(x, y) ? '#' : '.';
    const char* expected[] = {"........", "........", ".#...#..", ".#...#..", ".#####..", "........"};
    EXPECT_EQ(row, expected[y]) << y;
  }
}

TEST(PageDraw, LinesStepAlongTheLongerAxisInEitherDirection) {
  SpanPage page(8, 4, PT_RGB_565);
  FillRect(&page.lists, 0xFFFFFF, 6, 3, -6, -3, kDrawLine, 0, nullptr);
  page.Render();
  std::vector<std::string> rows;
  for (int32_t y = 0; y < 4; ++y) {
    std::string row;
    for (int32_t x = 0; x < 8; ++x) row += page.At(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"#.......", ".##.....", "...##...", ".....##."}));
}

TEST(PageDraw, EffectLevelsAddAndHotAreasSetTheOperand) {
  SpanPage page(8, 1, PT_RGB_565);
  const sDrawEffect half{128, 0, 0, nullptr, 0};
  FillRect(&page.lists, 0x0000FF, 0, 0, 8, 1, 0, 4, nullptr);
  FillRect(&page.lists, 0x00FF00, 0, 0, 4, 1, 0, 0, &half);
  FillRect(&page.lists, 0x080808, 2, 0, 2, 1, kDrawAdd, 0, nullptr);
  FillRect(&page.lists, 0, 6, 0, 2, 1, kDrawHotArea, 9, nullptr);
  const sGrNode* head = page.lists.CurrentSet().Buffer;
  EXPECT_EQ(head->Count, 2);
  EXPECT_EQ(SpanLevel(head->Param[1]), 128u);
  EXPECT_EQ(head->Next->Kind[2], SPAN_FILL_ADD);
  EXPECT_EQ(page.lists.HitTest(1, 0), 4);
  EXPECT_EQ(page.lists.HitTest(7, 0), 9);
}

// The golden page: pictures plain, mirrored and keyed, translucent and additive boxes, outlines, a line,
// text.
std::vector<uint8_t> DrawGoldenPage() {
  constexpr int32_t kWidth = 160, kHeight = 100;
  SpanPage page(kWidth, kHeight, PT_RGB_565);
  FillRect(&page.lists, 0x402010, 0, 0, kWidth, kHeight, 0, 1, nullptr);
  std::vector<uint16_t> gradient(32 * 24);
  for (int32_t y = 0; y < 24; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      const bool hole = (x - 16) * (x - 16) + (y - 12) * (y - 12) < 30;
      gradient[static_cast<size_t>(y * 32 + x)] =
          hole ? 0
               : static_cast<uint16_t>(
                     PackRgb<PT_RGB_565>(uint32_t(x * 8) | uint32_t(y * 10) << 8 | 0x600000));
    }
  }
  Picture picture = MakePicture(32, 24, gradient);
  DrawPicture(&page.lists, picture.get(), 6, 6, 0, 2, nullptr);
  DrawPicture(&page.lists, picture.get(), 44, 6, kDrawMirror, 2, nullptr);
  DrawPicture(&page.lists, picture.get(), 82, 6, kDrawKeyZero | kDrawFlip, 2, nullptr);
  const sDrawEffect slant{0, 0, 8, nullptr, 0};
  DrawPicture(&page.lists, picture.get(), 120, 6, kDrawSlant, 2, &slant);
  const sDrawEffect translucent{128, 0, 0, nullptr, 0}, faint{60, 0, 0, nullptr, 0};
  FillRect(&page.lists, 0x0000FF, 20, 20, 60, 24, 0, 3, &translucent);
  FillRect(&page.lists, 0xFFFF00, 60, 26, 50, 14, 0, 3, &faint);
  FillRect(&page.lists, 0x004000, 100, 14, 40, 20, kDrawAdd, 3, nullptr);
  FillRect(&page.lists, 0xFFFFFF, 2, 2, kWidth - 4, kHeight - 4, kDrawOutline, 0, nullptr);
  FillRect(&page.lists, 0x00FFFF, 4, 95, 150, -40, kDrawLine, 0, nullptr);
  sTextStyle style = kDefaultTextStyle;
  style.StyleCode = kStyleSecond | kStyleThird;
  style.Color2 = 0xFFFFFF;
  style.Color3 = 0x202020;
  style.Pass3OffsetX = style.Pass3OffsetY = 1;
  cFONT font(nullptr, &style);
  DrawText(&page.lists, &font, 8, 52, 0, 5, nullptr, "%s %d", "\xA6\x61\xB2\xA3\xB9\x43\xC0\xB8",
           2024);  // "地產遊戲" (property game)
  style.StyleCode = kStyleBox | kStyleSecond;
  style.BoxColor = 0x800000;
  style.Color2 = 0x00C0FF;
  style.Color2Step = 0x000800;  // a vertical gradient
  font.SetStyle(style);
  DrawText(&page.lists, &font, 8, 72, 0, 6, nullptr, "ABC xyz \xB0\xEA");  // ending in "國" (country)
  const sDrawEffect over{100, 0xFFFFFF, 0, nullptr, 0};
  DrawText(&page.lists, &font, 90, 72, kDrawEffectColour, 7, &over, "%s", "Text");
  page.Render();
  std::vector<uint8_t> rgb;
  for (uint16_t pixel : page.pixels) {
    const uint32_t colour = PixelToColor(PT_RGB_565, pixel, nullptr);
    rgb.insert(rgb.end(), {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                           static_cast<uint8_t>(colour >> 16)});
  }
  return rgb;
}

TEST(PageDraw, APageOfPicturesBoxesAndTextMatchesItsGoldenImage) {
  const std::vector<uint8_t> drawn = DrawGoldenPage();
  const std::string golden = std::string(ZANDOR_SOURCE_DIR) + "/engine/tests/data/page_draw_golden.png";
  ASSERT_TRUE(test::WritePng(std::string(ZANDOR_BINARY_DIR) + "/page_draw_actual.png", 160, 100, drawn));
  if (test::UpdateExpected()) {
    ASSERT_TRUE(test::WritePng(golden, 160, 100, drawn));
    return;
  }
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> expected;
  ASSERT_TRUE(test::ReadPng(golden, &width, &height, &expected)) << golden;
  ASSERT_EQ(width, 160u);
  ASSERT_EQ(height, 100u);
  EXPECT_TRUE(drawn == expected) << "differs from " << golden
                                 << "; see page_draw_actual.png in the build folder";
}

}  // namespace
}  // namespace engine
