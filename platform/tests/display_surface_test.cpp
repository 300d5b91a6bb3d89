// Memory surfaces: making, filling and copying with clipping at every edge.
#include "platform/display_surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform::DisplaySurface;
using platform::kLayoutRgb565;

// Offsets are in bytes: y rows of pitch bytes, then two bytes per pixel, so on a 7-wide surface
// with pitch 14 the pixel (3, 2) starts at byte 2 * 14 + 6 = 34. memcpy reads the two bytes
// without needing any alignment.
uint16_t PixelAt(DisplaySurface& surface, uint32_t x, uint32_t y) {
  uint16_t pixel;
  std::memcpy(&pixel, surface.Lock() + y * surface.pitch() + x * 2, 2);
  return pixel;
}

// Counts the pixels of a value, and checks that nothing outside the rectangle has it.
void ExpectFilledExactly(DisplaySurface& surface, int left, int top, int right, int bottom, uint16_t value) {
  // Every pixel of the surface is visited. Those inside the half-open rectangle [left, right) x
  // [top, bottom) must hold value, and all others must hold 0. An empty rectangle such as 0, 0, 0,
  // 0 therefore demands a surface that is zero throughout.
  for (uint32_t y = 0; y < surface.height(); ++y) {
    for (uint32_t x = 0; x < surface.width(); ++x) {
      const bool inside = int(x) >= left && int(x) < right && int(y) >= top && int(y) < bottom;
      EXPECT_EQ(PixelAt(surface, x, y), inside ? value : 0) << x << "," << y;
    }
  }
}

TEST(DisplaySurface, MadeZeroedWithItsLayout) {
  auto surface = DisplaySurface::Create(7, 3, kLayoutRgb565, platform::kSurfaceSystemMemory);
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->width(), 7u);
  EXPECT_EQ(surface->height(), 3u);
  EXPECT_EQ(surface->pitch(), 14u);
  EXPECT_EQ(surface->bytesPerPixel(), 2u);
  // The empty rectangle makes the value 1 irrelevant: this checks that a new surface is all zero.
  // The pitch of 14 is 7 pixels of 2 bytes, with no padding.
  ExpectFilledExactly(*surface, 0, 0, 0, 0, 1);
}

TEST(DisplaySurface, RefusesBadSizesAndLayouts) {
  EXPECT_FALSE(DisplaySurface::Create(0, 5, kLayoutRgb565, 0));
  EXPECT_FALSE(DisplaySurface::Create(5, 0, kLayoutRgb565, 0));
  EXPECT_FALSE(DisplaySurface::Create(platform::kMaxSurfaceSide + 1, 5, kLayoutRgb565, 0));
  // The layout whose first field is 12 is refused. The short pitch of 3 is below the 2 pixels * 2
  // bytes = 4 that one row needs.
  EXPECT_FALSE(DisplaySurface::Create(5, 5, {12, 0xF00, 0xF0, 0xF}, 0));
  uint16_t memory[4];
  EXPECT_FALSE(DisplaySurface::CreateOnMemory(nullptr, 2, 2, 4, kLayoutRgb565, 0));
  EXPECT_FALSE(DisplaySurface::CreateOnMemory(memory, 2, 2, 3, kLayoutRgb565, 0));  // pitch short of a row
}

TEST(DisplaySurface, OnMemoryWritesTheCallersMemory) {
  // Each row of the caller's memory spans 4 uint16 values, matching pitch 8, but the surface is
  // only 3 wide. Index 3 is therefore a row's unused tail, and index 4 is the start of row 1.
  std::vector<uint16_t> memory(4 * 3, 0);
  auto surface = DisplaySurface::CreateOnMemory(memory.data(), 3, 3, 8, kLayoutRgb565, 0);
  ASSERT_TRUE(surface);
  surface->Fill(0, 0, 3, 3, 0x1234);
  EXPECT_EQ(memory[0], 0x1234);
  EXPECT_EQ(memory[2], 0x1234);
  EXPECT_EQ(memory[3], 0);  // the gap at the end of each row is left alone
  EXPECT_EQ(memory[4], 0x1234);
}

struct FillCase {
  int x, y, width, height;
  // These four fields give the expected half-open rectangle, and anything is what Fill must
  // return.
  int left, top, right, bottom;  // what must be filled on a 10 x 8 surface
  bool anything;
};

TEST(DisplaySurface, FillIsClippedToTheSurface) {
  // Traced examples: {-3, -2, 5, 4} covers x -3..1 and y -2..1, so it clips to [0, 2) x [0, 2).
  // {10, 0, ...} starts at the right edge and fills nothing. A width of 0x7FFFFFFF from x 0 must
  // fill the whole surface without overflowing. A width of 0x7FFFFFFF from -0x7FFFFFFF ends at x
  // 0, so it is empty.
  const FillCase cases[] = {
      {2, 3, 4, 2, 2, 3, 6, 5, true},
      {-3, -2, 5, 4, 0, 0, 2, 2, true},
      {8, 6, 10, 10, 8, 6, 10, 8, true},
      {-100, 2, 1000, 1, 0, 2, 10, 3, true},
      {10, 0, 5, 5, 0, 0, 0, 0, false},
      {0, 0, -4, 3, 0, 0, 0, 0, false},
      {-5, -5, 5, 5, 0, 0, 0, 0, false},
      {0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 10, 8, true},
      {-0x7FFFFFFF, 0, 0x7FFFFFFF, 2, 0, 0, 0, 0, false},
  };
  for (const FillCase& c : cases) {
    // A fresh surface is made for each case, so an earlier fill cannot show up in a later check.
    auto surface = DisplaySurface::Create(10, 8, kLayoutRgb565, 0);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->Fill(c.x, c.y, c.width, c.height, 0xABCD), c.anything) << c.x << "," << c.y;
    ExpectFilledExactly(*surface, c.left, c.top, c.right, c.bottom, 0xABCD);
  }
}

TEST(DisplaySurface, CopyIsClippedByBothSurfaces) {
  auto source = DisplaySurface::Create(4, 4, kLayoutRgb565, 0);
  auto destination = DisplaySurface::Create(6, 5, kLayoutRgb565, 0);
  for (uint32_t y = 0; y < 4; ++y) {
    // Each source pixel (x, y) gets the distinct value 0x100 + y * 4 + x, so any misplaced copy is
    // detectable.
    for (uint32_t x = 0; x < 4; ++x) source->Fill(int(x), int(y), 1, 1, 0x100 + y * 4 + x);
  }
  // From (-1, 1) of the source: its column 0 lands at destination x 4, and the destination ends at 6.
  ASSERT_TRUE(platform::CopySurfaceRect(*source, -1, 1, 4, 10, *destination, 3, 2));
  for (uint32_t y = 0; y < 5; ++y) {
    for (uint32_t x = 0; x < 6; ++x) {
      uint16_t expected = 0;
      // Destination (x, y) comes from source (x - 4, y - 1). Source column -1 would land at x 3
      // but does not exist, so x 3 stays zero. The 10 requested rows are cut to source rows 1..3,
      // which land on destination rows 2..4.
      if (x >= 4 && y >= 2) expected = static_cast<uint16_t>(0x100 + (y - 1) * 4 + (x - 4));
      EXPECT_EQ(PixelAt(*destination, x, y), expected) << x << "," << y;
    }
  }
  // Destination x 6 equals the destination's width, so nothing lands and the copy reports false.
  EXPECT_FALSE(platform::CopySurfaceRect(*source, 0, 0, 4, 4, *destination, 6, 0));
  auto deep = DisplaySurface::Create(4, 4, {32, 0xFF0000, 0xFF00, 0xFF}, 0);
  // Copying between surfaces of different layouts is refused.
  EXPECT_FALSE(platform::CopySurfaceRect(*source, 0, 0, 4, 4, *deep, 0, 0));
}

}  // namespace
