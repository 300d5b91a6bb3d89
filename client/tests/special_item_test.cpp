// Special items on the board: their layer placed against the view, ordered against the lots of the cells
// around them on the map's grid, and shown or hidden.
#include "client/board/special_item.h"

#include <gtest/gtest.h>

#include "board_objects_fixture.h"
#include "client/board/board_view.h"
#include "client/board/lot.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "mapdoc/list_objects.h"

namespace {

using client::cBUILDIN;
using client::cSPEITEM;
using client::test::cBoardObjects;

TEST(SpecialItemTest, OnTheLastColumnTheNextRowsFirstCellIsNoNeighbour) {
  cBoardObjects board("special_item_edge", 10, 10);
  // (9, 3) is on the last column: its cell index + 1 is (0, 4), which the cell index alone would take for
  // the neighbour (11, 3) in front of it, and would put the item before that lot, behind the other.
  cBUILDIN* nextRow = board.PlaceLot(0, 4, 1, 0, -1);
  cBUILDIN* behind = board.PlaceLot(8, 2, 1, 0, -1);
  auto* item = new cSPEITEM(0, 9, 3, 0, 0, "Flag");
  board.world().ViewX = 80;
  item->PlaceLayer(board.task()->NewLayer());
  const int at = board.Position(item->Layer);
  EXPECT_EQ(at, board.Position(behind->BuildingLayer) + 1);
  EXPECT_GT(at, board.Position(nextRow->BuildingLayer));
  EXPECT_EQ(item->Layer->Kind, engine::kLayerButton);
  EXPECT_EQ(item->Layer->ControlId, item->Id);
  EXPECT_EQ(item->Layer->X, 9 * 80 - 80 - 80);
  EXPECT_EQ(item->Layer->Y, 3 * 41 - 41);
  EXPECT_TRUE(item->Layer->State & engine::kLayerClipped);

  // On the last row and column, and at x 0 in front of a lot, the item still orders against its lots.
  cBUILDIN* corner = board.PlaceLot(8, 8, 1, 0, -1);
  auto* bottom = new cSPEITEM(0, 9, 9, 0, 0, "Gate");
  bottom->PlaceLayer(board.task()->NewLayer());
  EXPECT_EQ(board.Position(bottom->Layer), board.Position(corner->BuildingLayer) + 1);
  auto* edge = new cSPEITEM(0, 0, 2, 0, 0, "Box");
  edge->PlaceLayer(board.task()->NewLayer());
  EXPECT_EQ(board.Position(edge->Layer) + 1, board.Position(nextRow->BuildingLayer));
}

TEST(SpecialItemTest, HiddenByItsRecordAndShownOrHiddenLater) {
  cBoardObjects board("special_item_visible", 10, 10);
  auto* item = new cSPEITEM(0, 3, 3, mapdoc::cSPEITEM::kFlagHidden, 0, "Hidden");
  item->PlaceLayer(board.task()->NewLayer());
  EXPECT_EQ(item->Visible, 0u);
  EXPECT_TRUE(item->Layer->State & engine::kLayerHidden);
  item->SetVisible(1);
  EXPECT_EQ(item->Visible, 1u);
  EXPECT_FALSE(item->Layer->State & engine::kLayerHidden);
  item->SetVisible(2);
  EXPECT_EQ(item->Visible, 0u);
  EXPECT_TRUE(item->Layer->State & engine::kLayerHidden);
  // The item takes its layer with it.
  const size_t layers = board.Layers().size();
  delete item;
  EXPECT_EQ(board.Layers().size(), layers - 1);
}

}  // namespace
