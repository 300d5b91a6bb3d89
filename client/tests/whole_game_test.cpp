// A whole game of the built program out of process: the developer start on the larger sample map with
// twelve seats (the local seat played by a simple input policy of keys, eleven computer players hosted here)
// and the 15-minute time limit, on the virtual clock. The game ends into the end screen of the mode its end
// kind asks for and the program exits 0; a second run with the same start and script crosses the very same
// records with its server. The server's half of the trace is played again in this process: it gives the
// very same replies, and at every check where the client had played all the server sent, the client's seats,
// lots and gods are the server's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "localserver/board/lot_passing.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "program_run_fixture.h"
#include "server_replay.h"
#include "testing/sample_world.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

constexpr int kLimitMs = 15 * 60 * 1000;
constexpr int kQuitAt = kLimitMs + 10000;
std::string Read(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The trace's lines that start with the prefix.
int CountLines(const std::string& trace, const std::string& prefix) {
  int count = 0;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) count += line.rfind(prefix, 0) == 0;
  return count;
}

// The server's values of a seat in the client's line form; the condition is compared only when the client's
// character is at rest (a ride or a carry shows it at its end), so the client's stands there otherwise.
std::string ServerSeatLine(const localserver::cPLAYER& p, const std::string& client) {
  int rest = 0, condition = 0;
  std::sscanf(client.c_str(),
              "cash %*d deposit %*d points %*d stored %*d level %*d god %*d condition %d rest %d", &condition,
              &rest);
  const localserver::sPlayerBlock& b = p.PlayerBlock;
  char text[160];
  std::snprintf(
      text, sizeof text,
      "cash %d deposit %d points %d stored %d level %d god %d condition %d rest %d lots %d floors %d "
      "stores %d parks %d",
      b.Cash, b.Deposit, b.Points, b.StoredPoints, b.Level, b.God, rest ? b.Condition : condition, rest,
      p.LotsOwned, p.HouseLevels, p.Level9Count, p.Level10Count);
  std::string line = text;
  line += " cards";
  for (int32_t card : b.CardSlots) line += " " + std::to_string(card);
  line += " tools";
  for (int32_t tool : b.ToolSlots) line += " " + std::to_string(tool);
  return line;
}

// What the client's lines say against the server's state; empty when they agree.
std::string Differences(const std::map<std::string, std::string>& client) {
  const localserver::cGameState* game = localserver::gGameState;
  if (!game) return "no game on the server";
  std::string text;
  for (const auto& [key, value] : client) {
    if (value == "out") continue;
    int index = -1;
    std::string server;
    if (std::sscanf(key.c_str(), "seat %d", &index) == 1) {
      const localserver::cPLAYER* p =
          index >= 0 && index < localserver::kMaxSeats ? game->Players[static_cast<size_t>(index)] : nullptr;
      server = p ? ServerSeatLine(*p, value) : "none";
    } else if (std::sscanf(key.c_str(), "lot %d", &index) == 1) {
      const localserver::cBUILDIN* lot = localserver::LotAt(index);
      server = lot ? "owner " + std::to_string(lot->Owner) + " level " + std::to_string(lot->Level) : "none";
    } else if (std::sscanf(key.c_str(), "god %d", &index) == 1) {
      const localserver::cNPC* god = index >= 0 && index < static_cast<int>(game->Gods.size())
                                         ? game->Gods[static_cast<size_t>(index)]
                                         : nullptr;
      server = god ? std::to_string(god->AttachedSeat) : "none";
    } else {
      continue;
    }
    if (server != value)
      text +=
          "\n  " + key + ": client " + value + "\n  " + std::string(key.size(), ' ') + "  server " + server;
  }
  return text;
}

class WholeGameTest : public cProgramTest {
 protected:
  WholeGameTest() : cProgramTest("zandor_whole_game_test") {
    testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
  }
};

TEST_F(WholeGameTest, TwelveSeatsPlayToTheTimeLimitTheSameWayTwiceAsTheServerSays) {
  const cInputScript policy = LocalSeatPolicy();
  std::string traces[2];
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const std::string trace = "records" + std::to_string(run) + ".txt";
    const sProgramRun game = Run("--local-game Harbour --seats 12 --time-limit 0", kQuitAt, policy, true,
                                 "recording", "ZANDOR_RECORDS=" + trace);
    EXPECT_EQ(game.exitCode, 0) << game.log;
    // The local seat's game ends once, into the end screen of a free game: mode 2 when it won, else 1. At the
    // time limit the end comes by the ranking (107); the local seat may have gone out before (103, 109).
    const std::vector<std::string> ends = game.LinesWith("local end kind");
    ASSERT_EQ(ends.size(), 1u) << game.log;
    int kind = 0;
    char outcome[8] = {};
    ASSERT_EQ(std::sscanf(ends[0].c_str(), "local end kind %d, %7s", &kind, outcome), 2);
    const int mode = std::string(outcome) == "won" ? 2 : 1;
    EXPECT_EQ(game.LinesWith("end screen"),
              std::vector<std::string>{"end screen " + std::to_string(mode) + " -1"});
    if (kind == 107) {
      EXPECT_GE(game.TimeOf("end screen"), kLimitMs);
    } else {
      EXPECT_TRUE(kind == 103 || kind == 109) << kind;
    }
    // The local seat played by its keys: move commands, event dialogs that opened and were answered, and the
    // card and tool hot keys (its hands stay empty on the sample map, which has no shop: the slot's note).
    EXPECT_GT(game.LinesWith("player command 10 seat 0").size(), 20u) << game.log;
    EXPECT_FALSE(game.LinesWith(Big5("該欄位沒有卡片！")).empty());
    EXPECT_FALSE(game.LinesWith(Big5("該欄位沒有道具！")).empty());
    const size_t opened = game.LinesWith("Dialog class !").size();
    std::printf("run %d: end kind %d (%s), %zu local move commands, %zu dialog opens and closes\n", run, kind,
                outcome, game.LinesWith("player command 10 seat 0").size(), opened);
    traces[run] = Read(trace);
  }
  // The computer players played: move commands (record 19) and dice blocks (7) went out all game long; the
  // local seat's hot keys used cards, tools or skills.
  EXPECT_GT(CountLines(traces[0], "> 19 "), 100);
  EXPECT_GT(CountLines(traces[0], "> 7 "), 100);
  EXPECT_TRUE(traces[0] == traces[1]) << "the two runs' record traces differ";

  sReplay replay;
  ReplayServer(traces[0], &replay, &Differences);
  EXPECT_GT(replay.Checks, 100);
  EXPECT_GT(replay.Compared, 0);
  std::printf("%d checks of the client against the server, %d compared, %d item results%s\n", replay.Checks,
              replay.Compared, replay.ItemResults, ItemResultsPlayed() ? "" : " (checks end at the first)");
}

}  // namespace
}  // namespace client::test
