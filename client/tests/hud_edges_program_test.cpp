// The HUD at its edges, played out of process with scripted input: the status bar dragged where its tooltip
// shows, its place kept for the next start, a lot's text clear of the panels, and a damaged save slot chosen
// by its text and saved over through the in-game dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_run_fixture.h"
#include "testing/run_command.h"
#include "testing/sample_world.h"

namespace {

namespace fs = std::filesystem;
using client::test::cInputScript;
using client::test::sProgramRun;

class HudEdgesProgramTest : public client::test::cProgramTest {
 protected:
  HudEdgesProgramTest() : cProgramTest("hud_edges_program") {
    testing_support::CopySampleWorld(".", {"MapData", "News", "PicData/Themes", "PicData/ManData"});
  }
};

constexpr const char* kGame = "--local-game Harbour --seats 4";
// The system menu's quit entry and the quit box's OK at 640 x 480.
constexpr const char* kQuitEntry = "181 464";
constexpr const char* kQuitOk = "238 449";

// A drag of the left button from one spot to another by two moves.
cInputScript& Drag(cInputScript& input, int at, int fromX, int fromY, int toX, int toY) {
  const int midX = (fromX + toX) / 2, midY = (fromY + toY) / 2;
  return input.Line(at, "mouse left down " + client::test::Spot(fromX, fromY))
      .Move(at + 200, midX, midY)
      .Move(at + 400, toX, toY)
      .Line(at + 600, "mouse left up " + client::test::Spot(toX, toY));
}

// The status bar (at 0, 0 at the start) is grabbed where the pointer has rested long enough for the tooltip
// of the cash (kept on the screen above it), and then of the deposit: each drag
// moves the bar as far as the pointer went. The bar, left past the screen's middle, is where the next start
// puts it: pressed there at once it drags again.
TEST_F(HudEdgesProgramTest, TheStatusBarDragsUnderItsTooltipAndTheNextStartKeepsItsPlace) {
  cInputScript input;
  input.Move(3000, "190 12").Wait(3100, "tooltip ");
  Drag(input, 3300, 190, 12, 530, 212);
  // The bar at (340, 200): its deposit at (530, 235).
  input.Move(5000, "530 235").Wait(5100, "tooltip ");
  Drag(input, 5300, 530, 235, 520, 225);
  input.Click(8000, kQuitEntry).Click(9000, kQuitOk);
  const sProgramRun first = Run(kGame, 12000, input);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  const std::vector<int> tips = first.TimesOf("tooltip ");
  ASSERT_GE(tips.size(), 2u) << first.log;
  EXPECT_EQ(first.LinesWith("status bar dropped at "),
            (std::vector<std::string>{"status bar dropped at 340 200", "status bar dropped at 330 190"}))
      << first.log;
  ASSERT_NE(first.TimeOf("end screen 1"), -1) << first.log;
  ASSERT_TRUE(fs::exists("Save/Player.pof"));

  // The next start: the bar's deposit at (520, 225).
  cInputScript again;
  again.Move(3000, "520 225");
  Drag(again, 3100, 520, 225, 500, 205);
  const sProgramRun second = Run(kGame, 5000, again);
  ASSERT_EQ(second.exitCode, 0) << second.log;
  EXPECT_TRUE(second.LinesWith("out of view").empty()) << second.log;
  EXPECT_EQ(second.LinesWith("status bar dropped at "),
            std::vector<std::string>{"status bar dropped at 310 170"})
      << second.log;
}

// A lot's text stands whole on the screen, clear of the panels in front of the board: for the lot just
// below the status bar (the start view), below the bar, not under it; for a lot at the screen's foot (the bar
// and the board with it lowered by 100 pixels), above the system menu and within the screen. The region
// round the lot against its golden picture.
TEST_F(HudEdgesProgramTest, ALotsTextStandsWholeInViewClearOfThePanels) {
  const struct {
    const char* name;
    bool lowered;
    int x, y;  // the pointer on the lot
    int cropY;
  } kCases[] = {{"lot_text_below_the_status_bar", false, 158, 80, 0},
                {"lot_text_at_the_foot", true, 395, 452, 240}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    cInputScript input;
    if (c.lowered) Drag(input, 1000, 190, 35, 190, 135);
    input.Move(2000, c.x, c.y - 1).Move(2100, c.x, c.y);
    const std::string shot = (folder_.path() / (std::string(c.name) + "_shot.png")).string();
    const sProgramRun run = Run(kGame, 2600, input, true, "recording", "ZANDOR_SHOT=2500:'" + shot + "'");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::string region = (folder_.path() / (std::string(c.name) + ".png")).string();
    int status = 0;
    testing_support::RunCommand(
        "convert '" + shot + "' -crop 640x240+0+" + std::to_string(c.cropY) + " +repage '" + region + "'",
        &status);
    ASSERT_EQ(status, 0);
    ExpectGolden(region, std::string(c.name) + ".png");
  }
}

// ---- Damaged save slots in the game ----

// A slot file that holds no summary that reads: its row shows the damaged text.
void WriteDamagedSlot(int slot) {
  fs::create_directories("Save");
  std::ofstream(fs::path("Save") / ("Savedata00" + std::to_string(slot) + ".dat"), std::ios::binary)
      << std::string(300, 'x');
}

// The save dialog's row of a damaged slot is chosen by a click anywhere on it, on its text's letters as
// between them (clicks along the text's middle), and the confirm saves the game over it.
TEST_F(HudEdgesProgramTest, TheSaveDialogSavesOverADamagedSlotChosenByItsText) {
  WriteDamagedSlot(2);
  // The save dialog (10 px right of and 166 px above the system menu at 0, 448): slot 2's row from (14, 342),
  // its text from (42, 344), 16 pixels high.
  constexpr int kRowY = 352, kFirstX = 44, kLastX = 124, kStep = 4;
  constexpr int kOpenAt = 20000;
  cInputScript input;
  input.Press(kOpenAt - 1000, "320 20", 10).Press(kOpenAt - 500, "320 20", 10).Click(kOpenAt, "26 464");
  int at = kOpenAt + 500, clicks = 0;
  for (int x = kFirstX; x <= kLastX; x += kStep, at += 150, ++clicks) input.PointedClick(at, x, kRowY, 50);
  input.Click(at + 500, "60 437").Press(at + 1100, "320 240", 10);
  const sProgramRun run = Run(kGame, at + 3000, input);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.LinesWith("slot 2 chosen").size(), static_cast<size_t>(clicks)) << run.log;
  EXPECT_EQ(run.LinesWith("save slot 2 written").size(), 1u) << run.log;
}

}  // namespace
