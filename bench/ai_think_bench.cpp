// One thinking step of each of eleven computer players on the larger sample map beside the 33 ms frame.
// Each step is the heaviest the brain takes: the move choice with all seven candidates of a car (three
// cards of 1 to 9 steps), each walked on the board and rated, its toll estimated, and the requests staged
// and sent (to a sink). "under_frame" is how many such steps of all eleven fit in one 33 ms frame (aim: 100).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "client/ai/computer_ai.h"
#include "client/core/shell_state.h"
#include "client/net/transports.h"
#include "client/players/player.h"
#include "client/tests/sample_board.h"
#include "engine/base/random.h"
#include "platform/clock.h"

namespace {

constexpr double kFrameSeconds = 0.033;
constexpr int kCharacters = 12;
// Every activity of a turn but the move taken (victory condition 0), so that the step chooses the move.
constexpr int16_t kActivitiesBeforeTheMove = 16;

void Sink(int16_t, void*) {}

void BM_AiThink(benchmark::State& state) {
  platform::VirtualClock clock(500000);
  client::test::cSampleBoard board("zandor_bench_ai_think", kCharacters);
  if (!board.Loaded()) {
    state.SkipWithError("the sample map did not load");
    return;
  }
  client::cGameWorld& world = board.world();
  client::gTransportMode = client::kTransportLocal;
  client::gLocalServerSend = &Sink;
  world.Scenario.WinCondition = 0;
  std::vector<client::cPLAYER*> computers;
  for (int seat = 1; seat < kCharacters; ++seat) {
    client::cPLAYER* player = world.SeatPlayers[static_cast<size_t>(seat)];
    if (!player) continue;
    player->Block.ComputerFlag = 1;
    player->Block.Vehicle = 2;
    player->CharacterRow = world.Characters[static_cast<size_t>(seat)];
    computers.push_back(player);
  }
  engine::gRandomSeed = 1;
  uint64_t steps = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    clock.Advance(33);
    const uint32_t now = world.Now();
    for (client::cPLAYER* player : computers) {
      client::sAiTurnState& turn = player->AiTurn;
      turn.Reset(now - 100000);
      turn.Activities = kActivitiesBeforeTheMove;
      turn.MoveSent = 0;
      for (int32_t& card : player->Block.StepSlots) card = 1 + static_cast<int32_t>(engine::RandomBelow(9));
      client::gComputerAi.Think(*player, now);
      steps += turn.MoveSent;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  client::gLocalServerSend = nullptr;
  state.counters["players"] = static_cast<double>(computers.size());
  state.counters["moves"] = static_cast<double>(steps);
  state.counters["under_frame"] = kFrameSeconds / seconds;
}

}  // namespace

BENCHMARK(BM_AiThink)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
