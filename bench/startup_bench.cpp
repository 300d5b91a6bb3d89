// The game program from start-up to its first frame (in process, on the virtual clock, skipping the opening
// movies), and one movie step at 640x480: decoding a frame and converting it into the page's pixels.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/app/shell.h"
#include "engine/sound/movie_stream.h"
#include "client/core/startup_banks.h"
#include "client/front/title_screen.h"
#include "client/tests/sample_files.h"
#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "platform/clock.h"
#include "platform/display_surface.h"
#include "platform/input_injection.h"
#include "platform/window.h"

namespace {

namespace fs = std::filesystem;

// The budget every timed run is compared against in Report; a run counts as under it only when
// strictly below.
constexpr double kBudgetMilliseconds = 33;

// A scratch folder with the sample world's start-up banks, worked in for the benchmark's run.
class DataCopy {
 public:
  // The working folder is recorded before it is changed, so the destructor can go back to it; the
  // folder name carries the process id, so two benchmark processes at once work in separate
  // folders. The copy runs after the change of folder, so the start-up banks land in the scratch
  // folder.
  DataCopy() {
    folder_ = fs::temp_directory_path() / ("zandor_bench_" + std::to_string(::getpid()));
    previous_ = fs::current_path();
    fs::create_directories(folder_);
    fs::current_path(folder_);
    client::test::CopySampleFiles(client::StartupDataFiles(false));
  }
  // Going back to the previous folder comes before the removal, so the process never keeps working
  // in a folder that has been deleted.
  ~DataCopy() {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

 private:
  fs::path folder_, previous_;
};

// Times of the runs in ms, and the line every benchmark prints.
void Report(benchmark::State& state, const char* what, const std::vector<double>& times) {
  // With no recorded runs, nothing is printed and no counter is set.
  if (times.empty()) return;
  // Counts the runs strictly under the budget: times of 20, 33 and 40 ms give 1.
  const auto under =
      std::count_if(times.begin(), times.end(), [](double t) { return t < kBudgetMilliseconds; });
  double sum = 0;
  for (double t : times) sum += t;
  // For 20, 33 and 40 ms the mean is 31 ms, printed as 1.1 times under budget, with 1 of 3 runs
  // under.
  const double mean = sum / static_cast<double>(times.size());
  std::printf("%s: %.3f ms, budget %.0f ms, %.1f times under budget (%ld of %zu runs under)\n", what, mean,
              kBudgetMilliseconds, kBudgetMilliseconds / mean, static_cast<long>(under), times.size());
  state.counters["ms"] = mean;
}

// Shell hook: once a title screen exists, a close is injected into the active window, so each
// timed run of ZandorMain stops at the title.
void CloseOnTitle(void*) {
  if (client::cZandorTitle::Current()) platform::InjectClose(platform::Window::Active());
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  DataCopy data;
  // Writable arrays, since the argument vector is char**; the count passed to ZandorMain is 2,
  // leaving out the closing null.
  char name[] = "Zandor";
  char skip[] = "M";
  char* arguments[] = {name, skip, nullptr};
  const client::sShellHooks hooks{&CloseOnTitle, nullptr};
  std::vector<double> times;
  for (auto _ : state) {
    // Wall time from steady_clock, apart from the virtual clock the program runs on.
    const auto start = std::chrono::steady_clock::now();
    // A failed run marks the benchmark as errored, but its time is still recorded.
    if (client::ZandorMain(2, arguments, &hooks) != 0) state.SkipWithError("the program failed");
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  Report(state, "start-up to the first frame", times);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_MovieStep(benchmark::State& state) {
  DataCopy data;
  engine::cBANKREAD bank(".\\PicData\\MovieLogo_Bank.qrx");
  // The unpacked entry is copied into movieData and only then freed; every stream opened below
  // reads from that vector, which lives for the whole benchmark.
  void* entry = bank.GetEntry(0, engine::kBankUnpack);
  if (!entry) {
    state.SkipWithError("no opening movie in the sample world");
    return;
  }
  const std::vector<uint8_t> movieData(static_cast<uint8_t*>(entry),
                                       static_cast<uint8_t*>(entry) + engine::BlockSize(entry));
  engine::BlockFree(entry);
  platform::VirtualClock clock;
  auto surface =
      platform::DisplaySurface::Create(640, 480, platform::kLayoutRgb565, platform::kSurfaceSystemMemory);
  auto movie = std::make_unique<engine::cMovieStream>();
  movie->Open(movieData.data(), static_cast<uint32_t>(movieData.size()));
  std::vector<double> times;
  for (auto _ : state) {
    clock.Advance(100);  // every step has a frame due
    // The start is taken after the clock advance, so only the step is timed.
    const auto start = std::chrono::steady_clock::now();
    // A true result from Step starts the movie over from the same data and steps once more, so the
    // reopening and that first step are timed within the same iteration.
    if (movie->Step(surface.get())) {
      movie = std::make_unique<engine::cMovieStream>();
      movie->Open(movieData.data(), static_cast<uint32_t>(movieData.size()));
      movie->Step(surface.get());
    }
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  Report(state, "one movie step at 640x480", times);
}
BENCHMARK(BM_MovieStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps any value already set in the environment; all of these come before
  // Initialize and the runs.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ZANDOR_CLOCK", "virtual", 0);
  setenv("ZANDOR_LOG", "/dev/null", 0);
  setenv("XDG_RUNTIME_DIR", fs::temp_directory_path().c_str(), 0);
  benchmark::Initialize(&argc, argv);
  // Flags that the benchmark library does not know end the program with 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The default reporter; Report adds its own line per benchmark.
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
