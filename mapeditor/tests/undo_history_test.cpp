// The snapshot ring: ten undoable steps of eleven, redo of the present state, and exact cell words.
#include "mapeditor/map_window/undo_history.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/display/page.h"
#include "mapdoc/map_document.h"

namespace mapeditor {
namespace {

// A map whose cells are all `state` (data) and state + 1000 (sym): a state readable from any cell.
class UndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    map_.grid = {4, 4};
    Set(0);
    page_.reset(engine::cPAGE::CreateOffscreen(8, 4, 0, nullptr));
    ASSERT_NE(page_, nullptr);
  }
  void Set(uint32_t state) {
    map_.mapData.assign(map_.grid.CellCount(), state);
    map_.mapSym.assign(map_.grid.CellCount(), state + 1000);
    if (page_) page_->Memory[0] = static_cast<uint8_t>(state);
  }
  // The state every cell and the picture agree on, or -1.
  int State() const {
    const uint32_t state = map_.mapData[0];
    for (size_t i = 0; i < map_.mapData.size(); ++i) {
      if (map_.mapData[i] != state || map_.mapSym[i] != state + 1000) return -1;
    }
    return page_->Memory[0] == static_cast<uint8_t>(state) ? static_cast<int>(state) : -1;
  }
  // Records a step and makes the edit that follows it.
  void Edit(uint32_t state) {
    ring_.Record(map_, page_.get());
    Set(state);
  }

  mapdoc::cZANDMAP map_;
  std::unique_ptr<engine::cPAGE> page_;
  cUndoRing ring_;
};

TEST_F(UndoTest, ElevenStepsTenUndo) {
  for (uint32_t step = 1; step <= 11; ++step) Edit(step);
  EXPECT_EQ(ring_.history.undoCount, 10u);
  for (int expected = 10; expected >= 1; --expected) {
    ASSERT_EQ(ring_.Undo(map_, page_.get()), 1);
    EXPECT_EQ(State(), expected);
  }
  EXPECT_EQ(ring_.Undo(map_, page_.get()), 0);
  EXPECT_EQ(State(), 1);
  EXPECT_EQ(ring_.history.redoCount, 10u);
  for (int expected = 2; expected <= 11; ++expected) {
    ASSERT_EQ(ring_.Redo(map_, page_.get()), 1);
    EXPECT_EQ(State(), expected);
  }
  EXPECT_EQ(ring_.Redo(map_, page_.get()), 0);
}

TEST_F(UndoTest, UndoKeepsThePresentRedoable) {
  Edit(5);
  Edit(6);
  ASSERT_EQ(ring_.Undo(map_, page_.get()), 1);
  EXPECT_EQ(State(), 5);
  ASSERT_EQ(ring_.Undo(map_, page_.get()), 1);
  EXPECT_EQ(State(), 0);
  ASSERT_EQ(ring_.Redo(map_, page_.get()), 1);
  ASSERT_EQ(ring_.Redo(map_, page_.get()), 1);
  EXPECT_EQ(State(), 6);
  // A new step after an undo drops what could be redone.
  ring_.Undo(map_, page_.get());
  Edit(7);
  EXPECT_EQ(ring_.history.redoCount, 0u);
  EXPECT_EQ(ring_.Redo(map_, page_.get()), 0);
  ring_.Undo(map_, page_.get());
  EXPECT_EQ(State(), 5);
}

TEST_F(UndoTest, ClearLeavesTheMapAndForgetsTheSteps) {
  Edit(1);
  Edit(2);
  ring_.Clear();
  EXPECT_EQ(ring_.Undo(map_, page_.get()), 0);
  EXPECT_EQ(State(), 2);
}

}  // namespace
}  // namespace mapeditor
