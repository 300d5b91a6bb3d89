// The local waiting room in the running program, reached and left by clicks only: from the title through a
// local account, the single-player menu and its custom map list to the room on the larger sample map, its
// rows read back from the screen by ImageMagick, ready and start into the board, and leave back to the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "waiting_room_fixture.h"

namespace {

using client::test::cInputScript;
using client::test::sProgramRun;

// Row r's team and seat option buttons have a pixel of their ground, above their labels, at (72, 43 + 25r)
// and (235, 43 + 25r); both are drawn in the sample world's button colour (R 0xD8, G 0xC0, B 0x70).
constexpr int kRowsLooked = 14;

class LocalRoomProgramTest : public client::test::cLocalRoomProgramTest {
 protected:
  LocalRoomProgramTest() : cLocalRoomProgramTest("local_room_program", {"Alice"}) {}

  // Whether the pixel of the shot is the buttons' colour.
  static bool IsButton(const std::string& shot, int x, int y) {
    return PixelIs(shot, x, y, {0xD8, 0xC0, 0x70});
  }
};

TEST_F(LocalRoomProgramTest, RowsAreTheMapsSeatsAndStartAppearsOnlyWhenTheHostIsReady) {
  const std::string shot = (folder_.path() / "room.png").string();
  // Start is clicked once while hidden (1800), then after the host's ready (2400).
  const cInputScript input = IntoTheRoom().Click(1800, kStart).Click(2100, ReadyRow(0)).Click(2400, kStart);
  const sProgramRun run = Run("M", 4900, input, true, "recording", "ZANDOR_SHOT=1900:'" + shot + "'");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  // The list came first; the room with its start.
  EXPECT_GE(run.TimeOf("new cCustomMapList class !"), 900) << run.log;
  const int opened = run.TimeOf("new cLocalJoinGame class !");
  EXPECT_GE(opened, 1500) << run.log;
  EXPECT_GE(run.TimeOf("delete cSinglePlayerMenu class !"), 1500);
  EXPECT_NE(run.TimeOf("new cLocalJoinMessage class !"), -1);
  EXPECT_NE(run.TimeOf("new cLocalMapProperty class !"), -1);
  EXPECT_NE(run.TimeOf("new cLocalMapInfo class !"), -1);
  // The row of seat r shows its seat option button for every open seat of the map (12) and the host's row
  // (0) neither it nor the team button.
  EXPECT_FALSE(IsButton(shot, 72, 43));
  EXPECT_FALSE(IsButton(shot, 235, 43));
  for (int r = 1; r < kRowsLooked; ++r) {
    EXPECT_EQ(IsButton(shot, 235, 43 + 25 * r), r < 12) << "row " << r;
    EXPECT_FALSE(IsButton(shot, 72, 43 + 25 * r)) << "row " << r;
  }
  // The host's ready button is there (the check sees a button where there is one).
  EXPECT_TRUE(IsButton(shot, 450, 43));
  // The start came only with the click after the ready, and led to the board.
  const int start = run.TimeOf("game start: 12 seats on Harbour.ymd");
  EXPECT_GE(start, 2400) << run.log;
  EXPECT_LT(start, 2600);
  EXPECT_EQ(run.LinesWith("game start").size(), 1u);
  EXPECT_GT(run.TimeOf("move cards dealt"), start) << run.log;
  EXPECT_NE(run.TimeOf("delete cLocalJoinGame class !"), -1);
}

TEST_F(LocalRoomProgramTest, LeaveClosesTheRoomDeletesTheLinkAndGoesBackToTheMenu) {
  const sProgramRun run = Run("M", 2400, IntoTheRoom().Click(1900, kLeave));
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const int left = run.TimeOf("delete cLocalJoinGame class !");
  EXPECT_GE(left, 1900) << run.log;
  EXPECT_GE(run.TimeOf("delete cLocalClientListener class !"), 1900);
  EXPECT_GE(run.TimeOf("delete cLocalJoinMessage class !"), 1900);
  EXPECT_GE(run.TimeOf("delete cLocalMapProperty class !"), 1900);
  EXPECT_GE(run.TimeOf("single-player menu, resume 1"), 1900) << run.log;
  EXPECT_GE(run.TimesOf("single-player menu opened").back(), 1900);
  EXPECT_EQ(run.TimeOf("game start"), -1);
}

}  // namespace
