// Cell labels on the board task and the board-event queue with the world's event stamp and play step.
#include "client/board/cell_label.h"

#include <gtest/gtest.h>

#include <memory>

#include "board_objects_fixture.h"
#include "client/board/board_event_queue.h"
#include "client/board/board_view.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/protocol/game_records.h"

namespace {

using client::cCellLabel;
using client::test::cBoardObjects;

// Labels take ids in creation order from 100001 onward. Their layers are placed from the cell, the
// view origin (200, 82) and the shake (3, -2).
TEST(CellLabelTest, LayerFollowsTheGivenLayerHiddenAtTheCellsCorner) {
  cBoardObjects board("cell_labels", 10, 10);
  board.world().ViewX = 200;
  board.world().ViewY = 82;
  board.world().ShakeX = 3;
  board.world().ShakeY = -2;
  engine::cLAYER* first = board.task()->NewLayer();
  engine::cLAYER* second = board.task()->NewLayer();
  auto* numbered = new cCellLabel(3, 5, first, 42, nullptr);
  auto* texted = new cCellLabel(4, 6, nullptr, 7, "A text longer than the field");
  EXPECT_EQ(numbered->Id, 100001u);
  EXPECT_EQ(texted->Id, 100002u);
  EXPECT_EQ(board.world().CellLabels.List.Count(), 2u);

  ASSERT_NE(numbered->Layer, nullptr);
  // A label given a layer is inserted just after that layer, so it lands between first and second.
  // A label given a null layer goes last in the board's list.
  EXPECT_EQ(board.Position(numbered->Layer), board.Position(first) + 1);
  EXPECT_EQ(board.Position(second), board.Position(numbered->Layer) + 1);
  EXPECT_EQ(board.Position(texted->Layer), static_cast<int>(board.Layers().size()) - 1);
  EXPECT_TRUE(numbered->Layer->State & engine::kLayerHidden);
  EXPECT_TRUE(numbered->Layer->State & engine::kLayerClipped);
  EXPECT_EQ(numbered->Layer->ControlId, numbered->Id);
  // (x*80 - 80 + 80, y*41 - 41 + 41) less the shake and the view's origin.
  EXPECT_EQ(numbered->Layer->X, 3 * 80 - 3 - 200);
  // For cell y = 5: 205 + 2 - 82 = 125.
  EXPECT_EQ(numbered->Layer->Y, 5 * 41 + 2 - 82);
  EXPECT_EQ(numbered->Layer->Kind, engine::kLayerNumber);
  EXPECT_EQ(numbered->Layer->NormalStyle, &board.world().LabelStyle);
  EXPECT_EQ(board.world().LabelStyle.StyleCode, 22);
  EXPECT_EQ(board.world().LabelStyle.Color2, 0xF7F7F7);
  EXPECT_EQ(texted->Layer->Kind, engine::kLayerText);
  // The text is cut to its first 15 characters.
  EXPECT_STREQ(static_cast<const char*>(texted->Layer->Content), "A text longer t");

  EXPECT_EQ(client::FindCellLabel(100002), texted);
  EXPECT_EQ(client::FindCellLabel(100003), nullptr);
  const size_t layers = board.Layers().size();
  // Deleting a label removes both its layer and its list entry, so the lookup fails afterwards.
  delete numbered;
  EXPECT_EQ(board.Layers().size(), layers - 1);
  EXPECT_EQ(board.world().CellLabels.List.Count(), 1u);
  EXPECT_EQ(client::FindCellLabel(100001), nullptr);
  // The world's reset frees the rest and starts the ids again.
  board.world().Reset();
  EXPECT_EQ(board.world().CellLabels.List.Count(), 0u);
  EXPECT_EQ(board.world().CellLabels.NextId, 100000u);
}

// With no board task the label gets no layer. It still takes the first id of a fresh world.
TEST(CellLabelTest, WithoutABoardALabelHasNoLayer) {
  client::test::cBoardFolder folder("cell_labels_no_board");
  cCellLabel label(1, 1, nullptr, 0, nullptr);
  EXPECT_EQ(label.Layer, nullptr);
  EXPECT_EQ(label.Id, 100001u);
}

// Stamps run 0xFFFD, then 0xFFFE, then wrap.
TEST(BoardEventQueueTest, MovesTakeStampsInOrder) {
  client::test::cBoardFolder folder("board_events");
  client::cGameWorld& world = folder.world();
  world.EventStamp = 0xFFFD;
  world.BoardEvents = std::make_unique<client::cBoardEventQueue>();
  client::cBoardEventQueue& queue = *world.BoardEvents;
  // The order's fields land as A = -5, X = 300, Seat = 4, and Kind = 12, which is also copied into
  // KindCopy.
  const localserver::sBoardOrder8 walk{-5, 300, 4, 12};
  client::sCharacterEvent* a = queue.QueueMove(walk);
  client::sCharacterEvent* b = queue.QueueMove({7, -2, 9, 13});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Kind, 12);
  EXPECT_EQ(a->KindCopy, 12);
  EXPECT_EQ(a->Seat, 4);
  EXPECT_EQ(a->A, -5);
  EXPECT_EQ(a->X, 300);
  EXPECT_EQ(a->Step, 0xFFFD);
  // The stamp after 0xFFFE is 0.
  EXPECT_EQ(b->Step, 0xFFFE);
  EXPECT_EQ(world.EventStamp, 0);

  // Clearing the queue leaves both ends null.
  queue.Clear();
  EXPECT_EQ(queue.Head(), nullptr);
  EXPECT_EQ(queue.Tail(), nullptr);
  queue.QueueMove(walk);  // freed with the world
}

}  // namespace
