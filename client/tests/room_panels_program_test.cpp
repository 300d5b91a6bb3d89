// The waiting room's seat choice and game settings panels in the running program, by clicks only: from the
// title through a local account, the single-player menu and its custom map list into the room on the larger
// sample map, the host's seat actions, the team, character and colour panels read back from the screen
// by ImageMagick, and the game settings edited into the started game's time limit.
#include <gtest/gtest.h>

#include <string>

#include "waiting_room_fixture.h"

namespace {

using client::test::cInputScript;
using client::test::sProgramRun;

// The sample world's screen ground (R 0xF0, G 0xE8, B 0xD8) and panel ground (R 0x40, G 0x50, B 0x60).
constexpr int kGround[3] = {0xF0, 0xE8, 0xD8};
constexpr int kPanelGround[3] = {0x40, 0x50, 0x60};

class RoomPanelsProgramTest : public client::test::cLocalRoomProgramTest {
 protected:
  RoomPanelsProgramTest() : cLocalRoomProgramTest("room_panels_program", {"Alice"}) {}
  std::string Shot(const char* name) const { return (folder_.path() / name).string(); }
  sProgramRun RunWithShot(const cInputScript& input, int shotAt, const std::string& shot, int quitAt) {
    return Run("M", quitAt, input, true, "recording",
               "ZANDOR_SHOT=" + std::to_string(shotAt) + ":'" + shot + "'");
  }
};

TEST_F(RoomPanelsProgramTest, HostAddsTwoComputersClosesAndReopensASeatAndPicksACharacter) {
  const std::string closed = Shot("closed.png"), reopened = Shot("reopened.png");
  // Computers on seats 1 and 2, seat 3 closed (shot), opened again, character 5 for the host.
  const cInputScript input =
      IntoTheRoom() + SeatAction(1900, 1, 1) + SeatAction(2300, 2, 1) + SeatAction(2700, 3, 2);
  const cInputScript later =
      SeatAction(3300, 3, 2) + Choose(3700, kCharacterX, 0, kCharacterChoiceX, kRowY + 1 + kSpacing * 5);
  sProgramRun run = RunWithShot(input + later, 3100, closed, 3200);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  run = RunWithShot(input + later, 4200, reopened, 4300);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.TimesOf("new cLocalIDOption class !").size(), 4u) << run.log;
  EXPECT_EQ(run.TimesOf("delete cLocalIDOption class !").size(), 4u);
  EXPECT_GE(run.TimeOf("new cLocalChoiceRole class !"), 3700);
  EXPECT_GE(run.TimeOf("delete cLocalChoiceRole class !"), 3900);
  // The computers hold colours; the closed and reopened seat none.
  for (int row : {1, 2}) EXPECT_FALSE(PixelIs(reopened, 388, 45 + kSpacing * row, kGround)) << row;
  EXPECT_TRUE(PixelIs(closed, 388, 45 + kSpacing * 3, kGround));
  EXPECT_TRUE(PixelIs(reopened, 388, 45 + kSpacing * 3, kGround));
  // Closed, seat 3's name is not the open seats' name; reopened, it is again.
  const int nameY = 43 + kSpacing * 3;
  EXPECT_GT(Differing(closed, 92, nameY, closed, 92, nameY + kSpacing, 120, 14), 0);
  EXPECT_EQ(Differing(reopened, 92, nameY, reopened, 92, nameY + kSpacing, 120, 14), 0);
  // The host's portrait is character 5's (R 0xDE, G 0xC4, B 0xA2 in the sample world).
  EXPECT_TRUE(PixelIs(reopened, 259, 42, {0xDE, 0xC4, 0xA2}));
}

TEST_F(RoomPanelsProgramTest, TeamAndColourPanelsOfferOnlyWhatTheServersTablesAllow) {
  const std::string team = Shot("team.png"), colour = Shot("colour.png");
  // Computers on seats 1 to 3; seats 1 and 2 join team 0 (the host's), which is then full.
  cInputScript input = IntoTheRoom() + SeatAction(1900, 1, 1) + SeatAction(2300, 2, 1) +
                       SeatAction(2700, 3, 1) + Choose(3100, kTeamX, 1, kTeamChoiceX, kRowY) +
                       Choose(3500, kTeamX, 2, kTeamChoiceX, kRowY);
  input.Click(3900, kTeamX, kRowY + kSpacing * 3);
  sProgramRun run = RunWithShot(input, 4200, team, 4300);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.TimesOf("new cLocalChoiceTeam class !").size(), 3u) << run.log;
  // Seat 3's panel: team 0 (full) and team 3 (its own) are not offered; teams 1, 2 and 4 are.
  for (int t : {0, 3}) EXPECT_TRUE(PixelIs(team, kTeamChoiceX, kRowY + kSpacing * t, kPanelGround)) << t;
  for (int t : {1, 2, 4, 11})
    EXPECT_FALSE(PixelIs(team, kTeamChoiceX, kRowY + kSpacing * t, kPanelGround)) << t;
  // The colour panel of the host: the four seats' colours (0 to 3) are taken.
  input = IntoTheRoom() + SeatAction(1900, 1, 1) + SeatAction(2300, 2, 1) + SeatAction(2700, 3, 1);
  input.Click(3100, kColourX, kRowY);
  run = RunWithShot(input, 3400, colour, 3500);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_GE(run.TimeOf("new cLocalChoiceColor class !"), 3100) << run.log;
  for (int c = 0; c < 12; ++c)
    EXPECT_EQ(PixelIs(colour, kColourChoiceX, kRowY + kSpacing * c, kPanelGround), c < 4) << c;
}

TEST_F(RoomPanelsProgramTest, EditedCashAndGameTimeReachTheInformationPanelAndTheStartedGame) {
  const std::string before = Shot("before.png"), after = Shot("after.png");
  const cInputScript open = IntoTheRoom().Click(1900, kGameTab);
  sProgramRun run = RunWithShot(open, 2200, before, 2300);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_GE(run.TimeOf("new cLocalGameInfo class !"), 1900) << run.log;
  // Cash up five steps on its slider (then a right click closes the slider), the game time's second choice
  // (30 minutes), confirm; then ready and start.
  cInputScript input = open;
  input.Click(2100, kEditSettings).Click(2300, SettingRow(kCashRow));
  for (int n = 0; n < 5; ++n) input.Click(2500 + 100 * n, kCashPlus);
  input.Click(3100, 400, 300, "right").Click(3300, SettingRow(kGameTimeRow)).Click(3500, GameTimeChoice(1));
  input.Click(3700, kConfirmSettings).Click(4200, ReadyRow(0)).Click(4500, kStart);
  run = RunWithShot(input, 4000, after, 5100);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_GE(run.TimeOf("new cLocalGameEdit class !"), 2100) << run.log;
  EXPECT_EQ(run.TimesOf("new cLocalGamePropertyChange class !").size(), 2u);
  EXPECT_GE(run.TimeOf("delete cLocalGameEdit class !"), 3700);
  // The information panel shows the echoed cash (row 1) and game time (row 4); the game type (row 0) stays.
  EXPECT_EQ(Differing(before, 554, 197, after, 554, 197, 80, 14), 0);
  EXPECT_GT(Differing(before, 554, 197 + 18, after, 554, 197 + 18, 80, 14), 0);
  EXPECT_GT(Differing(before, 554, 197 + 18 * 4, after, 554, 197 + 18 * 4, 80, 14), 0);
  // The game started with the 30 minutes chosen.
  EXPECT_GE(run.TimeOf("game start: 12 seats on Harbour.ymd, time limit 1800000 ms"), 4500) << run.log;
}

}  // namespace
