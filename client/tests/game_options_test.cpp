// Options and profiles: files written by Python from the field order are read, saved files read back by
// Python; damaged files and bad names change nothing.
#include "client/core/game_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "client/core/mission_progress.h"
#include "client_fixture.h"
#include "testing/run_command.h"

namespace {

namespace fs = std::filesystem;
using client::gGameOptions;
using client::gMissionProgress;
using client::test::TestScript;
using testing_support::RunCommand;

// Each test runs in its own scratch folder with the options and mission progress at defaults
// before and after, and a Save folder for the files the code writes and reads.
class GameOptionsTest : public client::test::cClientTest {
 protected:
  GameOptionsTest() : folder_("options") {
    gGameOptions.SetDefaults();
    gMissionProgress = {};
    fs::create_directories("Save");
  }
  ~GameOptionsTest() override {
    gGameOptions.SetDefaults();
    gMissionProgress = {};
  }
  // A non-zero exit status from the layout script fails the test, with the arguments in the
  // message.
  void Python(const std::string& arguments) {
    int status = 0;
    RunCommand("python3 " + TestScript("options_layout.py") + " " + arguments, &status);
    ASSERT_EQ(status, 0) << arguments;
  }
  // The saved options file's fields as Python reads them.
  std::map<std::string, std::string> SavedFields() {
    // The saved file is turned into plain bytes first, written to a temporary file for the script
    // and removed once the script's output is in hand.
    const std::vector<uint8_t> plain = client::test::PlainStreamBytes(".\\Save\\ZandorOption.dat");
    std::ofstream("plain.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(plain.data()), static_cast<std::streamsize>(plain.size()));
    int status = 0;
    std::istringstream lines(
        RunCommand("python3 " + TestScript("options_layout.py") + " read-options plain.bin", &status));
    fs::remove("plain.bin");
    // Each output line splits at its first '=': "FirstSet=[1, 1]" gives key FirstSet and value
    // "[1, 1]"; lines without one are skipped.
    std::map<std::string, std::string> fields;
    for (std::string line; std::getline(lines, line);) {
      const size_t equals = line.find('=');
      if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return fields;
  }
  client::test::cScratchFolder folder_;
};

TEST_F(GameOptionsTest, OlderFileLacksTheSecondMissionSetAndIsSavedWithBoth) {
  // The script writes a file of version 1000 with resolution 2, a version without the second
  // mission set.
  Python("options Save/ZandorOption.dat 1000 2");
  gGameOptions.Load();
  EXPECT_EQ(gGameOptions.Version, 1000);
  EXPECT_EQ(gGameOptions.Revision, 1234);
  EXPECT_EQ(gGameOptions.MusicOn, 0);
  EXPECT_EQ(gGameOptions.MusicVolume, 100);
  EXPECT_EQ(gGameOptions.EffectsVolume, 90);
  EXPECT_EQ(gGameOptions.Resolution, 2);
  EXPECT_EQ(gGameOptions.TipIndex, 7);
  EXPECT_EQ(gGameOptions.LobbyTipIndex, 3);
  EXPECT_EQ(gGameOptions.Spare[12], 62);
  EXPECT_EQ(gGameOptions.IntroAlternate, 1);
  // The first set's flags come from the file; the second set, absent, stays cleared.
  EXPECT_EQ(gMissionProgress.FirstSet[18], 1);
  EXPECT_EQ(gMissionProgress.SecondSet[0], 0);

  // Saving writes the current version 1100, the values read, the first set's 19 flags and the
  // second set's 12 zeros.
  ASSERT_TRUE(gGameOptions.Save());
  std::map<std::string, std::string> fields = SavedFields();
  EXPECT_EQ(fields["Version"], "1100");
  EXPECT_EQ(fields["Revision"], "1234");
  EXPECT_EQ(fields["Resolution"], "2");
  EXPECT_EQ(fields["IntroAlternate"], "1");
  EXPECT_EQ(fields["FirstSet"], "[1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]");
  EXPECT_EQ(fields["SecondSet"], "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]");
  EXPECT_EQ(fields["Rest"], "0");
}

TEST_F(GameOptionsTest, CurrentFileReadsBothSets) {
  Python("options Save/ZandorOption.dat 1100 1");
  gGameOptions.Load();
  EXPECT_EQ(gGameOptions.Version, 1100);
  EXPECT_EQ(gMissionProgress.SecondSet[11], 1);
  // All expansion flags count once the current mission is an expansion one.
  client::gSinglePlayerState.Mission = 18;
  // The file sets every second-set flag; mission 18, the last index of the 19-entry first set,
  // still answers 0, and 19 answers 1.
  EXPECT_EQ(client::ExpansionMissionsAllCleared(), 0);
  client::gSinglePlayerState.Mission = 19;
  EXPECT_EQ(client::ExpansionMissionsAllCleared(), 1);
}

TEST_F(GameOptionsTest, ResolutionOutsideItsRangeIsTheSmallest) {
  // Resolutions 0 to 2 are kept (2 above); -1, 3 and 1000 all fall to 0 while the other fields are
  // still read.
  for (int resolution : {-1, 3, 1000}) {
    Python("options Save/ZandorOption.dat 1100 " + std::to_string(resolution));
    // Defaults go back before each load so a value left by the previous round cannot pass the
    // check.
    gGameOptions.SetDefaults();
    gGameOptions.Load();
    EXPECT_EQ(gGameOptions.Resolution, 0) << resolution;
    EXPECT_EQ(gGameOptions.MusicVolume, 100) << resolution;
    // The layout chosen follows the resolution read, so it is layout 0.
    EXPECT_EQ(client::SelectHudLayout(), &gGameOptions.HudLayouts[0]);
  }
}

TEST_F(GameOptionsTest, EveryValueReadIsBroughtIntoItsRange) {
  struct sCase {
    const char* name;
    // A member pointer lets one loop write, save and read back each field.
    int32_t client::cGameOptions::*field;
    int32_t stored;
    int32_t read;
  };
  // The least int32 is spelled -0x7FFFFFFF - 1 because the literal 0x80000000 is not an int32.
  constexpr int32_t kMost = 0x7FFFFFFF, kLeast = -0x7FFFFFFF - 1;
  // Switches read any non-zero as 1, volumes stop at 0 and 127, the screen size falls to 0, and
  // tip indexes keep large values but stop at -1 below, so -5 reads -1.
  const sCase kCases[] = {
      {"music switch", &client::cGameOptions::MusicOn, 7, 1},
      {"music volume", &client::cGameOptions::MusicVolume, kMost, 127},
      {"effects switch", &client::cGameOptions::EffectsOn, -2, 1},
      {"effects volume", &client::cGameOptions::EffectsVolume, kLeast, 0},
      {"screen size", &client::cGameOptions::Resolution, kMost, 0},
      {"tips switch", &client::cGameOptions::ShowTips, 0, 0},
      {"tip index, largest", &client::cGameOptions::TipIndex, kMost, kMost},
      {"tip index, below none", &client::cGameOptions::TipIndex, kLeast, -1},
      {"lobby tips switch", &client::cGameOptions::ShowLobbyTips, 9, 1},
      {"lobby tip index", &client::cGameOptions::LobbyTipIndex, -5, -1},
      {"opening movie", &client::cGameOptions::IntroAlternate, kMost, 1},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    gGameOptions.SetDefaults();
    // The field goes into the file as set; the round trip through Save and Load brings it into
    // range.
    gGameOptions.*c.field = c.stored;
    ASSERT_TRUE(gGameOptions.Save());
    gGameOptions.SetDefaults();
    gGameOptions.Load();
    EXPECT_EQ(gGameOptions.*c.field, c.read);
  }
}

TEST_F(GameOptionsTest, TruncatedOrMissingFileLeavesTheDefaults) {
  Python("options whole.dat 1100 1");
  std::ifstream in("whole.dat", std::ios::binary);
  // The whole valid file is read once so each round can write a prefix of it.
  const std::vector<char> whole((std::istreambuf_iterator<char>(in)), {});
  const client::cGameOptions defaults;
  // Prefixes of 0, 3, 40 and 120 bytes and one just 4 bytes short; each must leave the defaults
  // and the mission flags untouched.
  for (size_t keep : {size_t{0}, size_t{3}, size_t{40}, size_t{120}, whole.size() - 4}) {
    std::ofstream(".//Save//ZandorOption.dat", std::ios::binary | std::ios::trunc)
        .write(whole.data(), static_cast<std::streamsize>(keep));
    gGameOptions.SetDefaults();
    // The flags are cleared before each load, so a flag read from a partial file would show.
    gMissionProgress = {};
    gGameOptions.Load();
    EXPECT_EQ(gGameOptions.MusicVolume, defaults.MusicVolume) << keep;
    EXPECT_EQ(gGameOptions.Resolution, defaults.Resolution) << keep;
    EXPECT_EQ(gGameOptions.IntroAlternate, defaults.IntroAlternate) << keep;
    EXPECT_EQ(gMissionProgress.FirstSet[0], 0) << keep;
  }
  fs::remove("Save/ZandorOption.dat");
  // With no file the version stays the one the defaults set, 1100.
  gGameOptions.Load();
  EXPECT_EQ(gGameOptions.Version, 1100);
}

TEST_F(GameOptionsTest, ProfileReadsInFieldOrderAndNewNameGetsDefaultLayouts) {
  // The script writes a profile whose words count up in field order, so a misplaced word shows:
  // profile word 19 is 219 and layout 2's word 39 is 339.
  Python("profile Save/Ann.pof");
  ASSERT_TRUE(gGameOptions.LoadProfile("Ann"));
  EXPECT_EQ(gGameOptions.Profile.Word[0], 200);
  EXPECT_EQ(gGameOptions.Profile.Word[19], 219);
  EXPECT_EQ(gGameOptions.HudLayouts[0].Word[0], 100);
  EXPECT_EQ(gGameOptions.HudLayouts[0].Word[2], 1);
  EXPECT_EQ(gGameOptions.HudLayouts[2].Word[39], 339);

  // No file exists for this name; the load still succeeds, keeps the profile block read from Ann
  // and gives each size its default layout.
  ASSERT_TRUE(gGameOptions.LoadProfile("Newcomer"));
  EXPECT_EQ(gGameOptions.Profile.Word[0], 200);  // the profile block stays
  const std::vector<int32_t> start(gGameOptions.HudLayouts[0].Word.begin(),
                                   gGameOptions.HudLayouts[0].Word.begin() + 5);
  EXPECT_EQ(start, (std::vector<int32_t>{0, 0, 1, 440, 50}));
  EXPECT_EQ(gGameOptions.HudLayouts[1].Word[3], 590);
  EXPECT_EQ(gGameOptions.HudLayouts[1].Word[37], 480);
  EXPECT_EQ(gGameOptions.HudLayouts[0].Word[39], 364);
  EXPECT_EQ(gGameOptions.HudLayouts[0].Word[13], -1);

  // Choosing the layout for resolution 1 also points the current layout at it.
  gGameOptions.Resolution = 1;
  EXPECT_EQ(client::SelectHudLayout(), &gGameOptions.HudLayouts[1]);
  EXPECT_EQ(client::gCurrentHudLayout->Word[3], 590);
}

TEST_F(GameOptionsTest, ProfileSavedIsReadBack) {
  // One profile word and one layout word are changed so the read back shows both parts came from
  // the file, not the defaults.
  gGameOptions.Profile.Word[0] = 4;
  gGameOptions.HudLayouts[2].Word[10] = 77;
  ASSERT_TRUE(gGameOptions.SaveProfile("Bo"));
  gGameOptions.SetDefaults();
  ASSERT_TRUE(gGameOptions.LoadProfile("Bo"));
  EXPECT_EQ(gGameOptions.Profile.Word[0], 4);
  EXPECT_EQ(gGameOptions.HudLayouts[2].Word[10], 77);
}

// Each panel of a layout whose place would leave it out of view falls back to its default place, with the
// words that go with it (a window's tabs, the chat panel's open flag); the panels in view keep their places,
// wherever the status bar (and the board with it) was dragged, and the other sizes' layouts stay.
TEST_F(GameOptionsTest, ProfileLayoutPanelsOutOfViewFallBackOneByOne) {
  // Each panel's place is an x word followed by a y word, so a fall-back of 2 words restores one
  // place; a window takes 7 words with its tabs and the chat panel 3, its open flag before its
  // place.
  constexpr int32_t kMost = 0x7FFFFFFF, kLeast = -0x7FFFFFFF - 1;
  constexpr int kStatusBar = client::kLayoutStatusBarX, kCommandPanel = client::kLayoutCommandPanelX;
  constexpr int kSubMenu = client::kLayoutSubMenuX, kWindows = client::kLayoutWindowCount;
  // kChat is the chat panel's place, the word after its open flag, so its fallen range starts at
  // kChat - 1 to take the flag too.
  constexpr int kChat = client::kLayoutChatOpen + 1, kFirstWindow = client::kLayoutFirstWindow;
  constexpr int kLastWindow = client::kLayoutFirstWindow + 21;
  struct sFallen {
    int first, count;
  };
  const struct {
    const char* name;
    int resolution;
    std::vector<std::pair<int, std::pair<int32_t, int32_t>>> places;  // word, (x, y)
    std::vector<sFallen> fallen;                                      // the words that take their defaults
  } kCases[] = {
      {"status bar in the far corner", 0, {{kStatusBar, {608, 448}}}, {}},
      {"status bar past half the width", 0, {{kStatusBar, {321, 0}}}, {}},
      {"status bar past half the screen, a window beside it",
       1,
       {{kStatusBar, {500, 400}}, {kFirstWindow, {10, 500}}},
       {}},
      {"status bar a pixel past the far corner", 0, {{kStatusBar, {609, 448}}}, {{kStatusBar, 2}}},
      {"status bar a pixel above", 0, {{kStatusBar, {0, -1}}}, {{kStatusBar, 2}}},
      {"everything at the largest place",
       1,
       {{kStatusBar, {kMost, kMost}}, {kCommandPanel, {kMost, kMost}}},
       {{kStatusBar, 2}, {kCommandPanel, 2}}},
      {"status bar at the least place, the command panel moved in view",
       2,
       {{kStatusBar, {kLeast, kLeast}}, {kCommandPanel, {300, 200}}},
       {{kStatusBar, 2}}},
      {"first window off the bottom", 0, {{kFirstWindow, {10, 449}}}, {{kFirstWindow, 7}}},
      {"unused window slot far off", 2, {{kLastWindow, {5000, -3}}}, {{kLastWindow, 7}}},
      {"sub-menu left of the screen", 0, {{kSubMenu, {-1, 100}}}, {{kSubMenu, 2}}},
      {"chat panel past the right edge", 1, {{kChat, {800 - 31, 0}}}, {{kChat - 1, 3}}},
      {"a window count the HUD cannot hold", 0, {{kWindows - 1, {0, 5}}}, {{kWindows, 1}}},
      {"a negative window count", 0, {{kWindows - 1, {0, -1}}}, {{kWindows, 1}}},
      {"panels moved in view",
       2,
       {{kStatusBar, {100, 50}}, {kCommandPanel, {300, 200}}, {kChat, {0, 0}}},
       {}},
  };
  // At size 0, (608, 448) is the farthest status bar place kept and 609 falls back; 800 - 31 puts
  // the chat panel past the right edge at size 1; a window count of 5 or -1 resets only the count
  // word.
  for (const auto& c : kCases) {
    gGameOptions.SetDefaults();
    // The written layouts start from the defaults, then every place is moved, and the case's
    // places override those of its own size.
    std::array<client::sHudLayout, client::kResolutionCount> written = gGameOptions.HudLayouts;
    // Every panel of every size moved from its default place (still in view), to see that each stays.
    for (int r = 0; r < client::kResolutionCount; ++r) {
      for (int word : client::kLayoutPositions) {
        // x = 7 + r and y = 9 + r differ per size, so a layout read into the wrong size would
        // show.
        written[r].Word[word] = 7 + r;
        written[r].Word[word + 1] = 9 + r;
      }
      // The chat panel is marked open in every size, so its flag is among the words each case
      // checks.
      written[r].Word[client::kLayoutChatOpen] = 1;
    }
    for (const auto& [word, place] : c.places) {
      written[c.resolution].Word[word] = place.first;
      written[c.resolution].Word[word + 1] = place.second;
    }
    gGameOptions.HudLayouts = written;
    ASSERT_TRUE(gGameOptions.SaveProfile("Far")) << c.name;
    gGameOptions.SetDefaults();
    ASSERT_TRUE(gGameOptions.LoadProfile("Far")) << c.name;
    for (int r = 0; r < client::kResolutionCount; ++r) {
      // Every size expects what was written, except that in the case's size the fallen ranges take
      // that size's defaults.
      client::sHudLayout expected = written[r];
      if (r == c.resolution) {
        client::sHudLayout defaults{};
        defaults.SetDefaults(r);
        for (const sFallen& f : c.fallen)
          std::copy_n(defaults.Word.begin() + f.first, f.count, expected.Word.begin() + f.first);
      }
      EXPECT_EQ(gGameOptions.HudLayouts[r].Word, expected.Word) << c.name << ", layout " << r;
    }
  }
}

// A profile file whose layouts are random words, many of them far beyond any screen (its panels
// anywhere): every panel of every screen size starts at its default place, the profile block as stored.
TEST_F(GameOptionsTest, ProfileOfRandomLayoutWordsStartsOnTheDefaultLayouts) {
  // The data file's layout words are random, many far outside any screen.
  fs::copy_file(ZANDOR_SOURCE_DIR "/client/tests/data/random_layout_profile.pof", "Save/Random.pof");
  // Word 0 is set to 3 before the load, so reading 1 shows the block came from the file.
  gGameOptions.Profile.Word[0] = 3;
  ASSERT_TRUE(gGameOptions.LoadProfile("Random"));
  EXPECT_EQ(gGameOptions.Profile.Word[0], 1);
  // The words the HUD reads: up to the chat panel's place; the two after it are read by nothing.
  constexpr size_t kRead = client::kLayoutChatOpen + 3;
  // Only the first kRead words are compared; the two after the chat place can hold anything.
  for (int r = 0; r < client::kResolutionCount; ++r) {
    client::sHudLayout defaults{};
    defaults.SetDefaults(r);
    EXPECT_TRUE(std::equal(defaults.Word.begin(), defaults.Word.begin() + kRead,
                           gGameOptions.HudLayouts[r].Word.begin()))
        << r;
  }
}

TEST_F(GameOptionsTest, TruncatedProfileKeepsTheBlockAndResetsLayouts) {
  Python("profile whole.pof");
  fs::copy_file("whole.pof", "Save/Cut.pof");
  // Cut to 300 bytes, the profile fails to load.
  fs::resize_file("Save/Cut.pof", 300);
  // 55 is put in layout 0 so the reset to its default, 0, shows.
  gGameOptions.HudLayouts[0].Word[0] = 55;
  EXPECT_FALSE(gGameOptions.LoadProfile("Cut"));
  EXPECT_EQ(gGameOptions.Profile.Word[0], 1);
  EXPECT_EQ(gGameOptions.HudLayouts[0].Word[0], 0);
}

TEST_F(GameOptionsTest, HostileProfileNamesWriteNothing) {
  fs::create_directories("Save/sub");
  // The listing is taken after Save/sub exists, so a write through "sub\\..\\x" or any other name
  // would change it.
  const std::vector<std::string> before = folder_.Files();
  for (const char* name :
       {"", "..", "../escape", "a/b", "a\\b", "sub\\..\\x", "\\abs", "/tmp/x", "cut\xA5", "line\nbreak",
        // no Big5 pair ends with these bytes: a separator or a control byte after a lead byte is itself
        "\xA5/escape", "\xA5\x01x", "\xA5\x7Fx",
        // bytes that are neither ASCII nor a lead byte
        "\x80x", "x\xFF", "del\x7F"}) {
    // Each name must be refused by the check and by both the save and the load.
    EXPECT_FALSE(client::IsSafeProfileName(name)) << name;
    EXPECT_FALSE(gGameOptions.SaveProfile(name)) << name;
    EXPECT_FALSE(gGameOptions.LoadProfile(name)) << name;
  }
  EXPECT_EQ(folder_.Files(), before);
  // A Big5 character whose second byte is a backslash is part of the name, not a folder.
  const char* big5 = "\xA5\x5C\xA4\x6A";
  // The same name must pass the check and be saved as a file directly under Save, with .pof added.
  EXPECT_TRUE(client::IsSafeProfileName(big5));
  ASSERT_TRUE(gGameOptions.SaveProfile(big5));
  EXPECT_TRUE(fs::exists(fs::path("Save") / (std::string(big5) + ".pof")));
}

}  // namespace
