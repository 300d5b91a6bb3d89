// The server's game events on the board's lots and cells: prices, a new level with the owner's counts, a
// lot that loses its owner (announced once), a lot given away, a cell that gains a player; lots and cells
// outside the board change nothing.
#include <gtest/gtest.h>

#include "board_objects_fixture.h"
#include "client/board/lot.h"
#include "client/map/board_map.h"
#include "client/play/game_events.h"
#include "client/players/character_events.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "mapdoc/map_cells.h"

namespace {

using client::cBUILDIN;
using client::cPLAYER;
using client::test::cBoardObjects;

cPLAYER* Seat(client::cGameWorld& world, int32_t seat) {
  auto* player = new cPLAYER(0, 1, 1, 0, 0, "P");
  player->Seat = seat;
  world.SeatPlayers[static_cast<size_t>(seat)] = player;
  return player;
}

void Apply(uint8_t kind, uint8_t seat, int8_t sub, int32_t v, int32_t w) {
  client::sCharacterEvent node;
  node.KindCopy = kind;
  node.Seat = seat;
  node.F2 = static_cast<uint8_t>(sub);
  node.A = v;
  node.B = w;
  client::ApplyGameEvent(node);
}

TEST(LotEventsTest, PricesLevelsOwnersAndGifts) {
  cBoardObjects board("lot_events", 12, 12);
  cPLAYER* owner = Seat(board.world(), 1);
  Seat(board.world(), 2);
  cBUILDIN* lot = board.PlaceLot(1, 1, 3, 0, 1);
  client::LinkLotChains(12);
  const auto index = static_cast<int32_t>(lot->ObjectIndex);
  ASSERT_EQ(owner->HouseFloors, 3);

  Apply(66, 0, -1, index, 7000);
  Apply(67, 0, -1, index, 800);
  Apply(68, 0, -1, index, 900);
  EXPECT_EQ(lot->LandPrice, 7000u);
  EXPECT_EQ(lot->FineBase, 800u);
  EXPECT_EQ(lot->BuildCost, 900u);

  Apply(69, 0, 9, index, -1);  // a chain store counts as one
  EXPECT_EQ(lot->Level, 9u);
  EXPECT_EQ(owner->HouseFloors, 0);
  EXPECT_EQ(owner->Level9Count, 1);
  Apply(69, 0, 11, index, -1);  // beyond the highest level: nothing
  EXPECT_EQ(lot->Level, 9u);

  Apply(31, 1, 2, index, 0);  // given to seat 2, pending
  EXPECT_EQ(lot->Owner, -1);
  EXPECT_EQ(lot->ReservationSeat, 2);
  EXPECT_NE(lot->StateFlags & cBUILDIN::kReservationSign, 0u);
  EXPECT_EQ(owner->LotsOwned, 0);

  Apply(70, 0, 0, index, -1);  // the pending gift goes with the owner
  EXPECT_EQ(lot->StateFlags & cBUILDIN::kReservationSign, 0u);
  EXPECT_EQ(lot->ReservationSeat, -1);

  // Lots that are not on the board.
  for (uint8_t kind : {66, 67, 68, 69, 70, 31}) Apply(kind, 1, 2, 99999, 5);
  Apply(66, 0, -1, -1, 5);
  EXPECT_EQ(lot->LandPrice, 7000u);
}

TEST(LotEventsTest, ACellGainsAPlayerInsideTheMapOnly) {
  cBoardObjects board("cell_events", 12, 12);
  client::cZANDMAP& map = *board.world().Map;
  const uint32_t before = map.MapSym[5];
  Apply(99, 0, 0, 5, 0);
  EXPECT_EQ(map.MapSym[5], before + mapdoc::sMapSymCell::kPlayerUnit);
  const std::vector<uint32_t> cells = map.MapSym;
  Apply(99, 0, 0, static_cast<int32_t>(cells.size()), 0);
  Apply(99, 0, 0, -1, 0);
  EXPECT_EQ(map.MapSym, cells);
}

}  // namespace
