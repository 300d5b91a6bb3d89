// The LAN lobby client between members on the loopback broadcast address: presence, games, chat, and
// datagrams that are not of our form.
#include "net/lan_lobby_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testing/held_port.h"

namespace {

using namespace net::lanlobby;

// Each callback's argument is appended to the vector of its kind, and tests reset the whole struct
// with `= {}` so later checks see only what came after. The "again" and "announced" callbacks feed
// the same vectors as the first sightings, so counts include repeats.
struct sSeen {
  std::vector<sLanGameRecord> games;
  std::vector<sockaddr_in> gamesGone;
  std::vector<sLanPlayerRecord> players;
  std::vector<sockaddr_in> playersGone;
  std::vector<std::pair<int32_t, std::string>> chat;
};

class cRecordingEvents final : public ILanLobbyEvents {
 public:
  sSeen seen;
  void OnUnusedEvent(int32_t, int32_t, int32_t, int32_t) override {}
  void OnGameFound(const sLanGameRecord& game) override { seen.games.push_back(game); }
  void OnGameGone(const sockaddr_in& host) override { seen.gamesGone.push_back(host); }
  void OnPlayerFound(const sLanPlayerRecord& player) override { seen.players.push_back(player); }
  void OnPlayerGone(const sockaddr_in& address) override { seen.playersGone.push_back(address); }
  // Only the style and the text are kept. The first and third integers are dropped, so chat checks
  // compare just the pair.
  void OnChat(int32_t, int32_t style, int32_t, const char* text) override {
    seen.chat.emplace_back(style, text);
  }
  void OnGameFoundAgain(const sLanGameRecord& game) override { seen.games.push_back(game); }
  void OnPlayerAnnounced(const sLanPlayerRecord& player) override { seen.players.push_back(player); }
};

// Members live on the heap behind `members_`, so the reference that `Join` returns stays valid
// when the vector grows. The client is released through `DestroyLanLobbyClient`, not `delete`.
struct sMember {
  std::unique_ptr<ILanLobbyClient, void (*)(ILanLobbyClient*)> client{nullptr, &DestroyLanLobbyClient};
  cRecordingEvents events;
};

class LanLobbyClientTest : public ::testing::Test {
 protected:
  // Every member of one test shares this broadcast address and port, which is what lets them hear
  // one another. The port comes from `HeldPort` for each test.
  void SetUp() override {
    settings_.Broadcast = htonl(0x7FFFFFFF);  // 127.255.255.255
    settings_.Port = testing_support::HeldPort();
  }

  // Each client is made with 8000, which the first test reads back as its local port. The event
  // sink is set before `Start`.
  sMember& Join(const char* name) {
    members_.push_back(std::make_unique<sMember>());
    sMember& member = *members_.back();
    member.client.reset(CreateLanLobbyClient(8000, name, settings_));
    EXPECT_NE(member.client, nullptr);
    member.client->SetEventSink(&member.events);
    member.client->Start();
    return member;
  }

  // Every member reads until nothing has come for a while.
  void Settle() {
    // The counter only reaches 20 after twenty rounds in a row, each with a 5 ms sleep and one
    // `ProcessEvents` per member, in which no member saw a new event. Any new event resets it, so
    // `Settle` lasts at least about 100 ms and returns only once all traffic has died down.
    for (int quiet = 0; quiet < 20; ++quiet) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      for (auto& member : members_) {
        const size_t before = Count(member->events.seen);
        member->client->ProcessEvents(nullptr);
        if (Count(member->events.seen) != before) quiet = 0;
      }
    }
  }

  // The total of all five lists serves only as a change detector for `Settle`. Its value never
  // matters, only whether it moved.
  static size_t Count(const sSeen& seen) {
    return seen.games.size() + seen.gamesGone.size() + seen.players.size() + seen.playersGone.size() +
           seen.chat.size();
  }

  // Bytes go straight to the lobby's broadcast address and port from a fresh socket, bypassing the
  // client's writer. `SO_BROADCAST` is needed for `sendto` to a broadcast address to be allowed.
  void SendRaw(const std::string& bytes) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = settings_.Broadcast;
    to.sin_port = htons(settings_.Port);
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::close(fd);
  }

  // The record is zero-initialised first, so a `memcmp` over the whole struct compares defined
  // bytes. The port is stored twice: in network order in `Host` and in host order in `ServerPort`.
  static sLanGameRecord Game(const char* name, uint16_t port) {
    sLanGameRecord game{};
    std::snprintf(game.GameName, sizeof game.GameName, "%s", name);
    std::snprintf(game.MapName, sizeof game.MapName, "lanmap");
    game.Host.sin_family = AF_INET;
    game.Host.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    game.Host.sin_port = htons(port);
    game.ServerPort = port;
    for (int i = 0; i < 16; ++i) game.MapDigest[i] = static_cast<uint8_t>(i * 7);
    return game;
  }

  sLanLobbySettings settings_;
  std::vector<std::unique_ptr<sMember>> members_;
};

TEST_F(LanLobbyClientTest, MembersOnOneMachineSeeEachOtherApartAndTheirLocalAddressIsLoopback) {
  sMember& a = Join("Alice");
  sMember& b = Join("Bob");
  // Bob asks for the player list. His own answer counts too, so both names are expected in his
  // list.
  b.client->RefreshPlayers();
  Settle();
  sockaddr_in local{};
  a.client->GetLocalAddress(&local);
  EXPECT_EQ(local.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
  EXPECT_EQ(ntohs(local.sin_port), 8000);
  std::vector<std::string> names;
  std::vector<uint16_t> ports;
  for (const sLanPlayerRecord& player : b.events.seen.players) {
    names.emplace_back(player.Name);
    EXPECT_EQ(player.Present, 1);
    EXPECT_EQ(player.Address.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    ports.push_back(player.Address.sin_port);
  }
  EXPECT_NE(std::find(names.begin(), names.end(), "Alice"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Bob"), names.end());
  // Alice and Bob answer from ports of their own.
  std::sort(ports.begin(), ports.end());
  // The ports are still in network order, but only the number of distinct values matters. Two
  // members on one machine must give at least two different ports.
  EXPECT_GE(std::unique(ports.begin(), ports.end()) - ports.begin(), 2);

  // Alice leaves: she goes by the address and port she was found at, not Bob's on the same machine.
  const auto alice =
      std::find_if(b.events.seen.players.begin(), b.events.seen.players.end(),
                   [](const sLanPlayerRecord& player) { return std::strcmp(player.Name, "Alice") == 0; });
  ASSERT_NE(alice, b.events.seen.players.end());
  const sockaddr_in aliceAddress = alice->Address;
  a.client->Stop();
  Settle();
  ASSERT_FALSE(b.events.seen.playersGone.empty());
  EXPECT_EQ(b.events.seen.playersGone.back().sin_addr.s_addr, htonl(INADDR_LOOPBACK));
  EXPECT_EQ(b.events.seen.playersGone.back().sin_port, aliceAddress.sin_port);
}

TEST_F(LanLobbyClientTest, AnAnnouncedGameAnswersRefreshesWhileItsHostIsAwayUntilWithdrawn) {
  sMember& host = Join("Host");
  sMember& guest = Join("Guest");
  const sLanGameRecord game = Game("Friday", 8123);
  host.client->AnnounceGame(game);
  host.client->Stop();  // the host went to his waiting room
  Settle();
  // Bob's records are cleared so that only answers to the coming refresh are counted.
  guest.events.seen = {};
  guest.client->RefreshGames();
  Settle();
  ASSERT_EQ(guest.events.seen.games.size(), 1u);
  // The game that came back must match the announced record byte for byte, digest and both ports
  // included.
  EXPECT_EQ(std::memcmp(&guest.events.seen.games[0], &game, sizeof game), 0);
  EXPECT_TRUE(host.events.seen.games.empty());  // a stopped member hears nothing

  // The withdrawal is made on a client that was already stopped, yet the guest still hears it.
  // Exactly one `OnGameGone` arrives, carrying the game's port 8123.
  host.client->WithdrawGame();
  Settle();
  ASSERT_EQ(guest.events.seen.gamesGone.size(), 1u);
  EXPECT_EQ(guest.events.seen.gamesGone[0].sin_port, htons(8123));
  guest.events.seen = {};
  guest.client->RefreshGames();
  Settle();
  EXPECT_TRUE(guest.events.seen.games.empty());
}

TEST_F(LanLobbyClientTest, AChatLineReachesEveryMemberTheSenderToo) {
  sMember& a = Join("Alice");
  sMember& b = Join("Bob");
  // The `12` is not checked, because the recorder drops that argument.
  a.client->SendChat(4, 12, "Alice:hello");
  Settle();
  for (sMember* member : {&a, &b}) {
    ASSERT_EQ(member->events.seen.chat.size(), 1u);
    EXPECT_EQ(member->events.seen.chat[0], (std::pair<int32_t, std::string>{4, "Alice:hello"}));
  }
}

TEST_F(LanLobbyClientTest, DatagramsNotOfOurFormAreIgnored) {
  sMember& a = Join("Alice");
  // This settles and clears Alice's own presence traffic, so the count below covers only the raw
  // datagrams.
  Settle();
  a.events.seen = {};
  const std::string hello = WriteDatagram(HelloDatagram("Mallory"));
  std::string unterminated = hello;
  // From offset 5, where this test takes the name field to begin, `kNameBytes` bytes of `'x'` are
  // written, leaving the name with no terminating zero inside its field.
  std::memset(unterminated.data() + 5, 'x', kNameBytes);
  std::string badGame = WriteDatagram(GameDatagram(kGame, Game("g", 9000)));
  badGame[5 + 64] = 9;  // not an IPv4 address record
  std::string longChat = WriteDatagram(ChatDatagram(1, "hi"));
  longChat[6] = 100;  // a text length past the datagram
  // The cases are an empty datagram, a bare four bytes, a truncated hello, a hello with one byte
  // too many, a hello with its first four bytes changed, the unterminated name, the bad address
  // record, the overlong chat length, and an unknown datagram type 99.
  for (const std::string& bytes : {std::string(), std::string("ZLL1"), hello.substr(0, 20), hello + "x",
                                   std::string("XXXX") + hello.substr(4), unterminated, badGame, longChat,
                                   WriteDatagram(PlainDatagram(static_cast<eDatagram>(99)))}) {
    SendRaw(bytes);
  }
  Settle();
  EXPECT_EQ(Count(a.events.seen), 0u);
  // The untouched hello is then accepted. This shows that the zero count above came from
  // rejection, not from a receiver that stopped reading.
  SendRaw(hello);
  Settle();
  ASSERT_EQ(a.events.seen.players.size(), 1u);
  EXPECT_STREQ(a.events.seen.players[0].Name, "Mallory");
}

TEST(LanLobbyDatagramTest, TextsAreCutToTheirFieldsAndReadBack) {
  const std::string name(100, 'n');
  sDatagram read;
  const std::string bytes = WriteDatagram(HelloDatagram(name));
  ASSERT_TRUE(ReadDatagram(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &read));
  // A 100-character name comes back cut to `kNameBytes - 1` characters, leaving room for the
  // terminator. Chat text is cut the same way to `kChatBytes - 1`, and the style survives.
  EXPECT_EQ(read.Name, name.substr(0, kNameBytes - 1));
  const std::string chat = WriteDatagram(ChatDatagram(10, std::string(400, 'c')));
  ASSERT_TRUE(ReadDatagram(reinterpret_cast<const uint8_t*>(chat.data()), chat.size(), &read));
  EXPECT_EQ(read.Text.size(), kChatBytes - 1);
  EXPECT_EQ(read.Style, 10);
}

}  // namespace
