// A late-game save and its load beside the 33 ms frame: the larger sample map with twelve characters that
// hold full hands, stocks and waiting events, every lot owned and built on, running effects and a queue of
// server records; "frames" is how many frames one write or one load takes (aim: within 1).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "client/board/lot.h"
#include "client/effects/board_effects.h"
#include "client/net/message_queue.h"
#include "client/players/player.h"
#include "client/saves/save_slot.h"
#include "client/tests/sample_board.h"
#include "client/world/game_world.h"
#include "platform/clock.h"

namespace {

constexpr double kFrameSeconds = 0.033;
constexpr int kSlot = 5;

// What twelve players leave on the board late in a game.
void PlayLate(client::cGameWorld& world) {
  const uint32_t now = world.Now();
  int seat = 0;
  for (client::cPLAYER* player = world.Players.Head(); player; player = player->Next(), ++seat) {
    for (int slot = 0; slot < localserver::kPlayerCardSlots; ++slot) player->Block.CardSlots[slot] = slot;
    for (int slot = 0; slot < localserver::kPlayerToolSlots; ++slot) player->Block.ToolSlots[slot] = slot;
    for (int company = 0; company < 8; ++company) player->AddStockHolding(company, 100u + company, 1500);
    for (int e = 0; e < 8; ++e) {
      client::sCharacterEvent* node = player->Events.Append(world, 40, true);
      if (node) node->A = e;
    }
  }
  int lot = 0;
  for (client::cBUILDIN* building = world.Lots.List.Head(); building; building = building->Next(), ++lot) {
    building->Owner = lot % 12;
    building->SetLevel(static_cast<uint32_t>(1 + lot % 8));
  }
  for (int i = 0; i < 20; ++i) {
    client::MakeSkillEffect(60, 80 * i, 41 * i, now + 60000, 23, {});
    client::MakeCardEffect(0, i % 25, 80 * i, 41 * i, now + 60000, 255, 255, {});
  }
  const uint8_t record[64] = {};
  for (int i = 0; i < 200; ++i) client::QueueServerMessage(world.EventStamp + i, sizeof record, record, 1);
}

struct sLateGame {
  sLateGame() : clock(100000), board("zandor_bench_save", 12) {
    if (board.Loaded()) PlayLate(board.world());
  }
  platform::VirtualClock clock;
  client::test::cSampleBoard board;
};

void Frames(benchmark::State& state) {
  state.counters["frames"] = benchmark::Counter(
      kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WriteSaveSlot(benchmark::State& state) {
  sLateGame game;
  if (!game.board.Loaded()) return state.SkipWithError("the sample map did not load");
  for (auto _ : state) {
    if (!client::WriteSaveSlot(kSlot)) state.SkipWithError("the slot was not written");
  }
  Frames(state);
  client::ClearBoardEffects();
  client::ClearMessageQueue();
}
BENCHMARK(BM_WriteSaveSlot)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadSaveSlot(benchmark::State& state) {
  sLateGame game;
  if (!game.board.Loaded()) return state.SkipWithError("the sample map did not load");
  if (!client::WriteSaveSlot(kSlot)) return state.SkipWithError("the slot was not written");
  for (auto _ : state) {
    if (client::LoadSaveSlot(kSlot) != 1) state.SkipWithError(client::LastSlotError().c_str());
  }
  Frames(state);
  client::ClearBoardEffects();
  client::ClearMessageQueue();
}
BENCHMARK(BM_LoadSaveSlot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
