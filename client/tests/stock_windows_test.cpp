// The stock panel, the holdings list, the market window, the share trade pads and the kick-vote dialog on a
// running local game, driven in process by clicks and keys: the rows' rules by the order books, the money
// and the daily limits, the sort, the pads' limits and read-outs, what each sends, and the requests refused
// before anything is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "client/auctions/kick_vote.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/bank_dialog.h"
#include "client/dialogs/play_dialogs.h"
#include "client/play/play_ui_hooks.h"
#include "client/players/player.h"
#include "client/stock/share_trade.h"
#include "client/stock/stock_charts.h"
#include "client/stock/stock_hooks.h"
#include "client/stock/stock_list.h"
#include "client/stock/stock_list_dialog.h"
#include "client/stock/stock_market_window.h"
#include "client/stock/stock_panel.h"
#include "client/ui/dialog_counts.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "engine/display/mouse.h"
#include "engine/pictures/pic_data.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/economy/kick_votes.h"
#include "picker_fixture.h"
#include "platform/key_numbers.h"
#include "testing/big5_text.h"
#include "testing/sample_world.h"

namespace client::test {
namespace {

// The main row's digit keys: 1-9 then 0.
int DigitKey(int digit) {
  return digit == 0 ? 0x0B : 0x01 + digit;
}

class StockWindowsTest : public cPickerTest {
 protected:
  void SetUp() override {
    cPickerTest::SetUp();
    bulletin_ = std::make_unique<engine::cBANKREAD>(
        (testing_support::SampleWorld() / "PicData" / "Bulletin_PicBank.qrx").string().c_str());
    gBulletinBank = bulletin_.get();
    InstallStockHooks();
    InstallKickVoteHooks();
    gGameWorld->Scenario.StockMarketEnabled = 1;
    gGameWorld->MarketClosed = 0;
    gGameWorld->RuleMode = 0;
    gStockPhase = 2;
    // Every company at a plain quote: reference 20.00, the phase's price 21.00, orders in both books.
    for (size_t i = 0; i < gGameWorld->Companies.size(); ++i) {
      localserver::sCompany& c = gGameWorld->Companies[i];
      c.Bankrupt = c.SuspendHours = 0;
      c.Price = 2000;
      for (int32_t& p : c.PeriodPrice) p = 2100;
      c.SharesOffered = 400;
      c.SharesWanted = 300;
    }
    local_->Block.Deposit = 100000;
  }
  void TearDown() override {
    CloseAllPlayDialogs();
    list_->Frame();
    ResetStockWindows();
    ResetKickVoteDialog();
    gBulletinBank = nullptr;
    cPickerTest::TearDown();
    bulletin_.reset();
  }

  cStockPanel& Panel() {
    if (!CurrentStockPanel()) {
      OpenStockPanel();
      Frame();
    }
    return *CurrentStockPanel();
  }
  // The keys in one frame, then a few frames for the windows to close.
  void Frames(std::initializer_list<int> keys) {
    Frame(keys);
    for (int i = 0; i < 3; ++i) Frame();
  }
  void Type(int32_t amount) {
    for (char digit : std::to_string(amount)) Frame({DigitKey(digit - '0')});
  }
  // The share trades sent: {code, company, shares, price}.
  std::vector<sUse> Trades() const {
    std::vector<sUse> trades;
    for (const sUse& use : Uses()) {
      if (use.Kind == 17 && (use.Slot == 7 || use.Slot == 8)) trades.push_back(use);
    }
    return trades;
  }
  void Hold(int32_t company, uint32_t shares, uint32_t average) {
    ASSERT_TRUE(local_->AddStockHolding(company, shares, average));
  }

  std::unique_ptr<engine::cBANKREAD> bulletin_;
};

TEST_F(StockWindowsTest, TheColumnHeadsSortDescendingThenAscending) {
  const int32_t count = gGameWorld->StockCount();
  ASSERT_GE(count, 4);
  for (int32_t i = 0; i < count; ++i)
    gGameWorld->Companies[static_cast<size_t>(i)].PeriodPrice[2] = 1000 + 10 * i;
  // Companies 1 and 2 at one price: the later one comes first either way.
  gGameWorld->Companies[2].PeriodPrice[2] = gGameWorld->Companies[1].PeriodPrice[2];
  cStockPanel& panel = Panel();
  std::vector<int32_t> companyOrder;
  for (int32_t i = 0; i < count; ++i) companyOrder.push_back(i);
  companyOrder.push_back(-1);
  EXPECT_EQ(gStockList, companyOrder);
  panel.Top = 1;
  Click(cStockPanel::kHeadIds + 1);
  EXPECT_EQ(gStockSort, 2);
  EXPECT_EQ(panel.Top, 0) << "a sort shows the top of the list";
  std::vector<int32_t> descending;
  for (int32_t i = count - 1; i >= 3; --i) descending.push_back(i);
  for (int32_t i : {2, 1, 0, -1}) descending.push_back(i);
  EXPECT_EQ(gStockList, descending);
  Click(cStockPanel::kHeadIds + 1);
  EXPECT_EQ(gStockSort, 1);
  std::vector<int32_t> ascending = {0, 2, 1};
  for (int32_t i = 3; i < count; ++i) ascending.push_back(i);
  ascending.push_back(-1);
  EXPECT_EQ(gStockList, ascending);
  // The change has no sort.
  Click(cStockPanel::kHeadIds + 2);
  EXPECT_EQ(gStockSort, 1);
  // Shares held, descending: holders first by their shares, then the others in company order.
  Hold(3, 50, 1000);
  Hold(1, 80, 1000);
  Click(cStockPanel::kHeadIds + 5);
  EXPECT_EQ(gStockSort, 10);
  ASSERT_GE(gStockList.size(), 3u);
  EXPECT_EQ(gStockList[0], 1);
  EXPECT_EQ(gStockList[1], 3);
  EXPECT_EQ(gStockList.size(), static_cast<size_t>(count + 1)) << "every listed company once";
}

// One row's keys and texts by its company's state.
struct sRowCase {
  const char* Case;
  int32_t Reference, Price, Offered, Wanted, Suspended;
  int64_t Deposit;
  uint32_t Held;
  bool Buy, Sell, Window;
  const char* Line;
};

TEST_F(StockWindowsTest, TheRowsFollowTheBooksTheMoneyAndTheDailyLimits) {
  const sRowCase cases[] = {
      {"plain", 2000, 2100, 400, 300, 0, 100000, 10, true, true, true, nullptr},
      {"up limit: no sellers shown, no buying", 2000, 2140, 400, 300, 0, 100000, 10, false, true, true,
       "    21.40     1.40        0      300       10    10.00"},
      {"down limit: no buyers shown, no selling", 2000, 1860, 400, 300, 0, 100000, 10, true, false, true,
       "    18.60  -  1.40      400        0       10    10.00"},
      {"less than one share affordable", 2000, 1250, 400, 300, 0, 12, 0, false, false, true, nullptr},
      {"no sell orders, no buy orders", 2000, 2100, 0, 0, 0, 100000, 10, false, false, true, nullptr},
      {"suspended", 2000, 2100, 400, 300, 24, 100000, 10, false, false, false,
       "    20.00   ------  -------  -------       10    10.00"},
  };
  for (const sRowCase& row : cases) {
    SCOPED_TRACE(row.Case);
    localserver::sCompany& c = gGameWorld->Companies[0];
    std::strcpy(c.Name, "North");
    c.Price = row.Reference;
    c.PeriodPrice[2] = row.Price;
    c.SharesOffered = row.Offered;
    c.SharesWanted = row.Wanted;
    c.SuspendHours = row.Suspended;
    local_->Block.Deposit = static_cast<int32_t>(row.Deposit);
    while (local_->HoldingsHead) local_->RemoveStockHolding(local_->HoldingsHead);
    if (row.Held) Hold(0, row.Held, 1000);
    cStockPanel& panel = Panel();
    panel.RefreshTable();
    EXPECT_EQ(panel.BuyIds[0] != 0, row.Buy);
    EXPECT_EQ(panel.SellIds[0] != 0, row.Sell);
    EXPECT_EQ(panel.NameIds[0] != 0, row.Window);
    // After the name, right-aligned in 12.
    EXPECT_EQ(std::string(panel.Lines[0]).substr(0, 12), "       North");
    if (row.Line) {
      EXPECT_EQ(std::string(panel.Lines[0]).substr(12), row.Line);
    }
    // An inert key sends nothing and opens nothing.
    if (!row.Buy) Click(cStockPanel::kBuyIds);
    if (!row.Window) Click(cStockPanel::kNameIds);
    EXPECT_EQ(ShareTradeTask(), nullptr);
    EXPECT_FALSE(StockMarketWindowOpen());
  }
}

// A name longer than the name column is cut after its last whole character (a Big5 pair is never split),
// so that the figures stay in their columns, clear of the buy and sell keys; the holdings list cuts it alike.
TEST_F(StockWindowsTest, LongNamesAreCutToTheNameColumn) {
  const std::string big5 = testing_support::Big5("港灣航運股份有限");  // "Harbour Shipping Company", 16 bytes
  const struct {
    std::string name, column;
  } cases[] = {
      {"North", "       North"},
      {"Harbour Shipping", "Harbour Ship"},
      {big5, big5.substr(0, 12)},
      {"A" + big5, " A" + big5.substr(0, 10)},
  };
  cStockPanel& panel = Panel();
  panel.RefreshTable();
  const std::string figures = std::string(panel.Lines[0]).substr(12);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::strcpy(gGameWorld->Companies[0].Name, c.name.c_str());
    panel.RefreshTable();
    EXPECT_EQ(std::string(panel.Lines[0]), c.column + figures);
  }
  Click(cStockPanel::kListId);
  cStockListDialog* list = CurrentStockListDialog();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->NameTexts[0], nullptr);
  ASSERT_NE(list->NameTexts[0]->Content, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(list->NameTexts[0]->Content)), "A" + big5.substr(0, 10));
}

TEST_F(StockWindowsTest, ElevenListedStocksScrollByOne) {
  while (gGameWorld->StockCount() < 11) gGameWorld->Companies.push_back(gGameWorld->Companies[0]);
  gGameWorld->Companies.push_back(gGameWorld->Companies[0]);
  gGameWorld->Companies.back().Bankrupt = 1;  // unlisted: not counted
  cStockPanel& panel = Panel();
  EXPECT_EQ(panel.Range.Maximum, 1);
  OpenStockListDialog();
  Frame();
  ASSERT_NE(CurrentStockListDialog(), nullptr);
  EXPECT_EQ(CurrentStockListDialog()->Range.Maximum, 1);
  Frames({platform::kKeyEscape});
  EXPECT_EQ(CurrentStockListDialog(), nullptr);
  ASSERT_NE(CurrentStockPanel(), nullptr) << "Esc closes the list only";
  // Page Down with the keyboard cursor at the last row scrolls the list.
  Frame({platform::kKeyArrowDown});
  for (int i = 0; i < 3; ++i) Frame({platform::kKeyNavPageDown});
  EXPECT_EQ(panel.Top, 1);
  EXPECT_EQ(panel.CursorRow, 9);
}

TEST_F(StockWindowsTest, SharesAreBoughtAndSoldThroughThePanelWithinTheBook) {
  cStockPanel& panel = Panel();
  const int32_t company = gStockList[1];
  Click(cStockPanel::kBuyIds + 1);
  ASSERT_NE(ShareTradeTask(), nullptr);
  ASSERT_NE(NumberPadTask(), nullptr);
  Frame();
  // 400 offered; 100,000 buys 4,761 at 21.00: the book limits.
  EXPECT_EQ(NumberPadLimit(), 400);
  Type(9999);
  EXPECT_EQ(gShareTrade->Shares, 400) << "typed past the limit";
  Frame({platform::kKeyBackspace});
  Frame({platform::kKeyBackspace});
  Type(50);
  EXPECT_EQ(gShareTrade->Shares, 400);
  Frame({platform::kKeyBackspace});
  Frame({platform::kKeyBackspace});
  Frame({platform::kKeyBackspace});
  Type(120);
  EXPECT_EQ(gShareTrade->Shares, 120);
  // The deposit now and after 120 x 21.00.
  EXPECT_EQ(std::string(NumberPadReadOut(0)), "      100,000");
  EXPECT_EQ(std::string(NumberPadReadOut(1)), "       97,480");
  Frame({platform::kKeyEnter});
  Frame();
  ASSERT_EQ(Trades().size(), 1u);
  EXPECT_EQ(Trades()[0], (sUse{17, 7, 8, company, 120, 2100}));
  EXPECT_EQ(gShareTradePending, 1);
  EXPECT_EQ(ShareTradeTask(), nullptr);
  // While the answer is awaited both keys of every row are inert.
  panel.RefreshTable();
  EXPECT_EQ(std::count(panel.BuyIds.begin(), panel.BuyIds.end(), 0u), cStockPanel::kRows);
  ShareTradeAnswered();
  Hold(company, 500, 2000);
  panel.RefreshTable();
  ASSERT_NE(panel.SellIds[1], 0u);
  // Holding 500 with 300 wanted: 300 may be sold; the read-out takes the 1% fee.
  Click(cStockPanel::kSellIds + 1);
  Frame();
  EXPECT_EQ(NumberPadLimit(), 300);
  Type(10);
  EXPECT_EQ(std::string(NumberPadReadOut(1)), "      100,208");
  Frame({platform::kKeyEnter});
  Frame();
  ASSERT_EQ(Trades().size(), 2u);
  EXPECT_EQ(Trades()[1], (sUse{17, 7, 7, company, 10, 2100}));
}

TEST_F(StockWindowsTest, TradesPastALimitAreRefusedBeforeAnythingIsSent) {
  cStockPanel& panel = Panel();
  const int32_t company = gStockList[0];
  localserver::sCompany& c = gGameWorld->Companies[static_cast<size_t>(company)];
  // A deposit of 0: the pad allows nothing and its OK sends nothing.
  local_->Block.Deposit = 0;
  OpenBuyPad(0);
  Frame();
  EXPECT_EQ(NumberPadLimit(), 0);
  Type(5);
  EXPECT_EQ(gShareTrade->Shares, 0);
  Frames({platform::kKeyEnter});
  // The book empties while the pad is open: the typed amount is over the limit and is not sent.
  local_->Block.Deposit = 100000;
  panel.RefreshTable();
  OpenBuyPad(0);
  Frame();
  Type(200);
  ASSERT_EQ(gShareTrade->Shares, 200);
  c.SharesOffered = 0;
  gShareTrade->Done = 1;  // OK in the same frame as the change
  Frames({});
  // Selling at the down limit is impossible even with buyers in the book.
  c.SharesOffered = 400;
  Hold(company, 100, 2000);
  c.PeriodPrice[2] = 1800;
  OpenSellPad(0);
  Frame();
  EXPECT_EQ(NumberPadLimit(), 0);
  Frames({platform::kKeyEnter});
  // A bad list position or a trade of a suspended company opens nothing.
  OpenBuyPad(-1);
  OpenBuyPad(999);
  EXPECT_EQ(ShareTradeTask(), nullptr);
  c.PeriodPrice[2] = 2100;
  OpenBuyPad(0);
  Frame();
  Type(10);
  c.SuspendHours = 24;
  Frames({platform::kKeyEnter});
  EXPECT_TRUE(Trades().empty());
  EXPECT_EQ(gShareTradePending, 0);
}

TEST_F(StockWindowsTest, TheSaleReadOutTakesTheFee) {
  localserver::sCompany& c = gGameWorld->Companies[0];
  c.PeriodPrice[2] = c.Price = 12345;
  c.SharesWanted = 300;
  local_->Block.Deposit = 0;
  Hold(0, 10, 12345);
  Panel();
  OpenSellPad(0);
  Frame();
  Type(10);
  EXPECT_EQ(std::string(NumberPadReadOut(1)), "        1,222");
}

TEST_F(StockWindowsTest, TheMarketWindowShowsOneCompanyAndTradesIt) {
  localserver::sCompany& c = gGameWorld->Companies[0];
  for (int k = 0; k < localserver::kPriceHistoryDays; ++k) c.PriceHistory[k] = 2000 + (k % 7) * 30;
  local_->Block.Deposit = 12;
  c.PeriodPrice[2] = 1250;
  cStockPanel& panel = Panel();
  panel.RefreshTable();
  EXPECT_EQ(panel.BuyIds[0], 0u) << "12 x 100 is below 1250";
  Click(cStockPanel::kNameIds);
  cStockMarketWindow* window = CurrentStockMarketWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Company, 0);
  EXPECT_EQ(window->BuyShown, cStockMarketWindow::kBuyId) << "12 is not below 1250 / 100";
  EXPECT_EQ(std::string(window->Price), "  12.50");
  EXPECT_EQ(std::string(window->Change), "-  8.50") << "against the phase before";
  EXPECT_EQ(std::string(window->Percent), "- 40.47 %");
  EXPECT_EQ(window->Highest, 2180);
  EXPECT_EQ(window->Lowest, 2000);
  ASSERT_NE(window->Daily, nullptr);
  for (engine::cPICDATA* picture : window->Intraday) ASSERT_NE(picture, nullptr);
  EXPECT_EQ(window->Daily->Width, 200u);
  EXPECT_EQ(window->Intraday[0]->Height, 250u);
  // The buy key opens the pad for this company; its limit is what 12 pays: none.
  Click(cStockMarketWindow::kBuyId);
  Frame();
  ASSERT_NE(gShareTrade, nullptr);
  EXPECT_EQ(gShareTrade->CompanyNumber, 0);
  EXPECT_EQ(NumberPadLimit(), 0);
  Frames({platform::kKeyEscape});
  EXPECT_EQ(gShareTrade, nullptr);
  EXPECT_TRUE(Trades().empty());
  // The keys toggle the pointer between the buy key (toggle 0) and the sell key (1).
  EXPECT_EQ(window->Toggle, cStockMarketWindow::kNoToggle);
  Frame({platform::kKeyTab});
  EXPECT_EQ(window->Toggle, 0);
  Frame({platform::kKeyArrowRight});
  EXPECT_EQ(window->Toggle, 1);
  // A pending trade makes both keys inert until its answer.
  local_->Block.Deposit = 100000;
  c.PeriodPrice[2] = 2050;
  Hold(0, 10, 2000);
  gShareTradePending = 1;
  RedrawStockWindows(0);
  Frame();
  EXPECT_EQ(window->BuyShown, 0u);
  EXPECT_EQ(window->SellShown, 0u);
  ShareTradeAnswered();
  RedrawStockWindows(-1);
  Frame();
  EXPECT_EQ(window->BuyShown, cStockMarketWindow::kBuyId);
  EXPECT_EQ(window->SellShown, cStockMarketWindow::kSellId);
  // Suspending the company closes its window.
  CloseTradeWindows(0);
  Frame();
  EXPECT_FALSE(StockMarketWindowOpen());
  Frames({platform::kKeyEscape});
  EXPECT_EQ(CurrentStockPanel(), nullptr);
  EXPECT_EQ(gOpenDialogCount, 0);
  EXPECT_TRUE(gStockList.empty()) << "the list goes with the panel";
}

TEST_F(StockWindowsTest, ThePanelIsRefusedWithoutAnOpenMarket) {
  gGameWorld->MarketClosed = 1;
  OpenStockPanel();
  EXPECT_EQ(CurrentStockPanel(), nullptr);
  gGameWorld->MarketClosed = 0;
  gGameWorld->Scenario.StockMarketEnabled = 0;
  OpenStockPanel();
  Frame();
  EXPECT_EQ(CurrentStockPanel(), nullptr);
  EXPECT_EQ(Notes().size(), 2u);
}

TEST_F(StockWindowsTest, TheHoldingsListShowsEveryPlayersShares) {
  Hold(1, 70, 1000);
  cPLAYER* other = SeatPlayer(2);
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(other->AddStockHolding(1, 1234, 1000));
  Panel();
  Click(cStockPanel::kListId);
  cStockListDialog* list = CurrentStockListDialog();
  ASSERT_NE(list, nullptr);
  std::string expected;
  for (int32_t seat : list->Seats) {
    expected += seat == local_->Seat ? "      70" : seat == 2 ? "    1234" : "       0";
  }
  EXPECT_EQ(list->Lines[1], expected);
  Click(cStockListDialog::kCloseId);
  Frame();
  EXPECT_EQ(CurrentStockListDialog(), nullptr);
}

// The two scales of the charts by the prices they show.
TEST(StockChartScales, DailyAndIntradayScalesByThePrices) {
  struct sCase {
    int32_t Price, Divisor, Base, Lowest, Step;
  };
  const sCase intraday[] = {{400, 2, 250, 0, 1},        {2000, 10, 250, 0, 5},    {4000, 20, 250, 0, 10},
                            {6000, 20, 350, 20, 10},    {6500, 40, 275, 10, 20},  {6501, 40, 300, 20, 20},
                            {35000, 40, 1000, 300, 20}, {40000, 64, 750, 320, 32}};
  for (const sCase& c : intraday) {
    const sChartScale scale = IntradayScale(c.Price);
    EXPECT_EQ(scale.Divisor, c.Divisor) << c.Price;
    EXPECT_EQ(scale.Base, c.Base) << c.Price;
    EXPECT_EQ(scale.Labels[0], c.Lowest) << c.Price;
    EXPECT_EQ(scale.Labels[1] - scale.Labels[0], c.Step) << c.Price;
    // The reference stands inside the chart.
    const int32_t y = scale.Base - c.Price / scale.Divisor;
    EXPECT_TRUE(y >= 0 && y <= kChartHeight) << c.Price << " at " << y;
  }
  const sCase daily[] = {{500, 2, 250, 0, 1}, {2500, 10, 250, 0, 5}, {5000, 20, 250, 0, 10}};
  for (const sCase& c : daily) {
    const sChartScale scale = DailyScale(c.Price, 100);
    EXPECT_EQ(scale.Divisor, c.Divisor) << c.Price;
    EXPECT_EQ(scale.Base, c.Base) << c.Price;
    EXPECT_EQ(scale.Labels[5], c.Lowest + 5 * c.Step) << c.Price;
  }
  // Above 5,000: from the lowest close's hundreds, in steps that reach past the highest.
  const sChartScale wide = DailyScale(34000, 12000);
  EXPECT_EQ(wide.Labels[0], 100);
  EXPECT_EQ(wide.Labels[1] - wide.Labels[0], 60);
  EXPECT_EQ(wide.Divisor, 120);
  for (int32_t price : {12000, 34000}) {
    const int32_t y = wide.Base - price / wide.Divisor;
    EXPECT_TRUE(y >= 0 && y <= kChartHeight) << price << " at " << y;
  }
}

// The kick-vote dialog: the local player (seat 1) on one side with seats 0 and 2.
class KickVoteDialogTest : public StockWindowsTest {
 protected:
  void SetUp() override {
    StockWindowsTest::SetUp();
    for (cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) {
      p->Block.Team = p->Seat == 3 ? 3 : 0;
      p->Block.OwnTeam = -1;
    }
  }
  static localserver::sKickVote& AddVote(int32_t target) {
    localserver::sKickVote vote;
    vote.Target = target;
    gGameWorld->KickVotes.push_back(vote);
    return gGameWorld->KickVotes.back();
  }
  std::vector<sUse> Votes() const {
    std::vector<sUse> votes;
    for (const sUse& use : Uses()) {
      if (use.Kind == 17 && (use.Slot == 16 || use.Slot == 17)) votes.push_back(use);
    }
    return votes;
  }
};

TEST_F(KickVoteDialogTest, CandidatesAreTheLocalSideNotYetNominated) {
  std::vector<int32_t> side;
  for (cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) {
    if (p != local_ && p->Block.Team == 0) side.push_back(p->Seat);
  }
  EXPECT_EQ(KickVoteCandidates(), side);
  ASSERT_FALSE(side.empty());
  AddVote(side[0]);
  const std::vector<int32_t> left = KickVoteCandidates();
  EXPECT_EQ(std::count(left.begin(), left.end(), side[0]), 0);
  // In an alliance the local player's home team counts.
  local_->Block.Team = 3;
  EXPECT_TRUE(KickVoteCandidates().empty());
  local_->Block.OwnTeam = 0;
  EXPECT_EQ(KickVoteCandidates().size(), side.size() - 1);
}

TEST_F(KickVoteDialogTest, NominatesTheSelectedCandidateAndVotesOnce) {
  OpenKickVoteDialog();
  Frame();
  cKickVoteDialog* dialog = CurrentKickVoteDialog();
  ASSERT_NE(dialog, nullptr);
  const int32_t first = dialog->Candidates[0];
  ASSERT_GE(first, 0);
  // Nothing selected: the nominate key is inert.
  Click(cKickVoteDialog::kNominateId);
  EXPECT_TRUE(Votes().empty());
  Click(cKickVoteDialog::kPlaceIds);
  EXPECT_EQ(dialog->Selected, 0);
  Click(cKickVoteDialog::kPlaceIds);
  EXPECT_EQ(dialog->Selected, -1) << "a second click deselects";
  Click(cKickVoteDialog::kNominateId);
  EXPECT_TRUE(Votes().empty());
  Click(cKickVoteDialog::kPlaceIds);
  Click(cKickVoteDialog::kNominateId);
  ASSERT_EQ(Votes().size(), 1u);
  EXPECT_EQ(Votes()[0], (sUse{17, 7, 16, first, -1, -1}));
  EXPECT_EQ(dialog->Selected, -1);
  // The server's start of the vote: the row shows it and the local player agrees, once.
  AddVote(first);
  gPlayUiHooks.KickVoteEvent(16, local_->Seat, first);
  Frame();
  EXPECT_EQ(dialog->Rows[0].Nominee, first);
  EXPECT_EQ(dialog->Rows[0].TimeLeft, localserver::kKickVoteHours);
  Click(cKickVoteDialog::kAgreeIds);
  ASSERT_EQ(Votes().size(), 2u);
  EXPECT_EQ(Votes()[1], (sUse{17, 7, 17, first, 1, -1}));
  gGameWorld->KickVotes[0].SetVote(local_->Seat, 1);
  gPlayUiHooks.KickVoteEvent(17, local_->Seat, first);
  Frame();
  EXPECT_TRUE(dialog->Rows[0].Voted);
  Click(cKickVoteDialog::kDisagreeIds);
  EXPECT_EQ(Votes().size(), 2u) << "a second vote is not sent";
  Frames({platform::kKeySpace});
  EXPECT_EQ(CurrentKickVoteDialog(), nullptr);
}

TEST_F(KickVoteDialogTest, ASeatLeavingKeepsTheOtherSeatsVotesUnderThem) {
  ASSERT_EQ(local_->Seat, 1);
  localserver::sKickVote& vote = AddVote(3);
  vote.SetVote(1, 1);
  vote.SetVote(2, 0);
  OpenKickVoteDialog();
  Frame();
  cKickVoteDialog* dialog = CurrentKickVoteDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->Rows[0].Voted);
  // Seat 0, before the local player in the list, leaves while the vote runs.
  cPLAYER* leaver = gGameWorld->SeatPlayers[0];
  leaver->InGame = 0;
  leaver->LeavePlay();
  dialog->Refresh();
  const localserver::sKickVote& kept = gGameWorld->KickVotes.at(0);
  EXPECT_EQ(kept.Votes[1], localserver::sKickVote::kAgree);
  EXPECT_EQ(kept.Votes[2], localserver::sKickVote::kDisagree);
  EXPECT_TRUE(dialog->Rows[0].Voted) << "the local player's keys stay inert";
  Click(cKickVoteDialog::kAgreeIds);
  EXPECT_TRUE(Votes().empty());
}

TEST_F(KickVoteDialogTest, SevenVotesScrollByOneRow) {
  for (int32_t target = 0; target < 7; ++target) AddVote(target % 4);
  OpenKickVoteDialog();
  Frame();
  cKickVoteDialog* dialog = CurrentKickVoteDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Range.Maximum, 1);
  EXPECT_EQ(dialog->Rows[5].Nominee, 5 % 4);
  dialog->ScrollRow = 1;
  Frame();
  EXPECT_EQ(dialog->Rows[5].Nominee, 6 % 4) << "the seventh vote reached";
  EXPECT_EQ(dialog->Rows[0].Nominee, gGameWorld->KickVotes[1].Target);
  Click(cKickVoteDialog::kDisagreeIds);
  ASSERT_EQ(Votes().size(), 1u);
  EXPECT_EQ(Votes()[0], (sUse{17, 7, 17, gGameWorld->KickVotes[1].Target, 0, -1}));
}

}  // namespace
}  // namespace client::test
