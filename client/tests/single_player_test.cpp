// The single-player screens in process: the mission rules (cleared flags, unlocked chapters, earned movies),
// the mission file's reading and its refusals, and where the menu, the level select, the chapter's mission
// list and the briefing lead.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/core/mission_progress.h"
#include "client/core/startup_banks.h"
#include "client/front/chapter_popup.h"
#include "client/front/custom_map_list.h"
#include "client/front/front_texts.h"
#include "client/front/level_select.h"
#include "client/front/mission_briefing.h"
#include "client/front/single_player_menu.h"
#include "client/front/title_screen.h"
#include "client/ui/screen_pattern.h"
#include "engine/banks/bank_read.h"
#include "engine/files/save_stream.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "front_screen_fixture.h"
#include "localserver/world/header_readers.h"
#include "platform/path_map.h"
#include "sample_files.h"

namespace {

using client::gMissionProgress;
using client::gSinglePlayerState;

// Path in the program's own backslash form; the fixture copies this bank from the sample world and
// opens it as client::gRezadoZarivoBank for every test.
constexpr const char* kRezadoZarivoFile = ".\\PicData\\RezadoZarivo.qrx";

// Every test starts with fresh copies of the bank and the mission file in the "single_player"
// scratch folder and with the mission table loaded, and both are released afterwards, so no test
// sees another's damaged file or progress.
class SinglePlayerTest : public client::test::cFrontScreenTest {
 protected:
  SinglePlayerTest() : cFrontScreenTest("single_player") {
    // The copy must come first: the bank and LoadMissionTable below both read from the scratch
    // folder. The load result is not checked here; tests that damage the file call
    // LoadMissionTable themselves and check it.
    client::test::CopySampleFiles({kRezadoZarivoFile, client::kMissionFile});
    client::gRezadoZarivoBank = new engine::cBANKREAD(kRezadoZarivoFile);
    client::LoadMissionTable();
  }
  ~SinglePlayerTest() override {
    client::FreeMissionTable();
    // The global is set back to null after the delete, so nothing that runs after the test sees a
    // pointer to a freed bank.
    delete client::gRezadoZarivoBank;
    client::gRezadoZarivoBank = nullptr;
  }
  // Writes value into the flags of missions first .. first + count - 1. A mission m below
  // kFirstSetMissions goes to FirstSet[m]; any other goes to SecondSet[m - kFirstSetMissions]. A
  // count of 0 writes nothing.
  static void SetFlags(int32_t first, int32_t count, int32_t value) {
    for (int32_t m = first; m < first + count; ++m) {
      if (m < client::kFirstSetMissions)
        gMissionProgress.FirstSet[static_cast<size_t>(m)] = value;
      else
        gMissionProgress.SecondSet[static_cast<size_t>(m - client::kFirstSetMissions)] = value;
    }
  }
  // The layer with the control id, or null.
  static engine::cLAYER* Control(engine::cTASK* task, uint32_t id) {
    // Walks the task's layer list from FirstLayer along Next and returns the first match. Asking
    // for id 0 would return the first layer without a control id, such as a locked chapter
    // picture.
    for (engine::cLAYER* layer = task->FirstLayer; layer; layer = layer->Next)
      if (layer->ControlId == id) return layer;
    return nullptr;
  }
};

// Each case resets the progress, sets the flags of the mission's chapter, and records a win with
// the mission and character in the state. It then checks the returned movie (-1 for none) and that
// the mission's own flag became 1.
TEST_F(SinglePlayerTest, ClearingAMissionEarnsTheMovieOfItsChapterOrPair) {
  struct sCase {
    const char* name;
    int32_t mission, character, clearedBefore;  // clearedBefore: the chapter's other missions cleared
    int32_t movie;
  };
  // For example, mission 2 with the rest of chapter 0 cleared and character 5 gives movie 9, but
  // -1 while the rest is uncleared. Missions 25 and 29 earn a movie with no chapter cleared, but
  // only for the characters listed.
  const sCase kCases[] = {
      {"last of chapter 0, character 5", 2, 5, 1, 9},  {"not the last of chapter 0", 2, 5, 0, -1},
      {"last of chapter 1, character 0", 6, 0, 1, 4},  {"last of chapter 2, any character", 12, 11, 1, 2},
      {"last of chapter 3, character 3", 15, 3, 1, 7}, {"last of chapter 4", 16, 7, 1, 3},
      {"mission 25 with character 13", 25, 13, 0, 17}, {"mission 25 with character 12", 25, 12, 0, -1},
      {"mission 29 with character 12", 29, 12, 0, 16}, {"mission 19", 19, 13, 1, -1},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Reset on every case, so flags from an earlier case cannot complete a chapter in a later one.
    gMissionProgress = {};
    const int32_t chapter = client::ChapterOfMission(c.mission);
    const client::sChapter& range = client::kChapters[static_cast<size_t>(chapter)];
    SetFlags(range.FirstMission, range.Missions, c.clearedBefore);
    // This runs after the chapter-wide SetFlags, so the mission itself starts uncleared even when
    // clearedBefore is 1.
    SetFlags(c.mission, 1, 0);
    gSinglePlayerState = {1, c.mission, c.character, 1};
    EXPECT_EQ(client::RecordMissionCleared(1), c.movie);
    // Reads the mission's own flag back from whichever set holds it.
    const int32_t flag = c.mission < client::kFirstSetMissions
                             ? gMissionProgress.FirstSet[static_cast<size_t>(c.mission)]
                             : gMissionProgress.SecondSet[static_cast<size_t>(c.mission - 19)];
    EXPECT_EQ(flag, 1);
  }
  // Not won, or not in a mission: nothing recorded.
  gMissionProgress = {};
  gSinglePlayerState = {1, 0, 0, 1};
  // Mission mode is on, but the argument 0 is not a win, so -1 is returned.
  EXPECT_EQ(client::RecordMissionCleared(0), -1);
  gSinglePlayerState.MissionMode = 0;
  EXPECT_EQ(client::RecordMissionCleared(1), -1);
  // Neither refused call touched the flags.
  EXPECT_EQ(gMissionProgress.FirstSet[0], 0);
}

// With every expansion flag set, mission 30 answers 1 and mission 18 answers 0. Mission 19 then
// answers 0 once a single flag (SecondSet[11]) is cleared, so the answer needs both the mission
// number and all the flags.
TEST_F(SinglePlayerTest, TheLastMovieNeedsAnExpansionMissionAndEveryExpansionFlag) {
  gMissionProgress.SecondSet.fill(1);
  gSinglePlayerState.Mission = 30;
  EXPECT_EQ(client::ExpansionMissionsAllCleared(), 1);
  gSinglePlayerState.Mission = 18;
  EXPECT_EQ(client::ExpansionMissionsAllCleared(), 0);
  gSinglePlayerState.Mission = 19;
  gMissionProgress.SecondSet[11] = 0;
  EXPECT_EQ(client::ExpansionMissionsAllCleared(), 0);
}

TEST_F(SinglePlayerTest, TheSampleMissionFileIsReadAndBadFilesAreRefusedWhole) {
  const client::sMissionRecord* first = client::MissionRecord(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Id, 0);
  EXPECT_STREQ(first->Map, "Rich");
  EXPECT_STREQ(first->Name, "Harbour Start");
  EXPECT_STREQ(client::MissionRecord(1)->Map, "Poor");
  EXPECT_EQ(first->ComputerCharacters[0], 2);
  EXPECT_EQ(first->ComputerCharacters[2], -1);
  EXPECT_STREQ(first->BriefingLines[1], "null");
  // The sample world without the expansion holds the first set only: the expansion's records keep their
  // defaults and cannot start.
  EXPECT_EQ(client::MissionRecord(19)->Id, -1);
  // An index past the table gives null, not a default record.
  EXPECT_EQ(client::MissionRecord(31), nullptr);

  struct sCase {
    const char* name;
    int32_t count;
    bool cut;  // the file ends in the middle of a record
    const char* longName;
  };
  // Each case overwrites the scratch mission file, then reloads it and expects the whole table to
  // be refused.
  const sCase kCases[] = {{"fewer than 19 records", 18, false, nullptr},
                          {"cut short", 19, true, nullptr},
                          {"a name longer than its field", 19, false, "a name far longer than twenty"}};
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Writes the layout record by record: the count, then for each record an id, four texts,
    // eleven computer characters and ten briefing lines, each text stored with its terminator
    // (strlen + 1).
    ASSERT_TRUE(engine::SaveLoadOpen(client::kMissionFile, 1));
    int32_t count = c.count;
    engine::SaveLoadInt(&count);
    // The count still promises 19 records, but only 10 are written, so the reader runs out of file
    // partway through the table.
    const int32_t written = c.cut ? 10 : c.count;
    for (int32_t k = 0; k < written; ++k) {
      int32_t id = k;
      engine::SaveLoadInt(&id);
      for (int field = 0; field < 4; ++field) {
        char text[40];
        // Only field 1 gets the long name: 29 characters plus the terminator. That fits the
        // 40-byte buffer here but is longer than the field the case name refers to.
        std::snprintf(text, sizeof text, "%s", field == 1 && c.longName ? c.longName : "M");
        engine::SaveLoadString(text, static_cast<uint32_t>(std::strlen(text) + 1));
      }
      for (int i = 0; i < 11; ++i) {
        int32_t character = -1;
        engine::SaveLoadInt(&character);
      }
      for (int i = 0; i < 10; ++i) {
        char line[] = "line";
        engine::SaveLoadString(line, sizeof line);
      }
    }
    ASSERT_TRUE(engine::SaveLoadClose());
    EXPECT_FALSE(client::LoadMissionTable());
    // Every record is back to Id -1, including the ones written correctly before the fault, so a
    // refused file leaves no partial table.
    for (int32_t k = 0; k < client::kMissionCount; ++k) EXPECT_EQ(client::MissionRecord(k)->Id, -1) << k;
  }
}

TEST_F(SinglePlayerTest, TheServerTakesMapsOfTheMissionsFolderButNoOtherFolder) {
  const struct {
    const char* name;
    bool taken;
  } kCases[] = {{"Rich", true},           {"\\Single\\Rich", true},
                {"\\Single\\", false},    {"\\Single\\..\\Rich", false},
                {"\\Single\\a/b", false}, {"Single\\Rich", false},
                {"\\Other\\Rich", false}, {"/tmp/Rich", false}};
  // A bare name is taken, and so is a name after the exact prefix "\Single\". An empty name after
  // the prefix is refused, as are "..", a forward slash, a prefix without its leading backslash,
  // another folder and an absolute POSIX path.
  for (const auto& c : kCases) EXPECT_EQ(localserver::IsMapFileName(c.name), c.taken) << c.name;
}

// For example, 3 missions cleared gives chapter buttons 0 and 1 (ids 2203 and 2204), a locked
// picture for chapter 2, and chapters 3 and 4 hidden.
TEST_F(SinglePlayerTest, ChaptersUnlockInTurnOnTheLevelSelect) {
  struct sCase {
    const char* name;
    int32_t clearedUpTo;  // missions 0 .. clearedUpTo - 1 cleared
    // chapter buttons 2203-2207: 1 a button, 0 a locked picture without id, -1 hidden
    std::vector<int> shown;
  };
  const sCase kCases[] = {{"nothing cleared", 0, {1, 0, 0, -1, -1}},
                          {"chapter 0 cleared", 3, {1, 1, 0, -1, -1}},
                          {"chapters 0-2 cleared", 13, {1, 1, 1, 1, -1}},
                          {"everything cleared", 19, {1, 1, 1, 1, 1}}};
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    gMissionProgress = {};
    SetFlags(0, c.clearedUpTo, 1);
    // A frame runs after opening and before the layers are read. Delete is followed by a frame
    // too, so the next case opens a fresh selector.
    ASSERT_NE(client::OpenLevelSelect(0), nullptr);
    Frame();
    const client::cLevelSelect* select = client::cLevelSelect::Current();
    for (size_t k = 0; k < 5; ++k) {
      const engine::cLAYER* layer = select->ChapterLayers[k];
      ASSERT_NE(layer, nullptr);
      // The hidden bit is checked before the id, so a hidden layer counts as -1 whatever its
      // ControlId.
      const int shown = (layer->State & engine::kLayerHidden) ? -1 : layer->ControlId != 0 ? 1 : 0;
      EXPECT_EQ(shown, c.shown[k]) << "chapter " << k;
      if (shown == 1) {
        EXPECT_EQ(layer->ControlId, 2203 + k);
      }
    }
    client::cLevelSelect::Delete();
    Frame();
  }
}

// Focus starts at none and moves in a ring over entries 0-3. Down from none gives 0, Up from 0
// wraps to 3, Tab from 3 gives 0, Right gives 1, Left gives 0, Left wraps to 3, and Down from 3
// wraps to 0.
TEST_F(SinglePlayerTest, TheMenuRingOfKeysWraps) {
  ASSERT_NE(client::cSinglePlayerMenu::New(), nullptr);
  Frame();
  client::cSinglePlayerMenu* menu = client::cSinglePlayerMenu::Current();
  EXPECT_EQ(menu->Focus, client::kNoFocus);
  const struct {
    uint32_t key;
    uint8_t focus;
  } kSteps[] = {{engine::kKeyDown, 0}, {engine::kKeyUp, 3},   {engine::kKeyTab, 0}, {engine::kKeyRight, 1},
                {engine::kKeyLeft, 0}, {engine::kKeyLeft, 3}, {engine::kKeyDown, 0}};
  for (const auto& step : kSteps) {
    engine::gFrameKey = step.key;
    Idle(client::cSinglePlayerMenu::Task());
    EXPECT_EQ(menu->Focus, step.focus) << step.key;
  }
  // Cleared so that later frames do not act on the last key again.
  engine::gFrameKey = 0;
  // Back is the title.
  Cancel(client::cSinglePlayerMenu::Task());
  Frame();
  EXPECT_EQ(client::cSinglePlayerMenu::Current(), nullptr);
  EXPECT_NE(client::cZandorTitle::Current(), nullptr);
}

TEST_F(SinglePlayerTest, CustomOpensTheMapListOverTheMenuWhoseKeysWaitForIt) {
  ASSERT_NE(client::cSinglePlayerMenu::New(), nullptr);
  Frame();
  gSinglePlayerState.MissionMode = 1;
  client::gExpansionSelection = 1;
  // Both globals are set to 1 first, to show that the custom-game click turns each of them off.
  Click(client::cSinglePlayerMenu::Task(), client::kMenuCustomGameId);
  Frame();
  ASSERT_NE(client::cCustomMapList::Current(), nullptr);
  EXPECT_NE(client::cSinglePlayerMenu::Current(), nullptr);
  EXPECT_EQ(gSinglePlayerState.MissionMode, 0);
  EXPECT_EQ(client::gExpansionSelection, 0);
  // The menu's ring of keys waits while the list is open.
  engine::gFrameKey = engine::kKeyDown;
  Idle(client::cSinglePlayerMenu::Task());
  engine::gFrameKey = 0;
  EXPECT_EQ(client::cSinglePlayerMenu::Current()->Focus, client::kNoFocus);
  // Back from the list leaves the menu.
  Cancel(client::cCustomMapList::Task());
  Frame();
  EXPECT_EQ(client::cCustomMapList::Current(), nullptr);
  EXPECT_NE(client::cSinglePlayerMenu::Current(), nullptr);
}

TEST_F(SinglePlayerTest, AMissionIsPickedThroughItsChapterAndBriefing) {
  // Mission mode is preset on; the menu's New turns it off before any frame runs.
  gSinglePlayerState = {1, 5, 3, 2};
  ASSERT_NE(client::cSinglePlayerMenu::New(), nullptr);
  EXPECT_EQ(gSinglePlayerState.MissionMode, 0);  // the menu turns mission mode off
  Frame();
  Click(client::cSinglePlayerMenu::Task(), client::kMenuLevelSelectId);
  Frame();
  ASSERT_EQ(client::cSinglePlayerMenu::Current(), nullptr);
  client::cLevelSelect* select = client::cLevelSelect::Current();
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->Character, 0);  // mission mode off: character 0
  // Characters step in a ring of 12, by button or key.
  Click(client::cLevelSelect::Task(), client::kLevelPreviousId);
  // Previous from character 0 wraps to 11. The two Right keys then step 11 to 0 to 1.
  EXPECT_EQ(select->Character, 11);
  engine::gFrameKey = engine::kKeyRight;
  Idle(client::cLevelSelect::Task());
  engine::gFrameKey = engine::kKeyRight;
  Idle(client::cLevelSelect::Task());
  engine::gFrameKey = 0;
  EXPECT_EQ(select->Character, 1);

  Click(client::cLevelSelect::Task(), client::kLevelChapterId);
  Frame();
  client::cChapterPopup* popup = client::cChapterPopup::Current();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Chapter, 0);
  // The popup for chapter 0 holds control 2302 but not 2303.
  ASSERT_NE(Control(client::cChapterPopup::Task(), 2302), nullptr);
  EXPECT_EQ(Control(client::cChapterPopup::Task(), 2303), nullptr);
  Click(client::cChapterPopup::Task(), 2301);
  Frame();
  EXPECT_EQ(client::cChapterPopup::Current(), nullptr);
  // The briefing only appears on the frame after the one that closed the popup, hence the second
  // Frame. It takes the character picked on the select and resets difficulty from 2 to 1.
  Frame();
  client::cMissionBriefing* briefing = client::cMissionBriefing::Current();
  ASSERT_NE(briefing, nullptr);
  EXPECT_EQ(gSinglePlayerState.Mission, 1);
  EXPECT_EQ(gSinglePlayerState.Character, 1);
  EXPECT_EQ(gSinglePlayerState.Difficulty, 1);
  // The texts: the eight briefing lines that are not "null" keep their rows, then the victory and time texts.
  std::vector<int32_t> rows;
  for (engine::cLAYER* layer = client::cMissionBriefing::Task()->FirstLayer; layer; layer = layer->Next)
    if (layer->X == 120) rows.push_back((layer->Y - 120) / 20);
  EXPECT_EQ(rows, (std::vector<int32_t>{0, 2, 3, 4, 9}));
  // The difficulty buttons are a radio group.
  engine::cTASK* task = client::cMissionBriefing::Task();
  Click(task, client::kBriefingDifficultyId + 2);
  EXPECT_EQ(gSinglePlayerState.Difficulty, 2);
  EXPECT_NE(Control(task, client::kBriefingDifficultyId + 2)->Picture1,
            Control(task, client::kBriefingDifficultyId)->Picture1);
  // The unchosen first button and the chosen third button show different frames of the selector's
  // picture list.
  EXPECT_EQ(Control(task, client::kBriefingDifficultyId)->Picture1, client::ListFrame(select->Pictures, 48));
  EXPECT_EQ(Control(task, client::kBriefingDifficultyId + 2)->Picture1,
            client::ListFrame(select->Pictures, 53));
  // Back: mission mode off, the selector stays.
  Click(task, client::kBriefingBackId);
  Frame();
  EXPECT_EQ(client::cMissionBriefing::Current(), nullptr);
  EXPECT_EQ(gSinglePlayerState.MissionMode, 0);
  EXPECT_NE(client::cLevelSelect::Current(), nullptr);
  // Back from the selector is the menu.
  Click(client::cLevelSelect::Task(), client::kLevelBackId);
  Frame();
  EXPECT_EQ(client::cLevelSelect::Current(), nullptr);
  EXPECT_NE(client::cSinglePlayerMenu::Current(), nullptr);
}

TEST_F(SinglePlayerTest, AMissionWithoutAnIdDoesNotStartAndTheSelectorStays) {
  ASSERT_NE(client::OpenLevelSelect(0), nullptr);
  Frame();
  // The selector stays open underneath, so the refused start has somewhere to return to.
  gSinglePlayerState = {0, 19, 0, 1};  // the expansion's missions are not in this sample world
  ASSERT_NE(client::cMissionBriefing::New(), nullptr);
  Frame();
  Click(client::cMissionBriefing::Task(), client::kBriefingStartId);
  Frame();
  EXPECT_EQ(client::cMissionBriefing::Current(), nullptr);
  // Mission mode was off in the preset state but is on after the click, although no game started.
  EXPECT_EQ(gSinglePlayerState.MissionMode, 1);
  EXPECT_NE(client::cLevelSelect::Current(), nullptr);
}

TEST_F(SinglePlayerTest, ARefusedMissionFileTellsThePlayerWhyNoMissionStarts) {
  const struct {
    const char* name;
    bool cut;         // the sample world's mission file cut to half its size
    int32_t mission;  // 19: not in the sample world's file
    std::string message;
  } kCases[] = {
      {"a mission the sound file lacks", false, 19, ""},
      {"the sample file cut short", true, 1, client::FrontText(client::eFrontText::kMissionFileDamaged)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.cut) {
      const std::string path = platform::MapPath(client::kMissionFile);
      // Halves the scratch copy in place through the mapped path. This case comes last because the
      // damage remains for the rest of the test.
      std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    }
    // A cut file is refused here, and the briefing's start then fails like the missing mission in
    // the first case.
    EXPECT_EQ(client::LoadMissionTable(), !c.cut);
    ASSERT_NE(client::OpenLevelSelect(0), nullptr);
    Frame();
    gSinglePlayerState = {0, c.mission, 0, 1};
    ASSERT_NE(client::cMissionBriefing::New(), nullptr);
    Frame();
    Click(client::cMissionBriefing::Task(), client::kBriefingStartId);
    Frame();
    EXPECT_EQ(client::cMissionBriefing::Current(), nullptr);
    EXPECT_NE(client::cLevelSelect::Current(), nullptr);
    EXPECT_EQ(MessageText(), c.message);
  }
}

TEST_F(SinglePlayerTest, ResumingWithAChosenMissionOpensItsSelector) {
  gSinglePlayerState = {1, 4, 7, 0};
  // Resuming with mission mode on goes straight to the level select with the saved character (7),
  // and the menu never opens.
  client::OpenSinglePlayerMenu(client::kResumeAfterRoom);
  Frame();
  EXPECT_EQ(client::cSinglePlayerMenu::Current(), nullptr);
  ASSERT_NE(client::cLevelSelect::Current(), nullptr);
  EXPECT_EQ(client::cLevelSelect::Current()->Character, 7);
  // Without resume: the menu.
  client::cLevelSelect::Delete();
  Frame();
  // Without the resume flag the menu opens and turns mission mode off.
  client::OpenSinglePlayerMenu(0);
  Frame();
  EXPECT_NE(client::cSinglePlayerMenu::Current(), nullptr);
  EXPECT_EQ(gSinglePlayerState.MissionMode, 0);
}

}  // namespace
