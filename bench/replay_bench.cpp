// The board's replay beside the 33 ms frame: twelve characters walking on the larger sample map, each frame
// the event lists, the walks and the sprites (UpdateCharacters) with the board's other lists; a walk that
// ends gets the next one. "under_frame" is how many such frames fit in one 33 ms frame (aim: 100), and
// "allocations" counts the allocations after the warm-up frames (aim: 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "client/play/play_tick.h"
#include "client/players/board_event_lists.h"
#include "client/players/player.h"
#include "client/tests/sample_board.h"
#include "platform/clock.h"

namespace {

std::atomic<uint64_t> gAllocations{0};

constexpr double kFrameSeconds = 0.033;
constexpr uint32_t kFrameMs = 33;
constexpr int kCharacters = 12;
constexpr int kWarmUpFrames = 2000;

void Frame(client::test::cSampleBoard& board, platform::VirtualClock& clock, uint32_t* walks) {
  clock.Advance(kFrameMs);
  board.OrderNextWalks(walks);
  client::UpdateCharacters();
  client::GodEventTick();
  client::ObjectEventTick();
  client::ApplyDueGameEvent();
}

void BM_ReplayFrame(benchmark::State& state) {
  platform::VirtualClock clock(100000);
  client::test::cSampleBoard board("zandor_bench_replay", kCharacters);
  if (!board.Loaded()) {
    state.SkipWithError("the sample map did not load");
    return;
  }
  uint32_t walks = 1;
  for (int frame = 0; frame < kWarmUpFrames; ++frame) Frame(board, clock, &walks);
  const uint64_t before = gAllocations.load();
  for (auto _ : state) Frame(board, clock, &walks);
  state.counters["allocations"] = static_cast<double>(gAllocations.load() - before);
  state.counters["walks"] = walks;
  state.counters["under_frame"] =
      benchmark::Counter(kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Every allocation of the program is counted. The replacements pair malloc with free, which the compiler
// cannot see through operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(size ? size : 1);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

BENCHMARK_MAIN();
