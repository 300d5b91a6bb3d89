// The lobby server under floods of valid, cheap requests from many loopback addresses: requests taken as
// work a few at a time, answers left unread holding no more memory, chat at a player's rate and dropped for a
// slow reader, room for newcomers however many addresses sit idle, game processes started at a rate, and an
// account's owner logging in while others guess its password.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "localserver/protocol/game_records.h"
#include "localserver/protocol/room_command_codes.h"
#include "net/lobby_protocol.h"
#include "net/md5_digest.h"
#include "testing/test_deadline.h"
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

template <typename Record>
std::vector<uint8_t> Bytes(const Record& record) {
  std::vector<uint8_t> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

// The map the games are made on, and a game's property as the game sends it: the map's name and the digest
// of its copy.
constexpr char kBayMap[] = "bay map bytes";
std::vector<uint8_t> BayProperty() {
  std::vector<uint8_t> property(kPropertyBytes, 0);
  std::memcpy(property.data(), "bay", 3);
  const net::sDigest digest = net::Md5(reinterpret_cast<const uint8_t*>(kBayMap), sizeof kBayMap - 1);
  std::copy(digest.begin(), digest.end(), property.begin() + 32);
  return property;
}

std::vector<uint8_t> CreateRequest(const std::string& name) {
  sCreateGameRequest request{};
  request.Code = kCreateGame;
  std::strncpy(request.Name, name.c_str(), sizeof request.Name - 1);
  request.PlayerLimit = 12;
  const std::vector<uint8_t> property = BayProperty();
  std::memcpy(request.Property, property.data(), sizeof request.Property);
  return Bytes(request);
}

std::vector<uint8_t> JoinRequest(int32_t game) {
  return Bytes(sJoinGameRequest{kJoinGame, game});
}

// The game's own record to the lobby (or from it) with its head.
std::vector<uint8_t> GameMessage(const std::vector<uint8_t>& record) {
  std::vector<uint8_t> message =
      Bytes(sGameMessageHead{kSendGameMessage, static_cast<uint16_t>(record.size())});
  message.insert(message.end(), record.begin(), record.end());
  return message;
}

// The peer's first answer of the code; nullopt while none came.
std::optional<sAnswer> AnswerOf(const cRawPeer& peer, uint8_t code) {
  for (const auto& record : peer.Records) {
    if (record.size() != sizeof(sAnswer) || record[0] != code) continue;
    sAnswer answer;
    std::memcpy(&answer, record.data(), sizeof answer);
    return answer;
  }
  return std::nullopt;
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
  // Games run by the stepped game server (at the step ZANDOR_TEST_GAME_STEP names) on the map "bay" of a
  // folder of their own.
  void StartGames(std::vector<std::string> options) {
    folder_ = fs::temp_directory_path() / ("lobby_load_games_" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "MapData");
    std::ofstream(folder_ / "MapData" / "bay.ymd", std::ios::binary) << kBayMap;
    options.insert(options.begin(), {"--game-server", ZANDOR_BINARY_DIR "/stepped_game_server"});
    StartServer((folder_ / "MapData").string(), "", options);
  }
  void TearDown() override {
    ::unsetenv("ZANDOR_TEST_GAME_STEP");
    ::unsetenv("ZANDOR_TEST_GAME_CUTS_JOINERS");
    if (!folder_.empty()) fs::remove_all(folder_);
  }
  // A game made by the peer; its id, 0 when refused.
  int32_t Create(cRawPeer& host, const std::string& name) {
    host.Send(CreateRequest(name));
    EXPECT_TRUE(Until([&] { return !host.Read() || AnswerOf(host, kCreateGameAnswer); }, seconds(30)))
        << name;
    const std::optional<sAnswer> answer = AnswerOf(host, kCreateGameAnswer);
    return answer && answer->Ok ? answer->Value : 0;
  }

  fs::path folder_;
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
  // Its processes make their rooms and wait.
  ::setenv("ZANDOR_TEST_GAME_STEP", "link", 1);
  StartGames({"--games-per-account", "2", "--games-per-address", "3"});
  const std::vector<uint8_t> property = BayProperty();
  // Creates a game and leaves it once made; the refusal, 0 when made.
  const auto create = [&](sClient& host) -> int32_t {
    const size_t made = host.Sink.Count("OnCreateGameSucceeded");
    const size_t refused = host.Sink.Count("OnCreateGameFailed");
    host.Link->CreateGame("Game", 0, 0, 4, static_cast<int>(property.size()), property.data());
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
  EXPECT_NE(Create(*away, "Away"), 0);
}

// Forty addresses guess an account's password, each pipelining its wrong tries: its owner at the address he
// logs in from is neither held up by their failures nor queued behind their checks. His log-in takes a few
// times one plain log-in, far less than the checks of the guesses ahead of him would hold him.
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
    // A lobby that queued his check behind theirs would hold him for a check of each guesser's (one try of
    // each connection is worked on at a time) on the password threads, each at most a plain log-in; half of
    // that leaves room for a busy machine's stalls.
    const double queuedBehind = kGuessers * plain / lobby_server::kPasswordThreads;
    EXPECT_LT(waited, 4 * plain + queuedBehind / 2) << "a plain log-in takes " << plain << " s";
    std::printf("owner's log-in %.3f s, a plain one %.3f s\n", waited, plain);
  }
}

// A player seated through the lobby sends the waiting room's records: the seat signal, as the room sends it
// when it opens and for its ping, is answered by the lobby with his seat's address; the room's other records
// reach his game's process; the lobby goes on serving him.
TEST_F(LobbyLoadTest, ASeatedPlayersRoomRecordsAreServed) {
  using namespace localserver;
  ::setenv("ZANDOR_TEST_GAME_STEP", "none", 1);
  StartGames({});
  auto host = LogIn("Host", "pw", true);
  const std::vector<uint8_t> property = BayProperty();
  host->Link->CreateGame("Harbour", 0, 0, 4, static_cast<int>(property.size()), property.data());
  const auto records = [&](size_t kind) {
    std::vector<std::vector<uint8_t>> found;
    for (const auto& record : host->Sink.GameMessages)
      if (record.size() == kind) found.push_back(record);
    return found;
  };
  ASSERT_TRUE(Until([&] { return !records(sizeof(sJoinGame)).empty(); }, seconds(30)));
  // The key the lobby asked for comes back in the join record.
  host->Link->SendGameMessage(sizeof(sJoinGame), records(sizeof(sJoinGame)).front().data());
  ASSERT_TRUE(Until([&] { return records(sizeof(sJoinGame)).back()[0] == kJoined; }, seconds(30)));

  const auto signal = [&](uint8_t flag) {
    const size_t before = records(sizeof(sRoomSignal)).size();
    sRoomSignal ask{};
    ask.Flag = flag;
    host->Link->SendGameMessage(sizeof ask, &ask);
    EXPECT_TRUE(Until([&] { return records(sizeof(sRoomSignal)).size() == before + 1; })) << int{flag};
    const std::vector<uint8_t> answer = records(sizeof(sRoomSignal)).back();
    uint32_t values[sizeof ask.Values / sizeof(uint32_t)];
    std::memcpy(values, answer.data() + offsetof(sRoomSignal, Values), sizeof values);
    EXPECT_EQ(answer[0], flag);
    EXPECT_EQ(values[0], htonl(INADDR_LOOPBACK));
    EXPECT_TRUE(std::all_of(values + 1, std::end(values), [](uint32_t value) { return value == 0; }));
  };
  for (const uint8_t flag : {0, 1}) signal(flag);
  for (const size_t kind :
       {sizeof(sRoomChat), sizeof(sRoomCommand), sizeof(sSeatInfo), sizeof(sRelayMessage)}) {
    const std::vector<uint8_t> record(kind, 0);
    host->Link->SendGameMessage(static_cast<int>(kind), record.data());
  }
  signal(1);
  EXPECT_EQ(host->Sink.Count("OnGeneralFailed"), 0u);
  EXPECT_EQ(server_.GameCount(), 1u);
}

// Ten hosts' games, each joined by eleven players who never take a seat, whose links their processes let go:
// the lobby's one thread waits for none of them, and a newcomer's version is answered all the while about as
// soon as when nothing happens.
TEST_F(LobbyLoadTest, JoinersWhoNeverTakeASeatHoldUpNoAnswer) {
  constexpr int kGames = 10, kJoinersEach = 11;
  ::setenv("ZANDOR_TEST_GAME_STEP", "none", 1);
  ::setenv("ZANDOR_TEST_GAME_CUTS_JOINERS", "1", 1);
  StartGames({});
  std::vector<std::unique_ptr<cRawPeer>> hosts, joiners;
  std::vector<int32_t> games;
  for (int g = 0; g < kGames; ++g) {
    hosts.push_back(Player(Address(40, g + 1), "Host" + std::to_string(g)));
    games.push_back(Create(*hosts.back(), "Game" + std::to_string(g)));
    ASSERT_NE(games.back(), 0);
  }
  for (int j = 0; j < kGames * kJoinersEach; ++j)
    joiners.push_back(Player(Address(60 + j / 10, j % 10 + 1), "Joiner" + std::to_string(j)));
  const double plain = VersionSeconds(Address(50, 1));
  ASSERT_GE(plain, 0);
  for (int j = 0; j < kGames * kJoinersEach; ++j) joiners[j]->Send(JoinRequest(games[j % kGames]));
  // Back in the channel: the room closed for each of them.
  const auto closed = [](const cRawPeer& joiner) {
    return std::any_of(joiner.Records.begin(), joiner.Records.end(), [](const std::vector<uint8_t>& record) {
      return record.size() == sizeof(sGameMessageHead) + sizeof(localserver::sRoomCommand) &&
             record[0] == kGameMessage && record[sizeof(sGameMessageHead)] == localserver::kRoomClose;
    });
  };
  const auto allClosed = [&] {
    return std::all_of(joiners.begin(), joiners.end(), [&](const auto& joiner) {
      joiner->Read();
      return closed(*joiner);
    });
  };
  const auto closedCount = [&] {
    return std::count_if(joiners.begin(), joiners.end(), [&](const auto& joiner) { return closed(*joiner); });
  };
  // Newcomers ask all the while, from 250 addresses in turn, until every room closed or the tests' deadline
  // passed.
  const auto deadline = Clock::now() + std::chrono::milliseconds(testing_support::DeadlineMs());
  double longest = 0;
  for (int probe = 0; !allClosed(); ++probe) {
    ASSERT_LT(Clock::now(), deadline) << "rooms closed by then: " << closedCount();
    const double waited = VersionSeconds(Address(51, probe % 250 + 1));
    ASSERT_GE(waited, 0);
    longest = std::max(longest, waited);
  }
  // A lobby that waited out each lost link's 50 ms would hold a newcomer for about all of them together (six
  // seconds here); half of that leaves room for a busy machine's stalls.
  const double waitedOut = kGames * kJoinersEach * 0.050;
  EXPECT_LT(longest, 4 * plain + waitedOut / 2) << "a plain version answer takes " << plain << " s";
  EXPECT_EQ(server_.GameCount(), static_cast<size_t>(kGames));
}

// Fifteen accounts at each of seven addresses make a game each: an address holds its share of the list's
// places, not every one of them, and a player from elsewhere still makes his game.
TEST_F(LobbyLoadTest, SevenAddressesCannotHoldEveryGamePlace) {
  constexpr int kAddresses = 7, kEach = 15;
  StartServer("", "", {"--new-accounts-per-hour", "100"});
  std::vector<std::unique_ptr<cRawPeer>> hosts;
  size_t made = 0;
  for (int a = 0; a < kAddresses; ++a) {
    for (int i = 0; i < kEach; ++i) {
      const std::string name = "Host" + std::to_string(a) + "_" + std::to_string(i);
      hosts.push_back(Player(Address(52, a + 1), name));
      made += Create(*hosts.back(), name) != 0 ? 1 : 0;
    }
  }
  const auto share = lobby_server::sSettings{}.RunningGamesPerAddress;
  EXPECT_EQ(made, kAddresses * share);
  auto honest = Player(Address(53, 1), "Honest");
  EXPECT_NE(Create(*honest, "Honest"), 0);
}

// Chat lines of the members' own accounts at their quota while answers that peers never read hold more than
// the lobby's whole bound: no member that reads is cut; those who hold the bytes are.
TEST_F(LobbyLoadTest, ChatWhileTheAnswerBoundIsPassedCutsNoReadingMember) {
  folder_ = fs::temp_directory_path() / ("lobby_load_maps_" + std::to_string(::getpid()));
  fs::create_directories(folder_);
  std::ofstream(folder_ / "big.ymd", std::ios::binary) << std::string(48u << 10, 'm');
  StartServer(folder_.string(), "", {"--answer-memory", "1", "--new-accounts-per-hour", "100"});
  constexpr int kMemberAddresses = 3, kHolderAddresses = 2, kEach = 16;
  std::vector<std::unique_ptr<cRawPeer>> members, holders;
  for (int a = 0; a < kMemberAddresses; ++a) {
    for (int i = 0; i < kEach; ++i)
      members.push_back(Player(Address(54, a + 1), "Member" + std::to_string(a) + "_" + std::to_string(i)));
  }
  for (int a = 0; a < kHolderAddresses; ++a) {
    for (int i = 0; i < kEach; ++i)
      holders.push_back(Player(Address(55, a + 1), "Holder" + std::to_string(a) + "_" + std::to_string(i)));
  }
  // The download request of the map: its type (2), its name.
  std::vector<uint8_t> download(55, 0);
  download[0] = 2;
  std::memcpy(download.data() + 1, "big", 3);
  const std::vector<std::vector<uint8_t>> downloads(64, GameMessage(download));
  for (auto& holder : holders) holder->Send(downloads);
  const uint32_t bound = 3u << 19;  // the bound and half again
  ASSERT_TRUE(Until(
      [&] {
        for (auto& member : members) member->Read();
        return server_.NetworkUsage().PeakTotalQueuedBytes > bound;
      },
      seconds(60)));
  const size_t quota = lobby_server::sSettings{}.ChatLines;
  const uint64_t requests = server_.Stats().Requests;
  for (size_t m = 0; m < members.size(); ++m) {
    const std::string name = "Member" + std::to_string(m / kEach) + "_" + std::to_string(m % kEach);
    std::vector<std::vector<uint8_t>> lines;
    for (size_t n = 0; n < quota; ++n) {
      std::vector<uint8_t> chat(sizeof(sChatHead), 0);
      chat[0] = kSendChat;
      const std::vector<uint8_t> line = ChatRecord(0, name + ":" + std::string(100, 'a' + n % 26));
      chat.insert(chat.end(), line.begin(), line.end());
      lines.push_back(chat);
    }
    members[m]->Send(lines);
  }
  const auto heard = [](const cRawPeer& member) {
    return std::count_if(member.Records.begin(), member.Records.end(),
                         [](const std::vector<uint8_t>& record) { return record[0] == kChat; });
  };
  // Every member reads until the lobby took every line, or until one was cut.
  bool allConnected = true;
  Until(
      [&] {
        for (auto& member : members) allConnected = member->Read() && allConnected;
        return server_.Stats().Requests >= requests + members.size() * quota || !allConnected;
      },
      seconds(60));
  Until(
      [&] {
        for (auto& member : members) member->Read();
        return false;
      },
      seconds(1));
  for (size_t m = 0; m < members.size(); ++m) {
    EXPECT_TRUE(members[m]->Read()) << m;
    EXPECT_GT(heard(*members[m]), 0) << m;
  }
  EXPECT_GT(server_.NetworkUsage().PeakTotalQueuedBytes, bound);
  EXPECT_TRUE(
      std::any_of(holders.begin(), holders.end(), [](const auto& holder) { return !holder->Read(); }));
}

// Forty addresses log in to their own accounts over and over (out and in again after each answer), while a
// player logs in from an address his account never used: his check waits behind none of theirs, and their
// log-ins have a budget. His log-in takes a few times one plain log-in.
TEST_F(LobbyLoadTest, ANewAddressLogsInWhileFortyAddressesLogInInALoop) {
  constexpr int kLoopers = 40;
  StartServer("", "", {"--hash-cost", "interactive"});
  const auto logIn = [&](const std::string& from, const std::string& name, bool create) {
    const auto asked = Clock::now();
    auto peer = Peer(from, {VersionRequest(), AccountRequest(create ? kNewPlayer : kLogin, name, "pw")});
    const bool answered =
        Until([&] { return !peer->Read() || !AccountRefusals(*peer).empty(); }, seconds(60));
    const double took = SecondsSince(asked);
    return answered && AccountRefusals(*peer).front() == kRefusedNone ? took : -1.0;
  };
  ASSERT_GE(logIn(Address(56, 1), "Newcomer", true), 0);
  const double plain = logIn(Address(56, 2), "Newcomer", false);
  ASSERT_GE(plain, 0);
  std::vector<std::unique_ptr<cRawPeer>> loopers;
  std::vector<std::string> names;
  for (int a = 0; a < kLoopers; ++a) {
    names.push_back("Loop" + std::to_string(a));
    loopers.push_back(
        Peer(Address(57, a + 1), {VersionRequest(), AccountRequest(kNewPlayer, names.back(), "pw")}));
  }
  // Their new accounts' answers, then their log-ins'.
  ASSERT_TRUE(Until(
      [&] {
        return std::all_of(loopers.begin(), loopers.end(), [](const auto& looper) {
          looper->Read();
          return AccountRefusals(*looper).size() == 2;
        });
      },
      seconds(300)));
  // Each looper logs out and in again once its answer came.
  std::vector<size_t> answers(loopers.size(), 2);
  const auto loop = [&] {
    for (size_t k = 0; k < loopers.size(); ++k) {
      loopers[k]->Read();
      const size_t now = AccountRefusals(*loopers[k]).size();
      if (now == answers[k]) continue;
      answers[k] = now;
      loopers[k]->Send({CodeRequest(kLogout), AccountRequest(kLogin, names[k], "pw")});
    }
  };
  for (size_t k = 0; k < loopers.size(); ++k)
    loopers[k]->Send({CodeRequest(kLogout), AccountRequest(kLogin, names[k], "pw")});
  // Under way: the loops keep the password threads busy.
  const uint64_t before = server_.Stats().Checks;
  ASSERT_TRUE(Until(
      [&] {
        loop();
        return server_.Stats().Checks >= before + loopers.size();
      },
      seconds(120)));
  const auto asked = Clock::now();
  auto newcomer = Peer(Address(58, 1), {VersionRequest(), AccountRequest(kLogin, "Newcomer", "pw")});
  ASSERT_TRUE(Until(
      [&] {
        loop();
        return !newcomer->Read() || !AccountRefusals(*newcomer).empty();
      },
      seconds(60)));
  const double waited = SecondsSince(asked);
  EXPECT_EQ(AccountRefusals(*newcomer), std::vector<uint16_t>{kRefusedNone});
  EXPECT_LT(waited, 4 * plain + 1.0) << "a plain log-in takes " << plain << " s";
  std::printf("new address's log-in %.3f s, a plain one %.3f s\n", waited, plain);
}

}  // namespace
}  // namespace lobby_test
