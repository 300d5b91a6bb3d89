// The front end in the running program, driven by scripted input only: single play through a new account
// (one typed in simplified characters and converted) to the single-player menu with Account.dat
// read back by Python; a click on a row's letters in a real window; the name rules; the multiplayer menu and
// back; the options' volume and clear question with the options file read back; and the screens against their
// golden pictures at 640 x 480.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/game_options.h"
#include "client/core/mission_progress.h"
#include "client/front/account_file.h"
#include "client_fixture.h"
#include "net/host_id.h"
#include "program_run_fixture.h"
#include "testing/held_port.h"
#include "testing/run_command.h"
#include "testing/sample_world.h"
#include "testing/x_screen.h"

namespace {

namespace fs = std::filesystem;
using client::test::Big5;
using client::test::cInputScript;
using client::test::sProgramRun;
using client::test::TestScript;
using testing_support::RunCommand;

// Where the sample world's screens put their controls.
constexpr const char* kSinglePlay = "320 208";
constexpr const char* kMultiplayer = "320 258";
constexpr const char* kOptions = "320 308";
constexpr const char* kLeave = "320 358";
constexpr const char* kNewAccount = "460 235";
constexpr const char* kLogIn = "460 315";
constexpr const char* kEntryOk = "372 421";
constexpr const char* kEntryCancel = "447 421";
constexpr const char* kNewAccountSwitch = "530 250";
constexpr const char* kTipClose = "444 234";
constexpr const char* kMusicUp = "288 180";
constexpr const char* kClearRecords = "312 409";
constexpr const char* kOptionsBack = "568 445";
constexpr const char* kQuestionOk = "248 221";
constexpr const char* kQuestionCancel = "392 221";

std::string Python(const std::string& script, const std::string& arguments) {
  int status = 0;
  const std::string out = RunCommand("python3 " + TestScript(script) + " " + arguments, &status);
  EXPECT_EQ(status, 0) << out;
  return out;
}

// The plain bytes of a save-stream file, for the Python readers.
void WritePlain(const std::string& file, const std::string& out) {
  const std::vector<uint8_t> plain = client::test::PlainStreamBytes(file);
  std::ofstream(out, std::ios::binary)
      .write(reinterpret_cast<const char*>(plain.data()), static_cast<std::streamsize>(plain.size()));
}

class FrontProgramTest : public client::test::cProgramTest {
 protected:
  FrontProgramTest() : cProgramTest("front_program") {}
  ~FrontProgramTest() override {
    client::gGameOptions.SetDefaults();
    client::gMissionProgress = {};
  }
  // The saved options' fields as Python reads them.
  std::map<std::string, std::string> SavedOptions() {
    WritePlain(client::kOptionsFile, "options.bin");
    std::istringstream lines(Python("options_layout.py", "read-options options.bin"));
    std::map<std::string, std::string> fields;
    for (std::string line; std::getline(lines, line);) {
      const size_t equals = line.find('=');
      if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return fields;
  }
  // A run that ends with a screenshot at shotAt ms, compared with its golden picture.
  void ExpectScreen(const cInputScript& input, int shotAt, const std::string& golden) {
    const std::string shot = (folder_.path() / golden).string();
    const sProgramRun run = Run("M", shotAt + 100, input, true, "recording",
                                "ZANDOR_SHOT=" + std::to_string(shotAt) + ":'" + shot + "'");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ExpectGolden(shot, golden);
  }
};

TEST_F(FrontProgramTest, SinglePlayThroughNewAccountsToTheSinglePlayerMenu) {
  // The simplified "dragon gate" typed with a GB2312 input method arrives as the Big5 bytes of these two.
  const cInputScript input = cInputScript()
                                 .Click(300, kSinglePlay)
                                 .Click(600, kNewAccount)
                                 .Text(800, "Alice_1")
                                 .KeyPress(1000, "Return")
                                 .Click(1300, kNewAccount)
                                 .Text(1500, "韓藷")
                                 .Click(1700, kEntryOk)
                                 .Click(2000, kLogIn);
  const sProgramRun run = Run("M", 2500, input);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.LinesWith("cLocal"),
            (std::vector<std::string>{"new cLocalSelectID class !", "new cLocalNewID class !",
                                      "delete cLocalNewID class !", "new cLocalNewID class !",
                                      "delete cLocalNewID class !", "delete cLocalSelectID class !"}))
      << run.log;
  // The second name was the last one added: selected, and logged in with.
  EXPECT_EQ(run.LinesWith("log in as"), std::vector<std::string>{"log in as " + Big5("龍門")});
  const int menu = run.TimeOf("single-player menu, resume 255");
  EXPECT_GE(menu, 2000) << run.log;
  EXPECT_EQ(run.TimeOf("new cSinglePlayerMenu class !"), menu) << run.log;
  EXPECT_EQ(run.TimesOf("title opened").size(), 1u);
  EXPECT_EQ(run.TimeOf("message box"), -1);
  WritePlain(client::kAccountFile, "accounts.bin");
  EXPECT_EQ(Python("account_layout.py", "read accounts.bin"), "count=2\nname=Alice_1\nname=龍門\n");
}

// Enter confirms the entry dialog with the pointer still on NEW: held briefly or long, it adds the name and
// presses nothing of the list once the dialog has gone.
TEST_F(FrontProgramTest, EnterHeldOverNewAddsTheNameWithoutReopeningTheDialog) {
  for (const int holdMs : {100, 600}) {
    SCOPED_TRACE(holdMs);
    const cInputScript input = cInputScript()
                                   .Click(300, kSinglePlay)
                                   .Click(600, kNewAccount)
                                   .Text(800, "Alice_1")
                                   .Key(1000, "Return", holdMs);
    const sProgramRun run = Run("M", 2200, input);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.LinesWith("cLocalNewID"),
              (std::vector<std::string>{"new cLocalNewID class !", "delete cLocalNewID class !"}))
        << run.log;
    WritePlain(client::kAccountFile, "accounts.bin");
    EXPECT_EQ(Python("account_layout.py", "read accounts.bin"), "count=1\nname=Alice_1\n");
    fs::remove("Save/Account.dat");
  }
}

// In a real window under a private X server: a click on a name's letters chooses its row as a click on
// the blank part of the row does (the first row is chosen when the list opens).
TEST_F(FrontProgramTest, AClickOnARowsLettersChoosesTheRow) {
  testing_support::PrivateXServer server;
  ASSERT_TRUE(server.Start());
  const std::string screen = "SDL_VIDEODRIVER=x11 DISPLAY=" + server.display();
  ASSERT_TRUE(client::WriteAccountFile(client::kAccountFile, {"Alice", "Bob_2", "Carol"}));
  // The third row's caption stands at (124, 262) and beyond: one of its text pixels, found on the screen.
  const std::string shot = (folder_.path() / "list.png").string();
  const sProgramRun shown = Run("M", 1000, cInputScript().Click(300, kSinglePlay), true, "recording",
                                screen + " ZANDOR_SHOT=900:'" + shot + "'");
  ASSERT_EQ(shown.exitCode, 0) << shown.log;
  int32_t width = 0, height = 0;
  const std::vector<uint8_t> rgb = client::test::ReadPicturePixels(shot, &width, &height);
  ASSERT_EQ(width, 640);
  std::string letter;
  for (int x = 124; x < 200 && letter.empty(); ++x) {
    for (int y = 262; y < 278 && letter.empty(); ++y) {
      const uint8_t* pixel = &rgb[(static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 3];
      if (pixel[0] < 40 && pixel[1] < 40 && pixel[2] < 40) letter = client::test::Spot(x, y);
    }
  }
  ASSERT_FALSE(letter.empty()) << "no letter of the third row on the screen";
  for (const std::string& spot : {letter, std::string("300 270")}) {
    SCOPED_TRACE(spot);
    const sProgramRun run =
        Run("M", 1600, cInputScript().Click(300, kSinglePlay).PointedClick(900, spot).Click(1300, kLogIn),
            true, "recording", screen);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.LinesWith("log in as"), std::vector<std::string>{"log in as Carol"}) << run.log;
  }
}

TEST_F(FrontProgramTest, NameWithAHyphenIsRefusedAndTypingStopsAt20Bytes) {
  const cInputScript input = cInputScript()
                                 .Click(300, kSinglePlay)
                                 .Click(600, kNewAccount)
                                 .Text(800, "a-b")
                                 .Click(1000, kEntryOk)
                                 .Click(1300, "320 120")
                                 .Click(1500, kEntryCancel)
                                 .Click(1700, kNewAccount)
                                 .Text(1900, "abcdefghijklmnopqrstuvwxy")
                                 .Click(2200, kEntryOk);
  const sProgramRun run = Run("M", 2600, input);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.LinesWith("message box 0"),
            std::vector<std::string>{"message box 0: " +
                                     Big5("帳號登錄請勿使用 ~!@#$%%^&*()-+=|{},.<> 等特殊符號！ ")});
  EXPECT_EQ(run.LinesWith("delete cLocalNewID").size(), 2u) << run.log;
  // The list, closed at the program's end, writes the one name: typing stopped at 20 bytes.
  WritePlain(client::kAccountFile, "accounts.bin");
  EXPECT_EQ(Python("account_layout.py", "read accounts.bin"), "count=1\nname=abcdefghijklmnopqrst\n");
}

TEST_F(FrontProgramTest, MultiplayerOpensWithARealAddressAndEscapeGoesBack) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  const sProgramRun run = Run("M", 1500, cInputScript().Click(300, kMultiplayer).Key(900, "Escape", 80));
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.LinesWith("cNetworkCheck"), std::vector<std::string>{"new cNetworkCheck class !"});
  const int opened = run.TimeOf("new cMultiPlayer class !");
  EXPECT_GE(opened, 300) << run.log;
  EXPECT_LE(opened, 500);
  const int closed = run.TimeOf("delete cMultiPlayer class !");
  EXPECT_GE(closed, 980);
  EXPECT_LE(closed, 1050);
  const std::vector<int> titles = run.TimesOf("new cZandorTitle class !");
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[1], closed);
  EXPECT_EQ(run.TimeOf("message box"), -1);
}

TEST_F(FrontProgramTest, OptionsVolumeAndTheClearQuestionReachTheOptionsFile) {
  struct sCase {
    const char* name;
    const char* answer;
    int32_t flags;  // the cleared flags afterwards
  };
  for (const sCase& c : {sCase{"cancelled", kQuestionCancel, 1}, sCase{"confirmed", kQuestionOk, 0}}) {
    SCOPED_TRACE(c.name);
    client::gGameOptions.SetDefaults();
    client::gGameOptions.MusicVolume = 125;
    client::gMissionProgress.FirstSet.fill(1);
    client::gMissionProgress.SecondSet.fill(1);
    ASSERT_TRUE(client::gGameOptions.Save());
    const cInputScript input = cInputScript()
                                   .Click(300, kOptions)
                                   .Click(600, kMusicUp)
                                   .Click(900, kClearRecords)
                                   .Click(1200, c.answer)
                                   .Click(1500, "320 120")
                                   .Click(1800, kOptionsBack)
                                   .Click(2100, kLeave);
    const sProgramRun run = Run("M", 3000, input);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.TimeOf("quit time reached"), -1) << run.log;
    EXPECT_EQ(run.LinesWith("music volume"), std::vector<std::string>{"music volume 127, bar 124"});
    EXPECT_EQ(run.LinesWith("message box 0").size(), c.flags ? 0u : 1u) << run.log;
    const std::map<std::string, std::string> fields = SavedOptions();
    EXPECT_EQ(fields.at("MusicVolume"), "127");
    const std::string flags = std::to_string(c.flags);
    std::string first = "[", second = "[";
    for (int i = 0; i < 19; ++i) first += (i ? ", " : "") + flags;
    for (int i = 0; i < 12; ++i) second += (i ? ", " : "") + flags;
    EXPECT_EQ(fields.at("FirstSet"), first + "]");
    EXPECT_EQ(fields.at("SecondSet"), second + "]");
  }
}

TEST_F(FrontProgramTest, ScreensMatchTheirGoldenPictures) {
  ExpectScreen({}, 500, "front_title.png");
  ExpectScreen(cInputScript().Click(300, kOptions), 800, "front_options.png");
  // Ten names, then an eleventh added: the list scrolled, the new name selected in the last row.
  std::vector<std::string> names = {"Alice", Big5("王小明"), "Bob_2"};
  for (int n = 4; n <= 10; ++n) names.push_back("player" + std::to_string(n));
  ASSERT_TRUE(client::WriteAccountFile(client::kAccountFile, names));
  const cInputScript entry =
      cInputScript().Click(300, kSinglePlay).Click(600, kNewAccount).Text(800, "Zed_11");
  ExpectScreen(entry, 1100, "front_account_entry.png");
  ExpectScreen(cInputScript(entry).Click(1000, kEntryOk), 1400, "front_account_list.png");
  if (GetHostID() != htonl(INADDR_LOOPBACK))
    ExpectScreen(cInputScript().Click(300, kMultiplayer), 800, "front_multiplayer.png");
  // The Internet login's fields, each with its name; the confirmation's once the new-account switch is on
  // (after the lobby tips' box, when it shows).
  // The server list is asked of a port of the test's own, where nothing answers: no server rows, also with
  // a lobby running on this machine.
  fatalTexts_.clear();
  const std::string login = (folder_.path() / "front_internet_login.png").string();
  const std::string serverList =
      "ZANDOR_SERVER_LIST=127.0.0.1:" + std::to_string(testing_support::HeldPort());
  const sProgramRun run =
      Run("--internet-login", 2700, cInputScript().Click(800, kTipClose).Click(2000, kNewAccountSwitch), true,
          "recording", serverList + " ZANDOR_SHOT=2600:'" + login + "'");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  ExpectGolden(login, "front_internet_login.png");
}

// The expansion edition's title is its own picture of the extern bank.
TEST_F(FrontProgramTest, ExpansionTitleMatchesItsGoldenPicture) {
  // Its pictures and the files that mark the edition.
  testing_support::CopySampleWorld(".", {"PicData", "Music"}, true);
  ExpectScreen({}, 500, "front_title_expansion.png");
}

}  // namespace
