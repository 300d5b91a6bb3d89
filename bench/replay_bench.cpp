// The board's replay beside the 33 ms frame: twelve characters walking on the larger sample map, each frame
// the event lists, the walks and the sprites (UpdateCharacters) with the board's items and other lists; a
// walk that ends gets the next one. "under_frame" is how many such frames fit in one 33 ms frame (aim: 100),
// and "allocations" counts the allocations after the warm-up frames (aim: 0 for the walks alone). The second
// benchmark adds the orders of tools and items among the walks: roadblocks left and stopped at, tools used
// by the seats at rest, and the items taken away by the board's object orders.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "client/board/board_item.h"
#include "client/board/board_sprites.h"
#include "client/net/receive_entries.h"
#include "client/play/play_tick.h"
#include "client/players/board_event_lists.h"
#include "client/players/player.h"
#include "client/tests/sample_board.h"
#include "localserver/protocol/game_records.h"
#include "localserver/protocol/transaction_codes.h"
#include "localserver/world/board_cells.h"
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
  client::ObjectEventTick();
  client::TickBoardItems();
  client::UpdateCharacters();
  client::GodEventTick();
  client::TickLotFlashes();
  client::ObjectEventTick();
  client::TickBoardItems();
  client::ApplyDueGameEvent();
}

// The server's item orders among the walks, one a frame in a round of four on the seats in turn: a road hog
// leaves a roadblock (92), the seat is stopped on it (78); a seat at rest uses a tool that leaves an item on
// its cell (72: a roadblock, a mine or a time bomb in turn), which a blast takes away (100). The ids are the
// world's next item ids, in the order the orders make their items.
class cItemOrders {
 public:
  explicit cItemOrders(client::cGameWorld& world) : world_(world), nextId_(world.Items.NextId) {}

  void Send(uint32_t frame) {
    using namespace localserver;
    const auto seat = static_cast<uint8_t>(frame / 4 % kCharacters);
    const client::cPLAYER* character = world_.SeatPlayers[seat];
    switch (frame % 4) {
      case 0:
        if (!character) return;
        roadblockX_ = character->CellX;
        roadblockY_ = character->CellY;
        roadblock_ = TakeId();
        Order(sBoardOrder8{CellPair(roadblockX_, roadblockY_), 0, seat, 92});
        break;
      case 1:
        Order(sBoardOrder15{PositionWord(roadblockX_, roadblockY_, 0), 0, static_cast<int32_t>(roadblock_),
                            seat, seat, 78});
        break;
      case 2:
        if (client::cPLAYER* resting = RestingSeat()) {
          constexpr int32_t kTools[] = {7, 8, 9};
          resting->Block.ToolSlots[0] = kTools[frame / 4 % 3];
          tool_ = TakeId();
          Order(sTransaction{localserver::kTransactionTool, static_cast<uint8_t>(resting->Seat), 0, 0,
                             CellPair(resting->CellX, resting->CellY), 0, 0,
                             static_cast<int32_t>(world_.Now())});
        }
        break;
      default:
        if (tool_) Order(sBoardOrder8{static_cast<int32_t>(tool_), 0, 0, 100});
        tool_ = 0;
        break;
    }
  }

 private:
  template <typename Record>
  void Order(const Record& record) {
    client::OnWorldMessage(static_cast<uint32_t>(Record::kKind), &record);
  }
  uint32_t TakeId() {
    const uint32_t id = nextId_;
    nextId_ = decltype(world_.Items)::IdAfter(id);
    return id;
  }
  // A seat standing with nothing to play, which the walks' orders have not reached yet.
  client::cPLAYER* RestingSeat() const {
    for (client::cPLAYER* character = world_.Players.Head(); character; character = character->Next()) {
      if (!character->Walk.Walking && !character->Events.ActiveHead()) return character;
    }
    return nullptr;
  }

  client::cGameWorld& world_;
  uint32_t nextId_;
  uint32_t roadblock_ = 0;
  uint32_t tool_ = 0;
  int32_t roadblockX_ = 0;
  int32_t roadblockY_ = 0;
};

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

void BM_ReplayFrameWithItemOrders(benchmark::State& state) {
  platform::VirtualClock clock(100000);
  client::test::cSampleBoard board("zandor_bench_replay_items", kCharacters);
  if (!board.Loaded()) {
    state.SkipWithError("the sample map did not load");
    return;
  }
  cItemOrders orders(board.world());
  uint32_t walks = 1;
  uint32_t frame = 0;
  for (; frame < kWarmUpFrames; ++frame) {
    orders.Send(frame);
    Frame(board, clock, &walks);
  }
  const uint64_t before = gAllocations.load();
  for (auto _ : state) {
    orders.Send(frame++);
    Frame(board, clock, &walks);
  }
  state.counters["allocations"] = static_cast<double>(gAllocations.load() - before);
  state.counters["walks"] = walks;
  state.counters["items"] = board.world().Items.List.Count();
  state.counters["under_frame"] =
      benchmark::Counter(kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReplayFrameWithItemOrders)->Unit(benchmark::kMicrosecond);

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
