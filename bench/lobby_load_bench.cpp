// The lobby server under a bounded load: the built lobby_server program on loopback, 200 clients of the
// game's lobby library that each make an account, log in, chat in the channel, every tenth creates a game
// (so each client's game list fills), and log out. Reports the server's own time per request (from its
// closing line) and its peak resident memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "net/lobby_protocol.h"
#include "testing/lobby_test_client.h"
#include "tools/lobby_server/server_process.h"

namespace {

constexpr int kClients = 200;
constexpr const char* kServerProgram = ZANDOR_BINARY_DIR "/tools/lobby_server/lobby_server";

// One player: connects, makes the account, chats once, lists the games, logs out.
class cPlayer final : public testing_support::cLobbyTestClient {
 public:
  explicit cPlayer(int index) : cLobbyTestClient("p" + std::to_string(index), "secret"), index_(index) {}
  bool Done() const { return done_; }
  int Games() const { return games_; }
  bool Failed() const { return failed_; }

  void OnConnectFailed() override { Fail(); }
  void OnDisonnected() override {
    if (!done_) Fail();
  }
  void OnCheckVersionFailed(uint16_t, int32_t, const char*) override { Fail(); }
  void OnNewPlayerFailed(int32_t, int32_t, const char*) override { Fail(); }
  void OnLoginFailed(uint16_t, int32_t, const char*) override { Fail(); }
  void OnLoginSucceeded(int32_t) override {
    std::string chat(1, '\0');
    chat += Line();
    chat.push_back('\0');
    Link().SendChat(static_cast<int>(chat.size()), chat.data());
    if (index_ % 10 == 0) {
      uint8_t property[net::lobby::kPropertyBytes] = {'B', 'a', 'y'};
      Link().CreateGame(("game " + Account()).c_str(), 0, 0, 4, sizeof property, property);
    }
  }
  void OnChat(int32_t, int32_t length, const uint8_t* record) override {
    // The own line came back: the work is done.
    const std::string text(reinterpret_cast<const char*>(record + 1), static_cast<size_t>(length - 2));
    if (text == Line()) {
      done_ = true;
      Link().Logout();
    }
  }
  void OnNewGame(int32_t, int32_t, const char*, uint16_t, uint16_t, int32_t, const uint8_t*) override {
    ++games_;
  }

 private:
  std::string Line() const { return Account() + ":hello from " + Account(); }
  void Fail() {
    failed_ = true;
    done_ = true;
  }
  int index_;
  bool done_ = false;
  bool failed_ = false;
  int games_ = 0;
};

// One run: every player logs in, chats, sees the games and logs out; bounded by 60 seconds.
void BM_LobbyLoad(benchmark::State& state) {
  for (auto _ : state) {
    // The lobby alone: its games are listed only; every client comes from the one loopback address.
    lobby_server::cServerProcess server(
        kServerProgram, {"--game-server", "none", "--connections-per-address", std::to_string(kClients)});
    if (server.Port() == 0) {
      state.SkipWithError("lobby_server did not start");
      return;
    }
    std::vector<std::unique_ptr<cPlayer>> players;
    for (int i = 0; i < kClients; ++i) {
      players.push_back(std::make_unique<cPlayer>(i));
      players.back()->Connect(server.Port());
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    size_t done = 0;
    while (done < players.size() && std::chrono::steady_clock::now() < deadline) {
      done = 0;
      for (auto& player : players) {
        player->Pump();
        done += player->Done() ? 1 : 0;
      }
    }
    int failed = 0, games = 0;
    for (auto& player : players) {
      failed += player->Failed() || !player->Done() ? 1 : 0;
      games += player->Games();
    }
    const long peakKb = server.StatusKb("VmHWM");
    const std::string log = server.Stop();
    const size_t last = log.rfind("lobby_server: ");
    const std::string closing = last == std::string::npos ? "" : log.substr(last);
    double perRequest = 0;
    if (const size_t at = closing.find("refused), "); at != std::string::npos)
      perRequest = std::stod(closing.substr(at + 10));
    state.counters["clients"] = kClients;
    state.counters["failed"] = failed;
    state.counters["games_seen"] = games;
    state.counters["server_us_per_request"] = perRequest;
    state.counters["server_peak_rss_kb"] = static_cast<double>(peakKb);
    std::printf("lobby load: %s", closing.c_str());
    if (failed > 0) state.SkipWithError("some clients did not finish");
  }
}
BENCHMARK(BM_LobbyLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
