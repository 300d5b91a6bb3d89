// Auctions of lots, tools and cards: putting up, bids within what the bidder holds, the settlement after 20
// game hours with a bidder, cancelling, a seller who leaves and a bidder who goes bankrupt.
#include "localserver/economy/auctions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "economy_fixture.h"
#include "localserver/game/game_end.h"
#include "localserver/world/board_objects.h"

namespace localserver {
namespace {

using economy_test::OfKind;
using economy_test::Order2;
using economy_test::ServerTransaction;

class AuctionsTest : public economy_test::EconomyGame {
 protected:
  int32_t Slot(const cBUILDIN& lot) { return static_cast<int32_t>(lot.ObjectIndex); }
  const sAuctionSlot& Auction(int seat, int index) {
    return Player(seat).AuctionSlots[static_cast<size_t>(index)];
  }
  // What a refused request must leave as it was: every player's block and auction slots, and the lots'
  // owners and marks.
  std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> bytes;
    auto keep = [&bytes](const void* data, size_t size) {
      const auto* begin = static_cast<const uint8_t*>(data);
      bytes.insert(bytes.end(), begin, begin + size);
    };
    for (const cPLAYER* player = gGameState->PlayerList.Head(); player; player = player->Next()) {
      keep(&player->PlayerBlock, sizeof(player->PlayerBlock));
      keep(player->AuctionSlots.data(), sizeof(player->AuctionSlots));
    }
    for (const cBUILDIN* lot = gGameState->LotList.Head(); lot; lot = lot->Next()) {
      keep(&lot->Owner, sizeof(lot->Owner));
      keep(&lot->MarkFlags, sizeof(lot->MarkFlags));
    }
    return bytes;
  }
  std::vector<room_test::SentRecord> Sales(const std::vector<room_test::SentRecord>& records) {
    std::vector<room_test::SentRecord> sales;
    for (const auto& record : records) {
      if (record.kind == 17 && record.bytes[2] == 19) sales.push_back(record);
    }
    return sales;
  }
};

TEST_F(AuctionsTest, LotsArePutUpIntoFreeSlotsOnly) {
  cBUILDIN& first = OwnedLot(1, 3, 0);
  cBUILDIN& special = OwnedLot(1, 9, 1);
  cBUILDIN& third = OwnedLot(1, 10, 2);
  cBUILDIN& fourth = OwnedLot(1, 2, 3);
  cBUILDIN& bare = OwnedLot(1, 0, 4);
  cBUILDIN& others = OwnedLot(2, 1, 5);
  cPLAYER& owner = Player(1);
  ASSERT_EQ(owner.LotsOwned, 5);
  EXPECT_TRUE(Transact(1, 12, 0, 500, Slot(bare)).empty());    // level 0
  EXPECT_TRUE(Transact(1, 12, 0, 500, Slot(others)).empty());  // not his
  EXPECT_TRUE(Transact(1, 12, 0, 500, 5000).empty());          // no lot there
  EXPECT_EQ(Transact(1, 12, 0, 700, Slot(first)).size(), 1u);
  EXPECT_EQ(first.MarkFlags, cBUILDIN::kMarkAuction);
  EXPECT_EQ(first.Owner, -1);
  EXPECT_EQ(owner.HouseLevels, 2);
  const sAuctionSlot& slot = Auction(1, 0);
  EXPECT_EQ(slot.Kind, kAuctionKindLot);
  EXPECT_EQ(slot.Item, Slot(first));
  EXPECT_EQ(slot.TimeLeft, kAuctionHours);
  EXPECT_EQ(slot.Price, 700);
  EXPECT_EQ(slot.Bidder, -1);
  EXPECT_EQ(slot.Owner, 1);
  EXPECT_EQ(Transact(1, 12, 0, 700, Slot(special)).size(), 1u);
  EXPECT_EQ(Transact(1, 12, 0, 700, Slot(third)).size(), 1u);
  EXPECT_EQ(owner.Level9Count, 0);
  EXPECT_EQ(owner.Level10Count, 0);
  EXPECT_EQ(owner.LotsOwned, 2);
  // A fourth lot while three slots are in use: refused, the lot keeps its owner.
  EXPECT_TRUE(Transact(1, 12, 0, 700, Slot(fourth)).empty());
  EXPECT_EQ(fourth.Owner, 1);
  EXPECT_EQ(AuctionLot(&Player(2), Slot(fourth), 1), 1);  // someone else's lot, as the auction card does
  EXPECT_EQ(fourth.Owner, -1);
  EXPECT_EQ(Auction(2, 0).Owner, 1);
  // An ownerless lot is not put up.
  EXPECT_EQ(AuctionLot(&Player(3), Slot(fourth), 1), 0);
}

// Seat 1 has all three slots in use (a lot, a tool and a card) and seat 3 bids on the lot; seat 2 asks for
// more than his cash, points or slots allow. Each request is refused without an answer and changes nothing.
TEST_F(AuctionsTest, RequestsBeyondMoneyPointsOrSlotsAreRefused) {
  cBUILDIN& lot = OwnedLot(1, 2);
  cBUILDIN& another = OwnedLot(1, 1, 1);
  Block(1).ToolSlots[0] = 7;
  Block(1).CardSlots[0] = 6;
  Block(1).CardSlots[5] = 4;
  ASSERT_EQ(Transact(1, 12, 0, 1000, Slot(lot)).size(), 1u);
  ASSERT_EQ(Transact(1, 13, 0, 10, 0).size(), 1u);
  ASSERT_EQ(Transact(1, 14, 0, 10, 0).size(), 1u);
  for (int32_t& tool : Block(1).ToolSlots) tool = 1;
  Block(3).Cash = 2000;
  ASSERT_EQ(Transact(3, 15, 0, 2000, 3).size(), 1u);
  Block(2).Cash = 5000;
  Block(2).Deposit = 100000;
  Block(2).Points = 50;
  for (int32_t& tool : Block(2).ToolSlots) tool = -1;

  struct Case {
    const char* name;
    uint8_t seat, code;
    int32_t a, b;
  };
  const Case cases[] = {
      {"bid above his cash: the deposit does not count", 2, 15, 5001, 3},
      {"bid not above the highest bid", 2, 15, 2000, 3},
      {"bid not above the start price", 2, 15, 10, 4},
      {"bid of less than nothing", 2, 15, -5, 5},
      {"bid above his points", 2, 15, 51, 4},
      {"bid on an empty slot", 2, 15, 100, 6},
      {"bid on a seat without a player", 2, 15, 100, 3 * 9},
      {"bid on a slot number below 0", 2, 15, 100, -1},
      {"a fourth auction: a lot", 1, 12, 10, Slot(another)},
      {"a fourth auction: a tool", 1, 13, 10, 3},
      {"a fourth auction: a card", 1, 14, 10, 5},
      {"a tool from an empty tool slot", 2, 13, 10, 0},
      {"a tool slot past the fourteen", 2, 13, 10, kPlayerToolSlots},
      {"a card slot below 0", 2, 14, 10, -1},
      {"take back an empty auction slot", 2, 11, 0, 0},
      {"take back a slot past the three", 1, 11, 0, kAuctionSlots},
      {"take back a tool with every tool slot full", 1, 11, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = Snapshot();
    EXPECT_TRUE(Transact(c.seat, c.code, 0, c.a, c.b).empty());
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(AuctionsTest, BidsArePaidAndOutbidBiddersRepaid) {
  cBUILDIN& lot = OwnedLot(1, 2);
  ASSERT_EQ(Transact(1, 12, 0, 1000, Slot(lot)).size(), 1u);
  Block(2).Cash = 5000;
  Block(3).Cash = 9000;
  const int32_t slot = 1 * 3 + 0;
  EXPECT_EQ(Transact(2, 15, 0, 5000, slot).size(), 1u);
  EXPECT_EQ(Block(2).Cash, 0);
  // Outbid: the first bidder gets his cash back.
  EXPECT_EQ(Transact(3, 15, 0, 6000, slot).size(), 1u);
  EXPECT_EQ(Block(2).Cash, 5000);
  EXPECT_EQ(Block(3).Cash, 3000);
  // Raising one's own bid counts the bid he already paid.
  EXPECT_EQ(Transact(3, 15, 0, 9000, slot).size(), 1u);
  EXPECT_EQ(Block(3).Cash, 0);
  EXPECT_EQ(Auction(1, 0).Bid, 9000);
  EXPECT_EQ(Auction(1, 0).Bidder, 3);

  // Tools and cards are bid for in points.
  Block(1).ToolSlots[4] = 7;
  ASSERT_EQ(Transact(1, 13, 0, 10, 4).size(), 1u);
  EXPECT_EQ(Block(1).ToolSlots[4], -1);
  Block(2).Points = 50;
  EXPECT_EQ(Transact(2, 15, 0, 50, slot + 1).size(), 1u);
  EXPECT_EQ(Block(2).Points, 0);
}

TEST_F(AuctionsTest, ToolsAndCardsComeFromHeldSlots) {
  Block(1).CardSlots[13] = 6;
  EXPECT_EQ(Transact(1, 14, 0, 10, 13).size(), 1u);
  EXPECT_EQ(Auction(1, 0).Kind, kAuctionKindCard);
  EXPECT_EQ(Auction(1, 0).Item, 6);
  EXPECT_EQ(Block(1).CardSlots[13], -1);
  EXPECT_EQ(Block(1).CardSlotsEnd, 99);
}

TEST_F(AuctionsTest, BidOnAuctionsEndAfterTwentyHours) {
  cBUILDIN& lot = OwnedLot(1, 4);
  ASSERT_EQ(Transact(1, 12, 0, 100, Slot(lot)).size(), 1u);
  Block(1).CardSlots[0] = 5;
  ASSERT_EQ(Transact(1, 14, 0, 10, 0).size(), 1u);
  Block(1).ToolSlots[0] = 2;
  ASSERT_EQ(Transact(1, 13, 0, 10, 0).size(), 1u);
  // An auction without a bidder never ends.
  EXPECT_TRUE(Sales(Hours(25)).empty());
  EXPECT_EQ(Auction(1, 0).TimeLeft, kAuctionHours);

  Block(2).Cash = 1000;
  Block(3).Points = 100;
  for (int i = 0; i < kPlayerToolSlots; ++i) {
    Block(3).ToolSlots[i] = 1;
    Block(3).CardSlots[i] = i == 0 ? 0 : -1;
  }
  ASSERT_EQ(Transact(2, 15, 0, 1000, 3).size(), 1u);
  ASSERT_EQ(Transact(3, 15, 0, 40, 4).size(), 1u);
  ASSERT_EQ(Transact(3, 15, 0, 60, 5).size(), 1u);
  const int32_t deposit = Block(1).Deposit;
  Block(1).Points = 0;
  EXPECT_TRUE(Sales(Hours(kAuctionHours - 1)).empty());
  const auto sales = Sales(Hours(1));
  ASSERT_EQ(sales.size(), 3u);
  EXPECT_EQ(sales[0].bytes, ServerTransaction(1, 19, 0, 2, 1000));
  EXPECT_EQ(sales[1].bytes, ServerTransaction(1, 19, 1, 3, 40));
  EXPECT_EQ(sales[2].bytes, ServerTransaction(1, 19, 2, 3, 60));
  EXPECT_EQ(lot.Owner, 2);
  EXPECT_EQ(lot.MarkFlags, 0);
  EXPECT_EQ(Player(2).LotsOwned, 1);
  EXPECT_EQ(Player(2).HouseLevels, 4);
  EXPECT_EQ(Block(1).Deposit, deposit + 1000);
  EXPECT_EQ(Block(1).Points, 100);
  EXPECT_EQ(Block(3).CardSlots[1], 5);
  // All fourteen tool slots taken: the last one is replaced.
  EXPECT_EQ(Block(3).ToolSlots[13], 2);
  EXPECT_EQ(Block(3).ToolSlots[12], 1);
  for (int index = 0; index < kAuctionSlots; ++index) EXPECT_EQ(Auction(1, index).Kind, kAuctionEmpty);
}

TEST_F(AuctionsTest, SellerWhoLeavesEndsHisAuctions) {
  cBUILDIN& lot = OwnedLot(1, 3);
  ASSERT_EQ(Transact(1, 12, 0, 100, Slot(lot)).size(), 1u);
  Block(1).ToolSlots[0] = 4;
  ASSERT_EQ(Transact(1, 13, 0, 10, 0).size(), 1u);
  cBUILDIN& put = OwnedLot(1, 2, 1);
  ASSERT_EQ(AuctionLot(&Player(3), Slot(put), 10), 1);  // seat 1's lot in seat 3's slot
  Block(2).Cash = 500;
  Block(2).Points = 30;
  ASSERT_EQ(Transact(2, 15, 0, 500, 3).size(), 1u);
  ASSERT_EQ(Transact(2, 15, 0, 30, 4).size(), 1u);
  Block(1).Cash = 2000;
  ASSERT_EQ(Transact(1, 15, 0, 2000, 9).size(), 1u);  // seat 1 bids on seat 3's auction
  const int32_t stock = gGameState->ToolTable[4].ShopStock;

  // He quits: the next game tick puts him out, and nothing is sold.
  gGameState->SeatQuit[1] = 1;
  const auto sent = Hours(1);
  const auto orders = OfKind(sent, 2);
  EXPECT_EQ(std::count(orders.begin(), orders.end(), Order2(1, 'g')), 1);
  EXPECT_TRUE(Sales(sent).empty());
  EXPECT_EQ(Player(1).Active, 0);
  EXPECT_EQ(lot.Owner, -1);
  EXPECT_EQ(lot.MarkFlags, 0);
  EXPECT_EQ(Block(2).Cash, 500);
  EXPECT_EQ(Block(2).Points, 30);
  EXPECT_EQ(gGameState->ToolTable[4].ShopStock, std::min(stock + 1, gGameState->ToolTable[4].MaxStock));
  EXPECT_EQ(Auction(1, 0).Kind, kAuctionEmpty);
  EXPECT_EQ(Auction(1, 1).Kind, kAuctionEmpty);
  // His bid elsewhere is dropped without a refund; the lot he owned now belongs to the slot's holder.
  const sAuctionSlot& other = Auction(3, 0);
  EXPECT_EQ(other.Bidder, -1);
  EXPECT_EQ(other.Bid, 0);
  EXPECT_EQ(other.TimeLeft, kAuctionHours);
  EXPECT_EQ(other.Owner, 3);
  EXPECT_EQ(Block(1).Cash, 0);
  // Cancelled later, the lot goes to its new owner.
  ASSERT_EQ(Transact(3, 11, 0, 0, 0).size(), 1u);
  EXPECT_EQ(put.Owner, 3);
  EXPECT_EQ(Player(3).HouseLevels, 2);
}

// A bidder who goes bankrupt is out: his bids are dropped without a refund and those auctions wait for a new
// bidder with their time back at 20; the seller is paid only when someone else wins.
TEST_F(AuctionsTest, BidderWhoGoesBankruptLosesHisBids) {
  cBUILDIN& lot = OwnedLot(1, 3);
  ASSERT_EQ(Transact(1, 12, 0, 100, Slot(lot)).size(), 1u);
  Block(1).CardSlots[0] = 5;
  ASSERT_EQ(Transact(1, 14, 0, 10, 0).size(), 1u);
  Block(2).Cash = 800;
  Block(2).Points = 40;
  ASSERT_EQ(Transact(2, 15, 0, 800, 3).size(), 1u);
  ASSERT_EQ(Transact(2, 15, 0, 40, 4).size(), 1u);
  EXPECT_TRUE(Sales(Hours(5)).empty());
  const sPlayerBlock seller = Block(1);

  Block(2).Deposit = -1;
  const auto sent = Hours(1);
  const auto orders = OfKind(sent, 2);
  EXPECT_EQ(std::count(orders.begin(), orders.end(), Order2(2, 'g')), 1);
  EXPECT_TRUE(Sales(sent).empty());
  EXPECT_EQ(Player(2).Active, 0);
  EXPECT_EQ(Block(2).Cash, 0);
  EXPECT_EQ(Block(2).Points, 0);
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    const sAuctionSlot& slot = Auction(1, index);
    EXPECT_EQ(slot.Kind, index == 0 ? kAuctionKindLot : kAuctionKindCard);
    EXPECT_EQ(slot.Bidder, -1);
    EXPECT_EQ(slot.Bid, 0);
    EXPECT_EQ(slot.TimeLeft, kAuctionHours);
  }
  EXPECT_EQ(lot.Owner, -1);
  EXPECT_EQ(lot.MarkFlags, cBUILDIN::kMarkAuction);
  EXPECT_EQ(Block(1).Deposit, seller.Deposit);
  EXPECT_EQ(Block(1).Points, seller.Points);

  // Without a bidder nothing ends; a new bidder wins 20 hours after his bid.
  EXPECT_TRUE(Sales(Hours(kAuctionHours + 5)).empty());
  Block(3).Cash = 900;
  ASSERT_EQ(Transact(3, 15, 0, 900, 3).size(), 1u);
  const int32_t deposit = Block(1).Deposit;
  const auto sales = Sales(Hours(kAuctionHours));
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(sales[0].bytes, ServerTransaction(1, 19, 0, 3, 900));
  EXPECT_EQ(lot.Owner, 3);
  EXPECT_EQ(Block(1).Deposit, deposit + 900);
  EXPECT_EQ(Auction(1, 1).Kind, kAuctionKindCard);
}

TEST_F(AuctionsTest, CancellingRefundsActiveBiddersOnly) {
  cBUILDIN& lot = OwnedLot(1, 3);
  ASSERT_EQ(Transact(1, 12, 0, 100, Slot(lot)).size(), 1u);
  Block(2).Cash = 700;
  ASSERT_EQ(Transact(2, 15, 0, 700, 3).size(), 1u);
  Player(2).Active = 0;
  CancelLotAuction(&lot);
  EXPECT_EQ(Block(2).Cash, 0);
  EXPECT_EQ(Auction(1, 0).Kind, kAuctionEmpty);
  Player(2).Active = 1;

  // The seller takes back a tool that has a bidder: the bidder's points come back.
  Block(1).ToolSlots[0] = 6;
  ASSERT_EQ(Transact(1, 13, 0, 10, 0).size(), 1u);
  Block(2).Points = 20;
  ASSERT_EQ(Transact(2, 15, 0, 20, 3).size(), 1u);
  EXPECT_TRUE(Transact(1, 11, 0, 0, 1).empty());  // an empty slot
  ASSERT_EQ(Transact(1, 11, 0, 0, 0).size(), 1u);
  EXPECT_EQ(Block(1).ToolSlots[0], 6);
  EXPECT_EQ(Block(2).Points, 20);
  EXPECT_EQ(Auction(1, 0).Kind, kAuctionEmpty);
}

}  // namespace
}  // namespace localserver
