// The board's loading beside the 33 ms frame: the larger sample map with its theme file and eight banks, and
// its 120 x 120 small map; "frames" is how many frames one load takes (aim: within 10).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "client/board/board_loading.h"
#include "client/board/board_map.h"
#include "client/tests/sample_board.h"
#include "client/world/game_world.h"

namespace {

constexpr double kFrameSeconds = 0.033;

void BM_LoadBoard(benchmark::State& state) {
  client::test::cSampleDataCopy data("zandor_bench_map");
  auto world = std::make_unique<client::cGameWorld>();
  client::gGameWorld = world.get();
  for (auto _ : state) {
    std::strcpy(world->Scenario.ThemeName, "Normal");
    std::strcpy(world->RoomData.MapFile, "Harbour.ymd");
    if (!client::LoadBoard()) state.SkipWithError("the sample map did not load");
    world->Map->BuildSmallMap(120, 120);
    state.PauseTiming();
    world->Reset();
    state.ResumeTiming();
  }
  // Seconds per load over the frame's seconds.
  state.counters["frames"] = benchmark::Counter(
      kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  client::gGameWorld = nullptr;
}
BENCHMARK(BM_LoadBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
