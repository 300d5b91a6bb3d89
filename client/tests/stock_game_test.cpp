// The stock panel and the kick-vote dialog on a developer-start game with the local server's rules linked
// in, so that its state can be read: shares bought and sold through the panel and its number pad leave the
// local player with the server's holdings, averages and deposit, and a kick vote nominated and voted through
// the dialog runs its 300 game hours on both sides alike until the majority decides it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/app/game_hooks.h"
#include "client/auctions/kick_vote.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/bank_dialog.h"
#include "client/dialogs/play_dialogs.h"
#include "client/net/game_action_sends.h"
#include "client/net/game_hour.h"
#include "client/net/local_client_listener.h"
#include "client/net/local_game_start.h"
#include "client/net/local_server_exports.h"
#include "client/net/message_queue.h"
#include "client/play/board_task.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/stock/share_trade.h"
#include "client/stock/stock_list.h"
#include "client/stock/stock_panel.h"
#include "client/ui/popup_note.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "client_fixture.h"
#include "engine/banks/bank_read.h"
#include "engine/display/font.h"
#include "engine/display/mouse.h"
#include "engine/display/page.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "linked_game_fixture.h"
#include "localserver/economy/auctions.h"
#include "localserver/economy/kick_votes.h"
#include "localserver/economy/stock_holdings.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/transaction_codes.h"
#include "platform/key_numbers.h"
#include "testing/sample_world.h"
#include "transport_fakes_fixture.h"

namespace client::test {
namespace {

constexpr int kSeats = 4;

int DigitKey(int digit) {
  return digit == 0 ? 0x0B : 0x01 + digit;
}

class StockGameTest : public cLinkedGameTest {
 protected:
  StockGameTest() : cLinkedGameTest("stock_game", &OnLocalServerMessage) {}
  void SetUp() override {
    cLinkedGameTest::SetUp();
    const auto picData = testing_support::SampleWorld() / "PicData";
    for (auto [file, bank, global] : {std::tuple{"RezadoZarivo.qrx", &rezado_, &gRezadoZarivoBank},
                                      std::tuple{"Caculator.qrx", &caculator_, &gCaculatorBank},
                                      std::tuple{"Bulletin_PicBank.qrx", &bulletin_, &gBulletinBank}}) {
      *bank = std::make_unique<engine::cBANKREAD>((picData / file).string().c_str());
      *global = bank->get();
    }
    font_ = std::make_unique<engine::cFONT>(nullptr, nullptr);
    engine::gDefaultFont = font_.get();
    mouse_ = std::make_unique<engine::cMOUSE>();
    engine::gMouseObj = mouse_.get();
    keyboard_ = std::make_unique<engine::cKEYBOARD>();
    engine::gKeyboardObj = keyboard_.get();
  }
  void TearDown() override {
    // The tasks go with the list while the input objects are still there.
    cLinkedGameTest::TearDown();
    engine::gKeyboardObj = nullptr;
    engine::gMouseObj = nullptr;
    engine::gDefaultFont = nullptr;
    gRezadoZarivoBank = gCaculatorBank = gBulletinBank = nullptr;
  }

  void Frame() override { Frame({}); }
  void Frame(std::initializer_list<int> keys, uint32_t over = 0, uint32_t buttons = 0) {
    for (int key : keys) keyboard_->KeyState[key] = 0x80;
    mouse_->idUnderPointer = over;
    mouse_->buttons = buttons;
    cLinkedGameTest::Frame();
    for (uint8_t& state : keyboard_->KeyState) state = 0;
  }
  void Click(uint32_t id) {
    Frame({}, id, engine::kMouseLeftButton);
    Frame({}, id, 0);
  }
  void Type(int32_t amount) {
    for (char digit : std::to_string(amount)) Frame({DigitKey(digit - '0')});
  }
  // The popup notes of the trades answered go, as a click on them takes them away.
  void DismissNotes() {
    for (engine::cTASK* task = list_->BackTask; task; task = task->TowardFront) {
      if (PopupNoteOf(task)) CloseScreenTask(task);
    }
    Frame();
  }
  // Frames until the client has played every event the server sent.
  void CatchUp() {
    for (int frame = 0; frame < 300; ++frame) {
      Frame();
      if (gGameWorld->PlayStep == gGameWorld->EventStamp && gMessageQueue.empty() && !gShareTradePending)
        return;
    }
  }
  void StartGame() {
    cLinkedGameTest::StartGame(kSeats);
    // The computer seats stand still: only the test acts.
    gPlayerHooks.Think = nullptr;
    gPlayerHooks.DecidePrompt = nullptr;
  }
  static localserver::cPLAYER* Server(int seat) {
    return localserver::gGameState ? localserver::gGameState->Players[static_cast<size_t>(seat)] : nullptr;
  }
  // The share trades the client sent so far.
  static int TradesSent() {
    int trades = 0;
    for (const sSent& sent : sent_) {
      trades += sent.Kind == localserver::sTransaction::kKind && sent.Bytes.size() > 2 &&
                (sent.Bytes[2] == localserver::kBuyShares || sent.Bytes[2] == localserver::kSellShares);
    }
    return trades;
  }

  std::unique_ptr<engine::cBANKREAD> rezado_, caculator_, bulletin_;
  std::unique_ptr<engine::cFONT> font_;
  std::unique_ptr<engine::cMOUSE> mouse_;
  std::unique_ptr<engine::cKEYBOARD> keyboard_;
};

// The local player's holding of a company, deposit and stock totals against the server's.
std::string HoldingDifferences(int32_t company) {
  const cPLAYER* character = gGameWorld->LocalPlayer;
  const localserver::cPLAYER* server = localserver::gGameState->Players[static_cast<size_t>(character->Seat)];
  const localserver::sStockHolding* a = localserver::FindStockHolding(character->HoldingsHead, company);
  const localserver::sStockHolding* b = localserver::FindStockHolding(server->HoldingsHead, company);
  std::string text;
  if (!a || !b) return a == b ? "" : "one side holds none";
  if (a->Shares != b->Shares)
    text += " shares " + std::to_string(a->Shares) + "/" + std::to_string(b->Shares);
  if (a->AveragePrice != b->AveragePrice)
    text += " average " + std::to_string(a->AveragePrice) + "/" + std::to_string(b->AveragePrice);
  if (character->Block.Deposit != server->PlayerBlock.Deposit)
    text += " deposit " + std::to_string(character->Block.Deposit) + "/" +
            std::to_string(server->PlayerBlock.Deposit);
  if (character->Block.StockCost != server->PlayerBlock.StockCost) text += " stock cost";
  return text;
}

TEST_F(StockGameTest, SharesTradedThroughThePanelLeaveTheServersHoldings) {
  StartGame();
  cGameWorld& world = *gGameWorld;
  ASSERT_NE(world.GameStartTime, 0) << "the game never started";
  ASSERT_FALSE(world.Companies.empty());
  for (int frame = 0; frame < 3000 && (world.MarketClosed || world.Companies[0].PriceHistory[0] == 0);
       ++frame)
    Frame();
  ASSERT_EQ(world.MarketClosed, 0);
  CatchUp();
  cPLAYER* local = world.LocalPlayer;
  ASSERT_NE(local, nullptr);
  local->Block.Deposit = Server(local->Seat)->PlayerBlock.Deposit = 2000000;

  OpenStockPanel();
  Frame();
  cStockPanel* panel = CurrentStockPanel();
  ASSERT_NE(panel, nullptr);
  const int32_t company = gStockList[0];
  const localserver::sCompany& c = world.Companies[static_cast<size_t>(company)];
  // Three trades: a purchase typed past the book (the pad keeps it within), a second purchase at the price
  // of a later phase, and a sale of part of the holding.
  struct sTrade {
    uint32_t Key;
    int32_t Typed;
  };
  const sTrade trades[] = {
      {cStockPanel::kBuyIds, 99999999}, {cStockPanel::kBuyIds, 40}, {cStockPanel::kSellIds, 25}};
  int sent = 0;
  for (const sTrade& trade : trades) {
    SCOPED_TRACE(trade.Typed);
    for (int frame = 0;
         frame < 200 && (!panel->BuyIds[0] || !panel->SellIds[0]) && trade.Key == cStockPanel::kSellIds;
         ++frame)
      Frame();
    ASSERT_NE(trade.Key == cStockPanel::kBuyIds ? panel->BuyIds[0] : panel->SellIds[0], 0u)
        << panel->Lines[0];
    const int32_t limit =
        trade.Key == cStockPanel::kBuyIds
            ? c.SharesOffered
            : std::min<int32_t>(c.SharesWanted, static_cast<int32_t>(local->HoldingsHead->Shares));
    DismissNotes();
    Click(trade.Key);
    ASSERT_NE(NumberPadTask(), nullptr);
    Type(trade.Typed);
    EXPECT_LE(gShareTrade->Shares, limit);
    EXPECT_EQ(gShareTrade->Shares, std::min(trade.Typed, limit));
    Frame({platform::kKeyEnter});
    CatchUp();
    ASSERT_EQ(TradesSent(), ++sent);
    EXPECT_EQ(gShareTradePending, 0) << "the answer came";
    EXPECT_EQ(HoldingDifferences(company), "");
    // A later phase for the next trade.
    for (int frame = 0; frame < 3 * 1000 / static_cast<int>(kGameFrameMs) + 10; ++frame) Frame();
    CatchUp();
  }
  EXPECT_GT(local->HoldingsHead ? local->HoldingsHead->Shares : 0u, 0u);

  // With no deposit the pad allows nothing and nothing goes out.
  local->Block.Deposit = 0;
  panel->RefreshTable();
  OpenBuyPad(0);
  Frame();
  Type(30);
  EXPECT_EQ(gShareTrade->Shares, 0);
  Frame({platform::kKeyEnter});
  CatchUp();
  EXPECT_EQ(TradesSent(), sent);
}

TEST_F(StockGameTest, AKickVoteRunsThreeHundredGameHoursOnBothSidesUntilTheMajorityDecides) {
  StartGame();
  cGameWorld& world = *gGameWorld;
  ASSERT_NE(world.GameStartTime, 0) << "the game never started";
  // Seats 0 to 2 on one side, seat 3 on another (one side alone would have won the game).
  for (int seat = 0; seat < kSeats; ++seat) {
    cPLAYER* character = world.SeatPlayers[static_cast<size_t>(seat)];
    ASSERT_NE(character, nullptr);
    character->Block.Team = Server(seat)->PlayerBlock.Team = seat == 3 ? 3 : 0;
    character->Block.OwnTeam = Server(seat)->PlayerBlock.OwnTeam = -1;
  }
  const int32_t local = world.LocalPlayer->Seat;
  OpenKickVoteDialog();
  Frame();
  cKickVoteDialog* dialog = CurrentKickVoteDialog();
  ASSERT_NE(dialog, nullptr);
  const auto place = std::find(dialog->Candidates.begin(), dialog->Candidates.end(), 2);
  ASSERT_NE(place, dialog->Candidates.end());
  Click(cKickVoteDialog::kPlaceIds + static_cast<uint32_t>(place - dialog->Candidates.begin()));
  Click(cKickVoteDialog::kNominateId);
  CatchUp();
  ASSERT_EQ(world.KickVotes.size(), 1u);
  ASSERT_EQ(localserver::gGameState->KickVotes.size(), 1u);
  // The local player agrees through the dialog, seat 1 too: two of four is no majority.
  Click(cKickVoteDialog::kAgreeIds);
  SendPlayerAction(localserver::kTransactionGameEvent, 1, localserver::kKickVote, 2, 1, -1);
  CatchUp();
  EXPECT_TRUE(dialog->Rows[0].Voted);
  const auto mirrorDiffers = [&world]() -> std::string {
    const auto& server = localserver::gGameState->KickVotes;
    if (world.KickVotes.size() != server.size()) return "counts differ";
    for (size_t i = 0; i < server.size(); ++i) {
      const localserver::sKickVote& a = world.KickVotes[i];
      const localserver::sKickVote& b = server[i];
      // Every seat is in the game in seat order: a seat's column is its place among the active players.
      if (a.Target != b.Target || a.TimeLeft != b.TimeLeft || a.Votes != b.Votes)
        return "vote " + std::to_string(i) + " time " + std::to_string(a.TimeLeft) + "/" +
               std::to_string(b.TimeLeft);
    }
    return "";
  };
  ASSERT_EQ(world.KickVotes[0].Votes[static_cast<size_t>(local)], localserver::sKickVote::kAgree);
  ASSERT_EQ(mirrorDiffers(), "");
  // Every game hour at which both sides count the same hour and the client has caught up: the mirror is
  // the server's. The vote runs out its hours and fails.
  int checks = 0;
  int32_t lastHour = -1, endedAt = -1;
  const int32_t startHour = PlayGameHour();
  for (int frame = 0; frame < 20000 && gBoardTask && endedAt < 0; ++frame) {
    Frame();
    const auto serverHour =
        static_cast<int32_t>(localserver::gGameState->HourCounter - localserver::gGameState->HourBase);
    const bool caughtUp = world.PlayStep == world.EventStamp && gMessageQueue.empty();
    if (!caughtUp || serverHour != world.GameHours || world.GameHours == lastHour) continue;
    lastHour = world.GameHours;
    ++checks;
    ASSERT_EQ(mirrorDiffers(), "") << "game hour " << world.GameHours;
    if (world.KickVotes.empty()) endedAt = world.GameHours;
  }
  ASSERT_GE(endedAt, 0) << "the vote never ended";
  EXPECT_GE(endedAt - startHour, localserver::kKickVoteHours);
  EXPECT_LE(endedAt - startHour, localserver::kKickVoteHours + 2);
  EXPECT_GT(checks, 250);
  // A second vote with three of four agreeing passes at the next hour; the nominee is a computer seat and
  // stays in the game.
  SendPlayerAction(localserver::kTransactionGameEvent, local, localserver::kOpenKickVote, 2, -1, -1);
  CatchUp();
  ASSERT_EQ(world.KickVotes.size(), 1u);
  for (int seat : {0, 1, 3})
    SendPlayerAction(localserver::kTransactionGameEvent, seat, localserver::kKickVote, 2, 1, -1);
  CatchUp();
  EXPECT_EQ(mirrorDiffers(), "");
  for (int frame = 0; frame < 200 && !world.KickVotes.empty(); ++frame) Frame();
  CatchUp();
  EXPECT_TRUE(world.KickVotes.empty());
  EXPECT_TRUE(localserver::gGameState->KickVotes.empty());
  EXPECT_EQ(world.SeatPlayers[2]->InGame, 1);
}

// A card put up for auction waits unbid on both sides; once seat 1 bids, the client's hourly countdown is
// the server's, and the sale comes 20 game hours after the bid: the card goes to the bidder and the bid to
// the seller as points, never earlier.
TEST_F(StockGameTest, AnAuctionSellsTwentyGameHoursAfterItsBid) {
  StartGame();
  cGameWorld& world = *gGameWorld;
  ASSERT_NE(world.GameStartTime, 0) << "the game never started";
  cPLAYER* local = world.LocalPlayer;
  ASSERT_NE(local, nullptr);
  const int32_t seat = local->Seat;
  const int32_t bidder = seat == 1 ? 2 : 1;
  constexpr int32_t kCard = 3, kPrice = 10, kBid = 40, kPoints = 500;
  cPLAYER* buyer = world.SeatPlayers[static_cast<size_t>(bidder)];
  local->Block.CardSlots[0] = Server(seat)->PlayerBlock.CardSlots[0] = kCard;
  buyer->Block.Points = Server(bidder)->PlayerBlock.Points = kPoints;
  for (int32_t& slot : buyer->Block.CardSlots) slot = -1;
  for (int32_t& slot : Server(bidder)->PlayerBlock.CardSlots) slot = -1;
  SendPlayerAction(localserver::kTransactionGameEvent, seat, localserver::kAuctionCard, 255, kPrice, 0);
  CatchUp();
  const localserver::sAuctionSlot& mine = local->AuctionSlots[0];
  const localserver::sAuctionSlot& server = Server(seat)->AuctionSlots[0];
  ASSERT_EQ(mine.Kind, localserver::kAuctionKindCard);
  ASSERT_EQ(server.Kind, localserver::kAuctionKindCard);

  // Each game hour that both sides count, once the client caught up: the slot's time left on both.
  int32_t lastHour = -1;
  const auto hours = [&](int32_t count, const std::function<void(int32_t)>& check) {
    for (int frame = 0, seen = 0; frame < 2000 && seen < count; ++frame) {
      Frame();
      const auto serverHour =
          static_cast<int32_t>(localserver::gGameState->HourCounter - localserver::gGameState->HourBase);
      if (world.PlayStep != world.EventStamp || !gMessageQueue.empty() || serverHour != world.GameHours ||
          world.GameHours == lastHour)
        continue;
      lastHour = world.GameHours;
      ++seen;
      check(world.GameHours);
    }
  };
  int checked = 0;
  hours(5, [&](int32_t hour) {
    ++checked;
    EXPECT_EQ(mine.TimeLeft, localserver::kAuctionHours) << "unbid at hour " << hour;
    EXPECT_EQ(server.TimeLeft, localserver::kAuctionHours) << "unbid at hour " << hour;
  });
  ASSERT_EQ(checked, 5);

  SendPlayerAction(localserver::kTransactionGameEvent, bidder, localserver::kBid, 255, kBid, seat * 3);
  CatchUp();
  ASSERT_EQ(mine.Bidder, bidder);
  ASSERT_EQ(server.Bidder, bidder);
  EXPECT_EQ(buyer->Block.Points, kPoints - kBid);
  const int32_t bidHour = world.GameHours;
  const int32_t points = local->Block.Points;
  int32_t soldAt = -1;
  hours(localserver::kAuctionHours + 3, [&](int32_t hour) {
    if (soldAt >= 0) return;
    if (mine.Kind == localserver::kAuctionEmpty) {
      soldAt = hour;
      EXPECT_EQ(server.Kind, localserver::kAuctionEmpty);
      return;
    }
    EXPECT_EQ(mine.TimeLeft, server.TimeLeft) << "hour " << hour;
    EXPECT_EQ(mine.TimeLeft, localserver::kAuctionHours - (hour - bidHour)) << "hour " << hour;
  });
  ASSERT_GE(soldAt, 0) << "never sold";
  EXPECT_EQ(soldAt - bidHour, localserver::kAuctionHours);
  EXPECT_EQ(buyer->Block.CardSlots[0], kCard);
  EXPECT_EQ(Server(bidder)->PlayerBlock.CardSlots[0], kCard);
  EXPECT_EQ(local->Block.Points, points + kBid);
  EXPECT_EQ(Server(seat)->PlayerBlock.Points, local->Block.Points);
}

}  // namespace
}  // namespace client::test
