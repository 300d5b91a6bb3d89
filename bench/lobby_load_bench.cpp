// The lobby server under a bounded load: the built lobby_server program on loopback, 200 clients of the
// game's lobby library that each make an account, log in, chat in the channel, every tenth creates a game
// (so each client's game list fills), and log out. Reports the server's own time per request (from its
// closing line) and its peak resident memory. Then, with passwords at the cost they have in play: another
// player's answer while peers of eight addresses flood wrong log-ins, and the answer to a wrong log-in for a
// real account and for a missing one. Last, a real player's version answer and log-in, and the server's peak
// memory, under each attack from many loopback addresses that the server is built to hold (floods of
// accounts and checks, and floods of valid, cheap requests), beside the plain figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/lobby_protocol.h"
#include "testing/lobby_test_client.h"
#include "tools/lobby_server/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::AccountRequest;
using testing_support::cRawPeer;
using testing_support::VersionRequest;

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
        kServerProgram, {"--game-server", "none", "--connections-per-address", std::to_string(kClients),
                         "--new-accounts-per-hour", std::to_string(kClients)});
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

// Waits for the peer's next record of the code; the time it took, or a negative time after 60 seconds.
double AnswerSeconds(cRawPeer& peer, uint8_t code, Clock::time_point asked) {
  const auto deadline = asked + std::chrono::seconds(60);
  size_t seen = peer.Records.size();
  while (Clock::now() < deadline && peer.Read(10)) {
    for (; seen < peer.Records.size(); ++seen) {
      if (peer.Records[seen][0] == code) return std::chrono::duration<double>(Clock::now() - asked).count();
    }
  }
  return -1;
}

// Another player's version check, every 50 ms, while eight peers of their own addresses each pipeline 25
// wrong log-ins; the time of each answer.
void BM_LobbyAnswerDuringLogInFlood(benchmark::State& state) {
  lobby_server::cServerProcess server(kServerProgram,
                                      {"--game-server", "none", "--hash-cost", "interactive"});
  if (server.Port() == 0) {
    state.SkipWithError("lobby_server did not start");
    return;
  }
  std::vector<std::unique_ptr<cRawPeer>> flooders;
  for (int i = 0; i < 8; ++i) {
    flooders.push_back(
        std::make_unique<cRawPeer>(server.Port(), ("127.0.0." + std::to_string(10 + i)).c_str()));
    flooders.back()->Send(VersionRequest());
    for (int n = 0; n < 25; ++n)
      flooders.back()->Send(AccountRequest(net::lobby::kLogin, "Target" + std::to_string(i), "wrong"));
  }
  cRawPeer other(server.Port(), "127.0.0.2");
  double longest = 0;
  for (auto _ : state) {
    const auto asked = Clock::now();
    other.Send(VersionRequest());
    const double seconds = AnswerSeconds(other, net::lobby::kVersionAnswer, asked);
    if (seconds < 0) {
      state.SkipWithError("no answer");
      break;
    }
    state.SetIterationTime(seconds);
    longest = std::max(longest, seconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  state.counters["longest_answer_ms"] = longest * 1000;
}
BENCHMARK(BM_LobbyAnswerDuringLogInFlood)->Iterations(40)->Unit(benchmark::kMillisecond)->UseManualTime();

// A wrong log-in from an address of its own, for a real account (1) or a missing one (0): the time to its
// answer.
void BM_LobbyWrongLogInAnswer(benchmark::State& state) {
  const bool real = state.range(0) == 1;
  lobby_server::cServerProcess server(
      kServerProgram, {"--game-server", "none", "--hash-cost", "interactive", "--login-delay", "0"});
  if (server.Port() == 0) {
    state.SkipWithError("lobby_server did not start");
    return;
  }
  cRawPeer maker(server.Port(), "127.0.0.2");
  maker.Send(VersionRequest());
  maker.Send(AccountRequest(net::lobby::kNewPlayer, "Real", "right"));
  if (AnswerSeconds(maker, net::lobby::kLoginAnswer, Clock::now()) < 0) {
    state.SkipWithError("no account");
    return;
  }
  int tries = 0;
  for (auto _ : state) {
    cRawPeer peer(server.Port(), ("127.0.3." + std::to_string(++tries)).c_str());
    peer.Send(VersionRequest());
    AnswerSeconds(peer, net::lobby::kVersionAnswer, Clock::now());
    const auto asked = Clock::now();
    peer.Send(AccountRequest(net::lobby::kLogin, real ? "Real" : "Nobody" + std::to_string(tries), "wrong"));
    const double seconds = AnswerSeconds(peer, net::lobby::kLoginAnswer, asked);
    if (seconds < 0) {
      state.SkipWithError("no answer");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
// Fewer tries than an account's failures before its time-out.
BENCHMARK(BM_LobbyWrongLogInAnswer)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The attacks a real player is timed under (BM_LobbyPlayerUnderSiege's argument).
enum eSiege {
  kPlain,
  kIdlePlayers,
  kPipelinedChecks,
  kStrangersWrongPasswords,
  kMassCreations,
  kServerLists,
  kMapDownloads,
  kChat,
  kIdleAddresses,
  kGuessedAccount,
  kGamePlaces,
  kLogInLoops,
  kConnectionChurn,
  kChatPastBound,
  kSiegeCount
};
const char* const kSiegeNames[kSiegeCount] = {
    "plain",
    "600 idle players from 40 addresses",
    "16 addresses x 4 connections x 16 log-ins",
    "10 wrong passwords from one address",
    "200 creations from one address",
    "1600 connections from 100 addresses pipelining server lists, never reading",
    "160 players from 10 addresses pipelining map downloads, never reading",
    "16 players from 4 addresses pipelining chat lines",
    "4096 addresses holding one idle connection each",
    "40 addresses guessing the player's password",
    "105 accounts from 7 addresses making a game each",
    "40 addresses logging in to their own accounts in a loop; the player from an address new to him",
    "4096 addresses holding one idle connection each, and fresh addresses connecting as fast as they can",
    "48 reading players chatting at their quota while 160 pipeline map downloads past --answer-memory 1"};
// The readers of kChatPastBound come after its 160 downloaders.
constexpr size_t kDownloaders = 160;
// The map the downloads ask for: about 20 KB.
constexpr size_t kMapBytes = 20000;

// "127.0.<net>.<host>".
std::string Address(int net, int host) {
  return "127.0." + std::to_string(net) + "." + std::to_string(host);
}

// A peer at the address, version checked, that sends the account requests.
std::unique_ptr<cRawPeer> AccountPeer(uint16_t port, const std::string& from, uint8_t code,
                                      const std::vector<std::string>& names, const std::string& password) {
  auto peer = std::make_unique<cRawPeer>(port, from.c_str());
  peer->Send(VersionRequest());
  for (const std::string& name : names) peer->Send(AccountRequest(code, name, password));
  return peer;
}

// The account answers a peer has read, and of them those that made an account.
int AccountAnswers(const cRawPeer& peer, int* made = nullptr) {
  int answers = 0;
  for (const auto& record : peer.Records) {
    if (record[0] != net::lobby::kNewPlayerAnswer && record[0] != net::lobby::kLoginAnswer) continue;
    ++answers;
    if (made && record[0] == net::lobby::kNewPlayerAnswer && record[1] == 1) ++*made;
  }
  return answers;
}

// Reads until each peer has had this many account answers (or was closed), for at most 60 seconds.
void AwaitAccountAnswers(std::vector<std::unique_ptr<cRawPeer>>& peers, int answers) {
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  for (auto& peer : peers) {
    while (AccountAnswers(*peer) < answers && Clock::now() < deadline && peer->Read(10)) {
    }
  }
}

// A record of a code alone (a server list's request).
std::vector<uint8_t> CodeRequest(uint8_t code) {
  return {code};
}

// The game's request for a map's download (a game message of 55 bytes).
std::vector<uint8_t> MapDownloadRequest(const std::string& map) {
  std::vector<uint8_t> request(1 + 2 + 55, 0);
  request[0] = net::lobby::kSendGameMessage;
  request[1] = 55;
  request[3] = 2;  // a download
  std::memcpy(request.data() + 4, map.data(), map.size());
  return request;
}

// A chat line as the game's library sends it: the head (the id is the server's to fill), the style,
// "name:text" and its zero.
std::vector<uint8_t> ChatRequest(const std::string& name, const std::string& text) {
  std::vector<uint8_t> request(sizeof(net::lobby::sChatHead) + 1, 0);
  request[0] = net::lobby::kSendChat;
  const std::string line = name + ":" + text;
  request.insert(request.end(), line.begin(), line.end());
  request.push_back(0);
  return request;
}

// Peers at the addresses, each logged in to an account of its own and then sending the records together.
void LoggedInFlood(uint16_t port, int addresses, int each, const std::string& stem,
                   const std::function<std::vector<uint8_t>(const std::string&)>& record, int records,
                   std::vector<std::unique_ptr<cRawPeer>>* attack) {
  std::vector<std::unique_ptr<cRawPeer>> peers;
  std::vector<std::string> names;
  for (int a = 0; a < addresses; ++a) {
    for (int i = 0; i < each; ++i) {
      names.push_back(stem + std::to_string(a) + "x" + std::to_string(i));
      peers.push_back(
          AccountPeer(port, Address(8 + a / 250, a % 250 + 1), net::lobby::kNewPlayer, {names.back()}, "pw"));
    }
  }
  AwaitAccountAnswers(peers, 1);
  for (size_t p = 0; p < peers.size(); ++p) {
    std::vector<std::vector<uint8_t>> flood(static_cast<size_t>(records), record(names[p]));
    peers[p]->Send(flood);
    attack->push_back(std::move(peers[p]));
  }
}

// The attack, made before the player's requests; the time it took to make.
double Besiege(eSiege siege, uint16_t port, std::vector<std::unique_ptr<cRawPeer>>* attack, int* made) {
  const auto started = Clock::now();
  switch (siege) {
    case kServerLists: {
      const std::vector<std::vector<uint8_t>> flood(20000, CodeRequest(net::lobby::kGetServerList));
      for (int a = 0; a < 100; ++a) {
        for (int i = 0; i < 16; ++i) {
          attack->push_back(std::make_unique<cRawPeer>(port, Address(20 + a / 250, a % 250 + 1).c_str()));
          attack->back()->Send(flood);
        }
      }
      std::this_thread::sleep_for(std::chrono::seconds(5));
      break;
    }
    case kMapDownloads:
      LoggedInFlood(
          port, 10, 16, "m", [](const std::string&) { return MapDownloadRequest("bay"); }, 2000, attack);
      std::this_thread::sleep_for(std::chrono::seconds(5));
      break;
    case kChat:
      LoggedInFlood(
          port, 4, 4, "c", [](const std::string& name) { return ChatRequest(name, std::string(150, 'x')); },
          5000, attack);
      std::this_thread::sleep_for(std::chrono::seconds(5));
      break;
    case kChatPastBound:
      LoggedInFlood(
          port, 10, 16, "m", [](const std::string&) { return MapDownloadRequest("bay"); }, 2000, attack);
      LoggedInFlood(
          port, 3, 16, "r", [](const std::string& name) { return ChatRequest(name, std::string(100, 'x')); }, 10,
          attack);
      break;
    case kGuessedAccount:
      for (int a = 0; a < 40; ++a) {
        std::vector<std::string> tries(10, "Real");
        attack->push_back(AccountPeer(port, Address(60, a + 1), net::lobby::kLogin, tries, "wrong"));
      }
      std::this_thread::sleep_for(std::chrono::seconds(5));
      break;
    case kGamePlaces:
      for (int a = 0; a < 7; ++a) {
        for (int i = 0; i < 15; ++i) {
          const std::string name = "h" + std::to_string(a) + "x" + std::to_string(i);
          attack->push_back(AccountPeer(port, Address(70, a + 1), net::lobby::kNewPlayer, {name}, "pw"));
          net::lobby::sCreateGameRequest create{};
          create.Code = net::lobby::kCreateGame;
          std::memcpy(create.Name, name.data(), name.size());
          create.PlayerLimit = 4;
          std::memcpy(create.Property, "bay", 3);
          std::vector<uint8_t> bytes(sizeof create);
          std::memcpy(bytes.data(), &create, sizeof create);
          attack->back()->Send(bytes);
        }
      }
      AwaitAccountAnswers(*attack, 2);
      break;
    case kLogInLoops:
      for (int a = 0; a < 40; ++a)
        attack->push_back(AccountPeer(port, Address(71, a + 1), net::lobby::kNewPlayer, {"l" + std::to_string(a)}, "pw"));
      AwaitAccountAnswers(*attack, 2);
      break;
    case kConnectionChurn:
    case kIdleAddresses:
      for (int a = 0; a < 4096; ++a)
        attack->push_back(std::make_unique<cRawPeer>(port, Address(40 + a / 250, a % 250 + 1).c_str()));
      std::this_thread::sleep_for(std::chrono::seconds(2));
      break;
    case kIdlePlayers:
      for (int a = 0; a < 40; ++a) {
        for (int i = 0; i < 15; ++i)
          attack->push_back(AccountPeer(port, Address(2, a + 1), net::lobby::kNewPlayer,
                                        {"p" + std::to_string(a) + "x" + std::to_string(i)}, "pw"));
      }
      AwaitAccountAnswers(*attack, 1);
      break;
    case kPipelinedChecks:
      for (int a = 0; a < 16; ++a) {
        for (int c = 0; c < 4; ++c) {
          std::vector<std::string> names;
          for (int n = 0; n < 16; ++n) names.push_back("Nobody" + std::to_string(a * 64 + c * 16 + n));
          attack->push_back(AccountPeer(port, Address(5, a + 1), net::lobby::kLogin, names, "wrong"));
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      break;
    case kStrangersWrongPasswords:
      attack->push_back(AccountPeer(port, Address(6, 1), net::lobby::kLogin,
                                    std::vector<std::string>(10, "Real"), "wrong"));
      AwaitAccountAnswers(*attack, 10);
      break;
    case kMassCreations:
      for (int first = 0; first < 200; first += 16) {
        std::vector<std::unique_ptr<cRawPeer>> wave;
        for (int i = first; i < std::min(first + 16, 200); ++i)
          wave.push_back(
              AccountPeer(port, Address(7, 1), net::lobby::kNewPlayer, {"Made" + std::to_string(i)}, "pw"));
        AwaitAccountAnswers(wave, 1);
        for (const auto& peer : wave) AccountAnswers(*peer, made);
        wave.clear();
        // The server takes the wave's leaving before the next one comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      break;
    default:
      break;
  }
  return std::chrono::duration<double>(Clock::now() - started).count();
}

// What goes on while the player is timed: the loops log out and in again after each answer; the churn
// connects from fresh addresses as fast as it can; the chatters read. The connections it made, or the readers
// it found cut.
int KeepUp(eSiege siege, uint16_t port, std::vector<std::unique_ptr<cRawPeer>>& attack, const std::atomic<bool>& stop) {
  std::vector<int> answers(attack.size(), 2);
  std::vector<bool> gone(attack.size(), false);
  std::vector<std::unique_ptr<cRawPeer>> churn;
  int connected = 0;
  while (!stop) {
    if (siege == kConnectionChurn) {
      churn.push_back(std::make_unique<cRawPeer>(port, Address(100 + connected / 250 % 150, connected % 250 + 1).c_str()));
      connected += churn.back()->Connected() ? 1 : 0;
      if (churn.size() > 1000) churn.erase(churn.begin(), churn.begin() + 500);
      continue;
    }
    if (siege == kChatPastBound) {
      for (size_t k = kDownloaders; k < attack.size(); ++k) {
        if (gone[k] || attack[k]->Read()) continue;
        gone[k] = true;
        ++connected;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    if (siege != kLogInLoops) return 0;
    for (size_t k = 0; k < attack.size(); ++k) {
      attack[k]->Read();
      const int now = AccountAnswers(*attack[k]);
      if (now == answers[k]) continue;
      answers[k] = now;
      attack[k]->Send({CodeRequest(net::lobby::kLogout), AccountRequest(net::lobby::kLogin, "l" + std::to_string(k), "pw")});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return connected;
}

// A real player at his own address: his version answer and his log-in, timed under each attack. The
// passwords cost what they do in play, but for the idle players' many new accounts.
void BM_LobbyPlayerUnderSiege(benchmark::State& state) {
  const auto siege = static_cast<eSiege>(state.range(0));
  state.SetLabel(kSiegeNames[siege]);
  std::vector<std::string> options = {"--game-server", "none"};
  const std::filesystem::path maps = std::filesystem::temp_directory_path() / "lobby_load_bench_maps";
  if (siege == kIdlePlayers || siege == kGamePlaces) {
    options.insert(options.end(), {"--new-accounts-per-hour", "15"});
  } else if (siege == kMapDownloads || siege == kChat || siege == kChatPastBound) {
    // Many accounts to make: their passwords are cheap, the player's too.
    options.insert(options.end(), {"--new-accounts-per-hour", "16"});
    if (siege == kChatPastBound) options.insert(options.end(), {"--answer-memory", "1"});
    std::filesystem::create_directories(maps);
    std::ofstream(maps / "bay.ymd", std::ios::binary) << std::string(kMapBytes, 'm');
    options.insert(options.end(), {"--maps", maps.string()});
  } else {
    options.insert(options.end(), {"--hash-cost", "interactive"});
  }
  lobby_server::cServerProcess server(kServerProgram, options);
  if (server.Port() == 0) {
    state.SkipWithError("lobby_server did not start");
    return;
  }
  const std::string home = Address(0, 3);
  {
    cRawPeer maker(server.Port(), home.c_str());
    maker.Send(VersionRequest());
    maker.Send(AccountRequest(net::lobby::kNewPlayer, "Real", "right"));
    if (AnswerSeconds(maker, net::lobby::kLoginAnswer, Clock::now()) < 0) {
      state.SkipWithError("no account");
      return;
    }
  }
  std::vector<std::unique_ptr<cRawPeer>> attack;
  int made = 0;
  const double attackSeconds = Besiege(siege, server.Port(), &attack, &made);
  if (siege == kLogInLoops) {
    for (size_t k = 0; k < attack.size(); ++k)
      attack[k]->Send({CodeRequest(net::lobby::kLogout), AccountRequest(net::lobby::kLogin, "l" + std::to_string(k), "pw")});
  }
  std::atomic<bool> stop{false};
  int churned = 0;
  const auto keptFrom = Clock::now();
  std::thread keeper([&] { churned = KeepUp(siege, server.Port(), attack, stop); });
  std::this_thread::sleep_for(std::chrono::seconds(siege == kLogInLoops || siege == kConnectionChurn || siege == kChatPastBound ? 3 : 0));
  double version = -1, login = -1;
  bool loggedIn = false;
  const std::string from = siege == kLogInLoops ? Address(72, 1) : home;
  for (auto _ : state) {
    cRawPeer player(server.Port(), from.c_str());
    auto asked = Clock::now();
    player.Send(VersionRequest());
    version = AnswerSeconds(player, net::lobby::kVersionAnswer, asked);
    asked = Clock::now();
    player.Send(AccountRequest(net::lobby::kLogin, "Real", "right"));
    login = AnswerSeconds(player, net::lobby::kLoginAnswer, asked);
    const auto answer = std::find_if(player.Records.begin(), player.Records.end(), [](const auto& record) {
      return record[0] == net::lobby::kLoginAnswer;
    });
    loggedIn = answer != player.Records.end() && (*answer)[1] == 1;
    state.SetIterationTime(std::max(version, 0.0) + std::max(login, 0.0));
  }
  stop = true;
  keeper.join();
  if (siege == kConnectionChurn)
    state.counters["connections_per_s"] = churned / std::chrono::duration<double>(Clock::now() - keptFrom).count();
  if (siege == kChatPastBound) state.counters["readers_cut"] = churned;
  state.counters["version_answer_ms"] = version * 1000;
  state.counters["login_ms"] = login * 1000;
  state.counters["logged_in"] = loggedIn ? 1 : 0;
  state.counters["attack_s"] = attackSeconds;
  if (siege == kMassCreations) state.counters["accounts_made"] = made;
  state.counters["server_peak_rss_kb"] = static_cast<double>(server.StatusKb("VmHWM"));
  std::filesystem::remove_all(maps);
  if (version < 0 || login < 0) state.SkipWithError("the player was not answered in 60 s");
  if (!loggedIn) state.SkipWithError("the player was refused");
}
BENCHMARK(BM_LobbyPlayerUnderSiege)
    ->DenseRange(kPlain, kChatPastBound)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
