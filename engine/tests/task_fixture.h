// The engine's objects as the game makes them (clock, keyboard, a page-flipping display, mouse, default font)
// with a task list whose frames the test runs, synthetic SDL input, and solid test pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/font.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "engine/tests/display_fixture.h"

namespace engine {
struct cPICLINK;
}

namespace engine::test {

class TaskFixture : public DisplayFixture {
 protected:
  static constexpr int32_t kWidth = 160, kHeight = 120;

  TaskFixture() : DisplayFixture(10000) {}
  void SetUp() override;
  void TearDown() override;

  // Input delivered at once; the pointer keeps its place between moves and clicks.
  void Move(int32_t x, int32_t y);
  void Button(uint8_t button, bool down);
  void Key(int scancode, bool down);
  // One frame of the task list; afterwards the mouse reads the id under the pointer from what was shown.
  void Frame();
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  // A width x height picture of one colour value (freed with the fixture).
  cPICDATA* Solid(uint32_t width, uint32_t height, uint32_t colour);
  // A picture list of copies of the given pictures (freed with the fixture).
  cPICLINK* List(const std::vector<cPICDATA*>& frames);
  // The back page's pixel, and a colour value as that pixel.
  uint16_t PixelAt(int32_t x, int32_t y) const { return BufferPixel(1, x, y); }
  static uint16_t Packed(uint32_t colour);

  std::unique_ptr<cFONT> font_;
  std::unique_ptr<cTASKLIST> list_;
  int32_t pointerX_ = 0, pointerY_ = 0;
  std::vector<void*> blocks_;
};

}  // namespace engine::test
