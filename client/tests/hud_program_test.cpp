// The human's seat played out of process with scripted input alone: five game minutes of a local game on the
// larger sample map in which cards are chosen by click and by key and sent; the log shows each command with
// its cards, the walk of their sum and the new cards dealt; Tab moves the focus and the grave key hides and
// shows the HUD.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "program_run_fixture.h"

namespace {

namespace fs = std::filesystem;
using client::test::sProgramRun;

class HudProgramTest : public client::test::cProgramTest {
 protected:
  HudProgramTest() : cProgramTest("hud_program") {
    for (const char* folder : {"MapData", "News", "PicData/Themes", "PicData/ManData"}) {
      fs::create_directories(folder);
      fs::copy(fs::path(kData) / folder, folder,
               fs::copy_options::recursive | fs::copy_options::skip_existing);
    }
  }
};

// Where the command panel of the 640 x 480 layout (at 440, 270) shows its cards and its go button.
constexpr const char* kCardSpots[3] = {"466 319", "506 319", "546 319"};
constexpr const char* kGoSpot = "604 319";
constexpr const char* kCardKeys[3] = {"Delete", "End", "PageDown"};
constexpr int kGameMs = 300000;
constexpr int kMoveEvery = 20000;

struct sCommand {
  int cards[3];
};

// "player command 10 seat S cards A B C"
bool ReadCommand(const std::string& line, sCommand* command) {
  int code = 0, seat = 0;
  return std::sscanf(line.c_str(), "player command %d seat %d cards %d %d %d", &code, &seat,
                     &command->cards[0], &command->cards[1], &command->cards[2]) == 5 &&
         code == 10;
}

TEST_F(HudProgramTest, TheHumanPlaysFiveGameMinutesWithMouseAndKeys) {
  std::ostringstream input;
  int moves = 0;
  for (int at = 4000; at + kMoveEvery <= kGameMs; at += kMoveEvery, ++moves) {
    const int card = moves % 3;
    if (moves % 2 == 0) {
      input << at << " mouse left click " << kCardSpots[card] << "\n";
      input << at + 300 << " mouse left click " << kGoSpot << "\n";
    } else {
      input << at << " key " << kCardKeys[card] << " press\n";
      input << at + 300 << " key Space press\n";
    }
  }
  // Tab twice (the command panel, then round to the status bar: no other panel is open), the grave key twice.
  input << "10000 key Tab press\n10500 key Tab press\n11000 key ` press\n11500 key ` press\n";
  const sProgramRun run = Run("--local-game Harbour --seats 4", kGameMs + 2000, input.str());
  ASSERT_EQ(run.exitCode, 0) << run.log;

  // Every move went out with the card chosen, and the character walked their sum.
  const std::vector<std::string> lines = run.LinesWith("");
  std::vector<sCommand> commands;
  std::vector<int> walks;
  int dealtAfterLast = 0;
  for (const std::string& line : lines) {
    sCommand command{};
    if (ReadCommand(line, &command)) {
      commands.push_back(command);
      dealtAfterLast = 0;
    } else if (line.rfind("local walk of ", 0) == 0) {
      walks.push_back(std::stoi(line.substr(14)));
    } else if (line.rfind("move cards dealt", 0) == 0) {
      ++dealtAfterLast;
    }
  }
  EXPECT_GE(static_cast<int>(commands.size()), moves - 1) << run.log;
  EXPECT_GT(dealtAfterLast + static_cast<int>(run.LinesWith("move cards dealt").size()), moves - 1);
  ASSERT_EQ(walks.size(), commands.size()) << run.log;
  for (size_t i = 0; i < commands.size(); ++i) {
    int chosen = 0, sum = 0;
    bool steps = true;
    for (int card : commands[i].cards) {
      if (card == 255) continue;
      ++chosen;
      sum += card;
      steps = steps && card <= 9;
    }
    EXPECT_EQ(chosen, 1) << "move " << i;
    if (steps) {
      EXPECT_EQ(walks[i], sum) << "move " << i;
    }
  }
  // New cards arrive after each move.
  EXPECT_GE(static_cast<int>(run.LinesWith("move cards dealt").size()), static_cast<int>(commands.size()));

  // Tab: the command panel, then the status bar; the grave key hides, then shows.
  std::vector<std::string> hud;
  for (const std::string& line : run.LinesWith("hud ")) {
    if (line.rfind("hud focus", 0) == 0 || line.rfind("hud panels", 0) == 0) hud.push_back(line);
  }
  EXPECT_EQ(hud, (std::vector<std::string>{"hud focus 0", "hud focus 2", "hud focus 0", "hud panels hidden 1",
                                           "hud panels hidden 0"}))
      << run.log;
  EXPECT_NE(run.TimeOf("hud key Tab, click"), -1);
}

}  // namespace
