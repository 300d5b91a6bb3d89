// The task list's test fixture: engine objects in the game's order, SDL input pushed to the window.
#include "engine/tests/task_fixture.h"

#include <SDL.h>

#include <string>

#include "engine/base/heap_block.h"
#include "engine/display/message_hooks.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"
#include "platform/window_messages.h"

namespace engine::test {
namespace {

intptr_t Dispatch(void*, const platform::WindowMessage& message) {
  return cMESSAGE::Dispatch(message.window, message.message, message.wparam, message.lparam);
}

}  // namespace

void TaskFixture::SetUp() {
  std::string error;
  window_ = platform::Window::Create("tasks", kWidth, kHeight, &error);
  ASSERT_TRUE(window_) << error;
  clock_ = std::make_unique<cSYSEVENT>();
  keyboard_ = std::make_unique<cKEYBOARD>(window_.get());
  display_ = std::make_unique<cDISPLAY>(window_.get(), kWidth, kHeight, 16,
                                        kDisplayWindowed | kDisplayBackBuffer, nullptr);
  back_.reset(new cPAGE(display_.get(), kBufferBack));
  primary_.reset(new cPAGE(display_.get(), kBufferPrimary));
  mouse_ = std::make_unique<cMOUSE>();
  mouse_->Enable(1);
  font_ = std::make_unique<cFONT>(nullptr, nullptr);
  gDefaultFont = font_.get();
  list_ = std::make_unique<cTASKLIST>(kListNoTimer);
  Pump();
}

void TaskFixture::TearDown() {
  list_.reset();
  gDefaultFont = nullptr;
  font_.reset();
  mouse_.reset();
  primary_.reset();
  back_.reset();
  display_.reset();
  keyboard_.reset();
  clock_.reset();
  window_.reset();
  for (void* block : blocks_) {
    if ((*static_cast<uint32_t*>(block) & kTagMask) == kPicLinkTag) {
      FreePicLink(static_cast<cPICLINK*>(block));
    } else {
      FreePicData(static_cast<cPICDATA*>(block));
    }
  }
  EXPECT_EQ(gTaskListObj, nullptr);
  EXPECT_EQ(gPressedLayer, nullptr);
}

void TaskFixture::Pump() {
  platform::PumpWindowMessages(&Dispatch, nullptr);
  keyboard_->Poll();
}

void TaskFixture::Move(int32_t x, int32_t y) {
  pointerX_ = x, pointerY_ = y;
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = window_->Id();
  event.motion.x = x;
  event.motion.y = y;
  event.motion.state = mouse_->buttons & 1 ? SDL_BUTTON_LMASK : 0;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  Pump();
}

void TaskFixture::Button(uint8_t button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = window_->Id();
  event.button.button = button;
  event.button.clicks = 1;
  event.button.x = pointerX_;
  event.button.y = pointerY_;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  Pump();
}

void TaskFixture::Key(int scancode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = window_->Id();
  event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  Pump();
}

void TaskFixture::Frame() {
  list_->Frame();
  mouse_->Refresh();
}

cPICDATA* TaskFixture::Solid(uint32_t width, uint32_t height, uint32_t colour) {
  cPICDATA* picture = NewPicDataImage(kPicHeaderSize, width, height, PT_RGB_565);
  auto* pixels = reinterpret_cast<uint16_t*>(picture->GetPixels());
  const uint16_t value = Packed(colour);
  for (uint32_t i = 0; i < width * height; ++i) pixels[i] = value;
  blocks_.push_back(picture);
  return picture;
}

cPICLINK* TaskFixture::List(const std::vector<cPICDATA*>& frames) {
  cPICLINK* list =
      NewPicLink(kPicLinkHeaderSize, frames.data(), static_cast<uint32_t>(frames.size()), nullptr);
  blocks_.push_back(list);
  return list;
}

uint16_t TaskFixture::PixelAt(int32_t x, int32_t y) const {
  const auto* row = reinterpret_cast<const uint16_t*>(display_->GetSurfaceMemory(1) + y * back_->Pitch);
  return row[x];
}

uint16_t TaskFixture::Packed(uint32_t colour) {
  return static_cast<uint16_t>(ColorToPixel(PT_RGB_565, colour, nullptr));
}

}  // namespace engine::test
