// The whole game of the whole-game test's scripted client through the server library's exports: twelve
// seats on the larger sample map with a 15-minute limit, under the test clock. Each game's wall time
// beside the game time it covers; aim: at least 1,000 times faster than real time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "library_fixture.h"
#include "platform/clock.h"
#include "room_fixture.h"
#include "whole_game_fixture.h"

using namespace localserver;

namespace {

constexpr double kAimTimesRealTime = 1000;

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
  state.counters["beats"] =
      benchmark::Counter(static_cast<double>(beats), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ServerWholeGame)->Unit(benchmark::kMillisecond);

// The console's table, then each game's wall time beside the game time it covers.
class GameTimeReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const double wallSeconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      const auto beats = run.counters.find("beats");
      if (beats == run.counters.end()) continue;
      const double gameSeconds = beats->second.value * whole_game::kBeat / 1000.0;
      std::printf(
          "%s: %.1f ms of wall time for %.0f s of game time: %.0f times faster than real time (aim %.0f)\n",
          run.benchmark_name().c_str(), wallSeconds * 1000, gameSeconds, gameSeconds / wallSeconds,
          kAimTimesRealTime);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GameTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
