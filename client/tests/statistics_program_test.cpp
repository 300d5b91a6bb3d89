// The statistics screen after a whole game of the built program out of process: the developer start on the
// larger sample map with three computer players and the 15-minute time limit, on the virtual clock, the
// local seat left idle. Five seconds after the end the statistics open on the general page, ranked by the
// game's victory condition (golden picture, looked at once). The server's half of the record trace is played
// again in this process: its players' figures of the victory condition rank them in the screen's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/net/local_server_exports.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "platform/clock.h"
#include "program_run_fixture.h"
#include "server_replay.h"
#include "testing/sample_world.h"

namespace client::test {
namespace {

// The game ends at its 15-minute limit (or sooner by a team's target), the statistics 5 s after it.
constexpr int kShotAt = 930000;
constexpr int kQuitAt = kShotAt + 1000;

class StatisticsProgramTest : public cProgramTest {
 protected:
  StatisticsProgramTest() : cProgramTest("statistics_program") {
    testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
  }
};

struct sRanked {
  int seat = -1;
  long long figure = 0;
  bool operator==(const sRanked&) const = default;
};

void IgnoreReply(uint32_t, const void*) {}

// The server's half of a trace ("~ create|beat @time", "> kind hex @time") played again on its clock; after
// each line its players' total assets (at least 0) by seat, while its game stands: the last ones are
// returned (the game goes when the local player's end takes the link down).
std::vector<sRanked> PlayServerHalf(const std::string& file, int seats) {
  platform::VirtualClock clock(0);
  Destroy_Local_Server();
  std::vector<sRanked> figures;
  std::ifstream trace(file);
  for (std::string line; std::getline(trace, line);) {
    if (const localserver::cGameState* game = localserver::gGameState) {
      figures.clear();
      for (int seat = 0; seat < seats; ++seat) {
        const localserver::cPLAYER* player = game->Players[static_cast<size_t>(seat)];
        if (player)
          figures.push_back({seat, static_cast<long long>(std::max<int64_t>(player->TotalAssets(), 0))});
      }
    }
    std::istringstream words(line);
    std::string mark, what, at;
    words >> mark;
    if (mark == ">") {
      uint32_t kind = 0;
      words >> kind >> what >> at;
      clock.Set(static_cast<uint32_t>(std::stoul(at.substr(1))));
      std::vector<uint8_t> bytes = FromHex(what);
      Send_Packge_To_Local_Server(static_cast<int16_t>(kind), bytes.data());
    } else if (mark == "~") {
      words >> what >> at;
      clock.Set(static_cast<uint32_t>(std::stoul(at.substr(1))));
      if (what == "create") {
        Create_Local_Server(&IgnoreReply);
      } else if (what == "beat") {
        Call_HeartBeat();
      }
    }
  }
  Destroy_Local_Server();
  return figures;
}

TEST_F(StatisticsProgramTest, AfterAWholeGameTheStatisticsRankByTheVictoryConditionAsTheServerSays) {
  const sProgramRun game =
      Run("--local-game Harbour --seats 4 --time-limit 0", kQuitAt, {}, true, "recording",
          "ZANDOR_RECORDS=records.txt ZANDOR_SHOT=" + std::to_string(kShotAt) + ":statistics.png");
  ASSERT_EQ(game.exitCode, 0) << game.log;
  ASSERT_EQ(game.LinesWith("local end kind").size(), 1u) << game.log;
  const int opened = game.TimeOf("statistics rank 0 ");
  ASSERT_NE(opened, -1) << game.log;
  EXPECT_LT(opened, kShotAt - 1000) << "the statistics stand when the picture is taken";

  std::vector<sRanked> shown;
  int condition = -1;
  for (const std::string& line : game.LinesWith("statistics rank ")) {
    sRanked ranked;
    size_t rank = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "statistics rank %zu by victory %d: seat %d figure %lld", &rank,
                          &condition, &ranked.seat, &ranked.figure),
              4)
        << line;
    EXPECT_EQ(rank, shown.size());
    shown.push_back(ranked);
  }
  // The sample map's victory condition is the total assets.
  ASSERT_EQ(condition, 0);
  ASSERT_EQ(shown.size(), 4u) << game.log;

  std::vector<sRanked> ranked = PlayServerHalf("records.txt", 4);
  ASSERT_EQ(ranked.size(), 4u);
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const sRanked& a, const sRanked& b) { return a.figure > b.figure; });
  // The order is the server's. The local seat's result was made at its end, its figure is the server's;
  // the computer seats' results are made when the screen opens, from the figures the client last had
  // (their shares' prices may have moved on the server since).
  const auto seats = [](const std::vector<sRanked>& list) {
    std::vector<int> order;
    for (const sRanked& r : list) order.push_back(r.seat);
    return order;
  };
  EXPECT_EQ(seats(shown), seats(ranked));
  for (size_t i = 0; i < shown.size() && i < ranked.size(); ++i) {
    if (shown[i].seat == 0 && ranked[i].seat == 0) {
      EXPECT_EQ(shown[i].figure, ranked[i].figure);
    }
    EXPECT_NEAR(shown[i].figure, ranked[i].figure, ranked[i].figure / 100) << "seat " << shown[i].seat;
  }
  for (const sRanked& r : shown) std::printf("seat %d: %lld\n", r.seat, r.figure);
  for (const sRanked& r : ranked) std::printf("server seat %d: %lld\n", r.seat, r.figure);

  ExpectGolden("statistics.png", "statistics_whole_game.png");
}

}  // namespace
}  // namespace client::test
