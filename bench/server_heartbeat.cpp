// One heartbeat of a running 12-seat game on the larger sample map, against the 500 ms between the game
// program's heartbeat calls.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "localserver/game_state.h"
#include "localserver/heartbeat.h"
#include "platform/clock.h"
#include "world_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kBeatMilliseconds = 500;

// The game of a room on the 200 x 200 map: the local player and eleven computer players, no time limit.
bool StartBigGame(platform::VirtualClock& clock) {
  if (!world_test::WriteWorld("big", {.width = 200, .height = 200, .seats = 12})) return false;
  if (!world_test::StartRoomGame("big", 11, 7)) return false;
  clock.Advance(kBeatMilliseconds);
  return gGameState->PlayerCount == 12;
}

void BM_ServerHeartbeat(benchmark::State& state) {
  const fs::path previous = fs::current_path();
  fs::path folder = fs::temp_directory_path() / "bench_server_heartbeat_";
  folder += std::to_string(::getpid());
  fs::create_directories(folder);
  fs::current_path(folder);
  platform::VirtualClock clock(100000);
  if (!StartBigGame(clock)) {
    state.SkipWithError("the game did not start");
  } else {
    for (auto _ : state) {
      clock.Advance(kBeatMilliseconds);
      ServerHeartBeat();
    }
    if (!gGameState || gGameState->Mode != kModeRunning) state.SkipWithError("the game ended");
  }
  DestroyGameState();
  fs::current_path(previous);
  fs::remove_all(folder);
}
BENCHMARK(BM_ServerHeartbeat)->Unit(benchmark::kMicrosecond);

// The console's table, then each run's time per beat next to the budget and how many times it fits in.
class BudgetReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const double microseconds =
          run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      std::printf("%s: %.3f us per heartbeat, budget %u us, %.0f times under budget\n",
                  run.benchmark_name().c_str(), microseconds, kBeatMilliseconds * 1000u,
                  kBeatMilliseconds * 1000.0 / microseconds);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BudgetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
