// The single-player side in the running program, driven by scripted input only: a newcomer's path from the
// plain start (movies, title, a new account, the menu's custom game and its room, the menu again, quit); a
// sample mission won
// through the level select, its chapter and briefing (cleared, the next chapter unlocked, the earned movie
// played once, the options file's mission block read back by Python); a lost mission retried or left; and the
// screens along the way captured and looked at.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/game_options.h"
#include "client/core/mission_progress.h"
#include "client/front/account_file.h"
#include "client_fixture.h"
#include "program_run_fixture.h"
#include "testing/run_command.h"
#include "testing/sample_world.h"

namespace {

using client::test::sProgramRun;
using client::test::TestScript;
using testing_support::RunCommand;

// Where the sample world's screens put their controls.
constexpr const char* kSinglePlay = "320 208";
constexpr const char* kLeave = "320 358";
constexpr const char* kNewAccount = "460 235";
constexpr const char* kLogIn = "460 315";
constexpr const char* kMenuLevels = "325 220";
constexpr const char* kMenuCustom = "325 320";
constexpr const char* kMenuBack = "325 370";
constexpr const char* kFirstChapter = "320 140";
constexpr const char* kFirstRow = "539 187";
constexpr const char* kSecondRow = "539 217";
constexpr const char* kBriefingStart = "490 425";
constexpr const char* kLevelBack = "70 438";
constexpr const char* kRoomLeave = "516 456";
constexpr const char* kQuestionOk = "248 221";
constexpr const char* kQuestionCancel = "392 221";
// The games' time limit: 15 minutes of game clock.
constexpr int kLimitMs = 15 * 60 * 1000;

std::string Click(int at, const char* where) {
  return std::to_string(at) + " mouse left click " + where + "\n";
}

std::string Key(int at, const char* key) {
  return std::to_string(at) + " key " + key + " down\n" + std::to_string(at + 100) + " key " + key + " up\n";
}

// The local seat's play: every two seconds an answer of no to a dialog, then a roll.
std::string PlayFromTo(int from, int to) {
  std::string input;
  for (int at = from; at < to; at += 2000) input += Key(at, "N") + Key(at + 400, "Space");
  return input;
}

class SingleProgramTest : public client::test::cProgramTest {
 protected:
  SingleProgramTest() : cProgramTest("single_program") {
    testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
    client::gGameOptions.SetDefaults();
    client::gMissionProgress = {};
  }
  ~SingleProgramTest() override {
    client::gGameOptions.SetDefaults();
    client::gMissionProgress = {};
  }
  std::string Shot(const std::string& name) const { return (folder_.path() / name).string(); }
  // The saved options' fields as Python reads them.
  std::map<std::string, std::string> SavedOptions() {
    const std::vector<uint8_t> plain = client::test::PlainStreamBytes(client::kOptionsFile);
    std::ofstream("options.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(plain.data()), static_cast<std::streamsize>(plain.size()));
    int status = 0;
    std::istringstream lines(
        RunCommand("python3 " + TestScript("options_layout.py") + " read-options options.bin", &status));
    EXPECT_EQ(status, 0);
    std::map<std::string, std::string> fields;
    for (std::string line; std::getline(lines, line);) {
      const size_t equals = line.find('=');
      if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return fields;
  }
  // From the title (without the movies) to the first chapter's briefing of mission row: the one account's
  // log-in, the menu's level select, chapter 0, the row.
  static std::string ToBriefing(const char* row) {
    return Click(300, kSinglePlay) + Click(600, kLogIn) + Click(900, kMenuLevels) +
           Click(1200, kFirstChapter) + Click(1500, row);
  }
};

TEST_F(SingleProgramTest, ANewcomerReachesTheCustomGamesRoomFromTheMoviesAndQuitsThroughTheMenu) {
  // The opening movies run to their end; the title follows.
  constexpr int kTitle = 6000;
  const std::string input = Click(kTitle + 300, kSinglePlay) + Click(kTitle + 600, kNewAccount) +
                            std::to_string(kTitle + 800) + " text Newbie\n" + Key(kTitle + 1000, "Return") +
                            Click(kTitle + 1300, kLogIn) + Click(kTitle + 1900, kMenuCustom) +
                            Click(kTitle + 2500, kRoomLeave) + Click(kTitle + 3100, kMenuBack) +
                            Click(kTitle + 3700, kLeave);
  const sProgramRun run = Run("", kTitle + 6000, input);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.TimeOf("quit time reached"), -1) << run.log;
  EXPECT_GE(run.TimeOf("title opened"), 3000) << run.log;
  EXPECT_LT(run.TimeOf("title opened"), kTitle);
  EXPECT_EQ(run.LinesWith("log in as"), std::vector<std::string>{"log in as Newbie"});
  // The menu, the custom game's room and its link, back to the menu, the title and leave.
  const std::vector<int> menus = run.TimesOf("single-player menu opened");
  ASSERT_EQ(menus.size(), 2u) << run.log;
  EXPECT_GT(run.TimeOf("new cLocalJoinGame class !"), menus[0]);
  EXPECT_GE(menus[1], run.TimeOf("delete cLocalClientListener class !"));
  EXPECT_EQ(run.TimesOf("title opened").size(), 2u) << run.log;
  EXPECT_GT(run.TimeOf("title closed"), menus[1]);
}

TEST_F(SingleProgramTest, AWonMissionIsClearedUnlocksTheNextChapterAndEarnsItsMovieOnce) {
  ASSERT_TRUE(client::WriteAccountFile(client::kAccountFile, {"Alice"}));
  // Missions 1 and 2 cleared: winning mission 0 clears chapter 0, which earns character 0's movie (4).
  client::gMissionProgress.FirstSet[1] = client::gMissionProgress.FirstSet[2] = 1;
  ASSERT_TRUE(client::gGameOptions.Save());
  constexpr int kStart = 1800;
  constexpr int kEnd = kStart + kLimitMs;
  // The player leaves its lead alone: no key until the result.
  const std::string input = ToBriefing(kFirstRow) + Click(kStart, kBriefingStart) +
                            Key(kEnd + 15000, "Escape") + Click(kEnd + 25000, kLevelBack) +
                            Click(kEnd + 27000, kMenuBack) + Click(kEnd + 30000, kLeave);
  const std::string shot = Shot("after_mission.png");
  const sProgramRun run = Run("M", kEnd + 40000, input, true, "recording",
                              "ZANDOR_SHOT=" + std::to_string(kEnd + 24000) + ":'" + shot + "'");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.TimeOf("quit time reached"), -1) << run.log;
  EXPECT_EQ(run.LinesWith("briefing of mission"), std::vector<std::string>{"briefing of mission 0"});
  EXPECT_EQ(run.LinesWith("mission 0 start").size(), 1u) << run.log;
  EXPECT_NE(run.TimeOf("Rich.ymd"), -1) << run.log;
  EXPECT_EQ(run.LinesWith("end screen "), std::vector<std::string>{"end screen 4 -1"}) << run.log;
  EXPECT_EQ(run.LinesWith("mission 0 cleared"), std::vector<std::string>{"mission 0 cleared, movie 4"});
  EXPECT_EQ(run.LinesWith("earned movie"), std::vector<std::string>{"earned movie 4"});
  // Back to the level select of the mission, the character kept.
  EXPECT_GT(run.TimesOf("level select opened, character 0").back(), run.TimeOf("earned movie"));
  const std::map<std::string, std::string> fields = SavedOptions();
  EXPECT_EQ(fields.at("Version"), "1100");
  EXPECT_EQ(fields.at("FirstSet"), "[1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]");
  EXPECT_EQ(fields.at("SecondSet"), "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]");
}

TEST_F(SingleProgramTest, ALostMissionIsRetriedOnOkAndLeftForTheLevelSelectOnCancel) {
  ASSERT_TRUE(client::WriteAccountFile(client::kAccountFile, {"Alice"}));
  constexpr int kStart = 1800;
  constexpr int kEnd = kStart + kLimitMs;
  for (const bool retry : {true, false}) {
    SCOPED_TRACE(retry ? "OK" : "cancel");
    // The question comes after the statistics close.
    const std::string input = ToBriefing(kSecondRow) + Click(kStart, kBriefingStart) +
                              PlayFromTo(kStart + 3000, kEnd - 3000) + Key(kEnd + 15000, "Escape") +
                              Click(kEnd + 18000, retry ? kQuestionOk : kQuestionCancel);
    const sProgramRun run = Run("M", kEnd + 30000, input);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> ends = run.LinesWith("end screen ");
    ASSERT_FALSE(ends.empty()) << run.log;
    EXPECT_EQ(ends[0], "end screen 3 -1");
    EXPECT_EQ(run.LinesWith("retry answer"),
              std::vector<std::string>{retry ? "retry answer 1" : "retry answer 0"});
    const std::vector<int> starts = run.TimesOf("mission 1 start");
    if (retry) {
      // The retry line, then the same mission, character and difficulty again.
      ASSERT_EQ(starts.size(), 2u) << run.log;
      EXPECT_GT(starts[1], run.TimesOf("result line").back());
      EXPECT_EQ(run.LinesWith("mission 1 start")[1], "mission 1 start: Poor, difficulty 1, character 0");
      EXPECT_EQ(run.LinesWith("game start: ").size(), 2u) << run.log;
    } else {
      EXPECT_EQ(starts.size(), 1u);
      EXPECT_GT(run.TimesOf("level select opened").back(), run.TimeOf("retry answer"));
      EXPECT_EQ(run.LinesWith("game start: ").size(), 1u);
    }
  }
}

TEST_F(SingleProgramTest, TheMenuLevelSelectChapterAndBriefingAreDrawn) {
  ASSERT_TRUE(client::WriteAccountFile(client::kAccountFile, {"Alice"}));
  struct sShot {
    const char* name;
    std::string input;
    int at;
  };
  const sShot kShots[] = {
      {"single_menu.png", Click(300, kSinglePlay) + Click(600, kLogIn), 800},
      {"single_level_select.png", Click(300, kSinglePlay) + Click(600, kLogIn) + Click(900, kMenuLevels),
       1100},
      {"single_chapter.png",
       Click(300, kSinglePlay) + Click(600, kLogIn) + Click(900, kMenuLevels) + Click(1200, kFirstChapter),
       1400},
      {"single_briefing.png", ToBriefing(kFirstRow), 1800}};
  for (const sShot& shot : kShots) {
    SCOPED_TRACE(shot.name);
    const std::string png = Shot(shot.name);
    const sProgramRun run = Run("M", shot.at + 100, shot.input, true, "recording",
                                "ZANDOR_SHOT=" + std::to_string(shot.at) + ":'" + png + "'");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ExpectGolden(png, shot.name);
  }
}

}  // namespace
