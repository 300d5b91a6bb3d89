// The Zandor program run out of process on the virtual clock, in a scratch copy of the start-up data: the
// opening sequence and its keys, closing, a second copy, focus, an unwritable folder and a missing bank.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/game_options.h"
#include "client/core/startup_banks.h"
#include "client/tests/sample_files.h"
#include "program_run_fixture.h"
#include "testing/run_command.h"
#include "testing/sample_world.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunCommand;

using client::test::cInputScript;
using sRun = client::test::sProgramRun;

class ZandorProgramTest : public client::test::cProgramTest {
 protected:
  ZandorProgramTest() : cProgramTest("program") {}
};

TEST_F(ZandorProgramTest, SkipSwitchesOpenTheTitleOnTheFirstFrame) {
  for (const char* argument : {"M", "/m", "\\\\M", "m"}) {
    const sRun run = Run(argument, 500);
    EXPECT_EQ(run.exitCode, 0) << argument;
    const int title = run.TimeOf("title opened");
    EXPECT_GE(title, 0) << argument << "\n" << run.log;
    EXPECT_LE(title, 40) << argument;
    EXPECT_EQ(run.TimeOf("movie state 0"), -1) << argument;
  }
}

TEST_F(ZandorProgramTest, DeveloperSwitchStartsALocalGameWithoutMoviesOrTitle) {
  testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
  const sRun run = Run("--local-game Harbour --seats 3", 1500);
  EXPECT_EQ(run.exitCode, 0) << run.log;
  const int start = run.TimeOf("Create local server...");
  EXPECT_GE(start, 0) << run.log;
  EXPECT_LE(start, 40);
  EXPECT_GE(run.TimeOf("new cLocalClientListener class !"), start) << run.log;
  EXPECT_GE(run.TimeOf("seats on Harbour.ymd"), start) << run.log;
  EXPECT_EQ(run.TimeOf("movie state 0"), -1);
  EXPECT_EQ(run.TimeOf("title opened"), -1);
}

TEST_F(ZandorProgramTest, PlainPixelSwitchOnlyStopsTheProcessorProbe) {
  struct Case {
    const char* arguments;
    bool plainPixels;
  };
  for (const Case& c : {Case{"M", false}, Case{"M /X", true}, Case{"/x m", true}}) {
    const sRun run = Run(c.arguments, 500);
    EXPECT_EQ(run.exitCode, 0) << c.arguments;
    EXPECT_NE(run.TimeOf("title opened"), -1) << c.arguments << "\n" << run.log;
    const size_t at = run.log.find("processor options ");
    ASSERT_NE(at, std::string::npos) << run.log;
    const unsigned long options = std::stoul(run.log.substr(at + 18), nullptr, 16);
    EXPECT_EQ((options & 0x4) != 0, c.plainPixels) << c.arguments;
    if (c.plainPixels) {
      EXPECT_EQ(options & 0x3, 0u) << "no probe, so no features found";
    }
  }
}

TEST_F(ZandorProgramTest, OpeningMoviesRunOnTimeThenTheTitle) {
  const sRun run = Run("", 6000);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  // The two opening movies are 2 s each.
  const int first = run.TimeOf("movie state 0");
  const int second = run.TimeOf("movie state 1");
  const int title = run.TimeOf("movie state 255");
  EXPECT_GE(first, 0) << run.log;
  EXPECT_LE(first, 40);
  EXPECT_NEAR(second - first, 2000, 100) << run.log;
  EXPECT_NEAR(title - second, 2000, 100) << run.log;
  EXPECT_NEAR(run.TimeOf("title opened"), title, 1);
}

TEST_F(ZandorProgramTest, EscapeSkipsEachOpeningMovie) {
  struct Case {
    const char* name;
    cInputScript input;
    int second;  // when the second movie starts
    int title;   // when the title opens
  };
  const Case cases[] = {
      {"Esc in the first movie", cInputScript().KeyPress(500, "Escape"), 500, 2500},
      {"Esc in both movies", cInputScript().KeyPress(500, "Escape").KeyPress(1000, "Escape"), 500, 1000},
      {"Esc in the second movie", cInputScript().KeyPress(2500, "Escape"), 2000, 2500},
  };
  for (const Case& c : cases) {
    const sRun run = Run("", 6000, c.input);
    EXPECT_EQ(run.exitCode, 0) << c.name;
    EXPECT_NEAR(run.TimeOf("movie state 1"), c.second, 100) << c.name << "\n" << run.log;
    EXPECT_NEAR(run.TimeOf("title opened"), c.title, 100) << c.name << "\n" << run.log;
  }
}

// Escape does nothing on the title; its leave button closes it and the program.
TEST_F(ZandorProgramTest, AltF4IsEatenAndTheLeaveButtonClosesTheTitle) {
  const sRun run =
      Run("M", 3000, cInputScript().KeyPress(500, "F4", "alt").Key(1000, "Escape").Click(1500, "320 358"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.TimeOf("quit time reached"), -1) << run.log;
  EXPECT_NEAR(run.TimeOf("title closed"), 1580, 60) << run.log;
  EXPECT_NE(run.TimeOf("delete cZandorTitle class !"), -1) << run.log;
  EXPECT_TRUE(fs::exists("Save/ZandorOption.dat"));
}

TEST_F(ZandorProgramTest, CloseWritesTheOptionsAndTheSecondMovieAlternates) {
  for (int expected : {1, 0, 1}) {
    const sRun run = Run("", 3000, cInputScript().Line(2500, "close"));
    EXPECT_EQ(run.exitCode, 0) << run.log;
    client::gGameOptions.SetDefaults();
    client::gGameOptions.Load();
    EXPECT_EQ(client::gGameOptions.IntroAlternate, expected);
  }
  client::gGameOptions.SetDefaults();
}

TEST_F(ZandorProgramTest, FocusLossPausesTheMovie) {
  const sRun run = Run("", 6000, cInputScript().Line(500, "focus out").Line(1500, "focus in"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NEAR(run.TimeOf("movie state 1"), 3000, 100) << run.log;
}

TEST_F(ZandorProgramTest, SecondCopyExitsAndRaisesTheFirst) {
  // The first copy on the real clock, in the background, until the test stops it (a loaded machine may take
  // seconds to start it).
  const std::string environment = "XDG_RUNTIME_DIR='" + (folder_.path() / "run").string() +
                                  "' ZANDOR_QUIT_AT=120000 ZANDOR_LOG=first.log";
  const std::string command = "exec env " + environment + " '" + kProgram + "' M 2>/dev/null";
  const pid_t first = ::fork();
  if (first == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
    ::_exit(127);
  }
  ASSERT_GT(first, 0);
  const auto firstLog = [] {
    std::ifstream file("first.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  };
  // The first copy holds the abstract socket named after the runtime folder.
  const std::string socketName = "@" + (folder_.path() / "run").string() + "/Zandor";
  const auto held = [&socketName] {
    std::ifstream table("/proc/net/unix");
    for (std::string line; std::getline(table, line);) {
      if (line.size() >= socketName.size() &&
          line.compare(line.size() - socketName.size(), socketName.size(), socketName) == 0)
        return true;
    }
    return false;
  };
  for (int i = 0; i < 3000 && !held(); ++i) ::usleep(20000);
  EXPECT_TRUE(held());
  const sRun second = Run("M", 10000);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_NE(second.TimeOf("another copy runs"), -1) << second.log;
  const std::string asked = "another copy asked for the window";
  for (int i = 0; i < 3000 && firstLog().find(asked) == std::string::npos; ++i) ::usleep(20000);
  EXPECT_NE(firstLog().find(asked), std::string::npos) << firstLog();
  ::kill(first, SIGTERM);
  ::waitpid(first, nullptr, 0);
}

TEST_F(ZandorProgramTest, UnwritableFolderLogsFailedWritesAndExitsZero) {
  // A file where the Save folder belongs fails every write, whoever runs the test.
  std::ofstream("Save") << "not a folder";
  const sRun run = Run("M", 500);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.TimeOf("could not write .\\Save\\ZandorOption.dat"), -1) << run.log;
}

// A frame of the first opening movie in a real window under Xvfb, against the golden picture (kept after it
// was looked at; --update-expected writes it again).
TEST_F(ZandorProgramTest, MovieFrameOnScreenMatchesTheGoldenPicture) {
  const std::string shot = (folder_.path() / "shot.png").string();
  int status = 0;
  const std::string output =
      RunCommand("XDG_RUNTIME_DIR='" + (folder_.path() / "run").string() +
                     // The X11 driver's libraries keep blocks to the end (some from modules already
                     // unloaded); the program's own leaks are checked by the runs on the dummy driver.
                     "' ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 ZANDOR_CLOCK=virtual "
                     "ZANDOR_QUIT_AT=1200 ZANDOR_SHOT=1000:'" +
                     shot + "' xvfb-run -a -s '-screen 0 800x600x24' '" + kProgram + "' 2>&1",
                 &status);
  ASSERT_EQ(status, 0) << output;
  ASSERT_TRUE(fs::exists(shot)) << output;
  ExpectGolden(shot, "opening_movie_frame.png");
}

// The running board of a developer-start local game on the larger sample map, four seats, in a real window
// under Xvfb at 640 x 480, 800 x 600 and 1024 x 768: the backdrop around the board view, the lots and the
// characters on their start flags, the HUD's status bar and command panel at the layout's places, no ready
// panel (a local game has none). Nothing on it is a box of pure black (the see-through parts of a picture
// show what lies under them: every drawn pixel of the sample world is at least a near black), below the board
// and the system menu the larger screens show the backdrop alone (no character's name tag or body stands
// there), and it matches the golden picture (kept after it was looked at; --update-expected writes it again).
TEST_F(ZandorProgramTest, RunningBoardOnScreenMatchesTheGoldenPicture) {
  struct sCase {
    int32_t resolution;
    const char* size;
    const char* backdrop;
    const char* golden;  // null: none kept
  };
  static const sCase kCases[] = {{0, "640x480", "BaseSmall.bmp", "running_board_640.png"},
                                 {1, "800x600", "BaseMid.bmp", "running_board.png"},
                                 {2, "1024x768", "BaseBig.bmp", nullptr}};
  // The system menu under the board view ends above this line.
  constexpr int kBelowTheBoard = 515;
  testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
  testing_support::CopySampleWorld(".", {"PicData/ManData"});
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.size);
    testing_support::CopySampleWorld(".", {c.backdrop});
    client::gGameOptions.SetDefaults();
    client::gGameOptions.Resolution = c.resolution;
    ASSERT_TRUE(client::gGameOptions.Save());
    client::gGameOptions.SetDefaults();
    const std::string shot = (folder_.path() / (std::string("board_") + c.size + ".png")).string();
    int status = 0;
    const std::string output =
        RunCommand("XDG_RUNTIME_DIR='" + (folder_.path() / "run").string() +
                       "' ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 ZANDOR_SOUND=recording "
                       "ZANDOR_CLOCK=virtual ZANDOR_QUIT_AT=3200 ZANDOR_SHOT=3000:'" +
                       shot + "' xvfb-run -a -s '-screen 0 1024x768x24' '" + kProgram +
                       "' --local-game Harbour --seats 4 2>&1",
                   &status);
    ASSERT_EQ(status, 0) << output;
    ASSERT_TRUE(fs::exists(shot)) << output;
    EXPECT_EQ(RunCommand("identify -format '%wx%h' '" + shot + "'", &status), c.size);
    // ImageMagick keeps the pure black pixels, then only those at the centre of a 9 x 9 square of them.
    EXPECT_EQ(RunCommand("convert '" + shot +
                             "' -fill white +opaque black -negate -morphology Erode Square:4 "
                             "-format '%[fx:round(mean*w*h)]' info:",
                         &status),
              "0")
        << "pixels inside pure black boxes of " << shot;
    if (c.resolution > 0) {
      // The strip below the board against the backdrop's own pixels (the screen's 16-bit colours round).
      const std::string strip = std::string(c.size).substr(0, std::string(c.size).find('x')) + "x300+0+" +
                                std::to_string(kBelowTheBoard);
      RunCommand("convert '" + shot + "' -crop " + strip + " +repage screen_strip.png && convert " +
                     c.backdrop + " -crop " + strip + " +repage backdrop_strip.png",
                 &status);
      ASSERT_EQ(status, 0);
      EXPECT_EQ(
          RunCommand("compare -metric AE -fuzz 4% screen_strip.png backdrop_strip.png null: 2>&1", &status),
          "0")
          << "pixels other than the backdrop's below the board of " << shot;
    }
    if (c.golden) ExpectGolden(shot, c.golden);
  }
}

TEST_F(ZandorProgramTest, SoundOutputIsChosenByNameAndTheTitleAppliesTheVolumes) {
  const sRun run = Run("M", 500);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.TimeOf("sound: open direct 44100 16 2"), -1) << run.log;
  EXPECT_GE(run.TimeOf("sound: master 64"), run.TimeOf("title opened")) << run.log;
  EXPECT_EQ(Run("M", 500, {}, true, "nonsense").exitCode, 1);
  EXPECT_EQ(Run("M", 500, {}, true, "failing").exitCode, 0) << "no sound is no reason to stop";
}

TEST_F(ZandorProgramTest, MissingStartupBankIsNamedAndExitsOne) {
  fs::remove("PicData/BasePic.qrx");
  const sRun run = Run("M", 500);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.TimeOf("start-up bank missing: .\\PicData\\BasePic.qrx"), -1) << run.log;
  EXPECT_FALSE(fs::exists("Save/ZandorOption.dat"));
}

}  // namespace
