// The server's game events on the board's lots and cells: prices, a new level with the owner's counts, a
// lot that loses its owner (announced once), a lot given away, a cell that gains a player; lots and cells
// outside the board change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board_objects_fixture.h"
#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/play/game_events.h"
#include "client/players/player.h"
#include "client/world/character_events.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/map_cells.h"

namespace {

using client::cBUILDIN;
using client::cPLAYER;
using client::test::cBoardObjects;

cPLAYER* Seat(client::cGameWorld& world, int32_t seat, const char* name = "P") {
  auto* player = new cPLAYER(0, 1, 1, 0, 0, name);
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

TEST(LotEventsTest, ASoldAuctionIsAnnouncedWithSellerBuyerPriceAndItem) {
  // The auction starts as a lot (12), a tool (13) or a card (14).
  for (const uint8_t startKind : {12, 13, 14}) {
    cBoardObjects board("auction_sold", 12, 12);
    board.world().LoadStaticTables();
    cPLAYER* seller = Seat(board.world(), 1, "Ann");
    cPLAYER* buyer = Seat(board.world(), 2, "Bob");
    for (cPLAYER* p : {seller, buyer}) {
      std::fill(std::begin(p->Block.CardSlots), std::end(p->Block.CardSlots), -1);
      std::fill(std::begin(p->Block.ToolSlots), std::end(p->Block.ToolSlots), -1);
    }
    cBUILDIN* lot = board.PlaceLot(1, 1, 2, 0, 1, "Alpha");
    client::LinkLotChains(12);
    seller->Block.ToolSlots[0] = 6;
    seller->Block.CardSlots[0] = 4;
    const int32_t item = startKind == 12 ? static_cast<int32_t>(lot->ObjectIndex) : 0;
    Apply(startKind, 1, 0, 300, item);
    ASSERT_TRUE(board.Notes().empty());
    Apply(19, 1, 0, 2, 4500);  // slot 0 sold to seat 2 for 4500

    std::string name = "Alpha";
    if (startKind == 13) name = localserver::RuleText(board.world().Tools[6].Name);
    if (startKind == 14) name = localserver::RuleText(board.world().Cards[4].Name);
    const std::vector<std::string> notes = board.Notes();
    ASSERT_EQ(notes.size(), 1u) << int{startKind};
    const std::string format = client::test::Big5("%s拍賣結果：%s\n以%d\n買入 %s");
    char want[256];
    std::snprintf(want, sizeof want, format.c_str(), "Ann", "Bob", 4500, name.c_str());
    EXPECT_EQ(notes[0], want) << int{startKind};
    EXPECT_EQ(seller->AuctionSlots[0].Kind, -1);
  }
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
