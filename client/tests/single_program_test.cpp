// The single-player side in the running program, driven by scripted input only: a newcomer's path from the
// plain start (movies, title, a new account, the menu's custom game and its room, the menu again, quit); a
// sample mission won
// through the level select, its chapter and briefing (cleared, the next chapter unlocked, the earned movie
// played once, the options file's mission block read back by Python); a lost mission retried or left; and the
// screens along the way captured and looked at.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/game_options.h"
#include "client/core/mission_progress.h"
#include "client/front/account_file.h"
#include "client/saves/save_summary.h"
#include "client/saves/save_texts.h"
#include "client_fixture.h"
#include "engine/files/save_stream.h"
#include "program_run_fixture.h"
#include "testing/run_command.h"
#include "testing/sample_world.h"
#include "waiting_room_fixture.h"

namespace {

namespace fs = std::filesystem;
using client::test::cInputScript;
using client::test::sProgramRun;
using client::test::TestScript;
using testing_support::RunCommand;

// Where the sample world's screens put their controls.
constexpr const char* kTitleLeave = "320 358";
constexpr const char* kMenuLevels = "325 220";
constexpr const char* kMenuBack = "325 370";
constexpr const char* kMenuLoad = "325 270";
constexpr const char* kMenuExpansion = "325 420";
// The saved-game list's rows (row r 20 pixels lower) and its start button.
constexpr int kSlotRowX = 400, kSlotRowY = 291;
constexpr const char* kSlotStart = "314 428";
constexpr const char* kFirstChapter = "320 140";
constexpr const char* kFirstRow = "539 187";
constexpr const char* kSecondRow = "539 217";
constexpr const char* kBriefingStart = "490 425";
constexpr const char* kLevelBack = "70 438";
constexpr const char* kQuestionOk = "248 221";
constexpr const char* kQuestionCancel = "392 221";
// The games' time limit: 15 minutes of game clock.
constexpr int kLimitMs = 15 * 60 * 1000;

// The local seat's play: every two seconds an answer of no to a dialog, then a roll.
cInputScript PlayFromTo(int from, int to) {
  cInputScript input;
  for (int at = from; at < to; at += 2000) input.Key(at, "N").Key(at + 400, "Space");
  return input;
}

class SingleProgramTest : public client::test::cLocalRoomProgramTest {
 protected:
  SingleProgramTest() : cLocalRoomProgramTest("single_program", {}) {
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
  // A local game on the larger sample map with one computer, saved into the slot through the system menu
  // of the board.
  sProgramRun SaveGameInSlot(int slot) {
    return Run("--local-game Harbour --seats 2", 9000, client::test::SaveClicks(5000, slot));
  }
  // From the title (without the movies) through the one account's log-in to the menu's saved-game list,
  // its row picked and started.
  static cInputScript LoadRow(int row) {
    return cInputScript()
        .Click(300, kSinglePlay)
        .Click(600, kLogIn)
        .Click(900, kMenuLoad)
        .Click(1200, kSlotRowX, kSlotRowY + 20 * row)
        .Click(1500, kSlotStart);
  }
  // The pixels that differ between two regions of a shot (w x h at x, y and at x2, y2).
  static int Differing(const std::string& shot, int x, int y, int x2, int y2, int w, int h) {
    return cProgramTest::Differing(shot, x, y, shot, x2, y2, w, h);
  }
  // From the title (without the movies) to the first chapter's briefing of mission row: the one account's
  // log-in, the menu's level select, chapter 0, the row.
  static cInputScript ToBriefing(const char* row) {
    return cInputScript()
        .Click(300, kSinglePlay)
        .Click(600, kLogIn)
        .Click(900, kMenuLevels)
        .Click(1200, kFirstChapter)
        .Click(1500, row);
  }
};

TEST_F(SingleProgramTest, ANewcomerReachesTheCustomGamesRoomFromTheMoviesAndQuitsThroughTheMenu) {
  // The opening movies run to their end; the title follows.
  constexpr int kTitle = 6000;
  const cInputScript input = NewcomerIntoTheRoom(kTitle, "Newbie")
                                 .Click(kTitle + 3100, cWaitingRoom::kLeave)
                                 .Click(kTitle + 3700, kMenuBack)
                                 .Click(kTitle + 4300, kTitleLeave);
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

TEST_F(SingleProgramTest, ANewcomersCustomGameWithAComputerRunsToItsLimitAndEndsAtTheMenu) {
  constexpr int kTitle = 6000;
  constexpr int kRoom = kTitle + 2500;
  // A computer on seat 1 (its option button, then its second action); the starting cash raised twenty
  // steps on its slider (a right click closes it) and the game time cut to 15 minutes; both seats ready
  // (the host readies its computer) and start.
  cInputScript input = NewcomerIntoTheRoom(kTitle, "Newbie") + SeatAction(kRoom + 400, 1, 1);
  input.Click(kRoom + 1300, kGameTab)
      .Click(kRoom + 1500, kEditSettings)
      .Click(kRoom + 1700, SettingRow(kCashRow));
  for (int n = 0; n < 20; ++n) input.Click(kRoom + 1900 + 100 * n, kCashPlus);
  input.Click(kRoom + 4000, 400, 300, "right")
      .Click(kRoom + 4200, SettingRow(kGameTimeRow))
      .Click(kRoom + 4400, GameTimeChoice(0))
      .Click(kRoom + 4600, kConfirmSettings)
      .Click(kRoom + 5100, ReadyRow(0))
      .Click(kRoom + 5300, ReadyRow(1));
  constexpr int kStartAt = kRoom + 5900;
  input.Click(kStartAt, cWaitingRoom::kStart);
  constexpr int kEnd = kStartAt + kLimitMs;
  // The local seat plays to the limit; Esc closes the statistics; the menu's back, the title's leave. A seat
  // that a dog carries at the limit sees its end when the dog bites, up to 48 s later: the steps after the
  // statistics wait for them.
  input += PlayFromTo(kStartAt + 3000, kEnd - 3000);
  input.Wait(kEnd + 14000, "result statistics opened")
      .Key(kEnd + 15000, "Escape")
      .Click(kEnd + 20000, kMenuBack)
      .Click(kEnd + 23000, kTitleLeave);
  const std::string shot = Shot("custom_game_statistics.png");
  const sProgramRun run = Run("", kEnd + 90000, input, true, "recording",
                              "ZANDOR_SHOT=" + std::to_string(kEnd + 14000) + ":'" + shot + "'");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.TimeOf("quit time reached"), -1) << run.log;
  EXPECT_EQ(run.LinesWith("log in as"), std::vector<std::string>{"log in as Newbie"});
  const int list = run.TimeOf("new cCustomMapList class !");
  EXPECT_GT(list, run.TimeOf("single-player menu opened")) << run.log;
  EXPECT_GT(run.TimeOf("new cLocalJoinGame class !"), list);
  EXPECT_EQ(run.LinesWith("game start: "),
            std::vector<std::string>{"game start: 12 seats on Harbour.ymd, time limit 900000 ms"});
  // A free game's result: lost or won, once.
  const std::vector<std::string> ends = run.LinesWith("end screen ");
  ASSERT_FALSE(ends.empty()) << run.log;
  EXPECT_TRUE(ends[0] == "end screen 1 -1" || ends[0] == "end screen 2 -1") << ends[0];
  EXPECT_GT(run.TimeOf("end screen "), kEnd) << run.log;
  // The character's line, then after 5 s of game clock the statistics.
  const int line = run.TimeOf("result line");
  const int statistics = run.TimeOf("result statistics opened");
  ASSERT_NE(line, -1) << run.log;
  EXPECT_GT(statistics, line + 5000) << run.log;
  EXPECT_LT(statistics, line + 5500);
  // Closed by Esc: the link deleted, then the single-player menu; back to the title, leave.
  const int escape = run.TimeOf("input key Escape down");
  EXPECT_GE(escape, kEnd + 15000) << run.log;
  const int unlinked = run.TimesOf("delete cLocalClientListener class !").back();
  EXPECT_GT(unlinked, escape) << run.log;
  const std::vector<int> menus = run.TimesOf("single-player menu opened");
  ASSERT_EQ(menus.size(), 2u) << run.log;
  EXPECT_GE(menus[1], unlinked);
  EXPECT_LT(menus[1], escape + 5000);
  EXPECT_EQ(run.TimesOf("title opened").size(), 2u) << run.log;
  EXPECT_GT(run.TimeOf("title closed"), menus[1]);
}

TEST_F(SingleProgramTest, ASlotSavedInAGameLoadsFromTheSavedGameListBehindTheLoadingPicture) {
  const sProgramRun saving = SaveGameInSlot(3);
  ASSERT_EQ(saving.exitCode, 0) << saving.log;
  ASSERT_EQ(saving.LinesWith("save slot 3 written").size(), 1u) << saving.log;
  ASSERT_TRUE(client::WriteAccountFile(client::kAccountFile, {"Alice"}));
  // The list: the one saved slot in the first row, the missing ones nowhere (five empty rows).
  const std::string list = Shot("saved_game_list.png");
  sProgramRun run = Run("M", 1200, LoadRow(0), true, "recording", "ZANDOR_SHOT=1150:'" + list + "'");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.LinesWith("saved-game list: "), std::vector<std::string>{"saved-game list: 1 slots"});
  constexpr int kRowLeft = 265, kRowWidth = 280, kRowHeight = 16;
  EXPECT_GT(Differing(list, kRowLeft, kSlotRowY - 8, kRowLeft, kSlotRowY + 12, kRowWidth, kRowHeight), 100);
  for (int row = 1; row < 5; ++row) {
    const int y = kSlotRowY - 8 + 20 * row;
    EXPECT_EQ(Differing(list, kRowLeft, y, kRowLeft, y + 20, kRowWidth, kRowHeight), 0) << row;
  }
  // Picked and started: the menu and the list closed, the loading picture (the sample world's start picture
  // of the first resolution: the dusk sky over the town, filling the screen) until the loaded game's board
  // takes over.
  const std::string loading = Shot("loading_picture.png");
  run = Run("M", 6000, LoadRow(0), true, "recording", "ZANDOR_SHOT=1700:'" + loading + "'");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.LinesWith("end screen "), std::vector<std::string>{"end screen 6 3"}) << run.log;
  const int picture = run.TimeOf("loading picture");
  EXPECT_GE(picture, 1500) << run.log;
  EXPECT_GE(run.TimeOf("delete cSavedGameList class !"), 1500);
  EXPECT_GE(run.TimeOf("delete cSinglePlayerMenu class !"), 1500);
  const int loaded = run.TimeOf("save slot 3 loaded");
  EXPECT_GT(loaded, picture) << run.log;
  EXPECT_GT(run.TimeOf("loading picture closed"), picture);
  EXPECT_EQ(run.TimeOf("refused"), -1);
  int status = 0;
  const std::string rgb =
      RunCommand("convert '" + loading + "' -format '%[pixel:p{92,28}] %[pixel:p{320,240}]' info:", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(rgb, "srgb(106,48,49) srgb(90,36,41)") << rgb;
}

TEST_F(SingleProgramTest, DamagedSlotsOfTheSavedGameListAreRefusedWithAMessage) {
  const sProgramRun saving = SaveGameInSlot(3);
  ASSERT_EQ(saving.exitCode, 0) << saving.log;
  ASSERT_TRUE(client::WriteAccountFile(client::kAccountFile, {"Alice"}));
  const std::string damaged =
      std::string("message box 0: ") + client::SaveText(client::eSaveText::kSlotDamaged);
  // Slot 6, the list's second row: a copy of slot 3 with one of its halves spoilt. A slot whose summary is
  // damaged is listed too (said to be damaged).
  const struct {
    const char* name;
    bool serverHalf;  // missing; else four bytes of the game program's half overwritten at
    size_t at;
  } kCases[] = {{"the server's half missing", true, 0},
                {"the game program's half damaged after its summary", false, sizeof(client::sSaveSummary)},
                {"the game program's summary damaged", false, offsetof(client::sSaveSummary, Mark)}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::copy_file("Save/Savedata003.dat", "Save/Savedata006.dat", fs::copy_options::overwrite_existing);
    fs::copy_file("Save/Savedata003S.dat", "Save/Savedata006S.dat", fs::copy_options::overwrite_existing);
    if (c.serverHalf) {
      fs::remove("Save/Savedata006S.dat");
    } else {
      std::vector<uint8_t> stream = client::test::PlainStreamBytes(".\\Save\\Savedata006.dat");
      ASSERT_GT(stream.size(), c.at + 4);
      std::memset(&stream[c.at], 0, 4);
      ASSERT_TRUE(engine::SaveLoadOpen(".\\Save\\Savedata006.dat", 1));
      engine::SaveLoadWriteBytes(stream.data(), static_cast<uint32_t>(stream.size()));
      ASSERT_EQ(engine::SaveLoadClose(), 1);
    }
    const sProgramRun run = Run("M", 5000, LoadRow(1));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.LinesWith(damaged).size(), 1u) << run.log;
    // No game is made: the slot is refused at the list, which stays open over the menu under the message.
    ASSERT_EQ(run.LinesWith("save slot 6 refused").size(), 1u) << run.log;
    EXPECT_TRUE(run.LinesWith("end screen ").empty()) << run.log;
    EXPECT_EQ(run.TimeOf("loading picture"), -1) << run.log;
    EXPECT_EQ(run.TimeOf("new cLocalClientListener class !"), -1) << run.log;
    EXPECT_EQ(run.TimeOf("delete cSavedGameList class !"), -1) << run.log;
    EXPECT_EQ(run.TimeOf("delete cSinglePlayerMenu class !"), -1) << run.log;
    EXPECT_EQ(run.TimeOf("game start"), -1);
  }
}

TEST_F(SingleProgramTest, AWonMissionIsClearedUnlocksTheNextChapterAndEarnsItsMovieOnce) {
  ASSERT_TRUE(client::WriteAccountFile(client::kAccountFile, {"Alice"}));
  // Missions 1 and 2 cleared: winning mission 0 clears chapter 0, which earns character 0's movie (4).
  client::gMissionProgress.FirstSet[1] = client::gMissionProgress.FirstSet[2] = 1;
  ASSERT_TRUE(client::gGameOptions.Save());
  constexpr int kStartAt = 1800;
  constexpr int kEnd = kStartAt + kLimitMs;
  // The player leaves its lead alone: no key until the result.
  const cInputScript input = ToBriefing(kFirstRow)
                                 .Click(kStartAt, kBriefingStart)
                                 .Key(kEnd + 15000, "Escape")
                                 .Click(kEnd + 25000, kLevelBack)
                                 .Click(kEnd + 27000, kMenuBack)
                                 .Click(kEnd + 30000, kTitleLeave);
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

// The answer to the question after a lost mission: OK (retry) or cancel. Each is a whole game: a process of
// its own, beside the other.
class LostMissionProgramTest : public SingleProgramTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LostMissionProgramTest, ALostMissionIsRetriedOnOkAndLeftForTheLevelSelectOnCancel) {
  const bool retry = GetParam();
  ASSERT_TRUE(client::WriteAccountFile(client::kAccountFile, {"Alice"}));
  constexpr int kStartAt = 1800;
  constexpr int kEnd = kStartAt + kLimitMs;
  // The question comes after the statistics close.
  cInputScript input =
      ToBriefing(kSecondRow).Click(kStartAt, kBriefingStart) + PlayFromTo(kStartAt + 3000, kEnd - 3000);
  input.Key(kEnd + 15000, "Escape").Click(kEnd + 18000, retry ? kQuestionOk : kQuestionCancel);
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

INSTANTIATE_TEST_SUITE_P(Answers, LostMissionProgramTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& answer) {
                           return answer.param ? "Ok" : "Cancel";
                         });

// BACK of a selector still acts while a chapter's mission list stands open over it: the list and the
// selector go and the single-player menu opens, in the level select and in the expansion's selector.
TEST_F(SingleProgramTest, BackLeavesTheSelectorWhileAMissionListIsOpen) {
  ASSERT_TRUE(client::WriteAccountFile(client::kAccountFile, {"Alice"}));
  struct sCase {
    const char* name;
    bool expansion;
    const char* selectorButton;
    const char* selectorClass;
  };
  const sCase kCases[] = {{"level select", false, kMenuLevels, "cLevelSelect"},
                          {"expansion selector", true, kMenuExpansion, "cExpansionSelect"}};
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.expansion) testing_support::CopySampleWorld(".", {"PicData", "Music"}, true);
    const cInputScript input = cInputScript()
                                   .Click(300, kSinglePlay)
                                   .Click(600, kLogIn)
                                   .Click(900, c.selectorButton)
                                   .Click(1200, kFirstChapter)
                                   .Click(1500, kLevelBack);
    const sProgramRun run = Run("M", 2000, input);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const int list = run.TimeOf("new cChapterPopup class !");
    ASSERT_GE(list, 1200) << run.log;
    const int back = run.TimeOf("delete cChapterPopup class !");
    EXPECT_GE(back, 1500) << run.log;
    EXPECT_EQ(run.TimeOf(std::string("delete ") + c.selectorClass + " class !"), back) << run.log;
    EXPECT_EQ(run.TimesOf("single-player menu opened").size(), 2u) << run.log;
    EXPECT_GE(run.TimesOf("single-player menu opened").back(), back) << run.log;
  }
}

TEST_F(SingleProgramTest, TheMenuLevelSelectChapterAndBriefingAreDrawn) {
  ASSERT_TRUE(client::WriteAccountFile(client::kAccountFile, {"Alice"}));
  struct sShot {
    const char* name;
    cInputScript input;
    int at;
  };
  const cInputScript menu = cInputScript().Click(300, kSinglePlay).Click(600, kLogIn);
  const sShot kShots[] = {
      {"single_menu.png", menu, 800},
      {"single_level_select.png", cInputScript(menu).Click(900, kMenuLevels), 1100},
      {"single_chapter.png", cInputScript(menu).Click(900, kMenuLevels).Click(1200, kFirstChapter), 1400},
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
