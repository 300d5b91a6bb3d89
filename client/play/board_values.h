// What the board screen shows of the game's standing: the value of a seat's lots, the ranking bar of the
// victory conditions that rank teams (level, framing score, finish flags), and the pick hint.
#pragma once

#include <cstdint>

namespace engine {
class cTASK;
}

namespace client {

// The 64-bit value of the lots the seat owns.
int64_t GetPlayerLandValue(int32_t seat);

// The ranking bar's and the pick hint's layers on the task, hidden; the bar only for the victory conditions
// that rank teams.
void MakeStandingLayers(engine::cTASK* task);
void ForgetStandingLayers();
// The own team's rank among the teams and its figure against the target, on the ranking bar, in front.
void UpdateTeamRanking();
void ShowRankingBar(bool show);
// 1 shows the pick hint (the one for a hidden status bar when it is hidden) in front; other values hide it.
void ShowPickHint(int show);

// The ranking bar's figures for the local character's team.
struct sTeamRanking {
  int32_t Rank;
  int32_t Teams;
  int32_t Value;
  int32_t Target;
};
sTeamRanking RankTeams();
// True for the victory conditions that show the ranking bar.
bool RanksTeams(uint8_t victoryCondition);

}  // namespace client
