// The human's seat played out of process with scripted input alone: five game minutes of a local game on the
// larger sample map in which cards are chosen by click and by key and sent; the log shows each command with
// its cards, the walk of their sum and the new cards dealt; Tab moves the focus and the grave key hides and
// shows the HUD.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program_run_fixture.h"
#include "testing/sample_world.h"

namespace {

namespace fs = std::filesystem;
using client::test::sProgramRun;

class HudProgramTest : public client::test::cProgramTest {
 protected:
  HudProgramTest() : cProgramTest("hud_program") {
    testing_support::CopySampleWorld(".", {"MapData", "News", "PicData/Themes", "PicData/ManData"});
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

// The input script's lines by their time.
using tScript = std::multimap<int, std::string>;

// A key held for a tenth of a second: the panels read the key's state.
void Key(tScript& input, int at, const char* key) {
  input.emplace(at, std::string("key ") + key + " down");
  input.emplace(at + 100, std::string("key ") + key + " up");
}

std::string Lines(const tScript& input) {
  std::ostringstream text;
  for (const auto& [at, line] : input) text << at << " " << line << "\n";
  return text.str();
}

TEST_F(HudProgramTest, TheHumanPlaysFiveGameMinutesWithMouseAndKeys) {
  tScript input;
  int moves = 0;
  for (int at = 4000; at + kMoveEvery <= kGameMs; at += kMoveEvery, ++moves) {
    const int card = moves % 3;
    if (moves % 2 == 0) {
      input.emplace(at, std::string("mouse left click ") + kCardSpots[card]);
      input.emplace(at + 300, std::string("mouse left click ") + kGoSpot);
    } else {
      Key(input, at, kCardKeys[card]);
      Key(input, at + 300, "Space");
    }
  }
  // Tab twice (from the command panel round to the status bar, then the layout's information window), the
  // grave key twice.
  Key(input, 10000, "Tab");
  Key(input, 10500, "Tab");
  Key(input, 11000, "`");
  Key(input, 11500, "`");
  const sProgramRun run = Run("--local-game Harbour --seats 4", kGameMs + 2000, Lines(input));
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_NE(run.TimeOf("quit time reached"), -1);

  // The moves in order: each command with the card chosen, the walk of their sum, the new cards dealt.
  struct sMove {
    sCommand command{};
    int walk = -1;
    bool dealt = false;
  };
  std::vector<sMove> played;
  for (const std::string& line : run.LinesWith("")) {
    sCommand command{};
    if (ReadCommand(line, &command)) {
      played.push_back({command});
    } else if (!played.empty() && line.rfind("local walk of ", 0) == 0) {
      played.back().walk = std::stoi(line.substr(14));
    } else if (!played.empty() && line.rfind("move cards dealt", 0) == 0) {
      played.back().dealt = true;
    }
  }
  // A walk that an event dialog's prompt holds ends the moves early until the dialogs answer it (on the
  // sample map the human's third move passes the jail).
  ASSERT_GE(played.size(), 2u) << run.log;
  bool byClick = false, byKey = false;
  for (size_t i = 0; i < played.size(); ++i) {
    const sMove& move = played[i];
    int chosen = 0, sum = 0, slot = -1;
    bool steps = true;
    for (int s = 0; s < 3; ++s) {
      const int card = move.command.cards[s];
      if (card == 255) continue;
      ++chosen, slot = s;
      sum += card;
      steps = steps && card <= 9;
    }
    EXPECT_EQ(chosen, 1) << "move " << i;
    byClick |= slot >= 0 && i % 2 == 0 && slot == static_cast<int>(i % 3);
    byKey |= slot >= 0 && i % 2 == 1 && slot == static_cast<int>(i % 3);
    EXPECT_NE(move.walk, -1) << "move " << i << " walked\n" << run.log;
    if (steps) {
      EXPECT_EQ(move.walk, sum) << "move " << i;
    }
    if (i + 1 < played.size()) {
      EXPECT_TRUE(move.dealt) << "new cards after move " << i;
    }
  }
  EXPECT_TRUE(byClick);
  EXPECT_TRUE(byKey);

  // The focus starts on the status bar; the first move's click on the command panel focuses it; Tab: the
  // status bar (no sub-menu or chat is open), then the information window; the grave key hides, then shows.
  std::vector<std::string> hud;
  for (const std::string& line : run.LinesWith("hud ")) {
    if (line.rfind("hud focus", 0) == 0 || line.rfind("hud panels", 0) == 0) hud.push_back(line);
  }
  ASSERT_GE(hud.size(), 6u) << run.log;
  EXPECT_EQ((std::vector<std::string>(hud.begin(), hud.begin() + 6)),
            (std::vector<std::string>{"hud focus 0", "hud focus 2", "hud focus 0", "hud focus 1",
                                      "hud panels hidden 1", "hud panels hidden 0"}))
      << run.log;
  EXPECT_NE(run.TimeOf("hud key Tab, click"), -1);
}

}  // namespace
