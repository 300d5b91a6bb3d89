// The whole game of the whole-game test's scripted client through the server library's exports: twelve
// seats on the larger sample map with a 15-minute limit, under the test clock. Each game's wall time
// beside the game time it covers; aim: at least 1,000 times faster than real time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "library_fixture.h"
#include "platform/clock.h"
#include "ratio_reporter.h"
#include "room_fixture.h"
#include "whole_game_fixture.h"

using namespace localserver;

namespace {

constexpr double kAimTimesRealTime = 1000;
// The beats a game of the last run took.
double gBeatsPerGame = 0;

// One game an iteration, each in a fresh library state and from the same clock, so that every iteration
// plays the game that the test plays.
void BM_ServerWholeGame(benchmark::State& state) {
  room_test::ScratchFolder folder;
  whole_game::CopySampleWorld();
  uint64_t beats = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::VirtualClock clock(whole_game::kStartClock);
    library_test::LoadedLibrary library;
    if (!library.Ok()) {
      state.SkipWithError(library.Error());
      break;
    }
    library.Create();
    state.ResumeTiming();
    whole_game::LibraryLink link(&library);
    whole_game::ScriptedClient client(&link, &clock, whole_game::kSampleMap);
    const bool started = client.StartRoom(whole_game::kFifteenMinutes);
    const bool ended = started && client.PlayUntil(whole_game::kBeatLimit);
    state.PauseTiming();
    beats += client.state.beats;
    if (!ended || !client.Failure().empty()) {
      state.SkipWithError(!started ? "the game did not start"
                          : !ended ? "the game did not end"
                                   : client.Failure().c_str());
    }
    state.ResumeTiming();
    if (state.error_occurred()) break;
  }
  if (state.iterations() > 0)
    gBeatsPerGame = static_cast<double>(beats) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ServerWholeGame)->Unit(benchmark::kMillisecond);

// Each game's wall time beside the game time it covers.
void PrintGameTime(const bench_support::cRatioReporter& reporter) {
  const auto wallSeconds = reporter.Seconds("BM_ServerWholeGame");
  if (!wallSeconds || gBeatsPerGame == 0) return;
  const double gameSeconds = gBeatsPerGame * whole_game::kBeat / 1000.0;
  std::printf(
      "BM_ServerWholeGame: %.1f ms of wall time for %.0f s of game time: %.0f times faster than real time "
      "(aim %.0f)\n",
      *wallSeconds * 1000, gameSeconds, gameSeconds / *wallSeconds, kAimTimesRealTime);
}

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, &PrintGameTime);
}
