// The play interface's tick: the stock phase by the game hour (hour 0 of a day keeps the last phase), the
// day's high and low every third hour, the auctions' and kick votes' countdowns; and the play dialogs'
// bookkeeping and the shop's draws (the slot hot keys are tested with the uses they start).
#include "client/play/play_tick.h"

#include <gtest/gtest.h>

#include <set>

#include "client/core/shell_state.h"
#include "client/dialogs/play_dialogs.h"
#include "client/net/game_hour.h"
#include "client/net/local_client_listener.h"
#include "client/players/player.h"
#include "client/stock/stock_market_model.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "client_fixture.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "world_swap_fixture.h"

namespace client::test {
namespace {

class PlayTickTest : public cClientTest {
 protected:
  PlayTickTest() {
    world_.LoadStaticTables();
    player_ = new cPLAYER(0, 10, 20, 0, 0, "P");
    world_.SeatPlayers[0] = player_;
    localserver::sCompany company{};
    company.Price = 1000;
    company.HighPrice = company.LowPrice = 1000;
    for (int phase = 0; phase < 8; ++phase) company.PeriodPrice[phase] = 900 + 50 * phase;
    world_.Companies.assign(2, company);
    world_.Companies[1].Bankrupt = 1;
    world_.Scenario.StockMarketEnabled = 1;
  }
  ~PlayTickTest() override { world_.Reset(); }
  void Hour(int32_t hour) {
    world_.GameHours = hour;
    TickGameHour();
  }

  cWorldSwap worldSwap_;
  cGameWorld& world_ = worldSwap_.world();
  cPLAYER* player_ = nullptr;
};

TEST_F(PlayTickTest, ThePhaseFollowsTheHourAndHourZeroKeepsIt) {
  struct Case {
    int32_t hour;
    uint8_t phase;
  };
  const Case cases[] = {{1, 0},  {3, 1},  {8, 2},  {21, 7}, {23, 7},
                        {24, 7}, {25, 0}, {47, 7}, {48, 7}, {51, 1}};
  for (const Case& t : cases) {
    Hour(t.hour);
    EXPECT_EQ(gStockPhase, t.phase) << "hour " << t.hour;
  }
  gStockPhaseHold = 1;
  Hour(60);
  EXPECT_EQ(gStockPhase, 1) << "a running market step holds the phase";
  gGameHourOffset = 10;
  gStockPhaseHold = 0;
  Hour(60);
  EXPECT_EQ(gStockPhase, 7) << "the saved game's offset counts";
}

TEST_F(PlayTickTest, TheDaysHighAndLowEveryThirdHour) {
  Hour(4);  // phase 1, not a third hour
  EXPECT_EQ(world_.Companies[0].LowPrice, 1000);
  Hour(6);  // phase 2: 1000 stays within
  Hour(3);  // phase 1: 950
  EXPECT_EQ(world_.Companies[0].LowPrice, 950);
  Hour(21);  // phase 7: 1250
  EXPECT_EQ(world_.Companies[0].HighPrice, 1250);
  EXPECT_EQ(world_.Companies[1].HighPrice, 1000) << "out of the market";
  EXPECT_EQ(world_.Companies[1].LowPrice, 1000);
  world_.Scenario.StockMarketEnabled = 0;
  world_.Companies[0].PeriodPrice[0] = 1;
  Hour(25);
  Hour(27);
  EXPECT_EQ(world_.Companies[0].LowPrice, 950) << "no market on the map";
}

// An auction counts down only with a bidder, as the server's: unbid it waits.
TEST_F(PlayTickTest, CountdownsOncePerGameHour) {
  player_->AuctionSlots[0] = {0, 5, 20, 100, 150, 1, 0};
  player_->AuctionSlots[1] = {1, 5, 20, -1, 150, 1, 0};  // price -1: no count
  player_->AuctionSlots[2] = {1, 5, 0, 100, 150, 1, 0};
  cPLAYER* other = new cPLAYER(1, 12, 20, 0, 0, "Q");
  world_.SeatPlayers[1] = other;
  localserver::sAuctionSlot& unbid = other->AuctionSlots[0];
  unbid = {1, 5, 20, 100, 0, -1, 1};
  world_.KickVotes.push_back({});
  world_.KickVotes[0].TimeLeft = 2;
  Hour(1);
  Hour(1);  // the same hour again: nothing
  Hour(2);
  EXPECT_EQ(player_->AuctionSlots[0].TimeLeft, 18);
  EXPECT_EQ(player_->AuctionSlots[1].TimeLeft, 20);
  EXPECT_EQ(player_->AuctionSlots[2].TimeLeft, 0);
  EXPECT_EQ(unbid.TimeLeft, 20) << "no bidder: no count";
  Hour(3);
  EXPECT_EQ(world_.KickVotes[0].TimeLeft, 0);
}

// The server starts a day and counts the hour down in one step; the day's event may reach the client after
// its clock passed the hour but before its tick, and the day step marks the hour: the countdowns still take
// it.
TEST_F(PlayTickTest, ADayStepBeforeTheHoursTickLeavesTheCountdownsToIt) {
  world_.KickVotes.push_back({});
  world_.KickVotes[0].TimeLeft = 5;
  Hour(23);
  world_.GameHours = 24;
  StockMarketStep(7);
  TickGameHour();
  EXPECT_EQ(world_.KickVotes[0].TimeLeft, 3);
  EXPECT_EQ(gStockPhase, 7) << "hour 0 of a day keeps the phase";
}

// The world counts an hour at its first frame past it, the server at its first heartbeat tick past it: in a
// local game the play interface takes the hour of the last heartbeat, the server's own, never one ahead.
TEST_F(PlayTickTest, ALocalGameCountsTheHourOfTheLastHeartbeat) {
  struct sCase {
    int32_t transport;
    uint32_t beatSinceStart;  // ms; above 1u << 31: a heartbeat before the start
    int32_t worldHours, offset, hour;
  };
  const sCase kCases[] = {
      {kTransportLocal, 4999, 5, 0, 4},   {kTransportLocal, 5000, 5, 0, 5},
      {kTransportLocal, 5400, 5, 10, 15}, {kTransportLocal, 0u - 300u, 0, 0, 0},
      {kTransportLocal, 7000, 6, 0, 6},  // never past the world's own count
      {kTransportLan, 4000, 5, 0, 5},     {kTransportLobby, 4000, 5, 2, 7},
  };
  cLocalClientListener::New();
  ASSERT_NE(gLocalClientListener, nullptr);
  world_.GameStartTime = 100000;
  for (const sCase& c : kCases) {
    gTransportMode = c.transport;
    gLocalClientListener->LastBeat = static_cast<uint32_t>(world_.GameStartTime) + c.beatSinceStart;
    world_.GameHours = c.worldHours;
    gGameHourOffset = c.offset;
    EXPECT_EQ(PlayGameHour(), c.hour) << c.transport << " " << c.beatSinceStart;
  }
  cLocalClientListener::Delete();
  gTransportMode = kTransportLocal;
  EXPECT_EQ(PlayGameHour(), 7) << "without the link: the world's count";
}

TEST_F(PlayTickTest, ShopDrawsLeaveOutTheCardsTheShopNeverSells) {
  for (bool market : {true, false}) {
    world_.Scenario.StockMarketEnabled = market;
    for (auto& row : world_.Cards) {
      row.ShopStock = 1;
      row.Enabled = 1;
    }
    std::set<int32_t> drawn;
    for (int i = 0; i < 2000; ++i) drawn.insert(PickRandomShopCard());
    EXPECT_EQ(drawn.count(17) + drawn.count(18), 0u);
    EXPECT_EQ(drawn.count(19) + drawn.count(20), market ? 2u : 0u);
    EXPECT_EQ(drawn.count(0), 1u);
  }
  for (auto& row : world_.Tools) row.ShopStock = 0;
  EXPECT_EQ(PickRandomShopTool(), -1);
  world_.Tools[3].ShopStock = 2;
  world_.Tools[3].Enabled = 1;
  EXPECT_EQ(PickRandomShopTool(), 3);
}

TEST_F(PlayTickTest, CloseAllAndUnhideTouchEveryOpenDialog) {
  engine::cTASKLIST list(engine::kListNoTimer);
  engine::cTASK& open = *list.NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  engine::cTASK& hidden = *list.NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  hidden.Flags |= engine::kTaskHidden;
  gPlayDialogTasks[3] = &open;
  gPlayDialogTasks[18] = &hidden;
  UnhidePlayDialogs();
  EXPECT_EQ(hidden.Flags & engine::kTaskHidden, 0u);
  open.Run = [](engine::cTASK*) {};
  CloseAllPlayDialogs();
  EXPECT_EQ(open.Run, nullptr);
  EXPECT_NE(open.Flags & engine::kTaskDeleteWhenDone, 0u);
  EXPECT_NE(hidden.Flags & engine::kTaskDeleteWhenDone, 0u);
  gPlayDialogTasks = {};
}

}  // namespace
}  // namespace client::test
