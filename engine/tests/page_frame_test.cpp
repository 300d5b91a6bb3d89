// A whole frame under SDL's dummy driver: drawing calls on the display's page, spans rendered into its
// pixels, the back page presented to the screen, control ids answered there, and the cursor carried by the
// frames of a single-surface display.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/display/display.h"
#include "engine/display/font.h"
#include "engine/display/mouse.h"
#include "engine/display/page.h"
#include "engine/display/page_draw.h"
#include "engine/pictures/alpha_data.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tests/display_fixture.h"
#include "engine/tests/span_page_fixture.h"

namespace {

using namespace engine;

constexpr int32_t kWidth = 64, kHeight = 48;

struct PictureDeleter {
  void operator()(cPICDATA* picture) const { FreePicData(picture); }
};
using Picture = std::unique_ptr<cPICDATA, PictureDeleter>;

uint16_t Pack(uint32_t colour) {
  return static_cast<uint16_t>(PackRgb<PT_RGB_565>(colour));
}
// Half of each channel of two pixels added: a blend at level 128 over a picture.
uint16_t HalfAndHalf(uint16_t top, uint16_t bottom) {
  return static_cast<uint16_t>(((top & 0xF7DE) >> 1) + ((bottom & 0xF7DE) >> 1));
}

// An 8 x 6 picture of colours that change along both sides.
Picture GradientPicture() {
  Picture picture(NewPicDataImage(kPicHeaderSize, 8, 6, PT_RGB_565));
  auto* pixels = reinterpret_cast<uint16_t*>(picture->GetPixels());
  for (uint32_t i = 0; i < 48; ++i) pixels[i] = Pack((i % 8) * 0x20 | (i / 8) * 0x2800 | 0x600000);
  return picture;
}

// An 8 x 6 picture, encoded: opaque on the left half, at level 128 on the right, its top-left pixel clear.
Picture EncodedPicture(uint32_t colour) {
  Picture deep(NewPicDataImage(kPicHeaderSize, 8, 6, PT_XRGB_8888));
  auto* pixels = reinterpret_cast<uint32_t*>(deep->GetPixels());
  for (uint32_t i = 0; i < 48; ++i)
    pixels[i] = PackRgb<PT_XRGB_8888>(colour) | (i % 8 < 4 ? 0xFF : 0x80) << 24;
  pixels[0] = 0;
  return Picture(cPICDATA::Convert(deep.get(), kConvertFormat | kConvertEncoded | kConvertCopy, PT_RGB_565,
                                   nullptr, kAlphaLevels8 | kAlphaZeroClear, nullptr));
}

class PageFrameTest : public test::DisplayFixture {
 protected:
  void Make(uint32_t displayFlags) { DisplayFixture::Make(kWidth, kHeight, displayFlags); }
  void MoveMouse(int x, int y) {
    PushMove(x, y);
    Pump();
  }
};

// The frame of the tests: a background (id 1), a picture (2), an encoded picture (3), a translucent box
// (4) and text (5).
struct Frame {
  Picture plain = GradientPicture();
  Picture encoded = EncodedPicture(0x30C0F0);
  std::unique_ptr<cFONT> font;
  Frame() {
    sTextStyle style = kDefaultTextStyle;
    style.StyleCode = kStyleSecond;
    style.Color2 = 0xFFFFFF;
    font = std::make_unique<cFONT>(nullptr, &style);
  }
  template <typename Draw>
  void DrawWith(Draw draw, int32_t boxX) {
    const sDrawEffect half{128, 0, 0, nullptr, 0};
    draw.Fill(0x002040, 0, 0, kWidth, kHeight, 1, nullptr);
    draw.Picture(plain.get(), 4, 4, 2);
    draw.Picture(encoded.get(), 20, 4, 3);
    draw.Fill(0xFF0000, boxX, 6, 20, 6, 4, &half);
    draw.Text(font.get(), 4, 24, 5, "Hi \xA6\x61");  // ending in "地" (land)
  }
};

// Draws on a cPAGE through its methods.
struct OnPage {
  cPAGE* page;
  void Fill(uint32_t c, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t id, const sDrawEffect* e) {
    page->FillRect(c, x, y, w, h, 0, id, e);
  }
  void Picture(cPICDATA* p, int32_t x, int32_t y, uint16_t id) { page->DrawPicture(p, x, y, 0, id, nullptr); }
  void Text(cFONT* f, int32_t x, int32_t y, uint16_t id, const char* t) {
    page->DrawText(f, x, y, 0, id, nullptr, "%s", t);
  }
};
// Draws on bare span lists, for comparison.
struct OnLists {
  cSPANLISTS* lists;
  void Fill(uint32_t c, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t id, const sDrawEffect* e) {
    FillRect(lists, c, x, y, w, h, 0, id, e);
  }
  void Picture(cPICDATA* p, int32_t x, int32_t y, uint16_t id) {
    DrawPicture(lists, p, x, y, 0, id, nullptr);
  }
  void Text(cFONT* f, int32_t x, int32_t y, uint16_t id, const char* t) {
    DrawText(lists, f, x, y, 0, id, nullptr, "%s", t);
  }
};

TEST_F(PageFrameTest, AFrameDrawnOnTheBackPageReachesTheScreenWithItsControlIds) {
  Make(kDisplayWindowed | kDisplayBackBuffer);
  Frame frame;
  ASSERT_TRUE(frame.encoded);
  for (const int32_t boxX : {8, 30}) {  // the second frame moves the box: what it leaves is drawn again
    frame.DrawWith(OnPage{back_.get()}, boxX);
    back_->RenderSpans(false, true);
    display_->Present();
    test::SpanPage reference(kWidth, kHeight, PT_RGB_565);
    frame.DrawWith(OnLists{&reference.lists}, boxX);
    reference.Render();
    EXPECT_TRUE(Screen() == reference.pixels) << "box at " << boxX;
  }
  const auto* gradient = reinterpret_cast<const uint16_t*>(frame.plain->GetPixels());
  const uint16_t background = Pack(0x002040), light = Pack(0x30C0F0), red = Pack(0xFF0000);
  EXPECT_EQ(ScreenPixel(1, 1), background);
  EXPECT_EQ(ScreenPixel(5, 5), gradient[1 * 8 + 1]);
  EXPECT_EQ(ScreenPixel(9, 7), gradient[3 * 8 + 5]);  // the box has moved away
  EXPECT_EQ(ScreenPixel(20, 4), background);          // the encoded picture's clear pixel
  EXPECT_EQ(ScreenPixel(21, 5), light);
  EXPECT_EQ(ScreenPixel(25, 5), HalfAndHalf(light, background));
  EXPECT_EQ(ScreenPixel(31, 7), HalfAndHalf(red, background));
  EXPECT_EQ(WindowColour(5, 5) & 0xF8FCF8, UnpackRgb<PT_RGB_565>(gradient[1 * 8 + 1]));
  int32_t textX = -1;  // a pixel of the text
  for (int32_t x = 4; x < kWidth && textX < 0; ++x) {
    if (ScreenPixel(x, 30) == 0xFFFF) textX = x;
  }
  ASSERT_GE(textX, 0);
  mouse_->Enable(kMouseTracking);

  struct Probe {
    int32_t x, y;
    uint16_t id;
  };
  const Probe probes[] = {{1, 1, 1},  {5, 5, 2}, {21, 5, 3},    {20, 4, 1},
                          {31, 7, 4}, {9, 7, 2}, {textX, 30, 5}};
  for (const Probe& p : probes) {
    EXPECT_EQ(back_->HitTest(p.x, p.y), p.id) << p.x << ", " << p.y;
    EXPECT_EQ(primary_->HitTest(p.x, p.y), p.id) << p.x << ", " << p.y;
    MoveMouse(p.x, p.y);
    EXPECT_EQ(mouse_->idUnderPointer, p.id) << p.x << ", " << p.y;
  }
}

TEST_F(PageFrameTest, OnASingleSurfaceTheCursorTravelsWithTheFrames) {
  Make(kDisplayWindowed);
  ASSERT_TRUE(display_->Flags & kDisplaySingleSurface);
  mouse_->normalCursor = MakeCursor();
  mouse_->FitCursorBuffers();
  mouse_->Enable(3);
  MoveMouse(10, 10);
  const uint16_t green = Pack(0x00FF00);
  const auto drawFrame = [&] {
    primary_->FillRect(0x00FF00, 0, 0, kWidth, kHeight, 0, 1, nullptr);
    primary_->RenderSpans(false, true);
  };
  for (int frame = 0; frame < 3; ++frame) {  // still frames keep the cursor on the screen
    drawFrame();
    EXPECT_EQ(ScreenPixel(11, 10), 0xFFFF) << frame;
    EXPECT_EQ(ScreenPixel(10, 10), green) << frame;  // the cursor's clear pixel
    EXPECT_EQ(ScreenPixel(12, 12), green) << frame;
    EXPECT_EQ(primary_->HitTest(11, 10), 1) << frame;  // the cursor keeps the ids under it
  }
  MoveMouse(30, 20);  // drawn straight away, the old place restored
  EXPECT_EQ(ScreenPixel(11, 10), green);
  EXPECT_EQ(ScreenPixel(31, 20), 0xFFFF);
  drawFrame();
  EXPECT_EQ(ScreenPixel(11, 10), green);
  EXPECT_EQ(ScreenPixel(31, 20), 0xFFFF);
  EXPECT_EQ(ScreenPixel(32, 21), 0xFFFF);
  // A capture shows the frame without the cursor.
  Picture capture(primary_->Capture(30, 20, 3, 2, 0, nullptr));
  ASSERT_TRUE(capture);
  const auto* captured = reinterpret_cast<const uint16_t*>(capture->GetPixels());
  EXPECT_EQ(std::vector<uint16_t>(captured, captured + 6), std::vector<uint16_t>(6, green));
}

}  // namespace
