// Lots that change hands outside a sale: put up for auction, given back when the player who holds the
// auction leaves play, and confiscated from a player who goes bankrupt; the owners' counts follow.
#include <gtest/gtest.h>

#include "board_objects_fixture.h"
#include "client/board/lot.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "localserver/economy/auctions.h"

namespace {

using client::cBUILDIN;
using client::cPLAYER;
using client::test::cBoardObjects;

// Creates a player, records its seat and stores it in the world's seat table at that index, so
// lookups by seat number find it.
cPLAYER* Seat(client::cGameWorld& world, int32_t seat) {
  auto* player = new cPLAYER(0, 1, 1, 0, 0, "P");
  player->Seat = seat;
  world.SeatPlayers[static_cast<size_t>(seat)] = player;
  return player;
}

// Holds the four per-player counters the tests check, so one assertion can compare them through
// the defaulted equality.
struct sCounts {
  int32_t Lots, Floors, ChainStores, Parks;
  bool operator==(const sCounts&) const = default;
};

// Reads lots owned, house floors, level-9 count and level-10 count, in that order.
sCounts CountsOf(const cPLAYER& player) {
  return {player.LotsOwned, player.HouseFloors, player.Level9Count, player.Level10Count};
}

TEST(LotAuctionTest, ALotPutUpTakesTheFirstFreeSlotAndLeavesItsOwnersCounts) {
  cBoardObjects board("lot_auction", 12, 12);
  cPLAYER* owner = Seat(board.world(), 2);
  cBUILDIN* house = board.PlaceLot(1, 1, 3, 0, 2);
  cBUILDIN* store = board.PlaceLot(3, 3, 9, 0, 2);
  cBUILDIN* park = board.PlaceLot(5, 5, 10, 0, 2);
  client::LinkLotChains(12);
  // Seat 2 starts with three lots. The level-3 house gives three floors, and the level-9 store and
  // level-10 park add one each.
  ASSERT_EQ(CountsOf(*owner), (sCounts{3, 3, 1, 1}));
  // Slot 0 already holds a tool auction, so the house must go to the next free slot. The fields
  // run kind, item, time left, price, bid, bidder, owner.
  owner->AuctionSlots[0] = {localserver::kAuctionKindTool, 4, 20, 10, 0, -1, 2};

  // A return of 1 marks success, not the slot index. The new slot starts with no bid and no
  // bidder, and the seller's seat is its owner.
  EXPECT_EQ(owner->PutLotUpForAuction(house, 5000), 1);
  const localserver::sAuctionSlot& slot = owner->AuctionSlots[1];
  EXPECT_EQ(slot.Kind, localserver::kAuctionKindLot);
  EXPECT_EQ(slot.Item, static_cast<int32_t>(house->ObjectIndex));
  EXPECT_EQ(slot.TimeLeft, 20);
  EXPECT_EQ(slot.Price, 5000);
  EXPECT_EQ(slot.Bid, 0);
  EXPECT_EQ(slot.Bidder, -1);
  EXPECT_EQ(slot.Owner, 2);
  // The house leaves the owner's counts: one lot fewer and its three floors gone, while the store
  // and park counts stay.
  EXPECT_EQ(CountsOf(*owner), (sCounts{2, 0, 1, 1}));
  // The lot becomes unowned with only the auction sign set. It keeps its level and is drawn with
  // the unowned frame.
  EXPECT_EQ(house->StateFlags, cBUILDIN::kAuctionSign);
  EXPECT_EQ(house->Owner, -1);
  EXPECT_EQ(house->Level, 3u);
  ASSERT_NE(house->SignLayer, nullptr);
  EXPECT_EQ(house->BuildingLayer->Content, house->Building.ListFrame(0));

  // The store fills slot 2 and takes the level-9 count from 1 to 0.
  EXPECT_EQ(owner->PutLotUpForAuction(store, 100), 1);
  EXPECT_EQ(CountsOf(*owner), (sCounts{1, 0, 0, 1}));
  // Three slots in use: the park stays with its owner and nothing changes.
  EXPECT_EQ(owner->PutLotUpForAuction(park, 100), 0);
  EXPECT_EQ(park->Owner, 2);
  EXPECT_EQ(park->StateFlags, 0u);
  EXPECT_EQ(park->SignLayer, nullptr);
  EXPECT_EQ(CountsOf(*owner), (sCounts{1, 0, 0, 1}));
  EXPECT_EQ(owner->AuctionSlots[0].Kind, localserver::kAuctionKindTool);
  // A null lot is refused as well.
  EXPECT_EQ(owner->PutLotUpForAuction(nullptr, 100), 0);
}

TEST(LotAuctionTest, LeavingPlayGivesAuctionedLotsBackAndBankruptcyTakesTheLand) {
  cBoardObjects board("lot_leaving", 12, 12);
  client::cGameWorld& world = board.world();
  cPLAYER* bidder = Seat(world, 0);
  cPLAYER* seller = Seat(world, 1);
  cPLAYER* leaver = Seat(world, 2);
  cPLAYER* gone = Seat(world, 3);
  // Seat 3 is out of play, so its auctioned lot has no seller to return to.
  gone->InGame = 0;
  world.LocalPlayer = leaver;
  bidder->Block.Cash = 100;
  cBUILDIN* toSeller = board.PlaceLot(1, 1, 4, 0, -1);
  cBUILDIN* toNobody = board.PlaceLot(3, 3, 9, 0, -1);
  cBUILDIN* sellerGone = board.PlaceLot(5, 5, 2, 0, -1);
  cBUILDIN* kept = board.PlaceLot(7, 7, 1, 0, 2);
  cBUILDIN* bidders = board.PlaceLot(9, 9, 1, 0, 0);
  // The three auctioned lots are put under the sign and redrawn, so each starts with a sign layer
  // that leaving must clear.
  for (cBUILDIN* lot : {toSeller, toNobody, sellerGone}) {
    lot->StateFlags = cBUILDIN::kAuctionSign;
    lot->RefreshPictures();
  }
  // The leaver holds three lot auctions: one of a seller still playing, his own, and one of a seller gone.
  leaver->AuctionSlots[0] = {0, static_cast<int32_t>(toSeller->ObjectIndex), 5, 100, 700, 0, 1};
  leaver->AuctionSlots[1] = {0, static_cast<int32_t>(toNobody->ObjectIndex), 5, 100, 300, 0, 2};
  leaver->AuctionSlots[2] = {0, static_cast<int32_t>(sellerGone->ObjectIndex), 5, 100, 0, -1, 3};

  // Seat 0 bid 700 and 300 on the first two lots. Leaving refunds each bid, so 100 + 700 + 300
  // gives 1100, and only the lot whose seller still plays goes back.
  leaver->LeavePlay();
  EXPECT_EQ(toSeller->Owner, 1);
  // The level-4 house returns to seat 1 along with its four floors.
  EXPECT_EQ(CountsOf(*seller), (sCounts{1, 4, 0, 0}));
  for (cBUILDIN* lot : {toNobody, sellerGone}) EXPECT_EQ(lot->Owner, -1);
  // Neither the leaver nor the absent seat gains anything.
  EXPECT_EQ(CountsOf(*leaver), (sCounts{0, 0, 0, 0}));
  EXPECT_EQ(CountsOf(*gone), (sCounts{0, 0, 0, 0}));
  for (cBUILDIN* lot : {toSeller, toNobody, sellerGone}) {
    EXPECT_EQ(lot->StateFlags, 0u);
    EXPECT_EQ(lot->SignLayer, nullptr);
  }
  EXPECT_EQ(toSeller->BuildingLayer->Content, toSeller->Building.ListFrame(1));  // seat 1, team 0
  EXPECT_EQ(bidder->Block.Cash, 1100);
  // All of the leaver's slots are emptied.
  for (const auto& slot : leaver->AuctionSlots) EXPECT_EQ(slot.Kind, localserver::kAuctionEmpty);

  // Going bankrupt, every lot of the player becomes unowned and is redrawn; the others' stay.
  client::RemovePlayerAssets(leaver);
  // Only seat 2's lot changes, and the player is also taken out of play.
  EXPECT_EQ(kept->Owner, -1);
  EXPECT_EQ(kept->BuildingLayer->Content, kept->Building.ListFrame(0));
  EXPECT_EQ(toSeller->Owner, 1);
  EXPECT_EQ(bidders->Owner, 0);
  EXPECT_EQ(leaver->InGame, 0);
}

}  // namespace
