// Tests of span lists: recording, clipping, node reuse, stacking, hit tests, frames, capture and flattening.
#include "engine/display/span_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "engine/display/span_compositor.h"

namespace engine {
namespace {

// A 565 page of width x height with two pixels of row gap, and its span lists.
struct Page {
  // Each row carries two extra pixels past its width; the tests check that rendering leaves them
  // at their 0x5555 fill.
  static constexpr int32_t kGap = 2;
  std::vector<uint16_t> pixels;
  sSpanSurface surface;
  uint32_t flags = 0;
  // lists holds the addresses of surface and flags, so a Page must not be copied or moved once it
  // is built.
  cSPANLISTS lists{&surface, &flags};

  Page(int32_t width, int32_t height) : pixels(static_cast<size_t>((width + kGap) * height), 0x5555) {
    surface.Pixels = reinterpret_cast<uint8_t*>(pixels.data());
    // The pitch is in bytes: (width + gap) pixels of two bytes each.
    surface.Pitch = (width + kGap) * 2;
    surface.Width = width, surface.Height = height;
    surface.PixelType = PT_RGB_565;
    surface.ClipLeft = 0, surface.ClipTop = 0, surface.ClipRight = width, surface.ClipBottom = height;
  }
  uint16_t At(int32_t x, int32_t y) const {
    // x equal to Width addresses the first gap pixel, which the render tests read.
    return pixels[static_cast<size_t>(y * (surface.Width + kGap) + x)];
  }
  uint16_t& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y * (surface.Width + kGap) + x)]; }
  // Records one span with the given operand.
  void Span(int32_t x, int32_t y, int32_t count, uint8_t kind, uint32_t level, uint32_t colour,
            const uint16_t* source, uint16_t id = 0) {
    // The operand travels in the gSpan globals, so they are set just before AddSpan. The redraw
    // mark is cleared on every call.
    ASSERT_EQ(lists.PrepareSpanLists(), 1);
    gSpanKind = kind, gSpanLevel = level, gSpanColour = colour, gSpanId = id, gSpanRedraw = 0;
    lists.AddSpan(x, y, count, reinterpret_cast<uintptr_t>(source));
    flags |= kPageRecorded;
  }
  std::vector<const sGrNode*> Row(int32_t y) const {
    std::vector<const sGrNode*> nodes;
    // Each row's chain begins at the node whose index equals the row number in the current buffer.
    const sGrNode* head = lists.CurrentSet().Buffer + y;
    int32_t x = 0;
    // The walk stops once the lengths reach the width, so the trailing gap node is not included.
    for (const sGrNode* n = head; x < surface.Width; n = n->Next) {
      nodes.push_back(n);
      x += n->Length;
    }
    return nodes;
  }
};

// With the clip's right edge at 30: row 0 loses 5 pixels at the left, and its copy source moves
// forward 5 to picture[15]. The mirror's source moves back to picture[35]. Row 2 splits into base,
// 25 to 30, and the remainder, and row 3 stays a single base fill.
TEST(SpanList, ClipsSpansAtTheLeftAndRightEdges) {
  Page page(40, 4);
  std::vector<uint16_t> picture(64, 1);
  page.surface.ClipRight = 30;
  page.Span(-5, 0, 10, SPAN_COPY, 0, 0, &picture[10]);
  page.Span(-5, 1, 10, SPAN_MIRROR, 0, 0, &picture[40]);
  page.Span(25, 2, 10, SPAN_COPY, 0, 0, &picture[0]);
  page.Span(-20, 3, 10, SPAN_COPY, 0, 0, &picture[0]);  // wholly outside
  auto row0 = page.Row(0), row1 = page.Row(1), row2 = page.Row(2), row3 = page.Row(3);
  EXPECT_EQ(row0[0]->Length, 5);
  EXPECT_EQ(row0[0]->Source[0], reinterpret_cast<uintptr_t>(&picture[15]));
  EXPECT_EQ(row1[0]->Source[0], reinterpret_cast<uintptr_t>(&picture[35]));
  ASSERT_EQ(row2.size(), 3u);
  EXPECT_EQ(row2[1]->Length, 5);  // 25 .. 29
  EXPECT_EQ(row2[2]->Length, 10);
  ASSERT_EQ(row3.size(), 1u);
  EXPECT_EQ(row3[0]->Kind[0], SPAN_FILL);
}

TEST(SpanList, AnOpaqueSpanOverTheRowLeavesOneNodeAndRecyclesTheRest) {
  Page page(50, 2);
  std::vector<uint16_t> picture(50, 7);
  for (int32_t x = 0; x < 50; x += 5) page.Span(x, 0, 3, SPAN_FILL, 0, 0x1234, nullptr);
  // Once the opaque span has covered the row, any further node must come from the free list and
  // never from fresh storage.
  const sGrNode* freshBefore = page.lists.CurrentSet().NextFresh;
  page.Span(0, 0, 50, SPAN_COPY, 0, 0, picture.data(), 9);
  auto row = page.Row(0);
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0]->Next->Kind[0], SPAN_KEEP);  // the gap node
  EXPECT_EQ(row[0]->Next->Length, Page::kGap);
  // The opaque span's id holds across the whole row, up to the last pixel.
  EXPECT_EQ(page.lists.HitTest(49, 0), 9);
  // The covered nodes are taken again before fresh ones.
  for (int32_t x = 1; x < 50; x += 8) page.Span(x, 1, 2, SPAN_FILL, 0, 0x1, nullptr);
  EXPECT_EQ(page.lists.CurrentSet().NextFresh, freshBefore);
}

TEST(SpanList, AFifthStackedOperandKeepsTheBottomAndTheThreeLatest) {
  Page page(10, 1);
  page.Span(0, 0, 10, SPAN_FILL, 0, 0x0001, nullptr);
  for (uint32_t i = 2; i <= 5; ++i) page.Span(2, 0, 4, SPAN_FILL, 100, i, nullptr);
  // Node 1 is the span from 2 to 6. Its bottom fill stays, the oldest of the four translucent
  // fills (colour 2) is dropped, and colours 3 to 5 follow.
  const sGrNode* node = page.Row(0)[1];
  ASSERT_EQ(node->Count, 4);
  EXPECT_EQ(SpanColour(node->Param[0]), 1u);
  EXPECT_EQ(SpanColour(node->Param[1]), 3u);
  EXPECT_EQ(SpanColour(node->Param[2]), 4u);
  EXPECT_EQ(SpanColour(node->Param[3]), 5u);
}

TEST(SpanList, ControlIdsFollowOpaqueSpansAndSurviveTranslucentOnesWithoutAnId) {
  Page page(20, 1);
  page.Span(0, 0, 20, SPAN_FILL, 0, 0, nullptr, 5);
  page.Span(4, 0, 4, SPAN_FILL, 100, 0, nullptr, 0);
  page.Span(10, 0, 4, SPAN_FILL, 100, 0, nullptr, 6);
  page.Span(16, 0, 2, SPAN_FILL, 0, 0, nullptr, 0);
  // A translucent span without an id keeps the id beneath it, one with an id replaces it, and an
  // opaque span sets its own id even when that id is 0. Hit tests outside the row return 0.
  const uint16_t expected[] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 5, 5, 0, 0, 5, 5};
  for (int32_t x = 0; x < 20; ++x) EXPECT_EQ(page.lists.HitTest(x, 0), expected[x]) << x;
  EXPECT_EQ(page.lists.HitTest(-1, 0), 0);
  EXPECT_EQ(page.lists.HitTest(20, 0), 0);
}

TEST(SpanList, RandomSpansRenderAsAPerPixelModelSays) {
  constexpr int32_t kWidth = 64, kHeight = 6;
  Page page(kWidth, kHeight);
  std::vector<uint16_t> picture(256);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint16_t>(i * 2654435761u >> 8);
  struct Op {
    uint8_t kind;
    uint32_t level, colour;
    uintptr_t source;
  };
  // Every pixel starts as an opaque black fill, the base the lists begin with.
  std::vector<std::vector<Op>> model(kWidth * kHeight, std::vector<Op>{{SPAN_FILL, 0, 0, 0}});
  uint32_t seed = 3;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  const uint8_t kinds[] = {SPAN_COPY, SPAN_MIRROR, SPAN_FILL, SPAN_COPY_ADD, SPAN_FILL_SUB};
  for (int i = 0; i < 400; ++i) {
    const uint8_t kind = kinds[next(5)];
    // Add and subtract operands always stack at level 255. Blends stack at random levels half of
    // the time and are opaque (level 0) otherwise.
    const bool stacked = kind % 3 != 0 || next(2);
    const uint32_t level = kind % 3 != 0 ? 255 : stacked ? 1 + next(255) : 0;
    const int32_t x = static_cast<int32_t>(next(kWidth + 20)) - 10, y = static_cast<int32_t>(next(kHeight));
    const int32_t count = 1 + static_cast<int32_t>(next(30));
    const uint32_t colour = next(0x10000);
    // Backward kinds start at index 100 or more, so walking up to 30 words back stays inside the
    // picture.
    const uint16_t* source = &picture[kind < SPAN_COPY ? 100 + next(100) : next(100)];
    page.Span(x, y, count, kind, level, colour, source);
    for (int32_t p = std::max(x, 0); p < std::min(x + count, kWidth); ++p) {
      // MoveSpanSource gives the source address for pixel p, the same shift the lists apply when
      // they split or clip a span.
      const Op op{kind, level, colour, MoveSpanSource(reinterpret_cast<uintptr_t>(source), kind, p - x)};
      auto& stack = model[static_cast<size_t>(y * kWidth + p)];
      if (level == 0) {
        stack = {op};
      } else {
        // The model applies the fifth-operand rule: with four operands present, the one just above
        // the bottom is dropped.
        if (stack.size() == 4) stack.erase(stack.begin() + 1);
        stack.push_back(op);
      }
    }
  }
  page.lists.RenderSpans(true, true);
  ASSERT_EQ(SetupCompositor(PT_RGB_565, 1), 1);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const auto& stack = model[static_cast<size_t>(y * kWidth + x)];
      // Composing a one-pixel chain per model stack gives the expected value independently of the
      // lists' node splitting.
      sGrNode nodes[2] = {};
      nodes[0].Length = 1;
      nodes[0].Count = static_cast<uint8_t>(stack.size());
      for (size_t i = 0; i < stack.size(); ++i) {
        nodes[0].Kind[i] = stack[i].kind;
        nodes[0].Param[i] = SpanParam(stack[i].level, stack[i].colour);
        nodes[0].Source[i] = stack[i].source;
      }
      nodes[0].Next = &nodes[1];
      nodes[1].Kind[0] = SPAN_END;
      uint16_t expected = 0;
      ComposeSpans(nodes, &expected, nullptr);
      ASSERT_EQ(page.At(x, y), expected) << x << "," << y;
    }
    EXPECT_EQ(page.At(kWidth, y), 0x5555);  // row gap untouched
  }
}

TEST(SpanList, GrowingTheBufferKeepsChainsFreeListAndCaches) {
  constexpr int32_t kWidth = 200, kHeight = 20;
  Page page(kWidth, kHeight);
  page.Span(0, 0, kWidth, SPAN_FILL, 0, 0x1111, nullptr);
  // Writes 0x2222 over the first 100 pixels of row 0 and keeps 0x1111 beyond.
  page.Span(0, 0, 100, SPAN_FILL, 0, 0x2222, nullptr);  // puts a node on the free list
  const sGrNode* before = page.lists.CurrentSet().Buffer;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; x += 2)
      page.Span(x, y, 1, SPAN_FILL, 200, static_cast<uint32_t>(x + y), nullptr);
  }
  // The translucent spans stacked at every other pixel need more nodes than the first buffer
  // holds, so it is reallocated.
  ASSERT_NE(page.lists.CurrentSet().Buffer, before);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 1; x < kWidth; x += 2) page.Span(x, y, 1, SPAN_FILL, 0, 0xFFFF, nullptr);
  }
  page.lists.RenderSpans(true, false);
  for (int32_t y = 0; y < kHeight; ++y) {
    int32_t covered = 0;
    // The lengths still add up to the width after the move, so every Next was carried into the new
    // buffer.
    for (const sGrNode* n : page.Row(y)) covered += n->Length;
    EXPECT_EQ(covered, kWidth);
    for (int32_t x = 0; x < kWidth; ++x) {
      if (x % 2) {
        ASSERT_EQ(page.At(x, y), 0xFFFF);
      } else {
        // Row 0 was filled; the other rows keep their black base.
        const uint32_t under = y > 0 ? 0 : x < 100 ? 0x2222 : 0x1111;
        // Fill over fill folds with the fine blend at level 200, so the expected value comes from
        // BlendByLevelTab.
        ASSERT_EQ(page.At(x, y), BlendByLevelTab(under, static_cast<uint32_t>(x + y), 200)) << x << "," << y;
      }
    }
  }
}

TEST(SpanList, AFrameWithoutDrawingShowsTheBareBaseOnceThenNothing) {
  for (bool keepBase : {false, true}) {
    Page page(8, 2);
    if (keepBase) page.flags |= kPageKeepBase;
    page.Span(0, 0, 8, SPAN_FILL, 0, 0x4444, nullptr);
    page.lists.RenderSpans(false, false);
    EXPECT_EQ(page.At(3, 0), 0x4444);
    // With nothing recorded since the last render, the bare base is written once: black without
    // kPageKeepBase, and the existing pixels left in place with it. A third render then leaves the
    // page alone.
    page.lists.RenderSpans(false, false);  // no drawing since
    EXPECT_EQ(page.At(3, 0), keepBase ? 0x4444 : 0);
    EXPECT_EQ(page.At(3, 1), keepBase ? 0x5555 : 0);
    page.At(3, 0) = 0x7777;
    page.lists.RenderSpans(false, false);
    EXPECT_EQ(page.At(3, 0), 0x7777);
  }
}

TEST(SpanList, APresentedFrameStaysWhenNothingIsDrawnAfterIt) {
  Page page(8, 2);
  page.Span(0, 0, 8, SPAN_FILL, 0, 0x4444, nullptr);
  page.lists.RenderSpans(false, true);
  // After the hand-over, a render with nothing drawn keeps the presented frame; row 1 was never
  // drawn, so it shows black.
  page.lists.HandOverSpanLists(nullptr, false);
  page.lists.RenderSpans(false, true);
  EXPECT_EQ(page.At(3, 0), 0x4444);
  EXPECT_EQ(page.At(3, 1), 0);
}

TEST(SpanList, UnchangedSpansOfTheNextFrameAreNotComposedAgain) {
  Page page(16, 2);
  std::vector<uint16_t> picture(16, 0x0F0F);
  auto draw = [&](uint32_t boxColour) {
    page.Span(0, 0, 16, SPAN_COPY, 0, 0, picture.data());
    page.Span(0, 1, 16, SPAN_COPY, 0, 0, picture.data());
    page.Span(4, 1, 4, SPAN_FILL, 128, boxColour, nullptr);
  };
  draw(0xFFFF);
  page.lists.RenderSpans(false, true);
  page.lists.HandOverSpanLists(nullptr, false);
  // Clearing the page makes skipped spans visible as 0, while written ones show the picture or the
  // box.
  std::fill(page.pixels.begin(), page.pixels.end(), 0x0000);
  draw(0xF800);
  page.lists.RenderSpans(false, true);
  EXPECT_EQ(page.At(0, 0), 0);  // same as before: skipped
  EXPECT_EQ(page.At(0, 1), 0);
  EXPECT_NE(page.At(5, 1), 0);  // changed: written
  // With kPageFullRender set, the next frame is composed in full even where it matches the
  // previous one.
  page.flags |= kPageFullRender;
  page.lists.HandOverSpanLists(nullptr, false);
  draw(0xF800);
  page.lists.RenderSpans(false, true);
  EXPECT_EQ(page.At(0, 0), 0x0F0F);
}

TEST(SpanList, AFrontPageForgetsTheBackPagesSetWhenItChanges) {
  Page back(8, 2), front(8, 2);
  back.Span(0, 0, 8, SPAN_FILL, 0, 0x1, nullptr, 3);
  back.lists.RenderSpans(false, true);
  back.lists.HandOverSpanLists(&front.lists, false);
  EXPECT_TRUE(front.flags & kPagePreviousSet);
  // The front page reads the back page's previous buffer and does not copy it, so hit tests on the
  // front follow the back page's frames.
  EXPECT_EQ(front.lists.PreviousSet().Buffer, back.lists.PreviousSet().Buffer);
  EXPECT_EQ(front.lists.HitTest(2, 0), 3);
  // The back page's next swap reuses that buffer: the front page must stop reading it.
  back.Span(0, 0, 8, SPAN_FILL, 0, 0x1, nullptr, 4);
  back.lists.RenderSpans(false, true);
  back.lists.HandOverSpanLists(&front.lists, false);
  EXPECT_EQ(front.lists.HitTest(2, 0), 4);
  back.lists.FreeDrawLists();
  // Freeing the back page's lists clears the front page's flag and pointer, and its hit tests then
  // return 0.
  EXPECT_FALSE(front.flags & kPagePreviousSet);
  EXPECT_EQ(front.lists.PreviousSet().Buffer, nullptr);
  EXPECT_EQ(front.lists.HitTest(2, 0), 0);
}

TEST(SpanList, CaptureComposesTheRegionClippedToThePage) {
  Page page(12, 4);
  std::vector<uint16_t> picture(12);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint16_t>(0x100 + i);
  for (int32_t y = 0; y < 4; ++y) page.Span(0, y, 12, SPAN_COPY, 0, 0, picture.data());
  page.Span(2, 1, 6, SPAN_FILL, 128, 0xFFFF, nullptr);
  // The arguments are left, top, width and height. The region from -3 to 7 by 1 to 10 clips to 7
  // by 3, and OffsetX records the 3 columns cut away at the left.
  cPICDATA* captured = page.lists.Capture(-3, 1, 10, 9, nullptr);
  ASSERT_NE(captured, nullptr);
  EXPECT_EQ(captured->Width, 7u);
  EXPECT_EQ(captured->Height, 3u);
  EXPECT_EQ(captured->OffsetX, 3);
  EXPECT_EQ(captured->OffsetY, 0);
  // The capture was composed from the span lists before this render, and the render must now give
  // the same pixels.
  page.lists.RenderSpans(true, false);
  const auto* pixels = reinterpret_cast<const uint16_t*>(captured->GetPixels());
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 7; ++x) EXPECT_EQ(pixels[y * 7 + x], page.At(x, y + 1)) << x << "," << y;
  }
  // A given picture too small for the region is refused.
  cPICDATA* small = NewPicDataImage(kPicHeaderSize, 2, 2, PT_RGB_565);
  page.Span(0, 0, 1, SPAN_FILL, 0, 0, nullptr);
  // A 2 by 2 picture is too small for a 4 by 4 region, an exact fit returns the same picture, and
  // a region beginning beyond the page returns null.
  EXPECT_EQ(page.lists.Capture(0, 0, 4, 4, small), nullptr);
  EXPECT_EQ(page.lists.Capture(0, 0, 2, 2, small), small);
  EXPECT_EQ(page.lists.Capture(20, 0, 4, 4, nullptr), nullptr);
  FreePicData(small);
  FreePicData(captured);
}

TEST(SpanList, FlatteningMergesRunsOfOneControlIdIntoCopiesOfTheSurface) {
  Page page(20, 1);
  std::vector<uint16_t> picture(20, 0x0841);
  page.flags |= kPageKeepBase;
  page.Span(0, 0, 10, SPAN_COPY, 0, 0, picture.data(), 1);
  page.Span(3, 0, 4, SPAN_FILL, 128, 0xFFFF, nullptr);
  page.Span(10, 0, 5, SPAN_FILL, 0, 0x1234, nullptr, 2);
  cPICDATA* before = page.lists.Capture(0, 0, 20, 1, nullptr);
  // With kPageKeepBase set, flattening turns the id-1 run, including the translucent fill over it,
  // into a single copy of the surface. The lone id-2 fill stays, and the remaining base becomes a
  // SPAN_KEEP node.
  page.lists.FlattenSpans();
  auto row = page.Row(0);
  ASSERT_EQ(row.size(), 3u);
  EXPECT_EQ(row[0]->Kind[0], SPAN_COPY);
  EXPECT_EQ(row[0]->Length, 10);
  EXPECT_EQ(row[0]->ControlId, 1);
  EXPECT_EQ(row[1]->Kind[0], SPAN_FILL);  // a run of one node stays
  EXPECT_EQ(row[2]->Kind[0], SPAN_KEEP);
  cPICDATA* after = page.lists.Capture(0, 0, 20, 1, nullptr);
  // 40 bytes are the row's 20 two-byte pixels, so flattening must leave the composed row
  // unchanged.
  EXPECT_EQ(0, std::memcmp(before->GetPixels(), after->GetPixels(), 40));
  FreePicData(before);
  FreePicData(after);
}

TEST(SpanList, PagesWithoutTwoBytePixelsRecordNothing) {
  Page page(8, 2);
  page.surface.PixelType = PT_XRGB_8888;
  // A four-byte pixel type makes PrepareSpanLists return 0, and no current set is marked on the
  // page.
  EXPECT_EQ(page.lists.PrepareSpanLists(), 0);
  EXPECT_FALSE(page.flags & kPageCurrentSet);
}

}  // namespace
}  // namespace engine
