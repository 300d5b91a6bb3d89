// Pages on the surfaceless display: making, clipping, fills, lines, outlines, pictures and captures, with
// pixels checked against values computed here; rectangles outside the page never write out of bounds.
#include "engine/display/page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/display/display.h"
#include "engine/base/heap_block.h"
#include "engine/display/page_draw.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "engine/pixels/row_convert.h"

namespace {

using namespace engine;

// What a fill of kRed leaves in a PT_RGB_565 page. The tests find drawn pixels by this value, and
// a fresh page is all 0, so no other pixel can match it.
constexpr uint32_t kRed = 0x0000FF;  // colour value: red in bits 0-7
constexpr uint16_t kRed565 = 0xF800;

// Pages are released with delete when a PagePtr leaves its scope. The first test relies on this:
// once its block closes, PageCount drops to 0 and AllocDisplay is null again.
struct PageDeleter {
  void operator()(cPAGE* page) const { delete page; }
};
using PagePtr = std::unique_ptr<cPAGE, PageDeleter>;

// Reads the pixel at column x, row y: it is 2 bytes at Memory + y * Pitch + x * 2. memcpy copies
// it into a uint16_t without needing a 2-byte-aligned address. The surface pointer is refreshed
// before every read. There is no bounds check, so callers must keep inside Width and Height.
uint16_t Pixel(cPAGE& page, int x, int y) {
  page.RefreshSurfacePointer();
  uint16_t value;
  std::memcpy(&value, page.Memory + y * page.Pitch + x * 2, 2);
  return value;
}

// The set of pixels of a value.
std::set<std::pair<int, int>> PixelsOf(cPAGE& page, uint16_t value) {
  // Scans every pixel, one Pixel call each, and collects the (x, y) pairs holding the value. The
  // result is an ordered set, so tests can compare it directly with a set built by Rect or written
  // out by hand.
  std::set<std::pair<int, int>> found;
  for (int y = 0; y < page.Height; ++y) {
    for (int x = 0; x < page.Width; ++x) {
      if (Pixel(page, x, y) == value) found.insert({x, y});
    }
  }
  return found;
}

// Half-open, like the clip edges: left and top are included, right and bottom are not. For
// example, Rect(4, 2, 7, 4) is 3 x 2 = 6 pixels. It is empty when right <= left or bottom <= top.
std::set<std::pair<int, int>> Rect(int left, int top, int right, int bottom) {
  std::set<std::pair<int, int>> pixels;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) pixels.insert({x, y});
  }
  return pixels;
}

TEST(PageTest, OffscreenPageIsWidenedToFourAndMadeOnTheSurfacelessDisplay) {
  // No display may exist yet, so the page has to make its own surfaceless one.
  ASSERT_EQ(gDisplayObj, nullptr);
  {
    PagePtr page(cPAGE::CreateOffscreen(30, 10, 0, nullptr));
    ASSERT_TRUE(page);
    // A requested width of 30 is rounded up to the next multiple of 4, giving 32. Pitch is then 32
    // * 2 = 64 bytes, and the page has 32 * 10 = 320 pixels.
    EXPECT_EQ(page->Width, 32);
    EXPECT_EQ(page->Height, 10);
    EXPECT_EQ(page->PixelType, PT_RGB_565);
    EXPECT_EQ(page->PixelByte, 2u);
    EXPECT_EQ(page->Pitch, 64);
    ASSERT_NE(cPAGE::AllocDisplay, nullptr);
    EXPECT_EQ(page->Display, cPAGE::AllocDisplay);
    EXPECT_TRUE(cPAGE::AllocDisplay->Flags & kDisplaySurfaceless);
    EXPECT_EQ(cPAGE::PageCount, 1u);
    EXPECT_EQ(PixelsOf(*page, 0).size(), 320u);  // filled black
    EXPECT_EQ(page->Surface->colorKey(), 0u);    // black is the source key
  }
  // The surfaceless display lasts only as long as the pages made on it. Destroying the last page
  // releases it and leaves gDisplayObj null.
  EXPECT_EQ(cPAGE::PageCount, 0u);
  EXPECT_EQ(cPAGE::AllocDisplay, nullptr);
  EXPECT_EQ(gDisplayObj, nullptr);
  // A zero width, a height of 100000 and pixel type 99 are each refused with null.
  EXPECT_FALSE(cPAGE::CreateOffscreen(0, 10, 0, nullptr));
  EXPECT_FALSE(cPAGE::CreateOffscreen(10, 100000, 0, nullptr));
  EXPECT_FALSE(cPAGE::CreateOnMemory(nullptr, 10, 10, 99));
}

// A SetClip request followed by the clip edges it should produce; right and bottom are exclusive.
struct ClipCase {
  int32_t x, y, width, height;
  bool set;
  int32_t left, top, right, bottom;
};

TEST(PageTest, ClipRequestsAreCutToThePage) {
  PagePtr page(cPAGE::CreateOffscreen(100, 50, 0, nullptr));
  // Each request is cut to the 100 x 50 page. For example, x -5 with width 10 ends at 5, so the
  // clip is 0-5. A request lying wholly beyond the page still leaves a one-pixel clip at (99, 49).
  // Sizes of 0x7FFFFFFF give the whole page rather than overflowing.
  const ClipCase cases[] = {
      {-5, 0, 10, 10, true, 0, 0, 5, 10},
      {10, 20, 30, 5, true, 10, 20, 40, 25},
      {90, 45, 50, 50, true, 90, 45, 100, 50},
      {500, 500, 10, 10, true, 99, 49, 100, 50},
      {0, 0, 0x7FFFFFFF, 0x7FFFFFFF, true, 0, 0, 100, 50},
  };
  for (const ClipCase& c : cases) {
    page->SetClip(c.x, c.y, c.width, c.height);
    EXPECT_EQ(page->ClipLeft, c.left) << c.x;
    EXPECT_EQ(page->ClipTop, c.top) << c.x;
    EXPECT_EQ(page->ClipRight, c.right) << c.x;
    EXPECT_EQ(page->ClipBottom, c.bottom) << c.x;
    // ClipOffset is the byte offset of the clip's first pixel. The page is 100 wide, so Pitch is
    // 200; for (10, 20) the offset is 20 * 200 + 10 * 2 = 4020.
    EXPECT_EQ(page->ClipOffset, c.top * page->Pitch + c.left * 2);
  }
  page->SetClip(-20, 0, 10, 10);  // nothing left: the clip is dropped
  EXPECT_FALSE(page->Flags & kPageClipSet);
  // A dropped clip returns to the full page edges.
  EXPECT_EQ(page->ClipRight, 100);
  EXPECT_EQ(page->ClipBottom, 50);
}

struct FillCase {
  const char* name;
  int32_t x, y, width, height;
  uint32_t flags;
  std::set<std::pair<int, int>> expected;  // on a 16 x 8 page clipped to (2, 1)-(14, 7)
};

TEST(PageTest, FillsLinesAndOutlinesStayInTheClip) {
  // Right and bottom placement treat x and y as the last pixel: 8 - 4 + 1 = 5 and 4 - 2 + 1 = 3. A
  // line includes both end points, so a width of 4 from x 3 covers 3 to 7. The outline at x 0
  // loses its left column to the clip at 2 but keeps its right side at x 4.
  const FillCase cases[] = {
      {"filled", 4, 2, 3, 2, 0, Rect(4, 2, 7, 4)},
      {"cut by the clip", -100, -100, 1000, 1000, 0, Rect(2, 1, 14, 7)},
      {"outside", 20, 20, 5, 5, 0, {}},
      {"negative size", 5, 5, -3, 2, 0, {}},
      {"extreme", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, {}},
      {"centred", 8, 4, 4, 2, kPlaceCentreX | kPlaceCentreY, Rect(6, 3, 10, 5)},
      {"right and bottom", 8, 4, 4, 2, kPlaceRight | kPlaceBottom, Rect(5, 3, 9, 5)},
      {"line of five", 3, 2, 4, 0, kFillLine, Rect(3, 2, 8, 3)},
      {"line up and left", 6, 5, -3, -3, kFillLine, {{6, 5}, {5, 4}, {4, 3}, {3, 2}}},
      {"line leaving the clip", 12, 3, 4, 0, kFillLine, Rect(12, 3, 14, 4)},
      {"steep line", 4, 1, 1, 3, kFillLine, {{4, 1}, {4, 2}, {5, 3}, {5, 4}}},
      {"outline",
       3,
       2,
       4,
       3,
       kFillOutline,
       {{3, 2}, {4, 2}, {5, 2}, {6, 2}, {3, 3}, {6, 3}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}},
      {"outline without its left side",
       0,
       2,
       5,
       3,
       kFillOutline,
       {{2, 2}, {3, 2}, {4, 2}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}},
      {"outline one high", 3, 2, 4, 1, kFillOutline, Rect(3, 2, 7, 3)},
  };
  for (const FillCase& c : cases) {
    // A fresh page for each case, so no case sees another's pixels.
    PagePtr page(cPAGE::CreateOffscreen(16, 8, 0, nullptr));
    page->SetClip(2, 1, 12, 6);
    // The changed flag is cleared first, so the check below shows that the fill itself sets it.
    // Cases that write nothing ("outside", "negative size", "extreme") still expect it set.
    page->Flags &= ~kPageSurfaceChanged;
    page->FillSurface(kRed, c.x, c.y, c.width, c.height, c.flags);
    EXPECT_EQ(PixelsOf(*page, kRed565), c.expected) << c.name;
    EXPECT_TRUE(page->Flags & kPageSurfaceChanged) << c.name;
  }
}

TEST(PageTest, PutPixelOnlyInsideTheClip) {
  PagePtr page(cPAGE::CreateOffscreen(8, 8, 0, nullptr));
  // The clip covers columns and rows 1 to 4. So (4, 4) is the last pixel inside, and (5, 5), the
  // negative point and the far points are dropped.
  page->SetClip(1, 1, 4, 4);
  for (const auto& [x, y] :
       std::set<std::pair<int, int>>{{0, 0}, {1, 1}, {4, 4}, {5, 5}, {-1, 3}, {3, 100}}) {
    page->PutPixel(kRed, x, y);
  }
  EXPECT_EQ(PixelsOf(*page, kRed565), (std::set<std::pair<int, int>>{{1, 1}, {4, 4}}));
}

// A plain 16-bit picture of width x height whose pixel (x, y) is 0x100 * y + x + 1.
cPICDATA* Numbered(uint32_t width, uint32_t height) {
  // Rows are stored without padding at y * width + x. Values start at 1, so a 0 appears only where
  // a test writes one; for example, (3, 1) holds 0x104.
  cPICDATA* picture = NewPicDataImage(kPicHeaderSize, width, height, PT_RGB_565);
  auto* pixels = reinterpret_cast<uint16_t*>(picture->GetPixels());
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) pixels[y * width + x] = static_cast<uint16_t>(0x100 * y + x + 1);
  }
  return picture;
}

TEST(PageTest, CaptureIsCutToThePageWithItsOffsets) {
  PagePtr page(cPAGE::CreateOffscreen(100, 100, 0, nullptr));
  page->FillSurface(kRed, 0, 0, 2, 1, 0);
  // The region -3..7 by -2..8 is cut to the page, leaving 7 x 8 pixels. OffsetX and OffsetY record
  // the 3 columns and 2 rows that were cut away.
  cPICDATA* capture = page->CaptureSurface(-3, -2, 10, 10, 0, nullptr);
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->Width, 7u);
  EXPECT_EQ(capture->Height, 8u);
  EXPECT_EQ(capture->OffsetX, 3);
  EXPECT_EQ(capture->OffsetY, 2);
  EXPECT_EQ(capture->WorkFlag, kPicTag | kPicPlain);
  // 7 * 8 pixels of 2 bytes each make 112 bytes, plus 32.
  EXPECT_EQ(capture->Size, 7u * 8u * 2u + 32u);
  EXPECT_EQ(capture->PixelType, PT_RGB_565);
  const auto* pixels = reinterpret_cast<const uint16_t*>(capture->GetPixels());
  EXPECT_EQ(pixels[0], kRed565);
  EXPECT_EQ(pixels[1], kRed565);
  EXPECT_EQ(pixels[2], 0);
  FreePicData(capture);
  // Regions that end at the page's left edge or start at its right edge give no capture.
  EXPECT_EQ(page->CaptureSurface(100, 0, 5, 5, 0, nullptr), nullptr);
  EXPECT_EQ(page->CaptureSurface(-10, 0, 10, 5, 0, nullptr), nullptr);
  // A given picture too small for the region is refused, not overrun.
  cPICDATA* small = NewPicDataImage(kPicHeaderSize, 2, 2, PT_RGB_565);
  EXPECT_EQ(page->CaptureSurface(0, 0, 50, 50, 0, small), nullptr);
  EXPECT_EQ(page->CaptureSurface(0, 0, 2, 2, 0, small), small);
  FreePicData(small);
}

// Page (x, y) for x < 2 and y >= 4 shows picture pixel (x + 2, y - 4). The cleared pixel (0, 0)
// falls off the page here, so it is the unkeyed draw below that shows the zero being written.
TEST(PageTest, PicturesAreClippedAndKeyedWhenAsked) {
  PagePtr page(cPAGE::CreateOffscreen(8, 6, 0, nullptr));
  page->FillSurface(kRed, 0, 0, 8, 6, 0);
  cPICDATA* picture = Numbered(4, 3);
  reinterpret_cast<uint16_t*>(picture->GetPixels())[0] = 0;  // transparent with the key flag
  picture->OffsetX = 1;
  page->PutPicture(picture, -3, 4, kRowTransparent);  // drawn at (-2, 4): columns 2-3 and rows 0-1 visible
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      uint16_t expected = kRed565;
      if (x < 2 && y >= 4) expected = static_cast<uint16_t>(0x100 * (y - 4) + (x + 2) + 1);
      EXPECT_EQ(Pixel(*page, x, y), expected) << x << "," << y;
    }
  }
  page->PutPicture(picture, 0, 0, 0);  // unkeyed: the zero pixel is written
  // With OffsetX 1, picture pixel (0, 0) lands on page column 1.
  EXPECT_EQ(Pixel(*page, 1, 0), 0);
  // Coordinates at the int32 limits must be clipped away without writing anything.
  page->PutPicture(picture, INT32_MAX, INT32_MIN, 0);  // far away: nothing
  FreePicData(picture);
}

TEST(PageTest, PageOfAPictureSharesItsPixels) {
  cPICDATA* picture = Numbered(8, 2);
  {
    // A width of 8 is already a multiple of 4, so the page uses the picture's own pixels and marks
    // them foreign. Writes to the page land in the picture.
    PagePtr page(cPAGE::CreateFromPicture(picture));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->Flags & kPageForeignMemory);
    EXPECT_EQ(Pixel(*page, 3, 1), 0x104);
    page->PutPixel(kRed, 2, 0);
    EXPECT_EQ(reinterpret_cast<uint16_t*>(picture->GetPixels())[2], kRed565);
  }
  FreePicData(picture);
  cPICDATA* odd = Numbered(5, 2);
  {
    // A width of 5 is widened to 8, so the page gets a copy. The picture's first pixel keeps its
    // value of 1 after the page writes there.
    PagePtr page(cPAGE::CreateFromPicture(odd));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Width, 8);
    EXPECT_EQ(Pixel(*page, 4, 1), 0x105);
    page->PutPixel(kRed, 0, 0);
    EXPECT_EQ(reinterpret_cast<uint16_t*>(odd->GetPixels())[0], 1);  // a copy
  }
  FreePicData(odd);
  EXPECT_FALSE(cPAGE::CreateFromPicture(nullptr));
}

TEST(PageTest, PageOnCallerMemory) {
  uint16_t memory[4 * 3] = {};
  PagePtr page(cPAGE::CreateOnMemory(memory, 4, 3, PT_RGB_565));
  ASSERT_TRUE(page);
  // The page uses the caller's 4 x 3 array with rows of 4 pixels, so (1, 1) and (2, 1) are indices
  // 5 and 6.
  page->FillSurface(kRed, 1, 1, 2, 1, 0);
  EXPECT_EQ(memory[5], kRed565);
  EXPECT_EQ(memory[6], kRed565);
  EXPECT_EQ(memory[4], 0);
  // Without memory, the width is still widened to 32, but Pitch stays at 30 * 2 = 60 bytes. An
  // offscreen page of that width gets 64.
  PagePtr layout(cPAGE::CreateOnMemory(nullptr, 30, 3, PT_RGB_565));
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->Width, 32);
  EXPECT_EQ(layout->Pitch, 60);
  layout->FillSurface(kRed, 0, 0, 30, 3, 0);  // no memory: nothing is written
}

std::vector<uint16_t> AllPixels(cPAGE& page) {
  // Pixels are collected row by row, so two pages of the same size compare position by position.
  std::vector<uint16_t> pixels;
  for (int y = 0; y < page.Height; ++y) {
    for (int x = 0; x < page.Width; ++x) pixels.push_back(Pixel(page, x, y));
  }
  return pixels;
}

// A task's own page: drawn keeping its pixels, flattened into its surface, then drawn onto another page,
// gives what its spans gave unflattened, with the same ids and fewer nodes.
TEST(PageTest, FlattenedPagesDrawAsTheirSpansDidWithTheirIds) {
  cPICDATA* picture = NewPicDataImage(kPicHeaderSize, 6, 3, PT_RGB_565);
  auto* pixels = reinterpret_cast<uint16_t*>(picture->GetPixels());
  for (int i = 0; i < 18; ++i) pixels[i] = static_cast<uint16_t>(0x0841 * (i + 1));
  const sDrawEffect half{128, 0, 0, nullptr, 0};
  PagePtr flat(cPAGE::CreateOffscreen(12, 5, PT_RGB_565, nullptr)),
      spans(cPAGE::CreateOffscreen(12, 5, PT_RGB_565, nullptr));
  for (cPAGE* task : {flat.get(), spans.get()}) {
    // Both pages get the same flag and the same three draws, so the only difference between them
    // is the FlattenSpans call.
    task->Flags |= kPageKeepBase;
    task->DrawPicture(picture, 1, 1, 0, 2, nullptr);
    task->FillRect(0xFF0000, 2, 1, 3, 2, 0, 2, &half);  // inside the picture, same id: one run
    task->FillRect(0x00FF00, 5, 2, 2, 2, 0, 3, nullptr);
  }
  flat->FlattenSpans();
  // The run of the picture under the box is composed into the flattened page's own pixels.
  const auto half565 = [](uint16_t top, uint16_t bottom) {
    return static_cast<uint16_t>(((top & 0xF7DE) >> 1) + ((bottom & 0xF7DE) >> 1));
  };
  // The picture starts at (1, 1), so (3, 1) is picture pixel 2 of row 0. The flattened page holds
  // that pixel half-blended with the box colour.
  EXPECT_EQ(Pixel(*flat, 3, 1), half565(0x001F, pixels[2]));
  // The other page's own pixels are still black there, because its draws remain spans.
  EXPECT_EQ(Pixel(*spans, 3, 1), 0);
  PagePtr screen(cPAGE::CreateOffscreen(16, 8, PT_RGB_565, nullptr)),
      reference(cPAGE::CreateOffscreen(16, 8, PT_RGB_565, nullptr));
  // Both pages are drawn at (2, 2). Screen (4, 3) is page (2, 1), inside the picture and the box,
  // which share id 2. Screen (7, 4) is page (5, 2), the green box with id 3.
  screen->DrawPage(flat.get(), 2, 2, 0, 0, nullptr);
  reference->DrawPage(spans.get(), 2, 2, 0, 0, nullptr);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) EXPECT_EQ(screen->HitTest(x, y), reference->HitTest(x, y)) << x << ", " << y;
  }
  EXPECT_EQ(screen->HitTest(4, 3), 2);
  EXPECT_EQ(screen->HitTest(7, 4), 3);
  screen->RenderSpans(true, false);
  reference->RenderSpans(true, false);
  EXPECT_EQ(AllPixels(*screen), AllPixels(*reference));
  FreePicData(picture);
}

}  // namespace
