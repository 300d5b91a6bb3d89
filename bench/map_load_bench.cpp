// The board's loading beside the 33 ms frame: the larger sample map with its theme file and eight banks, and
// its 120 x 120 small map; "frames" is how many frames one load takes (aim: within 10).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "client/core/game_world.h"
#include "client/map/board_loading.h"
#include "client/map/board_map.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 0.033;

// A scratch copy of the sample theme and maps, worked in for the benchmark's run.
class DataCopy {
 public:
  DataCopy() {
    folder_ = fs::temp_directory_path() / ("zandor_bench_map_" + std::to_string(::getpid()));
    previous_ = fs::current_path();
    for (const char* sub : {"PicData/Themes", "MapData"}) {
      fs::create_directories(folder_ / sub);
      fs::copy(fs::path(ZANDOR_BINARY_DIR "/data") / sub, folder_ / sub,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    fs::current_path(folder_);
  }
  ~DataCopy() {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

 private:
  fs::path folder_, previous_;
};

void BM_LoadBoard(benchmark::State& state) {
  DataCopy data;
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
  state.counters["frames"] = benchmark::Counter(
      1 / kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  client::gGameWorld = nullptr;
}
BENCHMARK(BM_LoadBoard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
