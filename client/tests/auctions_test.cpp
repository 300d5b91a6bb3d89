// The bulletin board's auction windows on the running sample board: the board's rows and slot buttons, bids
// typed on the number pad and sent only when the server would take them, withdrawals, the house list and
// the card panel in auction mode putting things up, the list panel of the auctions with bids, the bid
// prompt, and the refund when a lot under auction loses its building.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "auction_fixture.h"
#include "client/ai/computer_ai.h"
#include "client/auctions/auction_board.h"
#include "client/auctions/auction_card_panel.h"
#include "client/auctions/auction_hooks.h"
#include "client/auctions/auction_house_list.h"
#include "client/auctions/auction_list_panel.h"
#include "client/auctions/auction_prompt.h"
#include "client/auctions/auction_slots.h"
#include "client/auctions/bulletin_menu.h"
#include "client/auctions/kick_vote.h"
#include "client/board/lot.h"
#include "client/board/lot_hooks.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/bank_dialog.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_ui_state.h"
#include "client/panels/card_panel.h"
#include "client/play/game_event_kinds.h"
#include "client/play/play_ui_hooks.h"
#include "client/players/player.h"
#include "client/saves/save_slot.h"
#include "client/ui/dialog_counts.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/protocol/game_records.h"
#include "localserver/protocol/transaction_codes.h"
#include "platform/text_encoding.h"

namespace client::test {
namespace {

using localserver::sAuctionSlot;

using AuctionsTest = cAuctionTest;

TEST_F(AuctionsTest, TheMenuLeadsToTheBoardWithSpaceWhateverIsSelected) {
  OpenBulletinBoardMenu();
  ASSERT_NE(BulletinBoardMenuTask(), nullptr);
  // Two Down presses move the selection from 0 to 1. The frame after Space is needed for the menu
  // to close.
  Frame({kScanDown});
  EXPECT_EQ(BulletinBoardMenuSelection(), 0);
  Frame({kScanDown});
  EXPECT_EQ(BulletinBoardMenuSelection(), 1);
  Frame({kScanSpace});
  Frame();
  EXPECT_EQ(BulletinBoardMenuTask(), nullptr);
  EXPECT_NE(AuctionBoardTask(), nullptr) << "Space opens the board even with the kick vote selected";
}

TEST_F(AuctionsTest, TheBoardShowsEachSlotsLayersAndItsButtonsByOwnerAndBidder) {
  cBUILDIN* lot = OwnedLot(kSeller, 3);
  ASSERT_NE(lot, nullptr);
  ASSERT_EQ(seller_->PutLotUpForAuction(lot, 1000), 1);
  // The slot fields used here are kind, item, hours left, price, bid and bidder, so -1 means no
  // bidder. The seller's lot takes its slot 0.
  seller_->AuctionSlots[1] = {localserver::kAuctionKindTool, 4, 20, 30, 40, 0, -1};
  local_->AuctionSlots[0] = {localserver::kAuctionKindCard, 5, 20, 10, 0, -1, -1};
  local_->AuctionSlots[1] = {localserver::kAuctionKindCard, 6, 20, 10, 15, 2, -1};
  OpenAuctionBoard();
  Frame();
  cAuctionBoard* board = CurrentAuctionBoard();
  ASSERT_NE(board, nullptr);
  // Rows: seats 0, 1 (local) and 2 in the world's list order; slot k = 3 x row + slot.
  const auto shown = [board](int k) {
    // A slot counts as shown only when its button exists, carries that slot's control id and is
    // not hidden.
    const engine::cLAYER* button = board->SlotLayers[static_cast<size_t>(k)].Button;
    return button && button->ControlId == cAuctionBoard::kSlotIds + static_cast<uint32_t>(k) &&
           !(button->State & engine::kLayerHidden);
  };
  // Seat 2 is row 2, so its three slots are 6 to 8, and the local seat 1 has slots 3 to 5. Only
  // slots without a bidder show a button.
  EXPECT_TRUE(shown(6)) << "another's lot";
  EXPECT_FALSE(shown(7)) << "another's tool with a bidder";
  EXPECT_FALSE(shown(8)) << "an empty slot";
  EXPECT_TRUE(shown(3)) << "one's own card without a bidder";
  EXPECT_FALSE(shown(4)) << "one's own card with a bidder";
  const engine::cLAYER* name = board->SlotLayers[6].Name;
  ASSERT_NE(name, nullptr);
  EXPECT_FALSE(name->State & engine::kLayerHidden);
  EXPECT_EQ(board->HoursShown[6], 20);
  // The countdown reaches the board on the next frame.
  seller_->AuctionSlots[0].TimeLeft = 19;
  Frame();
  EXPECT_EQ(board->HoursShown[6], 19);
  // The local player has two slots in use, so the house button keeps its id. Filling the third
  // makes both the house button and the card button inert, with an id of 0.
  EXPECT_EQ(board->HouseButton->ControlId, cAuctionBoard::kHouseId) << "the local player has a free slot";
  local_->AuctionSlots[2] = {localserver::kAuctionKindTool, 1, 20, 10, 0, -1, -1};
  Frame();
  EXPECT_EQ(board->HouseButton->ControlId, 0u) << "no slot free: inert";
  EXPECT_EQ(board->CardButton->ControlId, 0u);
}

TEST_F(AuctionsTest, ABidIsTypedOnThePadAndSentWithTheSellersSlot) {
  cBUILDIN* lot = OwnedLot(kSeller, 2);
  ASSERT_EQ(seller_->PutLotUpForAuction(lot, 1000), 1);
  OpenAuctionBoard();
  Frame();
  // Slot 6 is the seller's lot. The pad bids in cash, up to the 50000 set in SetUp, and the marker
  // shows while the pad is open.
  Click(cAuctionBoard::kSlotIds + 6);
  ASSERT_NE(NumberPadTask(), nullptr);
  EXPECT_EQ(NumberPadMode(), kPadBidCash);
  EXPECT_EQ(NumberPadLimit(), 50000) << "the local player's cash";
  EXPECT_FALSE(CurrentAuctionBoard()->Marker->State & engine::kLayerHidden);
  // 99999 is more than the limit, so the bid sent is 50000. The second argument is the global slot
  // index, 2 x 3 + 0 = 6.
  Type("99999");
  Frame();
  EXPECT_EQ(NumberPadTask(), nullptr);
  EXPECT_EQ(Actions(), (std::vector<sUse>{Action(localserver::kBid, 50000, kSeller * 3)}));
  EXPECT_TRUE(CurrentAuctionBoard()->Marker->State & engine::kLayerHidden);
}

TEST_F(AuctionsTest, BidsTheServerWouldRefuseAreNotSent) {
  cBUILDIN* lot = OwnedLot(kSeller, 2);
  ASSERT_NE(lot, nullptr);
  const auto index = static_cast<int32_t>(lot->ObjectIndex);
  struct sCase {
    const char* what;
    int32_t price, bid, bidder;
    std::string typed;
    bool sent;
  };
  // With no bidder, a bid must be above the price; with a bidder, it must be above the last bid.
  // An empty pad sends nothing.
  const sCase cases[] = {
      {"at the price", 500, 0, -1, "500", false},     {"above the price", 500, 0, -1, "501", true},
      {"at the last bid", 500, 800, 0, "800", false}, {"above the last bid", 500, 800, 0, "801", true},
      {"nothing typed", 0, 0, -1, "", false},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The sent list is cleared for each case, so Actions counts only that case's bid. The board is
    // reopened each time on slot 7, the seller's slot 1.
    sent_.clear();
    seller_->AuctionSlots[1] = {localserver::kAuctionKindLot, index, 20, c.price, c.bid, c.bidder, kSeller};
    OpenAuctionBoard();
    Frame();
    Click(cAuctionBoard::kSlotIds + 7);
    ASSERT_NE(NumberPadTask(), nullptr);
    EXPECT_EQ(NumberPadMode(), kPadBidCash);
    Type(c.typed);
    Frame();
    EXPECT_EQ(Actions().size(), c.sent ? 1u : 0u);
    CloseAuctionBoard();
    Frame();
  }
}

TEST_F(AuctionsTest, APointsBidIsLimitedToThePointsHeldAndATakenToolOffersNoBid) {
  seller_->AuctionSlots[1] = {localserver::kAuctionKindTool, 3, 20, 10, 0, -1, -1};
  seller_->AuctionSlots[2] = {localserver::kAuctionKindCard, 4, 20, 10, 20, 0, -1};
  OpenAuctionBoard();
  Frame();
  // The card slot has a bidder, so it shows no button and clicking it opens no pad.
  Click(cAuctionBoard::kSlotIds + 8);
  EXPECT_EQ(NumberPadTask(), nullptr) << "a card with a bidder shows no button";
  Click(cAuctionBoard::kSlotIds + 7);
  ASSERT_NE(NumberPadTask(), nullptr);
  // The tool slot has no bidder and is bid in points, up to the 300 from SetUp. 5000 is clamped to
  // 300 and sent for slot 2 x 3 + 1 = 7.
  EXPECT_EQ(NumberPadMode(), kPadBidPoints);
  EXPECT_EQ(NumberPadLimit(), 300) << "the local player's points";
  Type("5000");
  Frame();
  EXPECT_EQ(Actions(), (std::vector<sUse>{Action(localserver::kBid, 300, kSeller * 3 + 1)}));
}

TEST_F(AuctionsTest, WithFivePlayersTheBoardScrollsOneRowToTheFifth) {
  // Seats 3 and 4 are added, making five rows. The board shows four of them, so Range.Maximum is 5
  // - 4 = 1.
  for (int seat = 3; seat <= 4; ++seat) {
    auto* player = new cPLAYER(0, 1, 1, 0, 0, "P");
    player->Seat = seat;
    gGameWorld->SeatPlayers[static_cast<size_t>(seat)] = player;
  }
  cPLAYER* fifth = SeatPlayer(4);
  fifth->AuctionSlots[0] = {localserver::kAuctionKindCard, 3, 20, 10, 0, -1, -1};
  OpenAuctionBoard();
  Frame();
  cAuctionBoard& board = *CurrentAuctionBoard();
  EXPECT_EQ(board.Range.Maximum, 1);
  EXPECT_EQ(board.RowPlayer(3), SeatPlayer(3));
  // After scrolling by one row, the frame redraws with DrawnRow 1, and the fourth screen row now
  // holds seat 4.
  board.ScrollRow = 1;
  Frame();
  EXPECT_EQ(board.DrawnRow, 1);
  ASSERT_EQ(board.RowPlayer(3), fifth);
  // The click is on screen row 3, slot 0 (id 9). The slot chosen is still indexed by seat, 4 x 3 =
  // 12, while the marker goes to screen row 3, at 3 x 65.
  Click(cAuctionBoard::kSlotIds + 9);
  ASSERT_NE(NumberPadTask(), nullptr);
  EXPECT_EQ(board.ChosenSlot, 4 * 3);
  EXPECT_EQ(board.Marker->Y, 3 * 65) << "the marker stands on the clicked row";
  Type("11");
  Frame();
  EXPECT_EQ(Actions(), (std::vector<sUse>{Action(localserver::kBid, 11, 4 * 3)}));
}

TEST_F(AuctionsTest, TheSlotChangingUnderThePadOrAnEmptySlotSendsNothing) {
  seller_->AuctionSlots[0] = {localserver::kAuctionKindCard, 3, 20, 10, 0, -1, -1};
  OpenAuctionBoard();
  Frame();
  Click(cAuctionBoard::kSlotIds + 6);
  ASSERT_NE(NumberPadTask(), nullptr);
  // "50" is typed without Enter, so the pad is still open when the slot is cleared.
  Type("50", false);
  // The auction ends while the pad is open.
  seller_->AuctionSlots[0].Clear();
  // The slot is checked again when Enter sends the bid, and it is empty by then, so nothing is
  // sent.
  Frame({kScanEnter});
  Frame();
  EXPECT_TRUE(Actions().empty());
  // An empty slot of another shows the marker and opens no pad.
  CurrentAuctionBoard()->ChooseSlot(8);
  Frame();
  EXPECT_EQ(NumberPadTask(), nullptr);
  EXPECT_FALSE(CurrentAuctionBoard()->Marker->State & engine::kLayerHidden);
  EXPECT_EQ(CurrentAuctionBoard()->Marker->Y, 2 * 65 + 2 * 20);
}

TEST_F(AuctionsTest, OnesOwnSlotIsWithdrawnOnlyWhileItsButtonShows) {
  cBUILDIN* lot = OwnedLot(local_->Seat, 2);
  ASSERT_EQ(local_->PutLotUpForAuction(lot, 100), 1);
  local_->AuctionSlots[0].Bidder = kSeller;
  local_->AuctionSlots[0].Bid = 200;
  // The local slots are a lot with a bidder, a tool without one, and an empty slot, which are
  // slots 3, 4 and 5 on the board.
  local_->AuctionSlots[1] = {localserver::kAuctionKindTool, 2, 20, 10, 0, -1, -1};
  OpenAuctionBoard();
  Frame();
  cAuctionBoard& board = *CurrentAuctionBoard();
  // Only slot 4's button shows, so only it is withdrawn, sent with -1 and the local slot number 1.
  // Choosing one's own slot never opens a pad.
  board.ChooseSlot(3);
  board.ChooseSlot(4);
  board.ChooseSlot(5);
  EXPECT_EQ(Actions(), (std::vector<sUse>{Action(localserver::kCancelAuction, -1, 1)}));
  EXPECT_EQ(NumberPadTask(), nullptr);
}

TEST_F(AuctionsTest, TheHouseListPutsUpTheChosenLotAtThePadsPrice) {
  // The first lot in the world's list has no building and the second has a level 4 building, both
  // owned by the local seat.
  cBUILDIN* empty = OwnedLot(local_->Seat, 0, 0);
  cBUILDIN* house = OwnedLot(local_->Seat, 4, 1);
  ASSERT_NE(empty, nullptr);
  ASSERT_NE(house, nullptr);
  OpenAuctionBoard();
  Frame();
  Click(cAuctionBoard::kHouseId);
  cAuctionHouseList* list = CurrentAuctionHouseList();
  ASSERT_NE(list, nullptr);
  // The open board counts as one dialog, and the house list adds none.
  EXPECT_EQ(gOpenDialogCount, 1) << "the list does not count as an open dialog";
  int row = -1;
  // The house's row is found by its lot index, because the list can place rows in a different
  // order from the world's lots.
  for (int n = 0; n < cAuctionHouseList::kRows; ++n) {
    if (list->RowLots[static_cast<size_t>(n)] == static_cast<int32_t>(house->ObjectIndex)) row = n;
  }
  ASSERT_GE(row, 0);
  Click(cAuctionHouseList::kRowIds + row);
  ASSERT_NE(NumberPadTask(), nullptr);
  EXPECT_EQ(NumberPadMode(), kPadHouseEntry);
  EXPECT_EQ(NumberPadLimit(), 999999999);
  // An 11-digit price is clamped to the pad's limit of 999999999 and sent with the lot's index.
  Type("12345678901");
  Frame();
  EXPECT_EQ(Actions(), (std::vector<sUse>{Action(localserver::kAuctionLot, 999999999, house->ObjectIndex)}));
  EXPECT_EQ(CurrentAuctionHouseList(), nullptr) << "the list closes after sending";
  EXPECT_NE(AuctionBoardTask(), nullptr) << "the board stays";
}

TEST_F(AuctionsTest, TheHouseListRefusesALotWithoutBuildingAndHidesItsMarkerOnCancel) {
  cBUILDIN* empty = OwnedLot(local_->Seat, 0, 0);
  ASSERT_NE(empty, nullptr);
  OpenAuctionHouseList();
  Frame();
  cAuctionHouseList& list = *CurrentAuctionHouseList();
  // The lot without a building stands in row 0. A price typed for it sends nothing, and the list
  // stays open.
  ASSERT_EQ(list.RowLots[0], static_cast<int32_t>(empty->ObjectIndex));
  Click(cAuctionHouseList::kRowIds);
  Type("500");
  Frame();
  EXPECT_TRUE(Actions().empty()) << "a lot without a building is not put up";
  EXPECT_NE(CurrentAuctionHouseList(), nullptr);
  Click(cAuctionHouseList::kRowIds);
  EXPECT_FALSE(list.Marker->State & engine::kLayerHidden);
  // Escape cancels the pad, and the two frames after it close the pad and hide the list's marker.
  Frame({kScanEscape});
  Frame();
  Frame();
  EXPECT_EQ(NumberPadTask(), nullptr);
  EXPECT_TRUE(list.Marker->State & engine::kLayerHidden);
  EXPECT_TRUE(Actions().empty());
}

TEST_F(AuctionsTest, TheCardPanelInAuctionModePutsUpACardOrAToolAtMost999) {
  // Card slot 3 holds a card, and card slot 4 is empty, so clicking slot 4 opens no pad.
  local_->Block.CardSlots[3] = 5;
  local_->Block.ToolSlots[9] = 2;
  OpenAuctionCardPanel();
  Frame();
  ASSERT_NE(AuctionCardPanel(), nullptr);
  Click(cCardPanel::kCardSlotIds + 4);
  EXPECT_EQ(NumberPadTask(), nullptr) << "an empty slot";
  Click(cCardPanel::kCardSlotIds + 3);
  ASSERT_NE(NumberPadTask(), nullptr);
  EXPECT_EQ(NumberPadMode(), kPadCardEntry);
  EXPECT_EQ(NumberPadLimit(), 999);
  // 1234 is clamped to the pad's limit of 999 and sent with card slot 3. The panel then closes.
  Type("1234");
  Frame();
  EXPECT_EQ(Actions(), (std::vector<sUse>{Action(localserver::kAuctionCard, 999, 3)}));
  EXPECT_EQ(AuctionCardPanel(), nullptr);

  sent_.clear();
  OpenAuctionCardPanel();
  Frame();
  // The keyboard cursor's second tool row (row 3) and digit 3: tool slot 9.
  AuctionCardPanel()->Row = 3;
  Frame({kScanOne + 2});
  ASSERT_NE(NumberPadTask(), nullptr);
  EXPECT_EQ(AuctionCardPanelSlot(), cCardPanel::kToolSlotBase + 9);
  Type("42");
  Frame();
  // The tool is sent with its own slot number 9, not the panel's slot number. Once it is sent, no
  // dialog stays counted.
  EXPECT_EQ(Actions(), (std::vector<sUse>{Action(localserver::kAuctionTool, 42, 9)}));
  EXPECT_EQ(gOpenDialogCount, 0);
}

TEST_F(AuctionsTest, TheListPanelListsOnlyAuctionsWithBidsAndScrollsNoFurther) {
  // The auctions with bids are the seller's slots 0 and 2 (6 and 8) and the local slots 0 and 1 (3
  // and 4). The tool without a bidder is left out.
  seller_->AuctionSlots[0] = {localserver::kAuctionKindCard, 3, 12, 10, 1000, 1, -1};
  seller_->AuctionSlots[1] = {localserver::kAuctionKindTool, 2, 20, 10, 0, -1, -1};
  seller_->AuctionSlots[2] = {localserver::kAuctionKindTool, 4, 7, 10, 1001, 0, -1};
  local_->AuctionSlots[0] = {localserver::kAuctionKindCard, 1, 3, 10, 20, 2, -1};
  local_->AuctionSlots[1] = {localserver::kAuctionKindCard, 2, 4, 10, 30, 2, -1};
  OpenAuctionListPanel();
  Frame();
  cAuctionListPanel* panel = CurrentAuctionListPanel();
  ASSERT_NE(panel, nullptr);
  // Four auctions over three rows give a scroll maximum of 1, so the second Down click does not
  // move the list further.
  EXPECT_EQ(panel->ScrollMaximum, 1);
  EXPECT_EQ(panel->Shown, (std::array<int32_t, 3>{3, 4, 6}));
  Click(cAuctionListPanel::kDownId);
  Click(cAuctionListPanel::kDownId);
  EXPECT_EQ(panel->ScrollRow, 1);
  EXPECT_EQ(panel->Shown, (std::array<int32_t, 3>{4, 6, 8}));
  // The board button closes the panel and opens the board. The panel then refuses to open while
  // the board is open.
  Click(cAuctionListPanel::kOpenBoardId);
  Frame();
  EXPECT_EQ(CurrentAuctionListPanel(), nullptr);
  EXPECT_NE(AuctionBoardTask(), nullptr);
  OpenAuctionListPanel();
  EXPECT_EQ(CurrentAuctionListPanel(), nullptr) << "not while the board is open";
}

TEST_F(AuctionsTest, BidsAreShownInUnitsThousandsOrMillions) {
  struct sCase {
    int32_t bid;
    const char* text;
  };
  // Bids up to 1000 are shown in units with a two-byte suffix. Larger bids are divided down and
  // rounded down: 1001 gives 1 K, 1000000 gives 1000 K and 1000001 gives 1 M.
  const sCase cases[] = {
      {1000, " 1000\xA1\x40"}, {1001, "    1 K"}, {1000000, " 1000 K"}, {1000001, "    1 M"}};
  for (const sCase& c : cases) {
    char text[32];
    FormatAuctionBid(text, sizeof text, c.bid);
    EXPECT_EQ(std::string(text), c.text) << c.bid;
  }
}

TEST_F(AuctionsTest, ANewAuctionOfAnotherAsksTheLocalPlayerUnlessTheBoardIsOpen) {
  seller_->AuctionSlots[0] = {localserver::kAuctionKindCard, 3, 20, 10, 0, -1, -1};
  // The seller's card auction asks the local player, with the seat's name and the kind of thing in
  // the text. A second prompt is refused while the first is up.
  gPlayUiHooks.AuctionEvent(localserver::kAuctionCard, kSeller);
  Frame();
  const std::string expected = platform::ConvertTextLossy(
      "Seat2拍賣卡片，是否參與競標？", platform::Encoding::kUtf8, platform::Encoding::kBig5, "?");
  EXPECT_EQ(std::string(AuctionBidPromptText()), expected);
  EXPECT_FALSE(OpenAuctionBidPrompt(kPromptAuction, "second")) << "one prompt at a time";
  // Space answers yes, which clears the prompt and opens the board. While the board is open, a new
  // auction asks nothing.
  Frame({kScanSpace});
  Frame();
  EXPECT_STREQ(AuctionBidPromptText(), "");
  EXPECT_NE(AuctionBoardTask(), nullptr) << "yes opens the board";
  gPlayUiHooks.AuctionEvent(localserver::kAuctionTool, kSeller);
  Frame();
  EXPECT_STREQ(AuctionBidPromptText(), "") << "not while the board is open";
  // The local seat's own auction asks nothing; an auction card asks the seats other than user and owner.
  CloseAuctionBoard();
  Frame();
  // The local seat's own auction asks nothing. For an auction card, the second argument is the
  // owner, so the local seat as owner gets no prompt while the seller as owner does.
  gPlayUiHooks.AuctionEvent(localserver::kAuctionTool, local_->Seat);
  gPlayUiHooks.PromptAuctionCardBid(0, local_->Seat);
  Frame();
  EXPECT_STREQ(AuctionBidPromptText(), "");
  gPlayUiHooks.PromptAuctionCardBid(0, kSeller);
  Frame();
  EXPECT_NE(std::string(AuctionBidPromptText()), "");
}

// The server's start of a kick vote asks the local player through the prompt, with the nominator's and the
// nominee's names; yes opens the kick-vote dialog. With the dialog open, or another prompt up, nothing is
// asked; a vote cast or ended asks nothing.
TEST_F(AuctionsTest, AKickVoteStartAsksTheLocalPlayerUnlessTheDialogIsOpen) {
  InstallKickVoteHooks();
  const auto local = static_cast<uint8_t>(local_->Seat);
  // The nominee is any seat other than the local one, so the local player is a voter and not the
  // subject.
  const uint8_t nominee = local == 0 ? 1 : 0;
  KickVoteStarts({kSeller, nominee, -1, -1});
  Frame();
  ASSERT_EQ(gGameWorld->KickVotes.size(), 1u);
  const std::string expected =
      platform::ConvertTextLossy(SeatPlayer(kSeller)->Name + std::string("正處心積慮想把") +
                                     SeatPlayer(nominee)->Name + "踢出遊戲，是否參與投票？",
                                 platform::Encoding::kUtf8, platform::Encoding::kBig5, "?");
  EXPECT_EQ(std::string(AuctionBidPromptText()), expected);
  // The vote's later events ask nothing more.
  KickVoteCast({local, nominee, 1, -1});
  Frame();
  EXPECT_EQ(std::string(AuctionBidPromptText()), expected);
  Frame({kScanSpace});
  Frame();
  EXPECT_STREQ(AuctionBidPromptText(), "");
  ASSERT_NE(CurrentKickVoteDialog(), nullptr) << "yes opens the kick-vote dialog";
  EXPECT_EQ(CurrentKickVoteDialog()->Rows[0].Nominee, nominee);

  // With the dialog open a new vote only shows in it.
  KickVoteStarts({kSeller, local, -1, -1});
  Frame();
  EXPECT_STREQ(AuctionBidPromptText(), "");
  EXPECT_EQ(CurrentKickVoteDialog()->Rows[1].Nominee, local);
  CloseKickVoteDialog();
  Frame();

  // An end asks nothing; a start while another prompt is up is dropped, the vote kept.
  KickVoteEnds({nominee, 0, 0, 0});
  Frame();
  EXPECT_STREQ(AuctionBidPromptText(), "");
  ASSERT_TRUE(OpenAuctionBidPrompt(kPromptAuction, "first"));
  KickVoteStarts({local, nominee, -1, -1});
  Frame();
  EXPECT_STREQ(AuctionBidPromptText(), "first");
  EXPECT_EQ(gGameWorld->KickVotes.size(), 2u);
}

// A saved game that had the auction list panel open reopens it on loading, at its place and first row; one
// that had it closed closes the panel of the game before.
TEST_F(AuctionsTest, ALoadedGameReopensTheAuctionListPanelWhereItWas) {
  // Saves go to a scratch folder. Slot 5 is saved with the panel closed and slot 4 with it open.
  cScratchFolder folder("auctions_load");
  constexpr int kOpenSlot = 4, kClosedSlot = 5;
  // The three seller slots bid on by the local seat and the local slot bid on by the seller make
  // four auctions with bids, enough to scroll down by one row.
  for (int j = 0; j < 3; ++j)
    seller_->AuctionSlots[static_cast<size_t>(j)] = {
        localserver::kAuctionKindCard, 3, 20, 10, 20 + j, local_->Seat, -1};
  local_->AuctionSlots[0] = {localserver::kAuctionKindCard, 4, 20, 10, 50, kSeller, -1};
  const int32_t closedPlace = gPlayUiState.AuctionListX;
  ASSERT_TRUE(WriteSaveSlot(kClosedSlot));
  OpenAuctionListPanel();
  Frame();
  cAuctionListPanel* panel = CurrentAuctionListPanel();
  ASSERT_NE(panel, nullptr);
  *panel->Task->XPointer += 40;
  panel->Refresh(cAuctionListPanel::kScrollDown);
  Frame();
  ASSERT_EQ(panel->ScrollRow, 1);
  const int32_t x = *panel->Task->XPointer, y = *panel->Task->YPointer;
  const auto shown = panel->Shown;
  ASSERT_TRUE(WriteSaveSlot(kOpenSlot));
  CloseAuctionListPanel();
  Frame();
  ASSERT_EQ(CurrentAuctionListPanel(), nullptr);

  ASSERT_EQ(LoadSaveSlot(kOpenSlot), 1) << LastSlotError();
  Frame();
  panel = CurrentAuctionListPanel();
  ASSERT_NE(panel, nullptr) << "the loaded game had the panel open";
  EXPECT_EQ(*panel->Task->XPointer, x);
  EXPECT_EQ(*panel->Task->YPointer, y);
  EXPECT_EQ(panel->ScrollRow, 1);
  EXPECT_EQ(panel->Shown, shown);

  // Loading the game saved with the panel closed closes the open panel and restores the
  // AuctionListX of that game.
  ASSERT_EQ(LoadSaveSlot(kClosedSlot), 1) << LastSlotError();
  Frame();
  EXPECT_EQ(CurrentAuctionListPanel(), nullptr) << "the loaded game had it closed";
  EXPECT_EQ(gPlayUiState.AuctionListX, closedPlace) << "its place is the loaded game's";
}

TEST_F(AuctionsTest, ADemolishedLotUnderAuctionGivesTheBidBack) {
  cBUILDIN* lot = OwnedLot(kSeller, 3);
  ASSERT_EQ(seller_->PutLotUpForAuction(lot, 1000), 1);
  const int32_t index = static_cast<int32_t>(lot->ObjectIndex);
  struct sCase {
    const char* what;
    int32_t bidder;
    int32_t inGame;
    int64_t refund;
  };
  // Seat 1 is the local seat. Its bid of 4000 returns to its cash only while it is in the game,
  // and the slot is emptied in all three cases.
  const sCase cases[] = {
      {"the local bidder", 1, 1, 4000}, {"a bidder out of the game", 1, 0, 0}, {"no bidder", -1, 1, 0}};
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.what);
    seller_->AuctionSlots[0] = {localserver::kAuctionKindLot, index,    20,     1000,
                                c.bidder >= 0 ? 4000 : 0,     c.bidder, kSeller};
    local_->InGame = c.inGame;
    const int64_t cash = local_->Block.Cash;
    gLotHooks.CancelHouseAuctions(index);
    EXPECT_EQ(local_->Block.Cash - cash, c.refund);
    EXPECT_EQ(seller_->AuctionSlots[0].Kind, localserver::kAuctionEmpty);
  }
  local_->InGame = 1;
  // A lot that is not auctioned changes nothing.
  seller_->AuctionSlots[1] = {localserver::kAuctionKindCard, 3, 20, 10, 20, 1, -1};
  gLotHooks.CancelHouseAuctions(index);
  EXPECT_EQ(seller_->AuctionSlots[1].Kind, localserver::kAuctionKindCard);
}

}  // namespace
}  // namespace client::test

namespace client::test {
namespace {

// The last bid seat 2's computer player sent on each slot index.
std::map<int32_t, int32_t> ComputerBids(const std::vector<sSent>& sent) {
  std::map<int32_t, int32_t> bids;
  // Only transaction records are looked at. Their bytes are copied into an sTransaction, and the
  // map is keyed by slot index, so a later bid on a slot replaces an earlier one.
  for (const sSent& record : sent) {
    if (record.Kind != localserver::sTransaction::kKind) continue;
    localserver::sTransaction t{};
    std::memcpy(&t, record.Bytes.data(), sizeof t);
    if (t.Seat == kSeller && t.TransactionKind == 7 && t.Code == localserver::kBid) bids[t.Value2] = t.Value1;
  }
  return bids;
}

TEST_F(AuctionsTest, AComputerSeatBidsOnAHouseACardAndAToolAndTheWindowsFollowToTheSale) {
  const auto local = static_cast<uint8_t>(local_->Seat);
  cBUILDIN* lot = OwnedLot(local, 3);
  ASSERT_NE(lot, nullptr);
  local_->Block.CardSlots[4] = 3;
  local_->Block.ToolSlots[6] = 2;
  // The server's events of the three put-ups, at one each.
  LotAuctionStarts({local, 0, 1, static_cast<int32_t>(lot->ObjectIndex)});
  CardAuctionStarts({local, 0, 1, 4});
  ToolAuctionStarts({local, 0, 1, 6});
  ASSERT_EQ(local_->AuctionSlots[0].Kind, localserver::kAuctionKindLot);
  ASSERT_EQ(local_->AuctionSlots[1].Kind, localserver::kAuctionKindCard);
  ASSERT_EQ(local_->AuctionSlots[2].Kind, localserver::kAuctionKindTool);
  EXPECT_EQ(local_->Block.CardSlots[4], -1);
  OpenAuctionBoard();
  Frame();
  EXPECT_EQ(CurrentAuctionBoard()->HouseButton->ControlId, 0u) << "three auctions: nothing more to put up";
  CloseAuctionBoard();
  Frame();

  // Seat 2's computer player bids on all three, in cash and in points.
  seller_->Block.Cash = 1000000;
  seller_->Block.Points = 900;
  sent_.clear();
  uint32_t time = gGameWorld->Now();
  for (int tries = 0; tries < 5000 && ComputerBids(sent_).size() < 3; ++tries) {
    time += 1000;
    gComputerAi.BidAtAuctions(*seller_, time);
  }
  const auto bids = ComputerBids(sent_);
  ASSERT_EQ(bids.size(), 3u);
  // The server's bid events: the list panel opens by itself and lists them.
  for (const auto& [index, bid] : bids) Bid({kSeller, 0, bid, index});
  Frame();
  for (const sAuctionSlot& slot : local_->AuctionSlots) EXPECT_EQ(slot.Bidder, kSeller);
  cAuctionListPanel* panel = CurrentAuctionListPanel();
  ASSERT_NE(panel, nullptr);
  const int32_t first = local_->Seat * 3;
  EXPECT_EQ(panel->Shown, (std::array<int32_t, 3>{first, first + 1, first + 2}));

  // Sold: the house to seat 2, the seller paid into his deposit; the list panel empties.
  const int64_t deposit = local_->Block.Deposit;
  // Each sale is paid at the slot's current bid. The lot goes to seat 2, the local deposit grows,
  // and the panel's rows are left empty (-1).
  AuctionSold({local, 0, kSeller, local_->AuctionSlots[0].Bid});
  AuctionSold({local, 1, kSeller, local_->AuctionSlots[1].Bid});
  AuctionSold({local, 2, kSeller, local_->AuctionSlots[2].Bid});
  Frame();
  EXPECT_EQ(lot->Owner, kSeller);
  EXPECT_GT(local_->Block.Deposit, deposit);
  EXPECT_EQ(panel->Shown, (std::array<int32_t, 3>{-1, -1, -1}));
}

}  // namespace
}  // namespace client::test
