// Tests of the page drawing calls: row offsets, keyed and mirrored pictures, rectangles, lines, and a golden
// page.
#include "engine/display/page_draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/font.h"
#include "engine/pictures/alpha_data.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tests/span_page_fixture.h"
#include "testing/golden_image.h"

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

// Checks the row offsets used by slant and ripple. The returned pointer refers to a buffer that
// RowOffsets fills on each call, so values must be compared before the next call. A nonzero shear
// spreads its value over the rows from 0 up to the shear. A negative shear gives the same steps,
// negated.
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
  // The first result is copied into a vector so that the shear of 20 can be compared with it after
  // RowOffsets has been called again.
  const std::vector<int32_t> nine(RowOffsets(10, kDrawSlant, &effect),
                                  RowOffsets(10, kDrawSlant, &effect) + 10);
  effect.Shear = 20;
  slant = RowOffsets(10, kDrawSlant, &effect);
  // A shear of 20 on 10 rows must give exactly the offsets of shear 9, so the shear is limited by
  // the row count.
  EXPECT_EQ(std::vector<int32_t>(slant, slant + 10), nine);
  const int32_t ripple[3] = {1, -1, 0};
  effect = {0, 0, 3, ripple, 3};
  const int32_t* both = RowOffsets(10, kDrawSlant | kDrawRipple, &effect);
  // With both flags, each row's slant offset gets ripple[row % 3] added. For example, row 3 is 1 +
  // ripple[0] = 2, row 7 is 2 + ripple[1] = 1, and row 9 is 3 + ripple[0] = 4.
  EXPECT_EQ(std::vector<int32_t>(both, both + 10), (std::vector<int32_t>{1, -1, 0, 2, 0, 2, 3, 1, 3, 4}));
  // More rows than the offset table allows, or no slant or ripple flag, makes RowOffsets return
  // null instead of a table.
  EXPECT_EQ(RowOffsets(1025, kDrawSlant, &effect), nullptr);
  EXPECT_EQ(RowOffsets(10, 0, &effect), nullptr);
}

// With kDrawKeyZero, the zero pixels at page columns 3 and 6 get no copy span. The picture
// therefore splits into a run of two pixels at column 4 and a run of one at column 7.
TEST(PageDraw, ZeroPixelsOfAKeyedPictureRecordNothing) {
  SpanPage page(20, 2, PT_RGB_565);
  Picture picture = MakePicture(5, 1, {0, 5, 5, 0, 7});
  DrawPicture(&page.lists, picture.get(), 3, 0, kDrawKeyZero, 0, nullptr);
  std::vector<std::pair<int32_t, int32_t>> drawn;  // start and length of each drawn node
  int32_t x = 0;
  // Walks the current node list from column 0: each node covers Length pixels and Next links to
  // the node after it, so x tracks the node's start column. Kind[0] is the node's bottom layer.
  for (const sGrNode* n = page.lists.CurrentSet().Buffer; x < 20; x += n->Length, n = n->Next) {
    if (n->Kind[0] == SPAN_COPY) drawn.push_back({x, n->Length});
  }
  EXPECT_EQ(drawn, (std::vector<std::pair<int32_t, int32_t>>{{4, 2}, {7, 1}}));
}

// A mirror reverses each row in place and a flip swaps the two rows. The second picture at column
// 6 therefore shows row 1 reversed on top and row 0 reversed below. The third page row stays
// empty.
TEST(PageDraw, MirroredAndFlippedPicturesCoverTheirOwnColumns) {
  SpanPage page(10, 3, PT_RGB_565);
  Picture picture = MakePicture(3, 2, {1, 2, 3, 4, 5, 6});
  DrawPicture(&page.lists, picture.get(), 2, 0, kDrawMirror, 0, nullptr);
  // The keyed flag changes nothing here, because this picture has no zero pixels.
  DrawPicture(&page.lists, picture.get(), 6, 0, kDrawMirror | kDrawFlip | kDrawKeyZero, 0, nullptr);
  page.Render();
  const std::vector<uint16_t> row0(page.pixels.begin(), page.pixels.begin() + 10);
  const std::vector<uint16_t> row1(page.pixels.begin() + 10, page.pixels.begin() + 20);
  EXPECT_EQ(row0, (std::vector<uint16_t>{0, 0, 3, 2, 1, 0, 6, 5, 4, 0}));
  EXPECT_EQ(row1, (std::vector<uint16_t>{0, 0, 6, 5, 4, 0, 3, 2, 1, 0}));
}

// Converts a copy of the plain picture into the given pixel type in encoded form. A failed
// conversion is reported through EXPECT, and the returned pointer may then be null.
Picture Encode(const Picture& plain, uint32_t pixelType, uint32_t alphaOptions) {
  Picture encoded(cPICDATA::Convert(plain.get(), kConvertFormat | kConvertEncoded | kConvertCopy, pixelType,
                                    nullptr, alphaOptions, nullptr));
  EXPECT_TRUE(encoded && (encoded->WorkFlag & kPicEncoded));
  return encoded;
}

// A picture with transparent holes, a run long enough to be encoded as a fill and pixels that all differ.
Picture HoledPicture() {
  // The left ten columns hold one value per row, which gives the fill run. The right ten hold
  // values that differ, with zeros where (x + y) % 5 == 0. For example, row 0 has holes at x = 10
  // and x = 15. For x from 10 to 19, x * 0x0841 + y * 7 + 1 stays between 0x52A1 and 0x9D4C. It
  // never wraps to zero, so only those cells are holes.
  constexpr int32_t kWidth = 20, kHeight = 9;
  std::vector<uint16_t> pixels(kWidth * kHeight);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      uint16_t& pixel = pixels[static_cast<size_t>(y * kWidth + x)];
      if (x < 10) {
        pixel = static_cast<uint16_t>(0x4208 + y);  // ten equal pixels per row
      } else if ((x + y) % 5 != 0) {
        pixel = static_cast<uint16_t>(x * 0x0841 + y * 7 + 1);
      }
    }
  }
  return MakePicture(kWidth, kHeight, pixels);
}

// An encoded picture made with kAlphaZeroClear must give the same page as its plain form drawn
// with kDrawKeyZero. The cases cover mirroring and flipping, a left edge off the page at x = -5, a
// right edge past 40 at x = 30, slant and ripple, a top above the page, a narrowed clip band, and
// centre-bottom anchoring.
TEST(PageDraw, EncodedPicturesDrawAsTheirPlainFormKeyed) {
  const Picture plain = HoledPicture();
  const Picture encoded = Encode(plain, PT_RGB_565, kAlphaZeroClear);
  const int32_t ripple[4] = {2, -1, 0, 3};
  const sDrawEffect slant{0, 0, 5, nullptr, 0}, wave{0, 0, -3, ripple, 4};
  struct Case {
    uint32_t flags;
    const sDrawEffect* effect;
    int32_t x, y;
    int32_t clipTop, clipBottom;
  };
  const Case cases[] = {
      {0, nullptr, 4, 3, 0, 16},
      {kDrawMirror, nullptr, 4, 3, 0, 16},
      {kDrawFlip, nullptr, 4, 3, 0, 16},
      {kDrawMirror | kDrawFlip, nullptr, -5, 3, 0, 16},
      {kDrawSlant, &slant, 4, 3, 0, 16},
      {kDrawMirror | kDrawSlant | kDrawRipple, &wave, 30, 3, 0, 16},
      {0, nullptr, 4, -2, 0, 16},
      {kDrawFlip, nullptr, 4, 2, 4, 8},
      {kDrawFlip | kDrawMirror | kDrawRipple, &wave, 2, 10, 0, 14},
      {kDrawCentreX | kDrawBottom, nullptr, 20, 12, 0, 16},
  };
  for (const Case& c : cases) {
    // Fresh pages for each case keep spans from one case out of the next.
    SpanPage fromPlain(40, 16, PT_RGB_565), fromEncoded(40, 16, PT_RGB_565);
    for (SpanPage* page : {&fromPlain, &fromEncoded}) {
      page->surface.ClipTop = c.clipTop, page->surface.ClipBottom = c.clipBottom;
      // The coloured ground makes a wrongly drawn transparent pixel visible as a difference,
      // rather than as zero over zero.
      FillRect(&page->lists, 0x3060C0, 0, 0, 40, 16, 0, 0, nullptr);
    }
    // Only the plain picture needs kDrawKeyZero, because the encoded one already carries its zero
    // pixels as transparent.
    DrawPicture(&fromPlain.lists, plain.get(), c.x, c.y, c.flags | kDrawKeyZero, 1, c.effect);
    DrawPicture(&fromEncoded.lists, encoded.get(), c.x, c.y, c.flags, 1, c.effect);
    fromPlain.Render();
    fromEncoded.Render();
    EXPECT_EQ(fromEncoded.pixels, fromPlain.pixels)
        << "flags " << std::hex << c.flags << " at " << std::dec << c.x << ", " << c.y;
  }
}

// Packing both the plain and the encoded picture must make the data smaller and leave the drawn
// result unchanged, with and without mirror and flip.
TEST(PageDraw, PackedPicturesDrawAsTheirUnpackedForm) {
  const Picture plain = HoledPicture();
  const Picture encoded = Encode(plain, PT_RGB_565, kAlphaZeroClear);
  for (const Picture* source : {&plain, &encoded}) {
    Picture packed(cPICDATA::Convert(source->get(), kConvertPack | kConvertCopy, 0, nullptr, 0, nullptr));
    ASSERT_TRUE(packed && (packed->WorkFlag & kPicPacked));
    ASSERT_LT(packed->DataSize(), (*source)->DataSize());
    for (uint32_t flags : {0u, kDrawMirror | kDrawFlip}) {
      SpanPage fromSource(40, 16, PT_RGB_565), fromPacked(40, 16, PT_RGB_565);
      for (SpanPage* page : {&fromSource, &fromPacked}) {
        FillRect(&page->lists, 0x3060C0, 0, 0, 40, 16, 0, 0, nullptr);
      }
      DrawPicture(&fromSource.lists, source->get(), 6, 3, flags, 1, nullptr);
      DrawPicture(&fromPacked.lists, packed.get(), 6, 3, flags, 1, nullptr);
      fromSource.Render();
      fromPacked.Render();
      EXPECT_EQ(fromPacked.pixels, fromSource.pixels)
          << ((*source)->WorkFlag & kPicPlain ? "plain" : "encoded");
      // Page point (10, 5) lies inside the picture placed at (6, 3). Plain, it falls in the left
      // fill run, and mirrored and flipped it maps to column 15, row 6, which is not a hole. It
      // must therefore differ from the ground at (0, 0).
      EXPECT_NE(fromPacked.At(10, 5), fromPacked.At(0, 0));  // the picture is there, not only the ground
    }
  }
}

// With kAlphaLevels8, alpha 0 becomes transparent, 128 becomes a translucent copy and 255 becomes
// opaque. An effect level scales the translucent level: level 128 turns 128 into 64. The opaque
// pixel takes the effect level itself, which is 0 without an effect. Level 1 still leaves both at
// 1.
TEST(PageDraw, EncodedLevelsCombineWithTheEffectLevel) {
  // Alpha bytes 0, 128 and 255 over three pixels of one colour.
  Picture deep(NewPicDataImage(kPicHeaderSize, 3, 1, PT_XRGB_8888));
  const uint32_t argb[3] = {0x00102030, 0x80102030, 0xFF102030};
  std::memcpy(deep->GetPixels(), argb, sizeof argb);
  const Picture encoded = Encode(deep, PT_RGB_565, kAlphaLevels8 | kAlphaZeroClear);
  struct Case {
    int32_t effectLevel;
    uint32_t translucentLevel, opaqueLevel;
  };
  for (const Case& c : {Case{0, 128, 0}, Case{128, 64, 128}, Case{1, 1, 1}}) {
    SpanPage page(3, 1, PT_RGB_565);
    FillRect(&page.lists, 0xFFFFFF, 0, 0, 3, 1, 0, 0, nullptr);
    const sDrawEffect effect{c.effectLevel, 0, 0, nullptr, 0};
    // An effect level of 0 is passed as a null effect, so the first case also covers drawing
    // without one.
    DrawPicture(&page.lists, encoded.get(), 0, 0, 0, 0, c.effectLevel ? &effect : nullptr);
    std::vector<const sGrNode*> nodes;  // one node per pixel
    int32_t x = 0;
    // Collects the node of each of the three pixels. The assertion below needs each pixel to have
    // a node of its own, because their layers differ.
    for (const sGrNode* n = page.lists.CurrentSet().Buffer; x < 3; x += n->Length, n = n->Next)
      nodes.push_back(n);
    ASSERT_EQ(nodes.size(), 3u) << c.effectLevel;
    EXPECT_EQ(nodes[0]->Count, 1);  // transparent: only the white fill
    const sGrNode* translucent = nodes[1];
    ASSERT_EQ(translucent->Count, 2);
    EXPECT_EQ(translucent->Kind[1], SPAN_COPY);
    EXPECT_EQ(SpanLevel(translucent->Param[1]), c.translucentLevel) << c.effectLevel;
    const sGrNode* opaque = nodes[2];
    EXPECT_EQ(opaque->Kind[opaque->Count - 1], SPAN_COPY);
    EXPECT_EQ(SpanLevel(opaque->Param[opaque->Count - 1]), c.opaqueLevel) << c.effectLevel;
  }
}

// Encoded add and subtract draw a fill run with a fill span of that kind. The run must add the
// run's own colour, and the transparent pixel at column 10 must leave the ground unchanged.
TEST(PageDraw, AddedEncodedFillRunsAddTheirOwnColour) {
  // Ten equal pixels (a fill run), a transparent one and one more (a copy run).
  std::vector<uint16_t> row(12, 0x0841);
  row[10] = 0, row[11] = 0x18C3;
  const Picture plain = MakePicture(12, 1, row);
  const Picture encoded = Encode(plain, PT_RGB_565, kAlphaZeroClear);
  for (const uint32_t flags : {kDrawAdd, kDrawAdd | kDrawMirror, kDrawSubtract}) {
    SpanPage page(12, 1, PT_RGB_565);
    FillRect(&page.lists, 0x404040, 0, 0, 12, 1, 0, 0, nullptr);
    DrawPicture(&page.lists, encoded.get(), 0, 0, flags, 0, nullptr);
    const sGrNode* fill = page.lists.CurrentSet().Buffer;  // the node of the fill run's last pixel
    // Steps to the node that covers the column where the fill run ends. That is column 9, or
    // column 2 when mirrored, since a mirror maps source column i to 11 - i.
    for (int32_t x = fill->Length; x <= ((flags & kDrawMirror) ? 2 : 9); x += fill->Length) fill = fill->Next;
    EXPECT_EQ(fill->Kind[1], (flags & kDrawSubtract) ? SPAN_FILL_SUB : SPAN_FILL_ADD);
    page.Render();
    const uint16_t base = static_cast<uint16_t>(PackRgb<PT_RGB_565>(0x404040));
    for (int32_t x = 0; x < 12; ++x) {
      const uint16_t source = row[static_cast<size_t>((flags & kDrawMirror) ? 11 - x : x)];
      // A whole-word sum matches here only because adding 0x0841 or subtracting 0x0841 and 0x18C3
      // from this ground carries or borrows in no channel. The transparent source value 0 leaves
      // the ground as it is.
      const auto expected = static_cast<uint16_t>((flags & kDrawSubtract) ? base - source : base + source);
      EXPECT_EQ(page.At(x, 0), expected) << std::hex << flags << " at " << std::dec << x;
    }
  }
}

// A source page of 8 x 2 keeping its own pixels under a mirrored picture (id 7) and a box (id 9).
void DrawSourcePage(SpanPage* source, const Picture& picture) {
  // With kPageKeepBase set, the source page's own ground is not recorded again as spans. Only the
  // mirrored picture at columns 1 to 3 and the green box at columns 5 and 6 carry ids.
  source->flags |= kPageKeepBase;
  DrawPicture(&source->lists, picture.get(), 1, 0, kDrawMirror, 7, nullptr);
  FillRect(&source->lists, 0x00FF00, 5, 0, 2, 2, 0, 9, nullptr);
}

TEST(PageDraw, PagesWithSpansAreRecordedAgainWithTheirIds) {
  const Picture picture = MakePicture(3, 2, {1, 2, 3, 4, 5, 6});
  SpanPage source(8, 2, PT_RGB_565);
  DrawSourcePage(&source, picture);
  const uint16_t green = static_cast<uint16_t>(PackRgb<PT_RGB_565>(0x00FF00));
  struct Case {
    uint32_t flags;
    uint16_t id;
    std::vector<uint16_t> row0;
    uint16_t pictureId, boxId;
  };
  // Each row0 value is the expected page row 1, because the source is placed at (2, 1). The
  // picture lands on columns 3 to 5 and the box on columns 7 and 8. An id of 0 keeps the source's
  // ids 7 and 9, while a nonzero id replaces both. A hot area records only the id and leaves the
  // black row unchanged.
  const Case cases[] = {
      {0, 0, {0, 0, 0, 3, 2, 1, 0, green, green, 0}, 7, 9},
      {0, 4, {0, 0, 0, 3, 2, 1, 0, green, green, 0}, 4, 4},
      // Added onto black: the mirrored source is still read leftwards, mirroring is not applied again.
      {kDrawAdd | kDrawMirror, 0, {0, 0, 0, 3, 2, 1, 0, green, green, 0}, 7, 9},
      {kDrawHotArea, 5, std::vector<uint16_t>(10, 0), 5, 5},
  };
  for (const Case& c : cases) {
    SpanPage page(10, 3, PT_RGB_565);
    FillRect(&page.lists, 0, 0, 0, 10, 3, 0, 1, nullptr);
    DrawPage(&page.lists, &source.lists, 2, 1, c.flags, c.id, nullptr);
    EXPECT_EQ(page.lists.HitTest(0, 1), 1);  // what the source keeps is not drawn
    // Page point (4, 1) maps to source point (2, 0) in the picture, and (8, 2) maps to source
    // point (6, 1) in the box.
    EXPECT_EQ(page.lists.HitTest(4, 1), c.pictureId);
    EXPECT_EQ(page.lists.HitTest(8, 2), c.boxId);
    page.Render();
    const std::vector<uint16_t> row1(page.pixels.begin() + 10, page.pixels.begin() + 20);
    EXPECT_EQ(row1, c.row0) << std::hex << c.flags;
  }
}

// A source with no spans is copied from its pixel rows. Mirrored and flipped at column 1, page row
// 0 gets source row 1 reversed as 6, 5, 4, and page row 1 gets row 0 reversed as 3, 0, 1. The
// keyed zero leaves its column empty.
TEST(PageDraw, PagesWithoutSpansAreDrawnFromTheirPixels) {
  SpanPage source(3, 2, PT_RGB_565);
  source.pixels = {1, 0, 3, 4, 5, 6};
  SpanPage page(6, 2, PT_RGB_565);
  DrawPage(&page.lists, &source.lists, 1, 0, kDrawMirror | kDrawFlip | kDrawKeyZero, 2, nullptr);
  page.Render();
  EXPECT_EQ(page.pixels, (std::vector<uint16_t>{0, 6, 5, 4, 0, 0, 0, 3, 0, 1, 0, 0}));
  EXPECT_EQ(page.lists.HitTest(2, 1), 0);  // a keyed zero pixel records nothing
  EXPECT_EQ(page.lists.HitTest(3, 1), 2);
  // Drawing a page onto itself must record nothing, so kPageRecorded stays clear.
  DrawPage(&source.lists, &source.lists, 0, 0, 0, 0, nullptr);  // onto itself: nothing
  EXPECT_FALSE(source.flags & kPageRecorded);
}

// The box covers rows 0 to 4 and columns 1 to 5. With ClipTop at 2 its top edge is cut away, so
// the sides begin at row 2 and the bottom edge fills row 4.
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

// Extreme positions and sizes must be clipped to the 8 x 4 page. The result is a full row 1 from
// the wide box, column 7 from the tall box centred on x = 7, and a full row 3 from the zero-height
// line. The pictures placed right of INT32_MAX and at INT32_MIN draw nothing.
TEST(PageDraw, FarAndHugeShapesStayInsideThePage) {
  SpanPage page(8, 4, PT_RGB_565);
  FillRect(&page.lists, 0xFFFFFF, -1000, 1, INT32_MAX, 1, 0, 0, nullptr);
  FillRect(&page.lists, 0xFFFFFF, 7, -10, 1, INT32_MAX, kDrawCentreX, 0, nullptr);
  FillRect(&page.lists, 0xFFFFFF, 0, 3, INT32_MAX, 0, kDrawLine, 0, nullptr);
  const Picture picture = MakePicture(2, 1, {1, 1});
  DrawPicture(&page.lists, picture.get(), INT32_MAX, 0, kDrawRight, 0, nullptr);
  DrawPicture(&page.lists, picture.get(), INT32_MIN, 0, 0, 0, nullptr);
  page.Render();
  std::vector<std::string> rows;
  for (int32_t y = 0; y < 4; ++y) {
    std::string row;
    for (int32_t x = 0; x < 8; ++x) row += page.At(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{".......#", "########", ".......#", "########"}));
}

// The line runs from (6, 3) back by (-6, -3). x is the longer axis, so there is one pixel per
// column from 6 down to 0. y drops every second column, which gives two pixels on each row below
// the first.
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

// The green box at level 128 sits as a second layer over the blue one on columns 0 and 1. The add
// box gives columns 2 and 3 a third, adding layer. Boxes drawn with id 0 leave the blue box's id
// 4. The hot area at columns 6 and 7 sets id 9 without drawing colour.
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
  // Draws one 160 x 100 page using most of the calls above. The RGB bytes it returns are compared
  // with a stored image, so any change here also changes that image.
  constexpr int32_t kWidth = 160, kHeight = 100;
  SpanPage page(kWidth, kHeight, PT_RGB_565);
  FillRect(&page.lists, 0x402010, 0, 0, kWidth, kHeight, 0, 1, nullptr);
  std::vector<uint16_t> gradient(32 * 24);
  for (int32_t y = 0; y < 24; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      // Points with a squared distance under 30 from (16, 12) are zero. This gives a round hole,
      // which is drawn as zero unless keyed.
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
  // The third pass is drawn one pixel right and one pixel down from the text.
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
  // Writes three bytes per pixel, from the lowest byte of the converted colour upwards, which
  // gives 160 * 100 * 3 bytes in row order.
  for (uint16_t pixel : page.pixels) {
    const uint32_t colour = PixelToColor(PT_RGB_565, pixel, nullptr);
    rgb.insert(rgb.end(), {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                           static_cast<uint8_t>(colour >> 16)});
  }
  return rgb;
}

// Compares the drawn page with the stored golden image, and writes the drawn page as an image file
// in the build directory.
TEST(PageDraw, APageOfPicturesBoxesAndTextMatchesItsGoldenImage) {
  testing_support::ExpectGoldenImage({160, 100, DrawGoldenPage()}, ZANDOR_BINARY_DIR "/page_draw_actual.png",
                                     ZANDOR_SOURCE_DIR "/engine/tests/data/page_draw_golden.png");
}

}  // namespace
}  // namespace engine
