// The base of tests that run two or more built programs at once, each in its own copy of the sample world
// ("a", "b", ...), on the real clock and scripted input only, and read their logs. Each script closes its
// program once it has seen what it waits for; the deadline (testing/test_deadline.h) ends a program whose
// script did not get there, which fails the test. A run that cannot succeed (a program crashed or logged one
// of the fatal texts) ends at once, failing the test with the reason.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "input_script_fixture.h"
#include "program_run_fixture.h"
#include "waiting_room_fixture.h"

namespace client::test {

class cSidesProgramTest : public cProgramTest, public cWaitingRoom {
 protected:
  explicit cSidesProgramTest(const std::string& folder, const std::vector<std::string>& sides = {"a", "b"});

  // Runs the program of a side with its arguments until its script closes it. environment: more
  // "NAME=value" words.
  sProgramRun RunSide(const std::string& side, const cInputScript& input, const std::string& arguments,
                      const std::string& environment) const;
  // What the first side's program does once its script is done.
  enum class eFirst {
    kClosesItself,
    // It holds what the others use (the LAN server): it stays until their programs have ended, its script
    // holding no close line.
    kOutlivesTheOthers,
  };
  // The first sides at once, one script each.
  std::vector<sProgramRun> RunAll(const std::vector<cInputScript>& scripts, const std::string& arguments,
                                  const std::string& environment, eFirst first = eFirst::kClosesItself) const;
  // Waits until a side's log holds the text; false when it did not by the deadline or a run ended first.
  bool LogShows(const std::string& side, const std::string& text) const;

  // The seats in the order the statistics screen ranked them.
  static std::vector<int> RankedSeats(const sProgramRun& run);
  // Harbour of the scratch copy made a short game in each folder given: cheats allowed (the chat's "!time"
  // sets the game's end) and a time limit from the start, so that the cheat has a limit to move.
  static void ShortenHarbour(const std::vector<std::string>& folders);
  // Market of the scratch copy, in each folder given, with its first seats of these slot types (1 a player's,
  // 2 a computer's, 0 closed); the rest as the sample world fixes them.
  static void RetypeMarketSeats(const std::vector<std::string>& folders, const std::vector<uint8_t>& types);

  const std::vector<std::string> sides_;

 private:
  // Writes a side's input; the shell command that runs its program.
  std::string SideCommand(const std::string& side, const cInputScript& input, const std::string& arguments,
                          const std::string& environment) const;
  // The sides named at once, one script each, watched together.
  std::vector<sProgramRun> RunSides(const std::vector<std::string>& sides,
                                    const std::vector<cInputScript>& scripts, const std::string& arguments,
                                    const std::string& environment, eFirst first) const;

  // Runs ended so far, for the waits beside them.
  mutable std::atomic<int> runsEnded_ = 0;
};

}  // namespace client::test
