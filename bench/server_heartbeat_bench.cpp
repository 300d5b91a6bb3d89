// One heartbeat of a running 12-seat game on the larger sample map, with every piece walking, the gods,
// the dog, the chest and the board items about, against the 500 ms between the game program's heartbeat
// calls; and one beat of the whole-game test's late game through the library's exports.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "localserver/player/server_player.h"
#include "localserver/world/board_list_objects.h"
#include "platform/clock.h"
#include "room_fixture.h"
#include "whole_game_fixture.h"
#include "world_fixture.h"

using namespace localserver;

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kBeatMilliseconds = 500;
// Beats run before timing, so that every god has come on the board at least once.
constexpr int kWarmUpBeats = 240;

// The game of a room on the 200 x 200 map with its item, treasure box and jail and hospital spots: the
// local player and eleven computer players, no time limit.
bool StartBigGame(platform::VirtualClock& clock) {
  if (!world_test::StartRoomGame("big", 11, 7)) return false;
  clock.Advance(kBeatMilliseconds);
  return gGameState->PlayerCount == 12;
}

// The move commands of the clients: a player who stands idle plays a number card (1-9 steps); a walk held
// on a spot is resumed. Players whom a condition keeps from moving wait, as the move check makes them.
class Movers {
 public:
  // Returns the number of players walking.
  int Play() {
    int walking = 0;
    for (cPLAYER* player : gGameState->Players) {
      if (!player || !player->Active) continue;
      if (player->Walking == 1) {
        if (player->WalkHold == 1) world_test::ResumeWalk(*player);
        ++walking;
        continue;
      }
      if (player->ActionState != -1 || player->IsAway() || player->PlayerBlock.God == 4) continue;
      const int32_t condition = player->PlayerBlock.Condition;
      if (condition == kConditionFaint || condition == kConditionFrozen) continue;
      next_ = next_ * 214013u + 2531011u;
      world_test::StartWalk(*player, static_cast<int32_t>((next_ >> 16) % 9 + 1));
      ++walking;
    }
    return walking;
  }

 private:
  uint32_t next_ = 1;
};

void BM_ServerHeartbeat(benchmark::State& state) {
  const fs::path previous = fs::current_path();
  fs::path folder = fs::temp_directory_path() / "bench_server_heartbeat_";
  folder += std::to_string(::getpid());
  fs::create_directories(folder);
  fs::current_path(folder);
  platform::VirtualClock clock(100000);
  Movers movers;
  // One beat after the clients' moves; returns the number of players walking.
  const auto beat = [&] {
    const int walking = movers.Play();
    clock.Advance(kBeatMilliseconds);
    ServerHeartBeat();
    return walking;
  };
  if (!world_test::WriteWorld("big", {.width = 200, .height = 200, .seats = 12, .extras = true})) {
    state.SkipWithError("the world was not written");
  }
  // Walks, gods and fines drain the players' money; a game the local player has lost is followed by a
  // new one, made outside the timing.
  for (int warmUp = 0; warmUp < kWarmUpBeats && !state.error_occurred(); ++warmUp) {
    if (gGameState || StartBigGame(clock)) {
      beat();
    } else {
      state.SkipWithError("the game did not start");
    }
  }
  int64_t walking = 0;
  int64_t games = 0;
  for (auto _ : state) {
    if (!gGameState) {
      state.PauseTiming();
      ++games;
      const bool started = StartBigGame(clock);
      state.ResumeTiming();
      if (!started) {
        state.SkipWithError("the game did not start");
        break;
      }
    }
    walking += beat();
  }
  if (gGameState) {
    int gods = 0;
    for (const cNPC* god : gGameState->Gods) gods += god && god->Shown ? 1 : 0;
    state.counters["walking"] =
        benchmark::Counter(static_cast<double>(walking), benchmark::Counter::kAvgIterations);
    state.counters["gods_shown"] = gods;
    state.counters["items"] = gGameState->ItemList.Count();
    state.counters["new_games"] = static_cast<double>(games);
  }
  DestroyGameState();
  fs::current_path(previous);
  fs::remove_all(folder);
}
BENCHMARK(BM_ServerHeartbeat)->Unit(benchmark::kMicrosecond);

// The whole-game test's game, played by its client to this beat of 1800 and saved there.
constexpr uint32_t kLateBeat = 1500;
// The saved late game is restored (outside the timing) when the timed beats reach this one.
constexpr uint32_t kLastTimedBeat = 1780;
constexpr int kLateSlot = 8;

// The library and its client in a late game; restored from the slot when it nears its end.
struct LateGame {
  std::unique_ptr<library_test::LoadedLibrary> library;
  std::unique_ptr<whole_game::LibraryLink> link;
  std::unique_ptr<whole_game::ScriptedClient> client;

  // A fresh library state and its client; false (with the reason in *error) when the library cannot be
  // loaded.
  bool Load(platform::VirtualClock* clock, const char** error) {
    client.reset();
    library = std::make_unique<library_test::LoadedLibrary>();
    if (!library->Ok()) {
      *error = library->Error();
      return false;
    }
    library->Create();
    link = std::make_unique<whole_game::LibraryLink>(library.get());
    client = std::make_unique<whole_game::ScriptedClient>(link.get(), clock, whole_game::kSampleMap);
    return true;
  }
};

// One beat of the late game: the heartbeat through the exports, then one seat's turn of the client.
void BM_ServerHeartbeatLateGame(benchmark::State& state) {
  room_test::ScratchFolder folder;
  whole_game::CopySampleWorld();
  platform::VirtualClock clock(whole_game::kStartClock);
  LateGame game;
  const char* error = "";
  if (!game.Load(&clock, &error)) {
    state.SkipWithError(error);
    return;
  }
  if (!game.client->StartRoom(whole_game::kFifteenMinutes) || game.client->PlayUntil(kLateBeat)) {
    state.SkipWithError("the game did not reach its late beats");
    return;
  }
  game.client->Save(kLateSlot);
  const whole_game::ClientState late = game.client->state;
  const uint32_t lateClock = clock.Now();
  int64_t restores = 0;
  for (auto _ : state) {
    if (game.client->state.beats >= kLastTimedBeat) {
      state.PauseTiming();
      ++restores;
      const bool restored = game.Load(&clock, &error) && game.client->RestoreRoom(kLateSlot, lateClock);
      if (restored) game.client->state = late;
      state.ResumeTiming();
      if (!restored) {
        state.SkipWithError("the late game was not restored");
        break;
      }
    }
    if (!game.client->Step()) {
      state.SkipWithError("the late game ended");
      break;
    }
  }
  state.counters["restores"] = static_cast<double>(restores);
  if (!game.client->Failure().empty()) state.SkipWithError(game.client->Failure().c_str());
}
BENCHMARK(BM_ServerHeartbeatLateGame)->Unit(benchmark::kMicrosecond);

// The console's table, then each run's time per beat next to the budget and the share of it used.
class BudgetReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const double microseconds =
          run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      const double budget = kBeatMilliseconds * 1000.0;
      std::printf("%s: %.3f us per heartbeat, budget %.0f us, ratio %.2e (%.0f times under budget)\n",
                  run.benchmark_name().c_str(), microseconds, budget, microseconds / budget,
                  budget / microseconds);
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
