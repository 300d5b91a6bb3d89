// The LAN server under load: a 500 ms tick of a running 12-seat game with 12 loopback clients (the sends
// included) beside the local build's heartbeat of the same game, and clock records per second from 12
// clients beside the local intake. Aims: the tick 1,000 times under 500 ms; 20,000 records per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lanserver/lan_server.h"
#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "localserver/library/local_server.h"
#include "localserver/protocol/game_records.h"
#include "localserver/protocol/message_dispatch.h"
#include "net/record_framing.h"
#include "platform/clock.h"
#include "ratio_reporter.h"
#include "testing/loopback_client.h"
#include "world_fixture.h"

using namespace localserver;

namespace {

namespace fs = std::filesystem;

constexpr int kSeats = 12;
constexpr uint32_t kTickMilliseconds = 500;
// Each BM_LanRecords and BM_LocalRecords iteration handles 12 * 100 = 1,200 clock records.
constexpr int kRecordsPerClient = 100;

// The benchmark's scratch folder with the 12-seat world, the working directory while it lives.
class cScratch {
 public:
  // A folder named by the process id, so parallel processes do not share one; the world is written
  // into it because it becomes the working directory first.
  cScratch() : previous_(fs::current_path()) {
    folder_ = fs::temp_directory_path() / ("bench_lan_server_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
    world_test::WorldLayout layout;
    layout.seats = kSeats;
    layout.timeIndex = 7;
    world_test::WriteWorld("lan12", layout);
  }
  ~cScratch() {
    // The old working directory is restored before the folder is removed, so the process never
    // stays in a deleted folder.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

 private:
  fs::path previous_;
  fs::path folder_;
};

// A loopback client that counts and keeps the records it receives.
class cClient {
 public:
  explicit cClient(uint16_t port) : socket_(port) {}

  template <class Record>
  void Send(const Record& record, int copies = 1) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < copies; ++i) {
      const size_t at = bytes.size();
      bytes.resize(at + net::kFrameHeaderSize + sizeof(Record));
      net::WriteFrameHeader(bytes.data() + at, Record::kKind);
      std::memcpy(bytes.data() + at + net::kFrameHeaderSize, &record, sizeof(Record));
    }
    socket_.SendAll(bytes.data(), bytes.size());
  }
  // Reads what has arrived; the records keep their bytes when keep is set.
  void Read(bool keep) {
    uint8_t buffer[8192];
    for (;;) {
      // Stops when Receive returns zero or less; the decoder is one member kept across calls, and
      // each chunk is fed to it with Keep or Count as the handler.
      const ssize_t n = socket_.Receive(buffer, sizeof(buffer));
      if (n <= 0) return;
      decoder_.Feed(buffer, static_cast<size_t>(n), keep ? &cClient::Keep : &cClient::Count, this);
    }
  }

  size_t count = 0;
  std::vector<std::vector<uint8_t>> kept;

 private:
  static bool Count(void* context, uint16_t, uint8_t*) {
    ++static_cast<cClient*>(context)->count;
    return true;
  }
  static bool Keep(void* context, uint16_t kind, uint8_t* record) {
    auto* client = static_cast<cClient*>(context);
    ++client->count;
    // The second argument is taken as the number of bytes to copy, so a kept record's size is that
    // value.
    client->kept.emplace_back(record, record + kind);
    return true;
  }

  testing_support::cLoopbackClient socket_;
  net::cFrameDecoder decoder_{65535};
};

// A LAN server with 12 players seated in a room on "lan12", started and running.
class cLanGame {
 public:
  // Port 0 is passed to the server and the clients connect to the port it reports. Client 0
  // creates the game on lan12, each client then joins, takes its seat and marks ready in turn,
  // client 0 sends the rules and the start, and every step is followed by Turn so the server has
  // handled it before the next.
  cLanGame() : server_(0) {
    for (int i = 0; i < kSeats; ++i) clients_.push_back(std::make_unique<cClient>(server_.ListeningPort()));
    Turn();
    sCreateGame create{};
    create.Version = lanserver::gClientVersion;
    std::snprintf(create.MapName, sizeof(create.MapName), "lan12");
    clients_[0]->Send(create);
    Turn();
    for (int i = 0; i < kSeats; ++i) {
      sJoinGame join{};
      join.Version = lanserver::gClientVersion;
      clients_[i]->Send(join);
      Turn();
      sSeatInfo seat{};
      seat.SubCode = 1;
      seat.Seat = static_cast<uint8_t>(i);
      // Seat 0 is the host and the others team leaders, each seat with its own team, character and
      // colour equal to its index.
      seat.State = static_cast<int8_t>(i == 0 ? kSeatHost : kSeatTeamLeader);
      seat.Team = static_cast<int8_t>(i);
      seat.Character = static_cast<int8_t>(i);
      seat.Colour = static_cast<int8_t>(i);
      clients_[i]->Send(seat);
      sRoomCommand ready{};
      ready.SubCode = 50;
      ready.Seat = static_cast<uint8_t>(i);
      clients_[i]->Send(ready);
      Turn();
    }
    // The local game's rules: no time limit.
    sRoomRules rules{};
    rules.Flag = 1;
    rules.TimeLimitIndex = 7;
    rules.StartCash = 200000;
    clients_[0]->Send(rules);
    Turn();
    sRoomCommand start{};
    start.SubCode = 3;
    clients_[0]->Send(start);
    Turn();
    // At most 10 beats of 500 ms: each keeps what the clients receive and answers every one-byte
    // record holding a seat number with a sReadyMark for that seat; if the game still is not
    // running after them, Running is false and each benchmark skips.
    for (int beat = 0; beat < 10 && gGameState && gGameState->Mode != kModeRunning; ++beat) {
      clock_.Advance(kTickMilliseconds);
      Turn(true);
      for (auto& client : clients_) {
        for (const auto& record : client->kept)
          if (record.size() == 1 && record[0] < kSeats) client->Send(sReadyMark{record[0]});
        client->kept.clear();
      }
      Turn();
    }
  }

  bool Running() const { return gGameState && gGameState->Mode == kModeRunning; }

  // Server turns until nothing more comes, reading every client.
  void Turn(bool keep = false) {
    const timeval zero{};
    // Exactly four rounds of a server turn followed by reading every client, with a zeroed timeval
    // passed to the turn.
    for (int i = 0; i < 4; ++i) {
      server_.Manager().Turn(&zero);
      for (auto& client : clients_) client->Read(keep);
    }
  }

  size_t Received() const {
    size_t total = 0;
    for (const auto& client : clients_) total += client->count;
    return total;
  }

  platform::VirtualClock& Clock() { return clock_; }
  lanserver::cLanServer& Server() { return server_; }
  std::vector<std::unique_ptr<cClient>>& Clients() { return clients_; }

 private:
  platform::VirtualClock clock_{100000};
  lanserver::cLanServer server_;
  std::vector<std::unique_ptr<cClient>> clients_;
};

void BM_LanTick(benchmark::State& state) {
  cScratch scratch;
  cLanGame game;
  if (!game.Running()) {
    state.SkipWithError("the LAN game did not start");
    return;
  }
  // Setup runs before the loop; each iteration advances the virtual clock by one 500 ms tick and
  // runs one Turn, so the server's sends and the clients' reads are inside the measured time.
  for (auto _ : state) {
    game.Clock().Advance(kTickMilliseconds);
    game.Turn();
  }
  if (!game.Running()) state.SkipWithError("the LAN game ended during the run");
}
BENCHMARK(BM_LanTick)->Unit(benchmark::kMicrosecond);

// The local build: the local player and eleven computer players on the same map, no transport reply work.
void BM_LocalTick(benchmark::State& state) {
  cScratch scratch;
  platform::VirtualClock clock(100000);
  cLocalServer local([](uint32_t, const void*) {});
  gServerTransport = &local;
  gNetworkMode = 0;
  if (!world_test::StartRoomGame("lan12", kSeats - 1, 7)) {
    state.SkipWithError("the local game did not start");
  } else {
    for (auto _ : state) {
      clock.Advance(kTickMilliseconds);
      ServerHeartBeat();
    }
    if (!gGameState || gGameState->Mode != kModeRunning)
      state.SkipWithError("the local game ended during the run");
  }
  // This cleanup runs whether or not the game started, and clears the global transport before the
  // local server it points at goes out of scope.
  DestroyGameState();
  gServerTransport = nullptr;
}
BENCHMARK(BM_LocalTick)->Unit(benchmark::kMicrosecond);

void BM_LanRecords(benchmark::State& state) {
  cScratch scratch;
  cLanGame game;
  if (!game.Running()) {
    state.SkipWithError("the LAN game did not start");
    return;
  }
  sClockSync sync{};
  sync.SyncCode = 180;
  const size_t records = static_cast<size_t>(kSeats) * kRecordsPerClient;
  for (auto _ : state) {
    // Each iteration ends once the clients together have received at least 1,200 more records than
    // before it, turning the server as often as that takes.
    const size_t expected = game.Received() + records;
    for (auto& client : game.Clients()) client->Send(sync, kRecordsPerClient);
    while (game.Received() < expected) game.Turn();
  }
  // Items processed make the benchmark report a rate, which PrintRatios reads for BM_LanRecords
  // and BM_LocalRecords.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(records));
}
BENCHMARK(BM_LanRecords)->Unit(benchmark::kMicrosecond);

void BM_LocalRecords(benchmark::State& state) {
  cScratch scratch;
  platform::VirtualClock clock(100000);
  cLocalServer local([](uint32_t, const void*) {});
  gServerTransport = &local;
  gNetworkMode = 0;
  if (!world_test::StartRoomGame("lan12", kSeats - 1, 7)) {
    state.SkipWithError("the local game did not start");
  } else {
    sClockSync sync{};
    const size_t records = static_cast<size_t>(kSeats) * kRecordsPerClient;
    for (auto _ : state) {
      for (size_t i = 0; i < records; ++i) {
        // The handler gets a writable pointer, so each call gets its own copy of the zeroed
        // record.
        sClockSync copy = sync;
        local.HandleClientMessage(sClockSync::kKind, reinterpret_cast<uint8_t*>(&copy));
      }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(records));
  }
  DestroyGameState();
  gServerTransport = nullptr;
}
BENCHMARK(BM_LocalRecords)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench_support::cRatioReporter& reporter) {
  // Each reporter lookup is tested before use, so a line is printed only for benchmarks that have
  // results.
  if (const auto tick = reporter.Seconds("BM_LanTick")) {
    // Ticks that fit in 500 ms: with a tick of 250 microseconds, 0.5 / 0.00025 = 2,000.
    std::printf("\nLAN tick: %.0f times under the 500 ms between ticks (aim: 1000)\n",
                kTickMilliseconds / 1000.0 / *tick);
    if (const auto ratio = reporter.TimeRatio("BM_LanTick", "BM_LocalTick"))
      std::printf("LAN tick: %.2f times the local heartbeat's time\n", *ratio);
  }
  if (const auto rate = reporter.Rate("BM_LanRecords")) {
    std::printf("LAN records: %.0f per second (aim: 20000)\n", *rate);
    if (const auto ratio = reporter.RateRatio("BM_LanRecords", "BM_LocalRecords"))
      std::printf("LAN records: %.3f times the local intake's rate\n", *ratio);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, &PrintRatios);
}
