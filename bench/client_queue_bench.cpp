// The game program's record paths beside the 33 ms frame: one server event queued and pumped through the
// message queue, and one request sent to the local server library and answered inside the call. The counter
// per_frame is how many fit in one frame (aims: 10,000 and 1,000).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "client/app/game_hooks.h"
#include "client/net/local_client_listener.h"
#include "client/net/local_game_start.h"
#include "client/net/message_queue.h"
#include "client/net/receive_entries.h"
#include "client/net/room_sends.h"
#include "client/net/waiting_rooms.h"
#include "client/world/game_world.h"
#include "localserver/protocol/game_records.h"
#include "platform/clock.h"

namespace {

constexpr double kFrameSeconds = 0.033;

void SetFrameCounter(benchmark::State& state) {
  state.counters["per_frame"] =
      benchmark::Counter(kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_QueueAndPump(benchmark::State& state) {
  client::gGameWorld = new client::cGameWorld();
  client::InstallGameHooks();
  // A skill's result, which no open panel takes.
  localserver::sGameAction action{};
  action.Code = 60;
  for (auto _ : state) {
    client::ReceiveRecord(client::kTransportLan, sizeof action, &action);
    client::RunMessageQueue();
  }
  SetFrameCounter(state);
  client::ResetGameHooks();
  delete client::gGameWorld;
  client::gGameWorld = nullptr;
}
BENCHMARK(BM_QueueAndPump);

// A local room on the sample map (the working folder is the sample world); the rules request of seat 0 is
// answered with the rules record, which the room takes.
void BM_SendAnsweredByLibrary(benchmark::State& state) {
  std::filesystem::current_path(ZANDOR_BINARY_DIR "/data");
  platform::VirtualClock clock(100000);
  client::gGameWorld = new client::cGameWorld();
  client::gGameWorld->LoadStaticTables();
  client::StartLocalGame(nullptr, "Harbour", "Bench");
  if (!client::gLocalRoom.IsOpen) state.SkipWithError("no local room");
  for (auto _ : state) client::RequestRoomRules(0);
  SetFrameCounter(state);
  client::SendCloseRoom();
  client::cLocalClientListener::Delete();
  client::ResetWaitingRooms();
  delete client::gGameWorld;
  client::gGameWorld = nullptr;
}
BENCHMARK(BM_SendAnsweredByLibrary);

}  // namespace

BENCHMARK_MAIN();
