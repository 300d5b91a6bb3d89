// The players' results of a game (a snapshot of each player's figures when it left play or when the game
// ended), the teams ranked by the game's victory condition, and the table of the best twelve by a figure.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace client {

class cPLAYER;

struct sPlayerResult {
  // Fills the record from the player and appends it to gPlayerResults.
  sPlayerResult(const cPLAYER& player, int32_t leftEarly, int32_t time);
  sPlayerResult() = default;

  int32_t Seat = 0;
  int32_t LeftEarly = 0;
  uint8_t Team = 0;
  uint8_t Colour = 0;
  uint8_t Character = 0;
  char Name[21] = {};
  int32_t FramingScore = 0;
  int32_t Touchdowns = 0;
  int32_t Time = 0;
  int32_t Level = 0;
  int64_t TotalAssets = 0;
  int32_t Cash = 0;
  int32_t Deposit = 0;
  int32_t MarketValue = 0;
  int32_t TotalCost = 0;
  int32_t Performance = 0;
  int64_t LandValue = 0;
  int64_t RoadIncome = 0;
  int32_t HouseFloors = 0;
  int32_t ChainCount = 0;
};

// The results in the order made (a deque: the team list and the ranking point into it while results are
// added).
extern std::deque<sPlayerResult> gPlayerResults;

// The figure a victory condition ranks by (total assets as 64 bits).
int64_t VictoryFigure(const sPlayerResult& result, int32_t victoryCondition);

// A team's best three results (best first) with their victory figures, and their sum.
struct sTeamResult {
  uint8_t Team = 0;
  std::array<const sPlayerResult*, 3> Best{};
  std::array<int32_t, 3> Values{};
  int64_t Sum = 0;
};
// The team list, built once per statistics opening (RankResultTeams), in the order of the teams' first
// results.
extern std::vector<sTeamResult> gTeamResults;

// The ranking table: the best twelve, best first, null after the last.
constexpr int kRankedResults = 12;
extern std::array<const sPlayerResult*, kRankedResults> gRanking;

// The player leaving play gets its result (left early): mode 1 takes the game hours of the game's first
// mode-1 call, so that players leaving at once share one time; other modes the current hours.
void AddPlayerResult(cPLAYER* player, int32_t mode);
// Every player of the world without a result gets one (made at the end: not left early, time 0).
void AddMissingResults();
// Builds the team list unless it exists.
void RankResultTeams();
// The player's own team (its team before an alliance) has the greatest sum of the teams (the first of
// equal sums). Makes the missing results and ranks the teams first.
bool HasWinningResult(const cPLAYER* player);
// The winning team of the statistics screen, or null: the greatest sum, the first of equal sums; under
// victory condition 5 a team whose best or second result left early does not qualify.
const sTeamResult* WinningTeam(int32_t victoryCondition);

// The eleven rankings: each clears gRanking and fills it from gPlayerResults, the later of equal figures
// first.
void RankByVictory();
void RankByTotalAssets();
void RankByCash();
void RankByDeposit();
void RankByMarketValue();
void RankByTotalCost();
void RankByPerformance();
void RankByLandValue();
void RankByRoadIncome();
void RankByHouseFloors();
void RankByChainCount();

// A chart's scale: 1, then times 4 while the largest figure (divided by 4 each time) is above 360.
int32_t ChartScale(int32_t largest);

// The results, the teams and the ranking forgotten (the statistics screen's close, the play interface's
// reset and the client's).
void ClearPlayerResults();

}  // namespace client
