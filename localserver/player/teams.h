// Teams of the target victories: levels (victory condition 3) or finish flags passed (7) summed per team.
#pragma once

#include <array>
#include <cstdint>

namespace localserver {

class cPLAYER;

constexpr int kTeamMembers = 3;

class cTeam {
 public:
  // A team of the player's team number with the player as its first member.
  explicit cTeam(cPLAYER* player);
  // The place taken (0-2); 3 when the team is full and nothing was added.
  int AddMember(cPLAYER* player);

  int8_t Team = -1;
  std::array<cPLAYER*, kTeamMembers> Members{};
  int64_t Total = 0;
};

// Builds the game's team list (victory conditions 3 and 7 only).
void BuildTeams();
// The team that reached the scenario's target, or -1.
int UpdateTeamTotals();

}  // namespace localserver
