// The lobby server against peers that misbehave, on loopback from addresses of their own: floods of wrong
// log-ins, connections left idle, control bytes in names and chat; and the account file's permissions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "net/lobby_protocol.h"
#include "tools/lobby_server/tests/lobby_fixture.h"

namespace lobby_test {
namespace {

namespace fs = std::filesystem;
using namespace net::lobby;
using Clock = std::chrono::steady_clock;

class LobbyDefencesTest : public cLobbyTest {
 protected:
  // A peer of its own address, version checked.
  std::unique_ptr<cRawPeer> Peer(const std::string& from) {
    auto peer = std::make_unique<cRawPeer>(port_, from.c_str());
    EXPECT_TRUE(peer->Connected()) << from;
    peer->Send(VersionRequest());
    return peer;
  }
};

// Each peer pipelines wrong log-ins for an account of its own while the passwords cost what they do in
// play; another player's version checks are answered at once all the while.
TEST_F(LobbyDefencesTest, OthersAreAnsweredAtOnceWhilePeersFloodWrongLogIns) {
  StartServer("", "", {"--hash-cost", "interactive"});
  std::vector<std::unique_ptr<cRawPeer>> flooders;
  for (int i = 0; i < 8; ++i) {
    flooders.push_back(Peer("127.0.0." + std::to_string(10 + i)));
    for (int n = 0; n < 25; ++n)
      flooders.back()->Send(
          AccountRequest(kLogin, "Target" + std::to_string(i), "wrong" + std::to_string(n)));
  }
  Until([&] { return server_.Stats().Requests >= 8; });
  auto other = Connect();
  for (int ask = 0; ask < 5; ++ask) {
    const size_t before = other->Sink.Count("OnCheckVersionSucceeded");
    const auto asked = Clock::now();
    other->Link->CheckVersion(kGameVersion);
    ASSERT_TRUE(Until([&] { return other->Sink.Count("OnCheckVersionSucceeded") > before; }));
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(1)) << "ask " << ask;
    const auto next = Clock::now() + std::chrono::milliseconds(200);
    Until([&] { return Clock::now() > next; });
  }
  // The flood was being worked on meanwhile: its first answers came.
  size_t answered = 0;
  for (auto& flooder : flooders) {
    flooder->Read();
    answered += AccountRefusals(*flooder).size();
  }
  EXPECT_GT(answered, 0u);
}

// Wrong passwords sent together on one connection are answered one by one, in order, with the records
// after them; past the limit the account is timed out for that address, its right password refused too
// with the lock-out's own refusal (not as a wrong password), while its owner at his own address gets in,
// and so does another account.
TEST_F(LobbyDefencesTest, RepeatedWrongPasswordsAreSlowedThenTimedOut) {
  StartServer("", "", {"--login-delay", "5"});
  auto owner = LogIn("Bob", "right", true);
  ASSERT_TRUE(owner->Sink.Has("OnLoginSucceeded 1"));
  Drop(owner);
  auto peer = Peer("127.0.0.2");
  for (int n = 0; n < 12; ++n) peer->Send(AccountRequest(kLogin, "Bob", "wrong" + std::to_string(n)));
  peer->Send(AccountRequest(kLogin, "Bob", "right"));
  peer->Send(VersionRequest());
  ASSERT_TRUE(Until([&] {
    peer->Read();
    return peer->Records.size() == 15;
  }));
  const std::vector<uint8_t> codes = peer->Codes();
  EXPECT_EQ(codes.front(), kVersionAnswer);
  EXPECT_EQ(codes.back(), kVersionAnswer);
  std::vector<uint16_t> refusals(10, kRefusedWrongPassword);
  refusals.resize(13, kRefusedLockedOut);
  EXPECT_EQ(AccountRefusals(*peer), refusals);
  EXPECT_EQ(server_.LoggedInCount(), 0u);
  auto home = LogIn("Bob", "right", false);
  EXPECT_TRUE(home->Sink.Has("OnLoginSucceeded 2"));
  auto other = LogIn("Cat", "pw", true);
  EXPECT_TRUE(other->Sink.Has("OnLoginSucceeded 3"));
}

// A missing account is checked against a stand-in hash of the cost of a stored one, which no password
// matches.
TEST_F(LobbyDefencesTest, AMissingAccountCostsTheWorkOfARealOne) {
  for (const auto cost : {lobby_server::eHashCost::kMinimum, lobby_server::eHashCost::kInteractive}) {
    std::string error;
    auto store = lobby_server::cAccountStore::Open(":memory:", cost, &error);
    ASSERT_TRUE(store) << error;
    std::string made;
    ASSERT_TRUE(lobby_server::HashPassword("pw", cost, &made));
    ASSERT_EQ(store->Add("Ann", made), lobby_server::eAccountResult::kOk);
    bool known = true;
    const std::string standIn = store->HashOf("Nobody", &known);
    EXPECT_FALSE(known);
    const std::string stored = store->HashOf("Ann", &known);
    EXPECT_TRUE(known);
    // "$argon2id$v=19$m=...,t=...,p=1$salt$hash": the same algorithm and cost.
    const auto costOf = [](const std::string& hash) {
      return hash.substr(0, hash.rfind('$', hash.rfind('$') - 1));
    };
    EXPECT_EQ(costOf(standIn), costOf(stored));
    EXPECT_NE(standIn, stored);
    for (const char* password : {"", "pw", "Nobody"})
      EXPECT_FALSE(lobby_server::PasswordMatches(standIn, password));
  }
}

// Six hundred connections from one machine, left idle: those past its share are closed at once, and a
// player from elsewhere is served while the rest stay open.
TEST_F(LobbyDefencesTest, OneMachinesIdleConnectionsLockNobodyOut) {
  StartServer();
  std::vector<std::unique_ptr<cRawPeer>> idle;
  for (int i = 0; i < 600; ++i) idle.push_back(std::make_unique<cRawPeer>(port_, "127.0.0.2"));
  size_t open = 0;
  ASSERT_TRUE(Until([&] {
    open = 0;
    for (auto& peer : idle) open += peer->Read() ? 1 : 0;
    return open == 16;
  })) << open;
  auto player = LogIn("Ann", "pw", true);
  EXPECT_TRUE(player->Sink.Has("OnLoginSucceeded 1"));
  open = 0;
  for (auto& peer : idle) open += peer->Read() ? 1 : 0;
  EXPECT_EQ(open, 16u);
}

// Idle connections from many machines: they are closed once their time to log in is up, and a player is
// served meanwhile.
TEST_F(LobbyDefencesTest, IdleConnectionsFromManyMachinesAreClosedInTime) {
  StartServer("", "", {"--login-timeout", "1"});
  std::vector<std::unique_ptr<cRawPeer>> idle;
  for (int i = 0; i < 520; ++i)
    idle.push_back(std::make_unique<cRawPeer>(port_, ("127.0.1." + std::to_string(1 + i / 10)).c_str()));
  std::unique_ptr<cRawPeer> player;
  bool served = false;
  ASSERT_TRUE(Until([&] {
    if (!player || !player->Read()) {
      player = std::make_unique<cRawPeer>(port_, "127.0.0.2");
      player->Send(VersionRequest());
    }
    served = !player->Records.empty();
    return served;
  }));
  EXPECT_EQ(player->Codes(), std::vector<uint8_t>{kVersionAnswer});
  // Each idle one goes in its time (counted from when the server took it in).
  size_t open = 0;
  EXPECT_TRUE(Until([&] {
    open = 0;
    for (auto& peer : idle) open += peer->Read() ? 1 : 0;
    return open == 0;
  })) << open;
  // A logged-in player is not idle.
  auto logged = LogIn("Ann", "pw", true);
  Settle();
  const auto later = Clock::now() + std::chrono::milliseconds(1500);
  Until([&] { return Clock::now() > later; });
  EXPECT_FALSE(logged->Sink.Has("OnDisonnected"));
}

TEST_F(LobbyDefencesTest, ControlBytesNeverReachOtherPlayers) {
  StartServer();
  auto ann = LogIn("Ann", "pw", true);
  auto bob = LogIn("Bob", "pw", true);
  ASSERT_TRUE(Until([&] { return ann->Sink.Has("OnPlayerEnterGame 2"); }));
  const std::vector<uint8_t> line = ChatRecord(2, "Ann:hi\x1b[2J\r\n\xa4\x5c!");
  ann->Link->SendChat(static_cast<int>(line.size()), line.data());
  EXPECT_TRUE(Until([&] { return bob->Sink.Has("OnChat 2 Ann:hi[2J\xa4\x5c!"); }))
      << ::testing::PrintToString(bob->Sink.Events);
  uint8_t property[kPropertyBytes] = {'B', 'a', 'y'};
  ann->Link->CreateGame("Eve\r\nning\x1b", 0, 0, 2, sizeof property, property);
  EXPECT_TRUE(Until([&] { return bob->Sink.Has("OnNewGame 100 Evening 1/2 Bay"); }));
  // A map name is a file's: refused, not mended.
  uint8_t badMap[kPropertyBytes] = {'B', 'a', 'y', '\n'};
  bob->Link->CreateGame("Night", 0, 0, 2, sizeof badMap, badMap);
  bob->Link->CreateGame("\r\n", 0, 0, 2, sizeof property, property);
  EXPECT_TRUE(Until([&] { return bob->Sink.Count("OnCreateGameFailed 1") == 2; }));
  EXPECT_EQ(server_.GameCount(), 1u);
}

TEST_F(LobbyDefencesTest, TheAccountFileIsItsOwnersAlone) {
  const fs::path folder = fs::temp_directory_path() / ("lobby_private_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const mode_t mask = ::umask(022);
  const fs::path made = folder / "made.db";
  const fs::path opened = folder / "opened.db";
  {
    std::ofstream(opened).put('\0').flush();  // an empty file of another run, readable by all
    fs::resize_file(opened, 0);
    fs::permissions(opened, fs::perms(0644));
  }
  for (const fs::path& path : {made, opened}) {
    SCOPED_TRACE(path.string());
    std::string error;
    auto store = lobby_server::cAccountStore::Open(path.string(), lobby_server::eHashCost::kMinimum, &error);
    ASSERT_TRUE(store) << error;
    std::string hash;
    ASSERT_TRUE(lobby_server::HashPassword("pw", lobby_server::eHashCost::kMinimum, &hash));
    EXPECT_EQ(store->Add("Ann", hash), lobby_server::eAccountResult::kOk);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
  }
  ::umask(mask);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace lobby_test
