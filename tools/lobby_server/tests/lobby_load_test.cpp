// The lobby server under floods of valid, cheap requests from many loopback addresses: requests taken as
// work a few at a time, answers left unread holding no more memory, chat at a player's rate and dropped for a
// slow reader, room for newcomers however many addresses sit idle, game processes started at a rate, and an
// account's owner logging in while others guess its password.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/lobby_protocol.h"
#include "net/md5_digest.h"
#include "tools/lobby_server/tests/lobby_fixture.h"

namespace lobby_test {
namespace {

namespace fs = std::filesystem;
using namespace net::lobby;
using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

// "127.0.<net>.<host>": one address per machine of the attack.
std::string Address(int net, int host) {
  return "127.0." + std::to_string(net) + "." + std::to_string(host);
}

std::vector<uint8_t> CodeRequest(uint8_t code) {
  return {code};
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class LobbyLoadTest : public cLobbyTest {
 protected:
  // A peer at the address that sends the records together.
  std::unique_ptr<cRawPeer> Peer(const std::string& from, const std::vector<std::vector<uint8_t>>& records) {
    auto peer = std::make_unique<cRawPeer>(port_, from.c_str());
    EXPECT_TRUE(peer->Connected()) << from;
    if (!records.empty()) peer->Send(records);
    return peer;
  }
  // A peer at the address, logged in to a new account.
  std::unique_ptr<cRawPeer> Player(const std::string& from, const std::string& name) {
    auto peer = Peer(from, {VersionRequest(), AccountRequest(kNewPlayer, name, "pw")});
    EXPECT_TRUE(Until([&] {
      peer->Read();
      return !AccountRefusals(*peer).empty();
    }));
    // The new account's answer, then its log-in's.
    EXPECT_EQ(AccountRefusals(*peer), std::vector<uint16_t>(2, kRefusedNone)) << name;
    return peer;
  }
  // The time to a new peer's version answer at the address; negative when none came in 60 s.
  double VersionSeconds(const std::string& from) {
    const auto asked = Clock::now();
    auto probe = Peer(from, {VersionRequest()});
    if (!Until([&] { return probe->Read() && !probe->Records.empty(); }, seconds(60))) return -1;
    return SecondsSince(asked);
  }
};

// Peers at several addresses pipeline server lists (no account needed, a long list for a 3-byte request) and
// never read. Each is read only a few requests a turn and not at all while its answers wait: the lobby holds
// a small share for each and a bounded whole for all, answers a newcomer meanwhile and cuts none for it.
struct sFloodCase {
  const char* what;
  std::vector<std::string> options;
  int addresses, each;
  // Bytes of answers held for all of them together: each one's share, or the whole's mark and half again
  // past which a connection that does not read is cut, with a turn's answers of those that had none waiting.
  uint32_t mostHeld;
  bool allStay;  // every flooder is still connected (not cut past the whole's bound)
};
// One turn's answers of a connection: a few long server lists.
constexpr uint32_t kTurnAnswers = lobby_server::kRequestsPerTurn * 3000;
constexpr uint32_t kShareMost = lobby_server::kPauseReadingAtBytes + kTurnAnswers;

class LobbyFloodTest : public LobbyLoadTest, public ::testing::WithParamInterface<sFloodCase> {};

TEST_P(LobbyFloodTest, PipelinedRequestsLeftUnreadHoldABoundedShare) {
  const sFloodCase& c = GetParam();
  const fs::path list = fs::temp_directory_path() / ("lobby_load_list_" + std::to_string(::getpid()));
  {
    std::ofstream file(list);
    for (int i = 0; i < static_cast<int>(kServerListMax); ++i)
      file << "Server_" << i << " 127.0.0.1 " << 20000 + i << " 1\n";
  }
  StartServer("", list.string(), c.options);
  fs::remove(list);
  constexpr size_t kRequests = 20000;
  const std::vector<std::vector<uint8_t>> flood(kRequests, CodeRequest(kGetServerList));
  std::vector<std::unique_ptr<cRawPeer>> flooders;
  for (int a = 0; a < c.addresses; ++a) {
    for (int i = 0; i < c.each; ++i) flooders.push_back(Peer(Address(20, a + 1), flood));
  }
  const size_t connections = flooders.size();
  ASSERT_TRUE(Until([&] { return server_.Stats().Requests >= connections * 20; }, seconds(60)));
  const double probe = VersionSeconds(Address(21, 1));
  EXPECT_GE(probe, 0);
  Settle();
  const TraxelUsage usage = server_.NetworkUsage();
  EXPECT_LE(usage.PeakTotalQueuedBytes, c.mostHeld);
  EXPECT_LE(usage.PeakQueuedBytes, kShareMost);
  // The flood is held back, not served: most of it is still unread.
  EXPECT_LT(server_.Stats().Requests, connections * kRequests / 2);
  if (c.allStay) {
    EXPECT_EQ(server_.OpenCount(), connections);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Floods, LobbyFloodTest,
    ::testing::Values(sFloodCase{"EachConnectionsShare", {}, 4, 4, 16 * kShareMost, true},
                      sFloodCase{"TheLobbysWhole", {"--answer-memory", "1"}, 8, 16, 3u << 20, false}),
    [](const ::testing::TestParamInfo<sFloodCase>& param) { return param.param.what; });

// Chat lines of one account reaching a member who reads them (the sender's style byte after the head).
size_t LinesFrom(const cRawPeer& member, int32_t sender) {
  size_t lines = 0;
  for (const auto& record : member.Records) {
    if (record.size() < sizeof(sChatHead) || record[0] != kChat) continue;
    int32_t id = 0;
    std::memcpy(&id, record.data() + 1, sizeof id);
    lines += id == sender ? 1 : 0;
  }
  return lines;
}

// One account pipelines chat: its channel gets it at a player's typing rate, the rest is dropped, and
// neither the sender nor the members are cut.
TEST_F(LobbyLoadTest, OneAccountsChatReachesTheChannelAtATypingRate) {
  StartServer();
  auto member = Player(Address(30, 1), "Member");
  auto flooder = LogIn("Flood", "pw", true);
  ASSERT_TRUE(flooder->Sink.Has("OnLoginSucceeded 2"));
  const auto started = Clock::now();
  for (int i = 0; i < 400; ++i) {
    const std::vector<uint8_t> chat = ChatRecord(0, "Flood:line " + std::to_string(i));
    flooder->Link->SendChat(static_cast<int>(chat.size()), chat.data());
  }
  ASSERT_TRUE(Until([&] { return flooder->Sink.Count("OnChat") > 0; }));
  Settle();
  member->Read();
  const double elapsed = SecondsSince(started);
  const uint32_t share = lobby_server::sSettings{}.ChatLines;
  const auto windows =
      static_cast<size_t>(elapsed / std::chrono::duration<double>(lobby_server::kChatWindow).count()) + 1;
  EXPECT_GE(LinesFrom(*member, 2), share);
  EXPECT_LE(LinesFrom(*member, 2), share * windows);
  EXPECT_EQ(server_.OpenCount(), 2u);
}

// Chat unlimited, a member that never reads: once it holds its share unsent it misses lines instead of
// being cut for another's flood, and what it holds stays below that share.
TEST_F(LobbyLoadTest, ASlowReaderMissesChatLinesRatherThanBeingCut) {
  StartServer("", "", {"--chat-lines", "1000000"});
  auto member = Player(Address(31, 1), "Member");
  auto flooder = Player(Address(31, 2), "Flood");
  // The head (the id is the lobby's to fill), the style, "name:text" and its zero.
  std::vector<uint8_t> chat(sizeof(sChatHead), 0);
  chat[0] = kSendChat;
  const std::vector<uint8_t> line = ChatRecord(0, "Flood:" + std::string(100, 'x'));
  chat.insert(chat.end(), line.begin(), line.end());
  // More than the sockets' own buffers take.
  constexpr size_t kLines = 60000, kBatch = 500;
  const std::vector<std::vector<uint8_t>> batch(kBatch, chat);
  size_t echoed = 0;
  for (size_t sent = 0; sent < kLines; sent += kBatch) {
    flooder->Send(batch);
    // The flooder reads its own lines back.
    ASSERT_TRUE(Until(
        [&] {
          flooder->Read();
          echoed += LinesFrom(*flooder, 2);
          flooder->Records.clear();
          return echoed >= sent + kBatch;
        },
        seconds(60)))
        << sent;
  }
  const TraxelUsage usage = server_.NetworkUsage();
  EXPECT_GT(usage.DroppedRecords, 0u);
  EXPECT_LE(usage.PeakQueuedBytes, lobby_server::kChatDropAtBytes + (64u << 10));
  EXPECT_EQ(server_.OpenCount(), 2u);
  // Once it reads it is still there and served.
  Until([&] { return !member->Read(1) || LinesFrom(*member, 2) > 0; });
  EXPECT_GT(LinesFrom(*member, 2), 0u);
  EXPECT_TRUE(member->Read());
}

// Every place taken by one idle connection from each of many addresses: a newcomer takes the place of the
// oldest, whatever its address, and is answered; the next newcomer takes the next oldest.
TEST_F(LobbyLoadTest, ANewcomerTakesThePlaceOfTheOldestIdleConnection) {
  constexpr int kPlaces = 32;
  StartServer("", "", {"--max-connections", std::to_string(kPlaces)});
  std::vector<std::unique_ptr<cRawPeer>> idle;
  for (int a = 0; a < kPlaces; ++a) {
    idle.push_back(Peer(Address(32, a + 1), {}));
    ASSERT_TRUE(Until([&] { return server_.OpenCount() == idle.size(); }));
  }
  for (int newcomer = 1; newcomer <= 2; ++newcomer) {
    SCOPED_TRACE(newcomer);
    auto peer = Peer(Address(33, newcomer), {VersionRequest()});
    EXPECT_TRUE(Until([&] { return !peer->Read() || !peer->Records.empty(); }));
    EXPECT_EQ(peer->Codes(), std::vector<uint8_t>{kVersionAnswer});
    for (int i = 0; i < kPlaces; ++i) {
      if (i < newcomer) {
        EXPECT_TRUE(Until([&] { return !idle[i]->Read(); })) << i;
      } else {
        EXPECT_TRUE(idle[i]->Read()) << i;
      }
    }
  }
}

// Game processes started by one account, and from one address, are counted over a minute: past either
// share a creation is refused as the server being busy (which the game tells in a message), without a
// process; another address still makes its games.
TEST_F(LobbyLoadTest, GameProcessesAreStartedAtARatePerAccountAndPerAddress) {
  const fs::path folder = fs::temp_directory_path() / ("lobby_load_games_" + std::to_string(::getpid()));
  fs::create_directories(folder / "MapData");
  const std::string map = "bay map bytes";
  std::ofstream(folder / "MapData" / "bay.ymd", std::ios::binary) << map;
  // Its processes make their rooms and wait.
  ::setenv("ZANDOR_TEST_GAME_STEP", "link", 1);
  StartServer((folder / "MapData").string(), "",
              {"--game-server", ZANDOR_BINARY_DIR "/stepped_game_server", "--games-per-account", "2",
               "--games-per-address", "3"});
  uint8_t property[kPropertyBytes] = {'b', 'a', 'y'};
  const net::sDigest digest = net::Md5(reinterpret_cast<const uint8_t*>(map.data()), map.size());
  std::copy(digest.begin(), digest.end(), property + 32);
  // Creates a game and leaves it once made; the refusal, 0 when made.
  const auto create = [&](sClient& host) -> int32_t {
    const size_t made = host.Sink.Count("OnCreateGameSucceeded");
    const size_t refused = host.Sink.Count("OnCreateGameFailed");
    host.Link->CreateGame("Game", 0, 0, 4, sizeof property, property);
    EXPECT_TRUE(Until(
        [&] {
          return host.Sink.Count("OnCreateGameSucceeded") > made ||
                 host.Sink.Count("OnCreateGameFailed") > refused;
        },
        seconds(30)));
    if (host.Sink.Count("OnCreateGameFailed") > refused) {
      const std::string& last = host.Sink.Events.back();
      return std::stoi(last.substr(last.find(' ') + 1));
    }
    host.Link->LeaveGame();
    EXPECT_TRUE(Until([&] { return server_.GameCount() == 0; }));
    return 0;
  };
  auto ann = LogIn("Ann", "pw", true);
  auto bob = LogIn("Bob", "pw", true);
  EXPECT_EQ(create(*ann), 0);
  EXPECT_EQ(create(*ann), 0);
  EXPECT_EQ(create(*ann), kRefusedServerBusy);  // the account's share
  EXPECT_EQ(create(*bob), 0);
  EXPECT_EQ(create(*bob), kRefusedServerBusy);  // the address's share
  EXPECT_EQ(server_.GameCount(), 0u);

  auto away = Player(Address(34, 1), "Away");
  sCreateGameRequest request{};
  request.Code = kCreateGame;
  std::strcpy(request.Name, "Away");
  request.PlayerLimit = 4;
  std::memcpy(request.Property, property, sizeof property);
  std::vector<uint8_t> bytes(sizeof request);
  std::memcpy(bytes.data(), &request, sizeof request);
  away->Send(bytes);
  const auto answered = [&] {
    away->Read();
    for (const auto& record : away->Records)
      if (record[0] == kCreateGameAnswer) return true;
    return false;
  };
  ASSERT_TRUE(Until(answered, seconds(30)));
  for (const auto& record : away->Records) {
    if (record[0] == kCreateGameAnswer) {
      EXPECT_EQ(record[1], 1);
    }
  }
  ::unsetenv("ZANDOR_TEST_GAME_STEP");
  fs::remove_all(folder);
}

// Forty addresses guess an account's password, each pipelining its wrong tries: its owner at the address he
// logs in from is neither held up by their failures nor queued behind their checks. His log-in takes a few
// times one plain log-in, whatever the attack's size.
TEST_F(LobbyLoadTest, AnOwnersLogInIsAnsweredWhileFortyAddressesGuessHisPassword) {
  constexpr int kGuessers = 40, kTries = 10;
  StartServer("", "", {"--hash-cost", "interactive"});
  const auto logIn = [&](const std::string& from, bool create) {
    const auto asked = Clock::now();
    auto peer = Peer(from, {VersionRequest(), AccountRequest(create ? kNewPlayer : kLogin, "Bob", "right")});
    const bool answered =
        Until([&] { return !peer->Read() || !AccountRefusals(*peer).empty(); }, seconds(60));
    const double took = SecondsSince(asked);
    return answered && AccountRefusals(*peer).front() == kRefusedNone ? took : -1.0;
  };
  ASSERT_GE(logIn(Address(35, 1), true), 0);
  Settle();
  const std::string home = Address(35, 2);
  const double plain = logIn(home, false);
  ASSERT_GE(plain, 0);
  Settle();

  std::vector<std::unique_ptr<cRawPeer>> guessers;
  std::vector<std::vector<uint8_t>> tries = {VersionRequest()};
  for (int n = 0; n < kTries; ++n)
    tries.push_back(AccountRequest(kLogin, "Bob", "wrong" + std::to_string(n)));
  for (int a = 0; a < kGuessers; ++a) guessers.push_back(Peer(Address(36, a + 1), tries));
  // At once, and under way: the account's failures are many.
  for (int owner = 1; owner <= 2; ++owner) {
    SCOPED_TRACE(owner);
    if (owner == 2) {
      const uint64_t before = server_.Stats().Checks;
      ASSERT_TRUE(Until([&] { return server_.Stats().Checks >= before + kGuessers; }, seconds(120)));
    }
    const double waited = logIn(home, false);
    EXPECT_GE(waited, 0);
    EXPECT_LT(waited, 4 * plain + 1.0) << "a plain log-in takes " << plain << " s";
    std::printf("owner's log-in %.3f s, a plain one %.3f s\n", waited, plain);
  }
}

}  // namespace
}  // namespace lobby_test
