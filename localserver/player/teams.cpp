// Teams of the target victories and the check that runs on every game tick.
#include "localserver/player/teams.h"

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"

namespace localserver {

namespace {

// Players are grouped into teams by team number when the scenario is won by levels (3) or laps
// (7). Each team sums its members' levels or EventCount, and the team with the highest total wins
// once it reaches FinishLaps. BuildTeams must run before UpdateTeamTotals, which returns -1 while
// game->Teams is empty.
enum : uint8_t { kWinByLevels = 3, kWinByLaps = 7 };

int64_t MemberValue(const cPLAYER& player, uint8_t condition) {
  return condition == kWinByLevels ? player.PlayerBlock.Level : player.PlayerBlock.EventCount;
}

}  // namespace

cTeam::cTeam(cPLAYER* player) : Team(static_cast<int8_t>(player->PlayerBlock.Team)) {
  Members[0] = player;
}

// Members fill from the lowest free place; the first place is set by the constructor.
int cTeam::AddMember(cPLAYER* player) {
  for (int place = 0; place < kTeamMembers; ++place) {
    if (Members[place]) continue;
    Members[place] = player;
    return place;
  }
  return kTeamMembers;
}

void BuildTeams() {
  cGameState* game = gGameState;
  const uint8_t condition = game->BoardScenario().WinCondition;
  if (condition != kWinByLevels && condition != kWinByLaps) return;
  // Player list order decides membership, so the first three players of a team are kept.
  for (cPLAYER* player = game->PlayerList.Head(); player; player = player->Next()) {
    const int8_t team = static_cast<int8_t>(player->PlayerBlock.Team);
    cTeam* found = nullptr;
    for (cTeam& existing : game->Teams) {
      if (existing.Team == team) {
        found = &existing;
        break;
      }
    }
    // A fourth member of a team is left out.
    if (found) {
      found->AddMember(player);
    } else {
      game->Teams.emplace_back(player);
    }
  }
}

int UpdateTeamTotals() {
  cGameState* game = gGameState;
  const sMapScenario& scenario = game->BoardScenario();
  const uint8_t condition = scenario.WinCondition;
  if ((condition != kWinByLevels && condition != kWinByLaps) || game->Teams.empty()) return -1;
  const cTeam* best = nullptr;
  for (cTeam& team : game->Teams) {
    // Retired members still count.
    team.Total = 0;
    for (const cPLAYER* member : team.Members) {
      // Members are packed from place 0, so the first empty place ends the list.
      if (!member) break;
      team.Total += MemberValue(*member, condition);
    }
    // The comparison is strict, so on equal totals the earlier team stays best.
    if (!best || team.Total > best->Total) best = &team;
  }
  // best is never null here because Teams is non-empty. A best total of 12 against FinishLaps 12
  // wins.
  if (best->Total < int64_t{scenario.FinishLaps}) return -1;
  return best->Team;
}

}  // namespace localserver
