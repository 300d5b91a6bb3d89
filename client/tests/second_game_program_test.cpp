// A second game in one run of the built program, on the virtual clock: a custom game made in the local room
// through the screens (one computer player, the 15-minute limit, the local seat idle) is played to its end,
// the statistics closed, and the same game made again from the menu and played to its end. Its record stream
// (every record to and from the server, the heartbeats and the world at every check), counted from the
// server's creation, and its statistics are those of the same game played in a fresh process (beside the
// second game, in a copy of the first run's folder as it found it) whose clock reads at its start what the
// first run's read at the first game's end, whose random numbers start from the seed the first run's had
// there (the program seeds once, at its start: the second game draws on from where the first left off) and
// whose input from the custom game's click on comes at the second game's clock readings: nothing else of the
// first game reaches the second.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run_fixture.h"
#include "waiting_room_fixture.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

// A trace's lines from the n-th creation of the local server on (n from 1), the times ("@ms") counted from
// that creation; the creation's clock reading in *created.
std::vector<std::string> GameTrace(const std::string& file, int n, int64_t* created) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  int creations = 0;
  *created = -1;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("~ create @", 0) == 0 && ++creations == n) *created = std::stoll(line.substr(10));
    if (creations < n) continue;
    if (const size_t at = line.rfind(" @"); at != std::string::npos) {
      line = line.substr(0, at + 2) + std::to_string(std::stoll(line.substr(at + 2)) - *created);
    }
    lines.push_back(line);
  }
  return lines;
}

// The script's lines, later by shift ms.
cInputScript Shifted(const cInputScript& script, int shift) {
  cInputScript later;
  for (const auto& [at, line] : script.ByTime()) later.Line(at + shift, line);
  return later;
}

// The lates of the script's waits that the run saw ("input wait ... seen, N ms late"), added up over the
// first count of them: how much later than written the inputs after them went.
int Lateness(const sProgramRun& run, size_t count) {
  const std::vector<std::string> seen = run.LinesWith("input wait ");
  int late = 0;
  for (size_t i = 0; i < std::min(count, seen.size()); ++i) {
    const size_t comma = seen[i].rfind(", ");
    late += std::stoi(seen[i].substr(comma + 2));
  }
  return late;
}

class SecondGameProgramTest : public cLocalRoomProgramTest {
 protected:
  SecondGameProgramTest() : cLocalRoomProgramTest("second_game_program", {"Alice"}) {}

  static constexpr int kRoomAfter = 1600;
  static constexpr int kStartAfter = 2200;
  // The game ends at its 15-minute limit; its statistics open some seconds later.
  static constexpr int kLimit = 15 * 60 * 1000;
  // The fresh process's folder.
  inline static const fs::path kFresh = "fresh";

  // From the single-player menu at at: the custom game's room, a computer on seat 1, the game time cut to
  // 15 minutes, both seats ready and start; the local seat left idle. Once the game's statistics show, Escape
  // closes them and the single-player menu returns. The time after it.
  static cInputScript ShortGame(int at, int* after) {
    const int room = at + kRoomAfter;
    cInputScript input = CustomGameRoom(at) + SeatAction(room, 1, 1);
    input.Click(room + 500, kGameTab)
        .Click(room + 700, kEditSettings)
        .Click(room + 900, SettingRow(kGameTimeRow))
        .Click(room + 1100, GameTimeChoice(0))
        .Click(room + 1300, kConfirmSettings)
        .Click(room + 1700, ReadyRow(0))
        .Click(room + 1900, ReadyRow(1))
        .Click(room + kStartAfter, kStart);
    const int end = room + kStartAfter + kLimit;
    *after = end + 1500;
    return input.Wait(end, "result statistics opened").Key(end + 1000, "Escape");
  }
  // From the title the log-in with the one account.
  static cInputScript LogIn() { return cInputScript().Click(300, kSinglePlay).Click(600, kLogIn); }
  // The first run's log as far as its return to the menu after the first game (its second wait seen), or
  // whole when the run ended before.
  static sProgramRun LogUpToTheSecondGame(const std::atomic<bool>& ended) {
    sProgramRun run;
    while (true) {
      const bool last = ended;
      std::ifstream file("zandor.log");
      std::stringstream text;
      text << file.rdbuf();
      run.log = text.str();
      if (last || run.LinesWith("input wait ").size() >= 2) return run;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  // Once the menu is back, the program closed.
  static cInputScript Close(int at) {
    return cInputScript().Wait(at, "single-player menu opened").Line(at + 500, "close");
  }
};

TEST_F(SecondGameProgramTest, ASecondGameInOneRunPlaysAsTheSameGameInAFreshProcess) {
  // The fresh process's folder: a copy of the scratch folder as the first run finds it.
  const std::vector<fs::path> entries(fs::directory_iterator("."), fs::directory_iterator{});
  fs::create_directories(kFresh);
  for (const fs::path& entry : entries)
    fs::copy(entry, kFresh / entry.filename(), fs::copy_options::recursive);
  int menu = 0;
  cInputScript twice = LogIn() + ShortGame(900, &menu);
  twice.Wait(menu, "single-player menu opened");
  // The second game from the menu, some seconds after its return.
  const int second = menu + 5000;
  int after = 0;
  const cInputScript secondGame = ShortGame(second, &after);
  const cInputScript rest = secondGame + Close(after);
  twice += rest;
  sProgramRun both;
  std::atomic<bool> bothEnded = false;
  std::thread first([&] {
    both = Run("M", after + 120000, twice, true, "recording", "ZANDOR_RECORDS=twice.txt");
    bothEnded = true;
  });

  // The fresh process: its clock starts at the reading at which the first game's end reset the first run
  // (whose clock started at 0), its random numbers from the seed they had there; after the log-in its input
  // from the custom game's click on comes at the clock readings at which the second game's came. Those are
  // known once the first run is back at the menu after its first game: the fresh process plays beside its
  // second game.
  const sProgramRun firstGame = LogUpToTheSecondGame(bothEnded);
  const int reset = firstGame.TimeOf("game state reset");
  const int seeded = firstGame.TimeOf("processor options");
  const int origin = reset - seeded;
  const int shift = Lateness(firstGame, 2) - origin;
  const std::vector<std::string> resets = firstGame.LinesWith("game state reset, random seed ");
  sProgramRun once;
  const bool known = reset > seeded && seeded != -1 && firstGame.LinesWith("input wait ").size() >= 2 &&
                     second + shift > LogIn().End() + 1000 && resets.size() == 1;
  if (known) {
    const std::string seed = resets[0].substr(resets[0].rfind(' ') + 1);
    once =
        RunIn(kFresh.string(), "M", after + shift + 60000, LogIn() + Shifted(rest, shift), false, "recording",
              "ZANDOR_CLOCK=virtual:" + std::to_string(origin) + " ZANDOR_RANDOM_SEED=" + seed +
                  " ZANDOR_RECORDS=once.txt");
  }
  first.join();

  ASSERT_EQ(both.exitCode, 0) << both.log;
  ASSERT_EQ(both.LinesWith("game start: ").size(), 2u) << both.log;
  ASSERT_EQ(both.LinesWith("local end kind").size(), 2u) << both.log;
  EXPECT_EQ(both.TimeOf("quit time reached"), -1) << both.log;
  ASSERT_TRUE(known) << firstGame.log;
  int64_t created = 0;
  int64_t secondCreated = 0;
  GameTrace("twice.txt", 1, &created);
  const std::vector<std::string> again = GameTrace("twice.txt", 2, &secondCreated);
  ASSERT_GT(secondCreated, created);

  ASSERT_EQ(once.exitCode, 0) << once.log;
  EXPECT_EQ(once.TimeOf("quit time reached"), -1) << once.log;
  int64_t freshCreated = 0;
  const std::vector<std::string> fresh = GameTrace((kFresh / "once.txt").string(), 1, &freshCreated);
  ASSERT_EQ(freshCreated, secondCreated);
  ASSERT_FALSE(fresh.empty());
  for (size_t i = 0; i < std::min(fresh.size(), again.size()); ++i) {
    ASSERT_EQ(again[i], fresh[i]) << "line " << i;
  }
  EXPECT_EQ(again.size(), fresh.size());
  // The lottery's number is among the world's lines compared.
  EXPECT_NE(std::find_if(fresh.begin(), fresh.end(),
                         [](const std::string& line) { return line.rfind("= lottery number ", 0) == 0; }),
            fresh.end());
  // The statistics rank the same seats by the same figures.
  const std::vector<std::string> ranks = both.LinesWith("statistics rank ");
  ASSERT_EQ(ranks.size() % 2, 0u);
  EXPECT_EQ(
      std::vector<std::string>(ranks.begin() + static_cast<std::ptrdiff_t>(ranks.size() / 2), ranks.end()),
      once.LinesWith("statistics rank "));
}

}  // namespace
}  // namespace client::test
