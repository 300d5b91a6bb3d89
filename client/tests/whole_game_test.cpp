// A whole game of the built program out of process: the developer start on the larger sample map with
// twelve seats (the local seat idle, eleven computer players hosted here) and the 15-minute time limit, on
// the virtual clock. The game ends at its limit into the end screen, the program exits 0, and a second run
// with the same start crosses the very same records with its server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "program_run_fixture.h"

namespace client::test {
#include "testing/sample_world.h"

    namespace {
  namespace fs = std::filesystem;

  constexpr int kLimitMs = 15 * 60 * 1000;
  constexpr int kQuitAt = kLimitMs + 10000;

  class WholeGameTest : public cProgramTest {
   protected:
    WholeGameTest() : cProgramTest("zandor_whole_game_test") {
      testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
    }

    static std::string Read(const std::string& file) {
      std::ifstream in(file);
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
    }
    // The trace's lines that start with the prefix.
    static int CountLines(const std::string& trace, const std::string& prefix) {
      int count = 0;
      std::istringstream lines(trace);
      for (std::string line; std::getline(lines, line);) count += line.rfind(prefix, 0) == 0;
      return count;
    }
  };

  TEST_F(WholeGameTest, TwelveSeatsPlayToTheTimeLimitTheSameWayTwice) {
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run);
      const std::string trace = "records" + std::to_string(run) + ".txt";
      const sProgramRun game = Run("--local-game Harbour --seats 12 --time-limit 0", kQuitAt, "", true,
                                   "recording", "ZANDOR_RECORDS=" + trace);
      EXPECT_EQ(game.exitCode, 0) << game.log;
      // The idle local seat loses by the ranking: the end screen of a free game, mode 1.
      EXPECT_EQ(game.LinesWith("end screen"), std::vector<std::string>{"end screen 1 -1"}) << game.log;
      EXPECT_GE(game.TimeOf("end screen"), kLimitMs);
      traces[run] = Read(trace);
    }
    // The computer players played: move commands (record 19) and dice blocks (7) went out all game long.
    EXPECT_GT(CountLines(traces[0], "> 19 "), 100);
    EXPECT_GT(CountLines(traces[0], "> 7 "), 100);
    EXPECT_TRUE(traces[0] == traces[1]) << "the two runs' record traces differ";
  }

}  // namespace
}  // namespace client::test
