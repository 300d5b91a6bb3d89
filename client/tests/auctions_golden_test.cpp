// The auction board, the house auction list, the auction list panel and the bid prompt drawn on the running
// sample board with the sample world's pictures and the game's font, against their golden pictures.
#include <gtest/gtest.h>

#include <string>

#include "auction_fixture.h"
#include "client/auctions/auction_board.h"
#include "client/auctions/auction_house_list.h"
#include "client/auctions/auction_list_panel.h"
#include "client/auctions/auction_prompt.h"
#include "client/auctions/auction_slots.h"
#include "client/board/lot.h"
#include "client/players/player.h"
#include "client/tests/golden_image_fixture.h"
#include "client/world/game_world.h"
#include "engine/tasks/task_list.h"
#include "platform/text_encoding.h"

namespace client::test {
namespace {

class AuctionsGoldenTest : public cAuctionTest {
 protected:
  void SetUp() override {
    cAuctionTest::SetUp();
    // A house, a tool with the local player's bid and a card of seat 2's; a card of the local player's.
    cBUILDIN* lot = OwnedLot(kSeller, 3);
    ASSERT_NE(lot, nullptr);
    ASSERT_EQ(seller_->PutLotUpForAuction(lot, 12000), 1);
    seller_->AuctionSlots[0].Bidder = 0;
    seller_->AuctionSlots[0].Bid = 1500000;
    seller_->AuctionSlots[1] = {localserver::kAuctionKindTool, 4, 17, 30, 45, local_->Seat, -1};
    seller_->AuctionSlots[2] = {localserver::kAuctionKindCard, 7, 20, 60, 0, -1, -1};
    local_->AuctionSlots[0] = {localserver::kAuctionKindCard, 2, 9, 10, 2500, kSeller, -1};
  }
  void Capture(const std::string& name) {
    list_->Frame();
    list_->DrawPass();
    ExpectGolden(*page_, 0, 0, 640, 480, "auctions_" + name);
  }
};

TEST_F(AuctionsGoldenTest, TheBoardShowsTheSlotsTheirBiddersAndThePadOfABid) {
  OpenAuctionBoard();
  Frame();
  CurrentAuctionBoard()->ChooseSlot(8);
  Frame();
  Capture("board");
}

TEST_F(AuctionsGoldenTest, TheHouseListShowsTheLocalPlayersLots) {
  OwnedLot(local_->Seat, 2, 1);
  OwnedLot(local_->Seat, 9, 2);
  OpenAuctionHouseList();
  Frame();
  Capture("house_list");
}

TEST_F(AuctionsGoldenTest, TheListPanelShowsTheAuctionsWithBids) {
  OpenAuctionListPanel();
  Frame();
  Capture("list_panel");
}

TEST_F(AuctionsGoldenTest, ThePromptAsksInTheGamesFont) {
  const std::string text = platform::ConvertTextLossy(
      "Seat2拍賣房子，是否參與競標？", platform::Encoding::kUtf8, platform::Encoding::kBig5, "?");
  ASSERT_TRUE(OpenAuctionBidPrompt(kPromptAuction, text.c_str()));
  Frame();
  Capture("prompt");
}

}  // namespace
}  // namespace client::test
