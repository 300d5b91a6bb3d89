// Saved games in the built program out of process, on the virtual clock: a local game with three computer
// players is saved twice through the system menu by scripted clicks (menu entry, slot row, confirm, the
// message box); a fresh process started on the second slot loads it, and right after the load its seats,
// lots and gods are those the first run held when it saved. A damaged slot is refused with its reason and
// the game made from it goes on.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "client/saves/save_summary.h"
#include "engine/files/save_stream.h"
#include "program_run_fixture.h"
#include "testing/sample_world.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSaveTimes[2] = {20000, 45000};
constexpr int kSlots[2] = {1, 2};
constexpr int kQuitAt = 60000;

// The system menu of the 640 x 480 board at (0, 448): its save entry; the save dialog 10 px right of and
// 166 px above it, its rows from (4, 20) 20 px apart and its confirm button; the message box's middle.
std::string SaveClicks(int at, int slot) {
  std::ostringstream text;
  // A news note may be up (modal): two clicks on the status bar close what is there.
  text << at - 1000 << " mouse left click 320 20\n";
  text << at - 500 << " mouse left click 320 20\n";
  text << at << " mouse left click 26 464\n";
  text << at + 500 << " mouse left click 89 " << 312 + 20 * slot << "\n";
  text << at + 1000 << " mouse left click 60 437\n";
  text << at + 1600 << " mouse left click 320 240\n";
  return text.str();
}

// The world lines ("= seat ...", "= lot ...", "= god ...") of a record trace up to the line that starts with
// the mark (the first "= check" after it included); all of them when the mark is empty.
std::map<std::string, std::string> WorldAt(const std::string& file, const std::string& mark, int occurrence) {
  std::ifstream in(file);
  std::map<std::string, std::string> world;
  bool marked = mark.empty();
  int seen = 0;
  for (std::string line; std::getline(in, line);) {
    if (!marked && line.rfind(mark, 0) == 0 && ++seen == occurrence) marked = true;
    if (line.rfind("= ", 0) != 0) continue;
    const std::string rest = line.substr(2);
    if (rest == "check") {
      if (marked) return world;
      continue;
    }
    const size_t split = rest.find(' ', rest.find(' ') + 1);
    world[rest.substr(0, split)] = rest.substr(split + 1);
  }
  return world;
}

class SaveProgramTest : public cProgramTest {
 protected:
  SaveProgramTest() : cProgramTest("zandor_save_program_test") {
    testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
  }
};

TEST_F(SaveProgramTest, AGameSavedThroughTheSystemMenuLoadsInAFreshProcessAsItWas) {
  std::string script;
  for (int i = 0; i < 2; ++i) script += SaveClicks(kSaveTimes[i], kSlots[i]);
  const sProgramRun saving =
      Run("--local-game Harbour --seats 4", kQuitAt, script, true, "recording", "ZANDOR_RECORDS=saving.txt");
  ASSERT_EQ(saving.exitCode, 0) << saving.log;
  for (int slot : kSlots) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(saving.LinesWith("save slot " + std::to_string(slot) + " written").size(), 1u) << saving.log;
    EXPECT_TRUE(fs::exists("Save/Savedata00" + std::to_string(slot) + ".dat"));
    EXPECT_TRUE(fs::exists("Save/Savedata00" + std::to_string(slot) + "S.dat"));
  }
  EXPECT_FALSE(fs::exists("Save/Savedata002.dat.tmp"));
  // The world as the first run saved it: at the check after the server's 110 for the second slot (the game
  // action, 23 bytes, "6e...").
  const std::map<std::string, std::string> saved = WorldAt("saving.txt", "< 23 6e", 2);
  ASSERT_FALSE(saved.empty());

  const sProgramRun loading =
      Run("--load-slot 2", 20000, "", true, "recording", "ZANDOR_RECORDS=loading.txt");
  ASSERT_EQ(loading.exitCode, 0) << loading.log;
  ASSERT_EQ(loading.LinesWith("save slot 2 loaded").size(), 1u) << loading.log;
  // Right after the load (the server's 127) the client's seats, lots and gods are the saved ones.
  const std::map<std::string, std::string> loaded = WorldAt("loading.txt", "< 23 7f", 1);
  EXPECT_EQ(loaded.size(), saved.size());
  for (const auto& [key, value] : saved) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(loaded.count(key));
    EXPECT_EQ(loaded.at(key), value);
  }
}

TEST_F(SaveProgramTest, ADamagedSlotIsRefusedAndTheGameGoesOn) {
  const sProgramRun saving = Run("--local-game Harbour --seats 2", 12000, SaveClicks(5000, 3));
  ASSERT_EQ(saving.exitCode, 0) << saving.log;
  ASSERT_TRUE(fs::exists("Save/Savedata003.dat"));
  // The marker after the summary overwritten.
  std::vector<uint8_t> stream;
  ASSERT_TRUE(engine::SaveLoadOpen(".\\Save\\Savedata003.dat", 0));
  stream.resize(engine::SaveLoadLeft());
  engine::SaveLoadReadBytes(stream.data(), static_cast<uint32_t>(stream.size()));
  engine::SaveLoadClose();
  ASSERT_GT(stream.size(), sizeof(sSaveSummary) + 4);
  std::memset(&stream[sizeof(sSaveSummary)], 0, 4);
  ASSERT_TRUE(engine::SaveLoadOpen(".\\Save\\Savedata003.dat", 1));
  engine::SaveLoadWriteBytes(stream.data(), static_cast<uint32_t>(stream.size()));
  ASSERT_EQ(engine::SaveLoadClose(), 1);
  const sProgramRun loading = Run("--load-slot 3", 15000);
  EXPECT_EQ(loading.exitCode, 0) << loading.log;
  EXPECT_TRUE(loading.LinesWith("save slot 3 loaded").empty());
  EXPECT_EQ(loading.LinesWith("save slot 3 refused").size(), 1u) << loading.log;
  // The game ran on: the board's notes came after the refusal.
  EXPECT_FALSE(loading.TimesOf("popup note").empty()) << loading.log;
  EXPECT_GT(loading.TimesOf("popup note").back(), loading.TimeOf("save slot 3 refused"));
}

}  // namespace
}  // namespace client::test
