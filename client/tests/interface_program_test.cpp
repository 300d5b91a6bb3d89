// The interface services in the running program, driven by scripted input only: the question box over the
// title, the popup notes' cascade, the message box kept open and re-used, the tooltip's rest timing and the
// popups' pictures at 640 x 480 against their golden pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/sample_files.h"
#include "client/ui/tip_box.h"
#include "program_run_fixture.h"

namespace {

using client::test::Big5;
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

TEST_F(InterfaceProgramTest, QuestionBoxOverTheTitleAnswersByKeyButtonOrRightClick) {
  struct sCase {
    const char* name;
    std::string input;
    int answer;
  };
  const sCase kCases[] = {{"Escape", "600 key Escape down\n680 key Escape up\n", 0},
                          {"OK", std::string("600 mouse left click ") + kOkButton + "\n", 1},
                          {"Cancel", std::string("600 mouse left click ") + kCancelButton + "\n", 0},
                          {"right button", "600 mouse right click 320 150\n", 0}};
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
  const sProgramRun run = Run("M --popup question", 1500,
                              "400 mouse left click 320 150\n900 key Return down\n980 key Return up\n");
  EXPECT_EQ(run.TimeOf("question answer"), -1) << run.log;
  EXPECT_EQ(run.TimeOf("delete cQuestionBox"), -1);
}

TEST_F(InterfaceProgramTest, TenNotesCascadeAndAKeyClosesEveryOne) {
  const std::string shot = (folder_.path() / "notes.png").string();
  const sProgramRun run = Run("M --popup notes", 1500, "800 key space press\n", true, "recording",
                              "ZANDOR_SHOT=500:'" + shot + "'");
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
  const sProgramRun run = Run("M --popup message-kept", 2500,
                              "500 mouse left click 320 130\n"
                              "700 key space press\n"
                              "1500 mouse left click 320 130\n");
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
  const std::string input =
      std::string("500 mouse move ") + kSinglePlayButton + "\n1200 mouse move 301 205\n";
  const sProgramRun run = Run("M", 2000, input);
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
  const sProgramRun brief =
      Run("M", 2000, std::string("500 mouse move ") + kSinglePlayButton + "\n900 mouse move 100 100\n");
  EXPECT_EQ(brief.TimeOf("cTooltip"), -1) << brief.log;
  // Resting on no control: nothing.
  EXPECT_EQ(Run("M", 2000, "500 mouse move 100 100\n").TimeOf("cTooltip"), -1);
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
        Run(std::string("M --popup ") + c.kind, 600, "", true, "recording", "ZANDOR_SHOT=500:'" + shot + "'");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ExpectGolden(shot, c.golden);
  }
}

}  // namespace
