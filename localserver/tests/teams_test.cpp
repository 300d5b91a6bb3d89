// Teams of the target victories.
#include "localserver/player/teams.h"

#include <gtest/gtest.h>

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"

namespace localserver {
namespace {

class TeamsTest : public ::testing::Test {
 protected:
  void SetUp() override { gGameState = new cGameState(); }
  void TearDown() override { DestroyGameState(); }

  // The seat is the current player count; EventCount stands for the laps that condition 7 sums.
  cPLAYER* AddPlayer(int32_t team, int32_t level, int32_t laps) {
    auto* player = new cPLAYER(gGameState->PlayerCount, 2, 2, 0, 0, "p");
    player->PlayerBlock.Team = team;
    player->PlayerBlock.OwnTeam = -1;
    player->PlayerBlock.Level = level;
    player->PlayerBlock.EventCount = laps;
    return player;
  }
  // WinCondition picks what is summed per team, and FinishLaps is the total that wins.
  void Rules(uint8_t win, uint32_t target) {
    gGameState->Scenario.WinCondition = win;
    gGameState->Scenario.FinishLaps = target;
  }
};

// Condition 3 sums levels: team 4 has 6 + 4 = 10 and team 2 has 10; both reach 10, and the tie
// goes to team 4, built first from the first player.
TEST_F(TeamsTest, EqualTotalsAtTheTargetGoToTheTeamBuiltFirst) {
  Rules(3, 10);
  AddPlayer(4, 6, 0);
  AddPlayer(2, 10, 0);
  AddPlayer(4, 4, 0);
  BuildTeams();
  ASSERT_EQ(gGameState->Teams.size(), 2u);
  EXPECT_EQ(gGameState->Teams[0].Team, 4);
  EXPECT_EQ(UpdateTeamTotals(), 4);
  EXPECT_EQ(gGameState->Teams[0].Total, 10);
  EXPECT_EQ(gGameState->Teams[1].Total, 10);
}

TEST_F(TeamsTest, LapsOfTwoMembersReachTheTarget) {
  Rules(7, 10);
  AddPlayer(1, 50, 6);
  cPLAYER* second = AddPlayer(1, 50, 3);
  AddPlayer(0, 50, 9);
  BuildTeams();
  // Team 1 has 6 + 3 = 9, short of 10; the teamless player's 9 laps win nothing.
  EXPECT_EQ(UpdateTeamTotals(), -1);
  second->PlayerBlock.EventCount = 4;
  // A retired member still counts.
  second->Active = 0;
  EXPECT_EQ(UpdateTeamTotals(), 1);
}

TEST_F(TeamsTest, OtherConditionsBuildNoTeams) {
  // Players pile up over the iterations, yet none of these conditions builds a team.
  for (uint8_t win : {0, 1, 5, 8}) {
    Rules(win, 0);
    AddPlayer(0, 5, 5);
    BuildTeams();
    EXPECT_TRUE(gGameState->Teams.empty());
    EXPECT_EQ(UpdateTeamTotals(), -1);
  }
}

TEST_F(TeamsTest, FourthMemberIsLeftOutAndNegativeTotalsNeverWin) {
  Rules(3, 0);
  for (int i = 0; i < 4; ++i) AddPlayer(3, -5, 0);
  BuildTeams();
  ASSERT_EQ(gGameState->Teams.size(), 1u);
  // Adding a member to a full team answers kTeamMembers.
  EXPECT_EQ(gGameState->Teams[0].AddMember(gGameState->PlayerList.Head()), kTeamMembers);
  EXPECT_EQ(UpdateTeamTotals(), -1);
  // Only three of the four members count (3 * -5 = -15), and a total below zero does not win even
  // against a target of 0.
  EXPECT_EQ(gGameState->Teams[0].Total, -15);
}

}  // namespace
}  // namespace localserver
