// Layers and tasks of the task list: step buttons, check boxes, scroll thumbs and drag buttons under
// synthetic input; digits, typed texts, flashes, fades, own pages, tooltips and the task's picture cache.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/banks/bank_make.h"
#include "engine/banks/bank_read.h"
#include "engine/display/text_style.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tasks/layer_text.h"
#include "engine/tests/task_fixture.h"

namespace {

using namespace engine;
using engine::test::TaskFixture;

// Adds one task with no flags and all callbacks null. Layer appends a new layer to that task.
// LeftDown and LeftUp drive the left button through the fixture's Button.
class LayerTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    task_ = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  cLAYER* Layer() { return task_->NewLayer(); }
  void LeftDown() { Button(SDL_BUTTON_LEFT, true); }
  void LeftUp() { Button(SDL_BUTTON_LEFT, false); }

  cTASK* task_ = nullptr;
};

// The value starts at 8 in the range 0..10, with step 1 and page 3; the track coordinates are
// zero. Third argument 1 steps upward. The press gives 9 at once. At 149 ms nothing changes, and
// at 150 ms the value becomes 10. Another 150 ms stays at 10, the top of the range.
TEST_F(LayerTest, AStepButtonClicksAtThePressThenEvery150MsWithinItsRange) {
  int32_t value = 8;
  sScrollRange range{0, 10, 1, 3, 0, 0, 0, 0, &value};
  cLAYER* up = Layer()->SetStepButton(3, &range, 1, Solid(10, 10, 0xFFFFFF), nullptr, nullptr);
  EXPECT_EQ(up->ClickMode, kClickRepeat);
  EXPECT_EQ(up->RepeatDelay, 150u);
  Frame();
  Move(5, 5);
  LeftDown();
  Frame();
  EXPECT_EQ(value, 9);
  time_.Advance(149);
  Frame();
  EXPECT_EQ(value, 9);
  time_.Advance(1);
  Frame();
  EXPECT_EQ(value, 10);
  time_.Advance(150);
  Frame();
  EXPECT_EQ(value, 10);  // held at the maximum
  LeftUp();
  Frame();
  // SetStepButton clamps the bound value on creation: 50 becomes the maximum, 10.
  value = 50;  // out of range: clamped by the setter
  Layer()->SetStepButton(4, &range, 0, Solid(10, 10, 0xFFFFFF), nullptr, nullptr);
  EXPECT_EQ(value, 10);
}

// Five frames with the button held give a single toggle, 0 to 1, and the lit picture. After a
// release, the next press toggles back to 0 and the off picture.
TEST_F(LayerTest, ACheckBoxTogglesOncePerPress) {
  int32_t on = 0;
  cPICDATA* off = Solid(10, 10, 0x202020);
  cPICDATA* lit = Solid(10, 10, 0xFFFFFF);
  cLAYER* box = Layer()->SetCheckBox(6, &on, off, lit);
  Frame();
  Move(4, 4);
  LeftDown();
  Frames(5);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(box->Content, lit);
  LeftUp();
  Frame();
  LeftDown();
  Frame();
  EXPECT_EQ(on, 0);
  EXPECT_EQ(box->Content, off);
  LeftUp();
  Frame();
}

// The two pictures overlap and the later layer is drawn on top. PlaceBeside with 1 moves red after
// green, making it last and topmost. PlaceBeside with 0 moves it before green, making it first.
// FindLayer searches from the end, so of the two layers with id 3 it returns green.
// DeleteLayer(nullptr) removes all layers.
TEST_F(LayerTest, LayersDrawInListOrderAndMoveBesideEachOther) {
  cLAYER* red = Layer()->SetPicture(Solid(10, 10, 0x0000FF));
  cLAYER* green = Layer()->SetPicture(Solid(10, 10, 0x00FF00));
  Frame();
  EXPECT_EQ(PixelAt(5, 5), Packed(0x00FF00));  // the last is drawn above
  red->PlaceBeside(green, 1);
  EXPECT_EQ(task_->LastLayer, red);
  Frame();
  EXPECT_EQ(PixelAt(5, 5), Packed(0x0000FF));
  red->PlaceBeside(green, 0);
  EXPECT_EQ(task_->FirstLayer, red);
  green->ControlId = red->ControlId = 3;
  EXPECT_EQ(task_->FindLayer(3), green);  // searched from the last
  task_->DeleteLayer(green);
  EXPECT_EQ(task_->FindLayer(3), red);
  EXPECT_EQ(list_->LayerCount, 1);
  task_->DeleteLayer(nullptr);
  EXPECT_EQ(task_->FirstLayer, nullptr);
  EXPECT_EQ(list_->LayerCount, 0);
}

// The caption's id 8 hovers the button until kLayerCaptionOff is set. After that, only the
// button's own id 5 hovers it.
TEST_F(LayerTest, AHiddenCaptionDoesNotHoverItsLayer) {
  cLAYER* button = Layer()->SetButton(5, Solid(10, 10, 0xFFFFFF), nullptr, nullptr);
  button->SetCaption(8, 0, 12, "OK");
  button->InputUpdate(8);
  EXPECT_TRUE(button->State & kLayerHovered);
  button->State |= kLayerCaptionOff;
  button->InputUpdate(8);
  EXPECT_FALSE(button->State & kLayerHovered);
  button->InputUpdate(5);
  EXPECT_TRUE(button->State & kLayerHovered);
}

// The track runs from x 20 to x 120: 100 pixels for the values 0..10, so 10 pixels per unit.
// Grabbing at 25 sets a 5-pixel offset, so a pointer at 75 gives X 70 and value 5. Beyond the end
// the thumb stays at 120. Back at 115 the thumb follows again at 115 - 5 = 110.
TEST_F(LayerTest, AScrollThumbFollowsTheDragAndPagesOnTheTrack) {
  int32_t value = 0;
  sScrollRange range{0, 10, 1, 3, 20, 120, 50, 50, &value};
  cLAYER* thumb = Layer()->SetScrollThumb(9, &range, Solid(10, 10, 0xFFFFFF), nullptr, nullptr);
  EXPECT_EQ(thumb->X, 20);
  EXPECT_EQ(thumb->Y, 50);
  Frame();
  Move(25, 55);
  LeftDown();
  Frame();
  EXPECT_TRUE(thumb->State & kLayerThumbDragged);
  Move(75, 55);
  Frame();
  EXPECT_EQ(value, 5);
  EXPECT_EQ(thumb->X, 70);
  Move(200, 55);  // past the end: the thumb waits there
  Frame();
  EXPECT_EQ(value, 10);
  Move(180, 55);
  Frame();
  EXPECT_EQ(thumb->X, 120);
  Move(115, 55);  // the pointer is back on the track: the thumb follows again
  Frame();
  EXPECT_EQ(thumb->X, 110);
  LeftUp();
  Frame();
  EXPECT_TRUE(thumb->State & kLayerDone);

  // A press on the track beyond the thumb pages forward, again every 150 ms while held.
  value = 0;
  // With the value reset to 0, this frame puts the thumb back at 20..30, so a press at x 100 lands
  // on the track beyond it. That press pages by 3 at once, and again after 150 ms.
  Frame();
  Move(100, 55);
  LeftDown();
  Frame();
  EXPECT_EQ(value, 3);
  time_.Advance(150);
  Frame();
  EXPECT_EQ(value, 6);
  LeftUp();
  Frame();
}

// The track here is 50 pixels for 10 units, so 5 pixels per unit, and value 4 puts X at 100 + 20 =
// 120. The thumb's middle is then at 125, so x 131 pages up to 7. That moves X to 135, with its
// middle at 140, so x 110 pages back down to 4.
TEST_F(LayerTest, APageStepSplitsTheTrackAtTheThumbsMiddleWhereverTheTrackStarts) {
  int32_t value = 4;
  sScrollRange range{0, 10, 1, 3, 100, 150, 20, 20, &value};
  cLAYER* thumb = Layer()->SetScrollThumb(9, &range, Solid(10, 10, 0xFFFFFF), nullptr, nullptr);
  ASSERT_EQ(thumb->X, 120);
  Frame();
  Move(131, 25);  // just right of the thumb
  LeftDown();
  Frame();
  EXPECT_EQ(value, 7);
  LeftUp();
  Frame();
  Move(110, 25);  // left of it
  LeftDown();
  Frame();
  EXPECT_EQ(value, 4);
  LeftUp();
  Frame();
}

// The handle, 20 by 10 at (10,10), is grabbed at (15,12). Moving to (35,42) shifts the task by
// (20,30). While dragging, no event ids are produced. After the release the handle is drawn at the
// task offset plus its own position, that is at (30,40), so (31,41) is white.
TEST_F(LayerTest, ADragButtonMovesItsTask) {
  cLAYER* handle = Layer()->SetDragButton(2, Solid(20, 10, 0xFFFFFF), nullptr, nullptr);
  handle->X = 10, handle->Y = 10;
  Frame();
  Move(15, 12);
  LeftDown();
  Frame();
  EXPECT_TRUE(task_->Flags & kTaskDragged);
  Move(35, 42);
  Frame();
  EXPECT_EQ(task_->X, 20);
  EXPECT_EQ(task_->Y, 30);
  EXPECT_EQ(task_->Events, 0u);  // no ids while dragged
  LeftUp();
  Frame();
  EXPECT_FALSE(task_->Flags & kTaskDragged);
  EXPECT_TRUE(handle->State & kLayerDone);
  EXPECT_EQ(PixelAt(31, 41), Packed(0xFFFFFF));
}

// Frame i is a solid grey whose byte is i*16+15, so the colour identifies the frame. With 12
// frames, frame 10 draws the minus sign and frame 11 the thousands mark. The second layer gets 11
// frames and draws no marks: eight glyphs, 3 apart, and nothing at offset 24.
TEST_F(LayerTest, DigitsDrawTheirFramesWithThousandsMarks) {
  std::vector<cPICDATA*> frames;
  for (uint32_t i = 0; i < 12; ++i) frames.push_back(Solid(2, 2, 0x010101 * (i * 16 + 15)));
  int32_t value = -1234567;
  cLAYER* digits = Layer()->SetDigits(10, 50, 3, List(frames), &value, nullptr);
  frames.pop_back();
  Layer()->SetDigits(10, 70, 3, List(frames), &value, nullptr);
  Frame();
  const auto frameAt = [this](int32_t x, int32_t y) -> int {
    for (int i = 0; i < 12; ++i) {
      if (PixelAt(x, y) == Packed(0x010101 * (i * 16 + 15))) return i;
    }
    return -1;
  };
  // '-', 1, mark, 2, 3, 4, mark, 5, 6, 7: digits advance 3, marks 2.
  const std::vector<std::pair<int32_t, int>> twelve = {{0, 10}, {3, 1},   {6, 11}, {8, 2},  {11, 3},
                                                       {14, 4}, {17, 11}, {19, 5}, {22, 6}, {25, 7}};
  for (const auto& [x, frame] : twelve) EXPECT_EQ(frameAt(10 + x, 50), frame) << x;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(frameAt(10 + 3 * i, 70), i == 0 ? 10 : i) << i;
  EXPECT_EQ(frameAt(10 + 24, 70), -1);

  // A format is kept when it prints one int; anything else prints with "%d".
  digits->SetDigits(10, 50, 3, digits->Content, &value, "%08d");
  ASSERT_NE(digits->Picture2, nullptr);
  EXPECT_STREQ(static_cast<const char*>(digits->Picture2), "%08d");
  for (const char* bad : {"%s", "%d%d", "%n", "%*d", "%ld%"}) {
    digits->SetDigits(10, 50, 3, digits->Content, &value, bad);
    EXPECT_EQ(digits->Picture2, nullptr) << bad;
  }
  Frame();
}

// The layer has no id, so the pressed style never applies. Pixels in the 16 by 16 area are counted
// in each style's colour.
TEST_F(LayerTest, ATextWithoutAnIdKeepsItsNormalStyle) {
  sTextStyle normal = kDefaultTextStyle, pressed = kDefaultTextStyle;
  normal.StyleCode = pressed.StyleCode = kStyleSecond;
  normal.Color2 = 0x00FF00;
  pressed.Color2 = 0x0000FF;
  cLAYER* text = Layer()->SetText(4, 4, "HH");
  text->NormalStyle = &normal;
  text->PressedStyle = &pressed;
  Frame();
  int normalPixels = 0, pressedPixels = 0;
  for (int32_t y = 4; y < 20; ++y) {
    for (int32_t x = 4; x < 20; ++x) {
      normalPixels += PixelAt(x, y) == Packed(0x00FF00);
      pressedPixels += PixelAt(x, y) == Packed(0x0000FF);
    }
  }
  EXPECT_GT(normalPixels, 0);
  EXPECT_EQ(pressedPixels, 0);  // no press id is not its id
}

// Returns whether the whole text was copied. The case table pins down the counting rules: a lead
// byte 0xA4 and its trail byte count as one character, and so does a lone lead byte at the end. A
// line feed, and a tab together with the byte after it, are not counted. For "\tXa" the single
// counted character is therefore 'a'.
TEST(LayerTextTest, TypedTextCountsCharactersNotBytes) {
  struct Case {
    const char* text;
    uint32_t shown;
    const char* expected;
    bool whole;
  };
  const Case cases[] = {
      {"abc", 0, "", false},
      {"abc", 2, "ab", false},
      {"abc", 3, "abc", true},
      {"a\xA4\xA4"
       "b",
       2, "a\xA4\xA4", false},    // a Big5 character at once
      {"a\nb", 1, "a\n", false},  // a line feed is free
      {"\tXa", 1, "\tXa", true},  // a tab takes the byte after it along
      {"\xA4", 1, "\xA4", true},  // a lead byte at the end counts alone
  };
  for (const Case& c : cases) {
    char out[16];
    EXPECT_EQ(CopyTypedText(c.text, c.shown, out, sizeof out), c.whole) << c.text;
    EXPECT_STREQ(out, c.expected) << c.text;
  }
  // A 4-byte buffer holds three characters and the terminator, so the copy is cut short and
  // reports false even though 100 characters were asked for.
  char small[4];
  EXPECT_FALSE(CopyTypedText("abcdef", 100, small, sizeof small));
  EXPECT_STREQ(small, "abc");
}

// One character shows at the first frame and one more every 50 ms. The text holds five characters,
// with "%s" counted as two plain characters. It therefore reaches 4 after three intervals and is
// done after the fourth.
TEST_F(LayerTest, ATypedTextShowsOneMoreCharacterPerInterval) {
  cLAYER* text = Layer()->SetText(4, 4,
                                  "a\xA4\xA4"
                                  "b%s");
  text->TypingInterval = 50;
  Frame();
  EXPECT_EQ(text->WordA, 1u);
  time_.Advance(49);
  Frame();
  EXPECT_EQ(text->WordA, 1u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(text->State & kLayerDone);
    time_.Advance(50);
    Frame();
  }
  EXPECT_EQ(text->WordA, 4u);
  time_.Advance(50);
  Frame();
  EXPECT_TRUE(text->State & kLayerDone);  // "a", the Big5 character, "b", "%", "s"
}

TEST_F(LayerTest, FlashesThatStopEndHiddenOrStill) {
  // The fading-out flash owns its picture: becoming still must not free it.
  cPICDATA* owned = NewPicDataImage(kPicHeaderSize, 4, 4, PT_RGB_565);
  // 32 bytes are a 4 by 4 RGB 565 image at 2 bytes per pixel, so every pixel reads 0xFFFF.
  std::memset(owned->GetPixels(), 0xFF, 32);
  cLAYER* out = Layer()->SetFlash(1000, kFlashOut | kFlashStop, Solid(4, 4, 0xFFFFFF), nullptr);
  cLAYER* in = Layer()->SetFlash(1000, kFlashIn | kFlashStop, owned, nullptr);
  in->AddOwnedBlock(owned);
  in->X = 10;
  // The kind is checked before each frame, so the fading-out flash must still be a flash going
  // into all 16 frames. Afterwards it is hidden and done. The fading-in flash instead becomes a
  // still picture layer that keeps its owned picture, which still draws 0xFFFF at (11,1).
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(out->Kind, kLayerFlash) << i;
    time_.Advance(2);
    Frame();
  }
  EXPECT_TRUE(out->State & kLayerHidden);
  EXPECT_TRUE(out->State & kLayerDone);
  EXPECT_EQ(in->Kind, kLayerPicture);
  EXPECT_TRUE(in->State & kLayerDone);
  EXPECT_EQ(in->Content, owned);
  Frame();
  EXPECT_EQ(PixelAt(11, 1), 0xFFFF);
}

// When the only layer is hidden, no page is built and nothing is drawn. After a visible 8 by 6
// button at (30,20) is added and a redraw is flagged, the page starts at that button. It leaves x
// 29 empty and answers hit tests with the button's id 4.
TEST_F(LayerTest, OwnPagesCoverTheVisibleLayersOnly) {
  cTASK* cached = list_->NewTask(kTaskOwnPage, nullptr, nullptr, nullptr, nullptr, nullptr);
  cLAYER* hidden = cached->NewLayer()->SetPicture(Solid(8, 8, 0xFFFFFF));
  hidden->State |= kLayerHidden;
  Frame();
  EXPECT_EQ(cached->OwnPage, nullptr);
  EXPECT_EQ(PixelAt(2, 2), 0);
  cLAYER* shown = cached->NewLayer()->SetButton(4, Solid(8, 6, 0x00FF00), nullptr, nullptr);
  shown->X = 30, shown->Y = 20;
  cached->Flags |= kTaskRedrawOwnPage;
  Frame();
  ASSERT_NE(cached->OwnPage, nullptr);
  EXPECT_EQ(cached->OwnPageX, 30);
  EXPECT_EQ(cached->OwnPageY, 20);
  EXPECT_EQ(PixelAt(33, 22), Packed(0x00FF00));
  EXPECT_EQ(back_->HitTest(33, 22), 4u);  // the page keeps its layers' ids
  EXPECT_EQ(PixelAt(29, 22), 0);
}

// After two frames with the pointer over the button, it becomes the tooltip layer at the button's
// X, 20. The scan right from x 30 finds the first pixel in the fill colour. The pixel before it is
// the black border, and the one before that is the white ring. Moving away clears the tooltip.
TEST_F(LayerTest, AHoveredLayerShowsItsTooltip) {
  cLAYER* button = Layer()->SetButton(5, Solid(10, 10, 0x00FF00), nullptr, nullptr);
  button->X = 20, button->Y = 20;
  button->Tooltip = "Tip";
  Frame();
  Move(25, 25);
  Frame();
  Frame();
  EXPECT_EQ(list_->TooltipLayer, button);
  EXPECT_EQ(list_->TooltipX, 20);
  // Right of the picture (the automatic side near the left edge), in its fill colour inside a white ring.
  int32_t firstFill = -1;
  for (int32_t x = 30; x < 80 && firstFill < 0; ++x) {
    if (PixelAt(x, 26) == Packed(0xFFD5BF)) firstFill = x;
  }
  ASSERT_GT(firstFill, 30);
  EXPECT_EQ(PixelAt(firstFill - 1, 26), Packed(0));         // the border
  EXPECT_EQ(PixelAt(firstFill - 2, 26), Packed(0xFFFFFF));  // the white ring
  Move(100, 100);
  Frame();
  Frame();
  EXPECT_EQ(list_->TooltipLayer, nullptr);
}

// The bank is written to a folder named after the process id. Entry 0 holds a picture and entry 1
// a two-frame list. Asking again returns the same cached pointer. A frame index past the end gives
// null but keeps the list cached. The missing entry 7 adds nothing, so the cache holds 2 entries.
// DeleteTask frees the cache, and task_ is nulled.
TEST_F(LayerTest, ATasksPictureCacheKeepsEntriesAndGivesFrames) {
  const auto folder = std::filesystem::temp_directory_path() / ("task_cache_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "CACHE.QRX").string();
  cPICDATA* picture = Solid(4, 4, 0xFFFFFF);
  cPICLINK* list = List({Solid(2, 2, 0x0000FF), Solid(2, 2, 0x00FF00)});
  {
    cBANKMAKE maker(path.c_str(), 0);
    ASSERT_EQ(maker.SetEntry(0, picture, 0, 0, 0), 1u);
    ASSERT_EQ(maker.SetEntry(1, list, 0, 0, 0), 1u);
    ASSERT_EQ(maker.Save(), 1u);
  }
  {
    cBANKREAD bank(path.c_str());
    auto* first = static_cast<cPICDATA*>(task_->GetPicture(&bank, 0, -1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width, 4u);
    EXPECT_EQ(task_->GetPicture(&bank, 0, -1), first);
    auto* cached = static_cast<cPICLINK*>(task_->GetPicture(&bank, 1, -1));
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->FrameCount, 2u);
    EXPECT_EQ(task_->GetPicture(&bank, 1, 1), cached->Frame(1));
    EXPECT_EQ(task_->GetPicture(&bank, 1, 2), nullptr);  // past the end, the list stays cached
    EXPECT_EQ(task_->Pictures.size(), 2u);
    EXPECT_EQ(task_->GetPicture(&bank, 7, -1), nullptr);
    list_->DeleteTask(task_);  // frees the cache
    task_ = nullptr;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
