// The players' results: the rankings as a table of cases (the later of equal figures first, the best twelve,
// 64-bit figures), the charts' scale at its edges, the teams' best three and sums, the winning team under
// victory condition 5 and the winner of the end of the game, and the results made for leaving players.
#include "client/info/player_results.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/info/game_statistics.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "world_swap_fixture.h"

namespace client::test {
namespace {

// A result of a seat and team with one figure set.
sPlayerResult Result(int32_t seat, uint8_t team, int64_t assets, int32_t leftEarly = 0) {
  // TotalAssets keeps all 64 bits of the figure, while the static_cast leaves Cash only the low
  // 32, so (int64_t{1} << 32) + 100 gives Cash 100.
  sPlayerResult r;
  r.Seat = seat;
  r.Team = team;
  r.TotalAssets = assets;
  r.Cash = static_cast<int32_t>(assets);
  r.LeftEarly = leftEarly;
  std::snprintf(r.Name, sizeof r.Name, "S%d", seat);
  return r;
}

// Null entries of gRanking are skipped, so the vector's length is the number of places filled:
// twelve in the best-twelve case, none in the empty one.
std::vector<int32_t> RankedSeats() {
  std::vector<int32_t> seats;
  for (const sPlayerResult* r : gRanking) {
    if (r) seats.push_back(r->Seat);
  }
  return seats;
}

class PlayerResultsTest : public cClientTest {
 protected:
  PlayerResultsTest() { world_.LoadStaticTables(); }
  ~PlayerResultsTest() override { world_.Reset(); }
  // Results are appended in argument order, and that order matters because equal figures rank the
  // later result first.
  void Add(std::initializer_list<sPlayerResult> results) {
    for (const sPlayerResult& r : results) gPlayerResults.push_back(r);
  }
  // OwnTeam -1 leaves the player in no alliance, and cash is the only figure set; the seat must
  // index SeatPlayers.
  cPLAYER* Seated(int32_t seat, int32_t team, int32_t cash) {
    auto* player = new cPLAYER(0, 10, 20, 0, 0, "P");
    player->Seat = seat;
    player->Block.Team = team;
    player->Block.OwnTeam = -1;
    player->Block.Cash = cash;
    world_.SeatPlayers[static_cast<size_t>(seat)] = player;
    return player;
  }

  cWorldSwap worldSwap_;
  // Members initialise in declaration order, so worldSwap_ is built before this reference binds to
  // its world; declaring world_ first would bind to an unbuilt object.
  cGameWorld& world_ = worldSwap_.world();
};

TEST_F(PlayerResultsTest, RankingsAsATableOfCases) {
  struct Case {
    const char* what;
    std::vector<int64_t> assets;  // seat i has assets[i], made in seat order
    std::vector<int32_t> want;
  };
  // In the 64-bit case the low 32 bits alone are 0 for seat 0 and 5 for seat 1, so only a whole
  // comparison puts seat 0 first; in the {4, 4, 4} case seat 2, added last, leads.
  const std::vector<Case> cases = {
      {"descending", {5, 9, 7}, {1, 2, 0}},
      {"the later of equal results ranks first", {4, 4, 4}, {2, 1, 0}},
      {"equal among others", {1, 6, 3, 6}, {3, 1, 2, 0}},
      {"64-bit figures compare whole", {int64_t{1} << 33, (int64_t{1} << 32) + 5, 7}, {0, 1, 2}},
      {"the best twelve of fourteen",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
       {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    ClearPlayerResults();
    // Each case starts from an empty list, so seat s is the s-th result added.
    for (size_t s = 0; s < c.assets.size(); ++s) Add({Result(static_cast<int32_t>(s), 0, c.assets[s])});
    RankByTotalAssets();
    EXPECT_EQ(RankedSeats(), c.want) << c.what;
  }
}

TEST_F(PlayerResultsTest, EachRankingTakesItsFigureAndVictoryItsCondition) {
  // The two results differ in every figure but ChainCount, so each condition's expected order
  // shows how its figure ranks them; b has the larger assets, 20 against 10.
  sPlayerResult a = Result(0, 0, 10), b = Result(1, 1, 20);
  a.HouseFloors = 9, b.HouseFloors = 2;
  a.Level = 1, b.Level = 5;
  a.FramingScore = 3, b.FramingScore = -4;
  a.Touchdowns = 2, b.Touchdowns = 1;
  a.Performance = 0, b.Performance = 8;
  a.ChainCount = 4, b.ChainCount = 4;
  Add({a, b});
  struct Case {
    uint8_t victory;
    std::vector<int32_t> want;
  };
  for (const Case& c : std::vector<Case>{{0, {1, 0}},
                                         {1, {0, 1}},
                                         {2, {1, 0}},
                                         {3, {1, 0}},
                                         {4, {1, 0}},
                                         {5, {1, 0}},
                                         {6, {0, 1}},
                                         {7, {0, 1}}}) {
    world_.Scenario.WinCondition = c.victory;
    RankByVictory();
    EXPECT_EQ(RankedSeats(), c.want) << "victory " << int{c.victory};
  }
  // HouseFloors 9 against 2 puts seat 0 first, while ChainCount is 4 for both, so the tie rule
  // puts seat 1, added later, ahead.
  RankByHouseFloors();
  EXPECT_EQ(RankedSeats(), (std::vector<int32_t>{0, 1}));
  RankByChainCount();
  EXPECT_EQ(RankedSeats(), (std::vector<int32_t>{1, 0})) << "equal: the later first";
}

TEST_F(PlayerResultsTest, TheChartScaleAtItsEdges) {
  struct Case {
    int32_t largest, scale;
  };
  // The edges tested are 361, 1444 = 4 × 361 and 5776 = 16 × 361, where the scale steps from 1 to
  // 4, 16 and 64; 0 and -5 stay at 1.
  for (const Case& c : std::vector<Case>{
           {0, 1}, {360, 1}, {361, 4}, {1443, 4}, {1444, 16}, {5772, 16}, {5776, 64}, {-5, 1}}) {
    EXPECT_EQ(ChartScale(c.largest), c.scale) << c.largest;
  }
  // The largest figure is over every result, a 64-bit one by its low 32 bits.
  Add({Result(0, 0, 361), Result(1, 0, (int64_t{1} << 32) + 100)});
  // 361 is the first figure past the scale-1 edge, so the largest of the two results gives scale
  // 4.
  EXPECT_EQ(ChartLargest(1, 0), 361);
  EXPECT_EQ(ChartScale(ChartLargest(1, 0)), 4);
}

TEST_F(PlayerResultsTest, TeamsKeepTheirBestThree) {
  // Team 2 has four results; the fourth, lower than the third, is not one of the best three.
  Add({Result(0, 2, 50), Result(1, 2, 70), Result(2, 5, 100), Result(3, 2, 60), Result(4, 2, 10)});
  // Team 2's figures 50, 70, 60 and 10 keep 70, 60 and 50 for a sum of 180; team 5 has only 100.
  RankResultTeams();
  ASSERT_EQ(gTeamResults.size(), 2u);
  const sTeamResult& two = gTeamResults[0];
  EXPECT_EQ(two.Team, 2);
  EXPECT_EQ(two.Values, (std::array<int32_t, 3>{70, 60, 50}));
  EXPECT_EQ(two.Sum, 180);
  EXPECT_EQ(gTeamResults[1].Sum, 100);
  // Built once per opening: a result added later changes nothing until the list is freed.
  Add({Result(5, 5, 500)});
  RankResultTeams();
  EXPECT_EQ(gTeamResults[1].Sum, 100);
  // Team 5's later 500 is not in the built list, so team 2's 180 beats team 5's 100.
  EXPECT_EQ(WinningTeam(0), &gTeamResults[0]);
}

TEST_F(PlayerResultsTest, VictoryFiveWinsOnlyByPlayersWhoStayed) {
  world_.Scenario.WinCondition = 5;
  struct Case {
    const char* what;
    std::vector<sPlayerResult> results;
    int want;  // the winning team, -1 none
  };
  // A leaver among a team's best two disqualifies it, one at third place does not, and with no
  // qualifying team WinningTeam gives null; equal sums go to team 4, whose result was added first.
  const std::vector<Case> cases = {
      {"the best left early: the next team wins", {Result(0, 1, 900, 1), Result(1, 3, 400)}, 3},
      {"the second left early", {Result(0, 1, 900), Result(1, 1, 800, 1), Result(2, 3, 400)}, 3},
      {"a third that left early still counts", {Result(0, 1, 900), Result(1, 1, 800), Result(2, 1, 5, 1)}, 1},
      {"no team qualifies", {Result(0, 1, 900, 1), Result(1, 3, 400, 1)}, -1},
      {"equal sums: the first team", {Result(0, 4, 300), Result(1, 6, 300)}, 4},
  };
  for (const Case& c : cases) {
    ClearPlayerResults();
    for (const sPlayerResult& r : c.results) gPlayerResults.push_back(r);
    RankResultTeams();
    const sTeamResult* winner = WinningTeam(5);
    EXPECT_EQ(winner ? winner->Team : -1, c.want) << c.what;
  }
  // Other conditions do not look at who left.
  ClearPlayerResults();
  Add({Result(0, 1, 900, 1), Result(1, 3, 400)});
  // Under condition 0, team 1's 900 wins although its only result left early.
  RankResultTeams();
  ASSERT_NE(WinningTeam(0), nullptr);
  EXPECT_EQ(WinningTeam(0)->Team, 1);
}

TEST_F(PlayerResultsTest, TheEndOfTheGameAsksForTheOwnTeam) {
  cPLAYER* rich = Seated(0, 2, 5000);
  cPLAYER* poor = Seated(1, 3, 100);
  // In an alliance the player's own team counts.
  cPLAYER* ally = Seated(2, 2, 10);
  ally->Block.OwnTeam = 3;
  ally->Block.Team = 2;
  // These calls make a result, with LeftEarly 0, for each of the three seated players. Ally's
  // result carries its own team 3 rather than its alliance team 2, so ally loses along with poor.
  EXPECT_TRUE(HasWinningResult(rich));
  EXPECT_FALSE(HasWinningResult(poor));
  EXPECT_FALSE(HasWinningResult(ally));
  EXPECT_EQ(gPlayerResults.size(), 3u) << "the missing results were made";
  for (const sPlayerResult& r : gPlayerResults) EXPECT_EQ(r.LeftEarly, 0);
  EXPECT_EQ(gPlayerResults[2].Team, 3);
  EXPECT_FALSE(HasWinningResult(nullptr));
}

TEST_F(PlayerResultsTest, LeavingPlayersGetResultsAndSimultaneousExitsShareOneTime) {
  cPLAYER* a = Seated(0, 0, 300);
  cPLAYER* b = Seated(1, 1, -50);
  cPLAYER* c = Seated(2, 2, 70);
  std::strcpy(a->Name, "Alpha");
  world_.GameHours = 100;
  AddPlayerResult(a, 1);
  world_.GameHours = 130;
  // The second argument is the mode: b's mode-1 exit at hour 130 takes the 100 stored by a's,
  // while c's mode-0 exit takes the current 130.
  AddPlayerResult(b, 1);
  AddPlayerResult(c, 0);
  ASSERT_EQ(gPlayerResults.size(), 3u);
  EXPECT_EQ(gPlayerResults[0].Time, 100);
  EXPECT_EQ(gPlayerResults[1].Time, 100) << "mode 1 keeps the first mode-1 time";
  EXPECT_EQ(gPlayerResults[2].Time, 130);
  for (const sPlayerResult& r : gPlayerResults) EXPECT_EQ(r.LeftEarly, 1);
  EXPECT_STREQ(gPlayerResults[0].Name, "Alpha");
  EXPECT_EQ(gPlayerResults[0].Cash, 300);
  EXPECT_EQ(gPlayerResults[1].Cash, 0) << "a debt counts as 0";
  EXPECT_EQ(gPlayerResults[1].TotalAssets, 0);
  AddPlayerResult(nullptr, 0);
  EXPECT_EQ(gPlayerResults.size(), 3u);
  // Clearing also drops the stored mode-1 time, so the next mode-1 exit records hour 200 rather
  // than 100.
  ClearPlayerResults();
  world_.GameHours = 200;
  AddPlayerResult(a, 1);
  EXPECT_EQ(gPlayerResults[0].Time, 200) << "a new game's first exit takes its own time";
}

}  // namespace
}  // namespace client::test
