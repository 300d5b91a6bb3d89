// The interface services in the running program, driven by scripted input only: the question box over the
// title, the popup notes' cascade, the message box kept open and re-used, the tooltip's rest timing, a click
// just after a tooltip's control and the popups' pictures at 640 x 480 against their golden pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/sample_files.h"
#include "client/ui/tip_box.h"
#include "program_run_fixture.h"

namespace {

using client::test::Big5;
using client::test::cInputScript;
using client::test::sProgramRun;

class InterfaceProgramTest : public client::test::cProgramTest {
 protected:
  InterfaceProgramTest() : cProgramTest("interface_program") {
    client::test::CopySampleFiles({client::kGameTipsFile});
  }
};

// Where the sample world's popups put their buttons and the title its first one.
constexpr const char* kOkButton = "248 221";
constexpr const char* kCancelButton = "392 221";
constexpr const char* kSinglePlayButton = "300 205";
constexpr const char* kMultiplayerButton = "320 258";

TEST_F(InterfaceProgramTest, QuestionBoxOverTheTitleAnswersByKeyButtonOrRightClick) {
  struct sCase {
    const char* name;
    cInputScript input;
    int answer;
  };
  const sCase kCases[] = {{"Escape", cInputScript().Key(600, "Escape", 80), 0},
                          {"OK", cInputScript().Click(600, kOkButton), 1},
                          {"Cancel", cInputScript().Click(600, kCancelButton), 0},
                          {"right button", cInputScript().Click(600, "320 150", "right"), 0}};
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const sProgramRun run = Run("M --popup question", 1500, c.input);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.LinesWith("question answer"),
              std::vector<std::string>{"question answer " + std::to_string(c.answer) + ", open dialogs 0"})
        << run.log;
    // The traces of New and Delete, in order; the box closed at the key or button, not before.
    EXPECT_EQ(run.LinesWith("cQuestionBox"),
              (std::vector<std::string>{"new cQuestionBox class !", "delete cQuestionBox class !"}));
    const int opened = run.TimeOf("new cQuestionBox class !"), closed = run.TimeOf("delete cQuestionBox");
    EXPECT_LT(run.TimeOf("new cZandorTitle class !"), opened + 1);
    EXPECT_GE(closed, 600);
    EXPECT_LE(closed, 760);
    EXPECT_GE(run.TimeOf("question answer"), closed);
    EXPECT_NE(run.TimeOf("popups closed, open dialogs 0, notes 0"), -1) << run.log;
  }
}

// Clicks away from the box do nothing; only its buttons and the cancel keys answer.
TEST_F(InterfaceProgramTest, QuestionBoxIgnoresClicksBesideItsButtons) {
  const sProgramRun run =
      Run("M --popup question", 1500, cInputScript().Click(400, "320 150").Key(900, "Return", 80));
  EXPECT_EQ(run.TimeOf("question answer"), -1) << run.log;
  EXPECT_EQ(run.TimeOf("delete cQuestionBox"), -1);
}

TEST_F(InterfaceProgramTest, TenNotesCascadeAndAKeyClosesEveryOne) {
  const std::string shot = (folder_.path() / "notes.png").string();
  const sProgramRun run = Run("M --popup notes", 1500, cInputScript().KeyPress(800, "space"), true,
                              "recording", "ZANDOR_SHOT=500:'" + shot + "'");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.LinesWith("popup notes shown"),
            std::vector<std::string>{"popup notes shown, open dialogs 10"});
  const int closed = run.TimeOf("popups closed, open dialogs 0, notes 0");
  EXPECT_GE(closed, 800) << run.log;
  EXPECT_LE(closed, 900);
  // Nine places, the tenth note on the first one again.
  ExpectGolden(shot, "popup_notes.png");
}

TEST_F(InterfaceProgramTest, KeptOpenMessageBoxIgnoresClicksUntilReusedClosable) {
  const sProgramRun run =
      Run("M --popup message-kept", 2500,
          cInputScript().Click(500, "320 130").KeyPress(700, "space").Click(1500, "320 130"));
  EXPECT_EQ(run.exitCode, 0);
  // One box, re-used with the second text: the count stays at 1.
  EXPECT_EQ(run.LinesWith("new cMessageBox"), std::vector<std::string>{"new cMessageBox class !"}) << run.log;
  EXPECT_EQ(run.LinesWith("message box re-used"),
            std::vector<std::string>{"message box re-used, open dialogs 1"});
  EXPECT_GE(run.TimeOf("message box re-used"), 1000);
  const int closed = run.TimeOf("delete cMessageBox class !");
  EXPECT_GE(closed, 1500) << run.log;
  EXPECT_LE(closed, 1600);
  EXPECT_NE(run.TimeOf("popups closed, open dialogs 0"), -1);
}

TEST_F(InterfaceProgramTest, TooltipShowsAfterARestOfMoreThanHalfASecond) {
  // 600 ms at rest: the box with the button's text; a one-pixel move closes it and the timing starts again.
  const sProgramRun run = Run("M", 2000, cInputScript().Move(500, kSinglePlayButton).Move(1200, "301 205"));
  EXPECT_EQ(run.exitCode, 0);
  const std::vector<int> shown = run.TimesOf("new cTooltip class !");
  ASSERT_EQ(shown.size(), 2u) << run.log;
  EXPECT_GT(shown[0], 1000);
  EXPECT_LE(shown[0], 1100);
  EXPECT_EQ(run.LinesWith("tooltip "),
            (std::vector<std::string>{"tooltip " + Big5("單人遊戲"), "tooltip " + Big5("單人遊戲")}));
  const int closed = run.TimeOf("delete cTooltip class !");
  EXPECT_GE(closed, 1200);
  EXPECT_LE(closed, 1270);
  EXPECT_GT(shown[1], closed + 500);

  // 400 ms at rest, then off the buttons: nothing.
  const sProgramRun brief = Run("M", 2000, cInputScript().Move(500, kSinglePlayButton).Move(900, "100 100"));
  EXPECT_EQ(brief.TimeOf("cTooltip"), -1) << brief.log;
  // Resting on no control: nothing.
  EXPECT_EQ(Run("M", 2000, cInputScript().Move(500, "100 100")).TimeOf("cTooltip"), -1);
}

// A click made just after the pointer left a control whose tooltip is up, whenever it comes, reaches the
// control it is made on.
TEST_F(InterfaceProgramTest, AClickJustAfterLeavingATooltipsControlLands) {
  for (const int after : {20, 30, 40, 45, 60}) {
    SCOPED_TRACE(after);
    const sProgramRun run = Run("M", 3200,
                                cInputScript()
                                    .Move(300, kMultiplayerButton)
                                    .Move(2500, kSinglePlayButton)
                                    .Click(2500 + after, kSinglePlayButton));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const int shown = run.TimeOf("tooltip " + Big5("多人遊戲"));
    ASSERT_NE(shown, -1) << run.log;
    EXPECT_LT(shown, 2500);
    EXPECT_NE(run.TimeOf("new cLocalSelectID class !"), -1) << run.log;
  }
}

TEST_F(InterfaceProgramTest, PopupsMatchTheirGoldenPictures) {
  struct sCase {
    const char* kind;
    const char* golden;
  };
  const sCase kCases[] = {{"message", "message_box.png"},
                          {"question", "question_box.png"},
                          {"tip", "tip_box.png"},
                          {"notes", "popup_notes.png"}};
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.kind);
    const std::string shot = (folder_.path() / (std::string(c.kind) + ".png")).string();
    const sProgramRun run =
        Run(std::string("M --popup ") + c.kind, 600, {}, true, "recording", "ZANDOR_SHOT=500:'" + shot + "'");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ExpectGolden(shot, c.golden);
  }
}

}  // namespace
