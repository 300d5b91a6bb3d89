// The statistics screen at the end of a short game of four seats drawn with the sample world's pictures and
// the game's font into a 640 x 480 page, against its golden pictures: the general page ranks by the game's
// victory condition (here house floors) with the winning team's best three, and the total-assets chart
// scales its bars; the tabs and chart keys by key and click; closing frees the results.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "client/core/startup_banks.h"
#include "client/info/game_statistics.h"
#include "client/info/player_results.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "engine/banks/bank_read.h"
#include "engine/display/font.h"
#include "engine/display/page.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "golden_image_fixture.h"
#include "platform/clock.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

const fs::path kPicData = fs::path(ZANDOR_BINARY_DIR) / "data" / "PicData";

class StatisticsGoldenTest : public cClientTest {
 protected:
  StatisticsGoldenTest()
      : interface_((kPicData / "Interface_PicBank.QRX").c_str()),
        bulletin_((kPicData / "Bulletin_PicBank.qrx").c_str()),
        font_(std::make_unique<engine::cFONT>(nullptr, nullptr)) {
    gGameWorld = &world_;
    world_.LoadStaticTables();
    world_.PriceIndex = 3;
    world_.Scenario.StockMarketEnabled = 1;
    world_.StockIndex = -1250;
    world_.Scenario.WinCondition = 1;
    engine::gDefaultFont = font_.get();
    gInterfaceBank = &interface_;
    gBulletinBank = &bulletin_;
    page_.reset(engine::cPAGE::CreateOffscreen(640, 480, engine::PT_RGB_565, nullptr));
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer, page_.get());
  }
  ~StatisticsGoldenTest() override {
    list_.reset();
    world_.Reset();
    gInterfaceBank = gBulletinBank = nullptr;
    engine::gDefaultFont = nullptr;
    gGameWorld = nullptr;
    gOpenDialogCount = 0;
  }
  cPLAYER* Seat(int seat, const char* name, int32_t team, int32_t cash, int32_t floors) {
    auto* player = new cPLAYER(0, 5 + seat, 5 + seat, 0, 0, name);
    player->Seat = seat;
    player->Block.Team = team;
    player->Block.OwnTeam = -1;
    player->Block.Colour = seat * 3;
    player->Block.CharacterIndex = seat;
    player->Block.Cash = cash;
    player->Block.Deposit = cash / 2;
    player->Block.Level = 10 + seat;
    player->Block.FramingScore = 7 * seat;
    player->HouseFloors = floors;
    std::snprintf(player->Name, sizeof player->Name, "%s", name);
    world_.SeatPlayers[static_cast<size_t>(seat)] = player;
    return player;
  }
  void Frame() {
    list_->Frame();
    list_->DrawPass();
  }

  platform::VirtualClock clock_{200000};
  engine::cBANKREAD interface_, bulletin_;
  std::unique_ptr<engine::cFONT> font_;
  cGameWorld world_;
  std::unique_ptr<engine::cPAGE> page_;
  std::unique_ptr<engine::cTASKLIST> list_;
};

std::vector<int32_t> RankedSeats() {
  std::vector<int32_t> seats;
  for (const sPlayerResult* r : gRanking) {
    if (r) seats.push_back(r->Seat);
  }
  return seats;
}

TEST_F(StatisticsGoldenTest, TheScreenRanksByTheVictoryCondition) {
  ASSERT_GT(bulletin_.Count, 10u);
  cPLAYER* alpha = Seat(0, "Alpha", 0, 90000, 4);
  Seat(1, "Bravo", 1, 2500000, 12);
  Seat(2, "Carol", 0, 40000, 9);
  Seat(3, "Delta", 2, 700, 12);
  // Alpha went bankrupt an hour and a bit into the game.
  world_.GameHours = 3725;
  AddPlayerResult(alpha, 1);
  OpenGameStatistics();
  ASSERT_NE(gGameStatistics, nullptr);
  EXPECT_EQ(world_.StockIndex, 1250) << "the index shown as its absolute value";
  ASSERT_EQ(gPlayerResults.size(), 4u);
  // House floors: Delta and Bravo tie at 12 (the later first), Carol 9, Alpha 4.
  EXPECT_EQ(RankedSeats(), (std::vector<int32_t>{3, 1, 2, 0}));
  ASSERT_NE(gGameStatistics->Winner, nullptr);
  EXPECT_EQ(gGameStatistics->Winner->Team, 0) << "Alpha's 4 and Carol's 9 beat one team of 12";
  EXPECT_EQ(gOpenDialogCount, 1);
  Frame();
  ExpectGolden(*page_, 0, 0, 640, 480, "statistics_general");

  engine::cTASK* task = gGameStatisticsTask;
  task->Events = engine::kTaskClick;
  task->ClickId = 2002;
  gGameStatistics->Run(task);
  EXPECT_EQ(gGameStatistics->Page, 1);
  EXPECT_EQ(RankedSeats(), (std::vector<int32_t>{1, 0, 2, 3})) << "by total assets";
  // Bravo's 3,750,000 is the largest: scale 4^7.
  EXPECT_EQ(gGameStatistics->Scale, 16384);
  Frame();
  ExpectGolden(*page_, 0, 0, 640, 480, "statistics_assets");

  task->Events = engine::kTaskClick;
  task->ClickId = 2005;
  gGameStatistics->Run(task);
  Frame();
  EXPECT_EQ(gGameStatistics, nullptr);
  EXPECT_TRUE(gPlayerResults.empty());
  EXPECT_TRUE(gTeamResults.empty());
  EXPECT_EQ(gOpenDialogCount, 0);
}

}  // namespace
}  // namespace client::test
