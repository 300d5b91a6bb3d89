// The information windows out of process, with the scripted mouse alone: the layout's window's active tab
// dragged onto the board is torn off into a window of its own where it is dropped, and dragged back onto the
// first window's title strip it is merged into it again (golden pictures of both, looked at once); a layout
// of a torn-off tab is kept in the player's profile when the game ends by the system menu's quit, and the
// next run of the program shows it.
#include <gtest/gtest.h>

#include <string>

#include "client/core/game_options.h"
#include "client/hud/hud_manager.h"
#include "client/net/local_game_start.h"
#include "program_run_fixture.h"
#include "testing/sample_world.h"

namespace client::test {
namespace {

class InfoWindowsProgramTest : public cProgramTest {
 protected:
  InfoWindowsProgramTest() : cProgramTest("info_windows_program") {
    testing_support::CopySampleWorld(".", {"MapData", "News", "PicData/Themes", "PicData/ManData"});
  }
};

// A press held on a tab, the pointer led to the drop point in small steps, and the release there.
void DragTab(cInputScript& input, int at, int fromX, int fromY, int toX, int toY) {
  constexpr int kSteps = 20;
  input.Move(at - 100, fromX, fromY).Line(at, "mouse left down " + Spot(fromX, fromY));
  for (int step = 1; step <= kSteps; ++step) {
    const int x = fromX + (toX - fromX) * step / kSteps, y = fromY + (toY - fromY) * step / kSteps;
    input.Move(at + 300 + 50 * step, x, y);
  }
  input.Line(at + 300 + 50 * kSteps + 200, "mouse left up " + Spot(toX, toY));
}

TEST_F(InfoWindowsProgramTest, ATabIsTornOffAndMergedBackByTheMouse) {
  // The assets tab, active in the layout's window at the top right of the 640 x 480 screen.
  cInputScript input;
  DragTab(input, 3100, 470, 62, 230, 302);
  const sProgramRun tornOff =
      Run("--local-game Harbour --seats 2", 6000, input, true, "recording", "ZANDOR_SHOT=5500:torn_off.png");
  ASSERT_EQ(tornOff.exitCode, 0) << tornOff.log;
  ExpectGolden("torn_off.png", "info_windows_torn_off.png");

  // The torn-off window's one tab dropped onto the first window's title strip.
  DragTab(input, 6000, 258, 313, 600, 62);
  const sProgramRun merged =
      Run("--local-game Harbour --seats 2", 9000, input, true, "recording", "ZANDOR_SHOT=8500:merged.png");
  ASSERT_EQ(merged.exitCode, 0) << merged.log;
  ExpectGolden("merged.png", "info_windows_merged.png");
}

// The system menu's quit (its sixth button at the bottom left of the 640 x 480 screen), then the
// confirmation's OK.
constexpr int kQuitX = 176, kQuitY = 462, kConfirmX = 239, kConfirmY = 450;

TEST_F(InfoWindowsProgramTest, ATornOffTabIsKeptInTheProfileAcrossARestart) {
  cInputScript input;
  DragTab(input, 3100, 470, 62, 230, 302);
  input.Click(6000, kQuitX, kQuitY).Click(6600, kConfirmX, kConfirmY);
  const sProgramRun first = Run("--local-game Harbour --seats 2", 9000, input);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  // The quit ends the local player's game: the end screen stores the layout in the player's profile.
  ASSERT_NE(first.TimeOf("end screen 1"), -1) << first.log;
  ASSERT_TRUE(gGameOptions.LoadProfile(gLocalPlayerName));
  const sHudLayout& stored = gGameOptions.HudLayouts[0];
  ASSERT_EQ(stored.Word[kLayoutWindowCount], 2);
  // The first window keeps three tabs, the torn-off one its one tab where it was dropped.
  EXPECT_EQ(stored.Word[kLayoutFirstWindow + 2], 3);
  EXPECT_EQ(stored.Word[kLayoutFirstWindow + kLayoutWindowWords + 2], 1);

  // The next run, with no input, opens the two windows of the stored layout.
  const sProgramRun second =
      Run("--local-game Harbour --seats 2", 3500, {}, true, "recording", "ZANDOR_SHOT=3000:restored.png");
  ASSERT_EQ(second.exitCode, 0) << second.log;
  ExpectGolden("restored.png", "info_windows_restored.png");
}

}  // namespace
}  // namespace client::test
