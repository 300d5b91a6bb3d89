// The task list's test fixture: engine objects in the game's order, SDL input pushed to the window.
#include "engine/tests/task_fixture.h"

#include "engine/base/heap_block.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"

namespace engine::test {

void TaskFixture::SetUp() {
  // kDisplayBackBuffer gives the second page that PixelAt reads.
  Make(kWidth, kHeight, kDisplayWindowed | kDisplayBackBuffer);
  mouse_->Enable(1);
  font_ = std::make_unique<cFONT>(nullptr, nullptr);
  // The default font is set before the list is made, and cleared in TearDown before the font is
  // freed.
  gDefaultFont = font_.get();
  // kListNoTimer leaves frames to Frame alone, so tests decide exactly when each frame happens.
  list_ = std::make_unique<cTASKLIST>(kListNoTimer);
  Pump();
}

void TaskFixture::TearDown() {
  // The list goes first because its layers still point at the font and at the blocks freed below.
  list_.reset();
  gDefaultFont = nullptr;
  font_.reset();
  DisplayFixture::TearDown();
  for (void* block : blocks_) {
    // Blocks hold both pictures and picture lists. The tag in the first word decides which free
    // function applies.
    if ((*static_cast<uint32_t*>(block) & kTagMask) == kPicLinkTag) {
      FreePicLink(static_cast<cPICLINK*>(block));
    } else {
      FreePicData(static_cast<cPICDATA*>(block));
    }
  }
  EXPECT_EQ(gTaskListObj, nullptr);
  EXPECT_EQ(gPressedLayer, nullptr);
}

void TaskFixture::Move(int32_t x, int32_t y) {
  pointerX_ = x, pointerY_ = y;
  PushMove(x, y);
  Pump();
}

void TaskFixture::Button(uint8_t button, bool down) {
  PushButton(button, down, pointerX_, pointerY_);
  Pump();
}

void TaskFixture::Key(int scancode, bool down) {
  PushKey(scancode, down);
  Pump();
}

void TaskFixture::Frame() {
  list_->Frame();
  // Refreshed after the frame, so the id under the pointer comes from the page just drawn.
  mouse_->Refresh();
}

cPICDATA* TaskFixture::Solid(uint32_t width, uint32_t height, uint32_t colour) {
  cPICDATA* picture = NewPicDataImage(kPicHeaderSize, width, height, PT_RGB_565);
  auto* pixels = reinterpret_cast<uint16_t*>(picture->GetPixels());
  const uint16_t value = Packed(colour);
  for (uint32_t i = 0; i < width * height; ++i) pixels[i] = value;
  // Recorded so TearDown frees it after the list is gone.
  blocks_.push_back(picture);
  return picture;
}

cPICLINK* TaskFixture::List(const std::vector<cPICDATA*>& frames) {
  cPICLINK* list =
      NewPicLink(kPicLinkHeaderSize, frames.data(), static_cast<uint32_t>(frames.size()), nullptr);
  blocks_.push_back(list);
  return list;
}

uint16_t TaskFixture::Packed(uint32_t colour) {
  return static_cast<uint16_t>(ColorToPixel(PT_RGB_565, colour, nullptr));
}

}  // namespace engine::test
