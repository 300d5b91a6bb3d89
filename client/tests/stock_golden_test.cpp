// The stock panel, the market window with its charts of 100 closes and 8 phases, and the kick-vote dialog,
// drawn on the running sample board with the sample world's pictures, against their golden pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/auctions/kick_vote.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/play_dialogs.h"
#include "client/world/stock_phase.h"
#include "client/players/player.h"
#include "client/stock/stock_hooks.h"
#include "client/stock/stock_market_window.h"
#include "client/stock/stock_panel.h"
#include "client/tests/golden_image_fixture.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "engine/banks/bank_read.h"
#include "engine/tasks/task_list.h"
#include "picker_fixture.h"
#include "testing/sample_world.h"

namespace client::test {
namespace {

class StockGoldenTest : public cPickerTest {
 protected:
  // Installs the stock hooks and opens the market at phase 4, hour 14, then gives each company
  // fixed quotes and the local player two holdings, so every golden picture is drawn from the same
  // figures.
  void SetUp() override {
    cPickerTest::SetUp();
    bulletin_ = std::make_unique<engine::cBANKREAD>(
        (testing_support::SampleWorld() / "PicData" / "Bulletin_PicBank.qrx").string().c_str());
    gBulletinBank = bulletin_.get();
    InstallStockHooks();
    gGameWorld->Scenario.StockMarketEnabled = 1;
    gGameWorld->MarketClosed = 0;
    gGameWorld->RuleMode = 0;
    gGameWorld->HourOfDay = 14;
    gStockPhase = 4;
    // Fixed quotes: a slow wave of 100 closes per company, phases climbing then falling back.
    for (size_t i = 0; i < gGameWorld->Companies.size(); ++i) {
      localserver::sCompany& c = gGameWorld->Companies[i];
      // A wave around 1500 + 450 per company: for company 0 the closes run 1500, then 1500 + 37 *
      // 4 - 6 = 1642.
      const auto base = static_cast<int32_t>(1500 + 450 * i);
      for (int k = 0; k < localserver::kPriceHistoryDays; ++k)
        c.PriceHistory[k] = base + ((k * 37 + static_cast<int>(i) * 11) % 90) * 4 - (k % 20) * 6;
      c.Price = c.PriceHistory[0];
      const int32_t steps[8] = {20, 45, 30, -10, -35, 5, 40, 60};
      // Each phase moves by step / 2000 of the close, mirrored for odd companies: company 0 at
      // 1500 with step 20 gives 1500 + 30000 / 2000 = 1515.
      for (int j = 0; j < 8; ++j) c.PeriodPrice[j] = c.Price + steps[j] * (i % 2 ? -1 : 1) * c.Price / 2000;
      c.SharesOffered = 120 + 30 * static_cast<int32_t>(i);
      c.SharesWanted = 90 + 25 * static_cast<int32_t>(i);
      // Company 5 alone is suspended, for 24 hours.
      c.SuspendHours = i == 5 ? 24 : 0;
    }
    // Company 2's current phase stands 7% above its close, beyond any step above, which moves at
    // most 60 / 2000 = 3%.
    gGameWorld->Companies[2].PeriodPrice[4] = gGameWorld->Companies[2].Price * 107 / 100;
    local_->Block.Deposit = 250000;
    local_->AddStockHolding(1, 300, 2400);
    local_->AddStockHolding(3, 45, 5800);
    // The totals are updated only after both holdings are added, so they count both.
    local_->UpdateStockTotals();
  }
  void TearDown() override {
    // One frame runs after the dialogs close, before the stock windows and kick-vote dialog are
    // reset; the bank pointer is cleared before the bank itself goes.
    CloseAllPlayDialogs();
    list_->Frame();
    ResetStockWindows();
    ResetKickVoteDialog();
    gBulletinBank = nullptr;
    cPickerTest::TearDown();
    bulletin_.reset();
  }
  // Runs a frame and a draw pass, then compares the whole 640 x 480 page with the golden picture
  // named "stock_" plus the name.
  void Capture(const std::string& name) {
    list_->Frame();
    list_->DrawPass();
    ExpectGolden(*page_, 0, 0, 640, 480, "stock_" + name);
  }

  std::unique_ptr<engine::cBANKREAD> bulletin_;
};

TEST_F(StockGoldenTest, ThePanelShowsRisingFallingLimitAndSuspendedRows) {
  OpenStockPanel();
  Frame();
  Click(cStockPanel::kHeadIds + 1);
  Capture("panel");
}

TEST_F(StockGoldenTest, TheMarketWindowDrawsTheDailyAndIntradayCharts) {
  OpenStockPanel();
  Frame();
  // A click on the second row's company name opens the market window.
  Click(cStockPanel::kNameIds + 1);
  ASSERT_NE(CurrentStockMarketWindow(), nullptr);
  Capture("market_window");
}

TEST_F(StockGoldenTest, TheKickVoteDialogShowsCandidatesAndVotes) {
  // Every player is put on one team.
  for (cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) p->Block.Team = 0;
  // A vote against seat 2 with 217 hours left: seat 0 agrees, seat 2 disagrees, the other seats
  // have not voted.
  localserver::sKickVote vote;
  vote.Target = 2;
  vote.TimeLeft = 217;
  vote.Votes[0] = localserver::sKickVote::kAgree;
  vote.Votes[2] = localserver::sKickVote::kDisagree;
  gGameWorld->KickVotes.push_back(vote);
  OpenKickVoteDialog();
  Frame();
  Click(cKickVoteDialog::kPlaceIds);
  Capture("kick_vote");
}

}  // namespace
}  // namespace client::test
