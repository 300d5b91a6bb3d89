// Task transitions: fades, the colour cover, slides and fly-ins, the snapshot behind a fading task, and the
// busy cursor while they run.
#include <gtest/gtest.h>

#include <vector>

#include "engine/display/span_compositor.h"
#include "engine/tests/task_fixture.h"

namespace {

using namespace engine;
using engine::test::TaskFixture;

class TaskTransitionTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    task_ = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  cLAYER* Layer() { return task_->NewLayer(); }

  cTASK* task_ = nullptr;
};

TEST_F(TaskTransitionTest, AFadeOutRunsItsStepsAndEnds) {
  Layer()->SetBox(0, 0, 40, 40, 0, 0xFFFFFF);
  Frame();
  task_->FadeOut(10);
  std::vector<uint16_t> shown;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(task_->Transition, kTransitionFadeOut) << i;
    Frame();
    shown.push_back(PixelAt(5, 5));
  }
  EXPECT_EQ(task_->Transition, kTransitionNone);
  EXPECT_TRUE(task_->Flags & kTaskTransitionEnded);
  EXPECT_EQ(mouse_->busyCount, 1);  // the busy cursor while a transition runs
  // The white box's fill over the black ground at level 255: the fine blend of fills, just short of white.
  EXPECT_EQ(shown.front(), BlendByLevelTab(0, Packed(0xFFFFFF), 255));
  EXPECT_LT(shown.back() & 0x1F, 2);  // level 1 of 255
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i] & 0x1F, shown[i - 1] & 0x1F);
  ASSERT_NE(task_->OwnPage, nullptr);  // drawn through a page of its own while fading
  Frame();
  EXPECT_EQ(task_->OwnPage, nullptr);  // released one frame after the end
  EXPECT_EQ(mouse_->busyCount, 0);
  EXPECT_TRUE(mouse_->MouseWaitEventObj->flags & kEventEnabled);
  EXPECT_EQ(PixelAt(5, 5), Packed(0xFFFFFF));
}

TEST_F(TaskTransitionTest, AColourFadeCoversTheWholePage) {
  Layer()->SetBox(0, 0, 40, 40, 0, 0x0000FF);
  Frame();
  task_->FadeOutToColour(4, 0xFFFFFF);
  std::vector<uint16_t> far;
  for (int i = 0; i < 4; ++i) {
    Frame();
    far.push_back(PixelAt(100, 100));
  }
  EXPECT_LT(far.front() & 0x1F, 2);  // level 1 over black
  EXPECT_GE(far.back() & 0x1F, 0x1E);
  for (size_t i = 1; i < far.size(); ++i) EXPECT_GE(far[i] & 0x1F, far[i - 1] & 0x1F);
  EXPECT_EQ(list_->CoverColour, 0xFFFFFFu);
  Frame();
  EXPECT_EQ(list_->CoverLevel, -1);
  EXPECT_EQ(PixelAt(100, 100), 0);
}

TEST_F(TaskTransitionTest, SlidesEndWhereTheTaskIs) {
  Layer()->SetBox(10, 10, 20, 20, 0, 0xFFFFFF);
  task_->FlyIn(4, kFlyLeft);
  EXPECT_EQ(task_->StartDx, -30);  // from just off the left edge
  EXPECT_EQ(task_->EndDx, 0);
  EXPECT_EQ(task_->TransitionColour, 50u);
  Frame();
  EXPECT_EQ(PixelAt(15, 15), 0);
  Frames(3);
  EXPECT_EQ(task_->Transition, kTransitionNone);
  EXPECT_EQ(PixelAt(15, 15), Packed(0xFFFFFF));

  task_->MoveBy(4, 50, 0);
  EXPECT_EQ(task_->X, 50);  // moved at once, drawn sliding from the old place
  Frame();
  EXPECT_EQ(PixelAt(15, 15), Packed(0xFFFFFF));
  Frames(3);
  EXPECT_EQ(PixelAt(15, 15), 0);
  EXPECT_EQ(PixelAt(65, 15), Packed(0xFFFFFF));

  task_->FlyIn(4, kFlyOut | kFlyBottom);
  EXPECT_EQ(task_->EndDy, kHeight - 10);
  EXPECT_EQ(task_->TransitionColour, 150u);
  Frames(4);
  EXPECT_EQ(PixelAt(65, 15), 0);  // gone below the page
}

TEST_F(TaskTransitionTest, AFadeOverASnapshotShowsTheScreenBehindUntilItEnds) {
  Layer()->SetBox(0, 0, kWidth, kHeight, 0, 0x00FF00);
  Frame();
  cTASK* dialog = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  dialog->NewLayer()->SetBox(20, 20, 20, 20, 0, 0x0000FF);
  dialog->FadeInOverSnapshot(3);
  list_->DeleteTask(task_);  // the screen behind goes: the snapshot stands in for it
  task_ = nullptr;
  Frame();
  ASSERT_NE(list_->Snapshot, nullptr);
  EXPECT_FALSE(list_->RootLayer->State & kLayerHidden);
  Frame();
  EXPECT_EQ(PixelAt(5, 5), Packed(0x00FF00));
  Frame();
  EXPECT_EQ(dialog->Transition, kTransitionNone);
  Frame();
  EXPECT_EQ(list_->Snapshot, nullptr);  // no longer wanted: dropped
  EXPECT_TRUE(list_->RootLayer->State & kLayerHidden);
  EXPECT_EQ(PixelAt(5, 5), 0);
  EXPECT_EQ(PixelAt(25, 25), Packed(0x0000FF));
}

}  // namespace
