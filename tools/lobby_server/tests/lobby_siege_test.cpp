// The lobby server under attack from many loopback addresses at once, as from a few dozen machines: idle
// players filling it, floods of password checks, strangers locking accounts, mass creations, peers that
// pile up records; a real player at an address of his own is still served.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>

#include "net/lobby_protocol.h"
#include "tools/lobby_server/tests/lobby_fixture.h"

namespace lobby_test {
namespace {

using namespace net::lobby;
using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

// "127.0.<net>.<host>": one address per machine of the attack.
std::string Address(int net, int host) {
  return "127.0." + std::to_string(net) + "." + std::to_string(host);
}

class LobbySiegeTest : public cLobbyTest {
 protected:
  // A peer at the address, version checked, that sends the account requests and then the records, all
  // together.
  std::unique_ptr<cRawPeer> Peer(const std::string& from, uint8_t code, const std::vector<std::string>& names,
                                 const std::string& password,
                                 const std::vector<std::vector<uint8_t>>& then = {}) {
    auto peer = std::make_unique<cRawPeer>(port_, from.c_str());
    EXPECT_TRUE(peer->Connected()) << from;
    std::vector<std::vector<uint8_t>> records = {VersionRequest()};
    for (const std::string& name : names) records.push_back(AccountRequest(code, name, password));
    records.insert(records.end(), then.begin(), then.end());
    peer->Send(records);
    return peer;
  }
  // Drives the server until each peer has read this many account answers (or was cut).
  bool Answered(std::vector<std::unique_ptr<cRawPeer>>& peers, size_t answers, seconds limit) {
    return Until(
        [&] {
          for (auto& peer : peers) {
            if (peer->Read() && AccountRefusals(*peer).size() < answers) return false;
          }
          return true;
        },
        limit);
  }
  // The time the game's library takes to log in to the account on a new connection; negative when refused
  // or not answered within the limit. *checks: the password checks the server took from its workers from the
  // request to the log-in (its own among them).
  double LogInSeconds(std::unique_ptr<sClient>* client, const std::string& name, uint64_t* checks,
                      double limit) {
    *client = Connect();
    sClient* raw = client->get();
    raw->Link->CheckVersion(kGameVersion);
    if (!Until([&] { return raw->Sink.Has("OnCheckVersionSucceeded"); })) return -1;
    const auto asked = Clock::now();
    const uint64_t before = server_.Stats().Checks;
    const size_t loggedIn = server_.LoggedInCount();
    *checks = 0;
    raw->Link->Login(name.c_str(), "pw");
    Until(
        [&] {
          if (*checks == 0 && server_.LoggedInCount() > loggedIn) *checks = server_.Stats().Checks - before;
          return raw->Sink.Count("OnLoginSucceeded") + raw->Sink.Count("OnLoginFailed") > 0;
        },
        seconds(static_cast<int>(std::ceil(limit))));
    if (raw->Sink.Count("OnLoginSucceeded") == 0) return -1;
    return std::chrono::duration<double>(Clock::now() - asked).count();
  }
  // Drives the server until the count reaches the target, however slowly it rises: false when it stops
  // rising for 10 s.
  bool Reaches(const std::function<size_t()>& count, size_t target) {
    for (size_t seen = count(); seen < target; seen = count()) {
      if (!Until([&] { return count() != seen; }, seconds(10))) return false;
    }
    return true;
  }
  // The wall time per password check the server ends while the attack runs (its threads at work together),
  // over a few checks from now.
  double CheckPace() {
    const uint64_t first = server_.Stats().Checks;
    const auto from = Clock::now();
    constexpr uint64_t kChecks = 2 * lobby_server::kPasswordThreads;
    EXPECT_TRUE(Until([&] { return server_.Stats().Checks >= first + kChecks; }, seconds(120)));
    return std::chrono::duration<double>(Clock::now() - from).count() /
           static_cast<double>(std::max<uint64_t>(server_.Stats().Checks - first, 1));
  }
};

// 600 accounts logged in from 40 addresses (15 each) and left idle: a player at a new address gets the
// version answer and logs in within a tenth of the time the 600 took (and within 2 s and 10 s where they
// took less); an address past its share is still closed, logged in or not.
TEST_F(LobbySiegeTest, SixHundredIdlePlayersFromFortyAddressesLeaveRoomForANewOne) {
  constexpr int kAddresses = 40, kEach = 15;
  StartServer("", "", {"--new-accounts-per-hour", std::to_string(kEach)});
  const auto attacked = Clock::now();
  std::vector<std::unique_ptr<cRawPeer>> idle;
  for (int a = 0; a < kAddresses; ++a) {
    for (int i = 0; i < kEach; ++i)
      idle.push_back(
          Peer(Address(2, a + 1), kNewPlayer, {"p" + std::to_string(a) + "x" + std::to_string(i)}, "pw"));
  }
  ASSERT_TRUE(Reaches([&] { return server_.LoggedInCount(); }, kAddresses * kEach))
      << server_.LoggedInCount();
  const auto attack = Clock::now() - attacked;
  const auto within = [&](seconds least) { return std::max(least, std::chrono::ceil<seconds>(attack / 10)); };

  auto player = Connect();
  const auto asked = Clock::now();
  player->Link->CheckVersion(kGameVersion);
  ASSERT_TRUE(Until([&] { return player->Sink.Has("OnCheckVersionSucceeded"); }, within(seconds(2))));
  EXPECT_LT(Clock::now() - asked, within(seconds(2)));
  player->Link->NewPlayer("Newcomer", "pw");
  ASSERT_TRUE(Until([&] { return player->Sink.Count("OnLoginSucceeded") > 0; }, within(seconds(10))))
      << ::testing::PrintToString(player->Sink.Events);
  EXPECT_LT(Clock::now() - asked, within(seconds(10)));

  // The sixteenth connection of an address is taken in, the seventeenth closed.
  auto sixteenth = Peer(Address(2, 1), kLogin, {}, "");
  Settle();
  auto seventeenth = Peer(Address(2, 1), kLogin, {}, "");
  EXPECT_TRUE(Until([&] { return !seventeenth->Read(); }));
  EXPECT_TRUE(sixteenth->Read());
  EXPECT_EQ(server_.LoggedInCount(), static_cast<size_t>(kAddresses * kEach + 1));
}

// Every place taken by connections that do not log in: a newcomer takes the place of one of the address
// holding the most of them, and is answered.
TEST_F(LobbySiegeTest, ANewAddressFindsRoomWhenIdleConnectionsFillTheServer) {
  constexpr int kAddresses = 8, kEach = 8;
  StartServer("", "",
              {"--max-connections", std::to_string(kAddresses * kEach), "--connections-per-address",
               std::to_string(kEach)});
  std::vector<std::unique_ptr<cRawPeer>> idle;
  for (int a = 0; a < kAddresses; ++a) {
    for (int i = 0; i < kEach; ++i)
      idle.push_back(std::make_unique<cRawPeer>(port_, Address(3, a + 1).c_str()));
  }
  ASSERT_TRUE(Until([&] { return server_.OpenCount() == kAddresses * kEach; }));
  for (int newcomer = 1; newcomer <= 2; ++newcomer) {
    SCOPED_TRACE(newcomer);
    auto peer = Peer(Address(4, newcomer), kLogin, {}, "");
    EXPECT_TRUE(Until([&] { return peer->Read() && !peer->Records.empty(); }));
    EXPECT_EQ(peer->Codes(), std::vector<uint8_t>{kVersionAnswer});
    size_t open = 0;
    EXPECT_TRUE(Until([&] {
      open = 0;
      for (auto& one : idle) open += one->Read() ? 1 : 0;
      return open == idle.size() - static_cast<size_t>(newcomer);
    })) << open;
  }
}

// Players logged in take at most seven eighths of the places: past them a log-in is refused as the server
// being busy, and a newcomer is still answered.
TEST_F(LobbySiegeTest, LoggedInPlayersLeaveRoomForOthersToLogIn) {
  constexpr int kPlaces = 16, kLoggedInMost = kPlaces - kPlaces / 8;
  StartServer("", "", {"--max-connections", std::to_string(kPlaces)});
  std::vector<std::unique_ptr<cRawPeer>> players;
  for (int i = 0; i < kLoggedInMost; ++i)
    players.push_back(Peer(Address(9, i + 1), kNewPlayer, {"p" + std::to_string(i)}, "pw"));
  ASSERT_TRUE(Until([&] { return server_.LoggedInCount() == kLoggedInMost; }));
  std::vector<std::unique_ptr<cRawPeer>> late;
  late.push_back(Peer(Address(9, 100), kNewPlayer, {"Late"}, "pw"));
  ASSERT_TRUE(Answered(late, 1, seconds(5)));
  EXPECT_EQ(AccountRefusals(*late[0]), std::vector<uint16_t>{kRefusedServerBusy});
  EXPECT_EQ(late[0]->Codes().front(), kVersionAnswer);
  EXPECT_EQ(server_.LoggedInCount(), static_cast<size_t>(kLoggedInMost));
}

// 16 addresses with 4 connections each pipeline 16 log-ins for missing accounts, at the hash cost of play.
// The checks are taken in turn by address, so a real player's log-in waits for one check of each address
// at most besides those running; once they hang up their checks are dropped unrun.
TEST_F(LobbySiegeTest, PipelinedLogInsFromManyAddressesShareTheChecksFairly) {
  constexpr int kAddresses = 16, kConnections = 4, kPipelined = 16;
  StartServer("", "", {"--hash-cost", "interactive"});
  auto made = LogIn("Ann", "pw", true);
  auto cat = LogIn("Cat", "pw", true);
  Drop(made);
  Drop(cat);
  std::vector<std::unique_ptr<cRawPeer>> flood;
  for (int a = 0; a < kAddresses; ++a) {
    for (int c = 0; c < kConnections; ++c) {
      std::vector<std::string> names;
      for (int n = 0; n < kPipelined; ++n)
        names.push_back("Nobody" + std::to_string(a) + "x" + std::to_string(c) + "x" + std::to_string(n));
      flood.push_back(Peer(Address(5, a + 1), kLogin, names, "wrong"));
    }
  }
  const uint64_t attacked = server_.Stats().Checks;
  ASSERT_TRUE(Until([&] { return server_.Stats().Checks > attacked; }, seconds(60)));
  const double pace = CheckPace();

  // Ended but not yet taken, running, one of each address in turn before it, its own, and those that ended
  // after it but were taken with it. A player's time is held to the attack's pace: four times that of the
  // checks he may wait for, a small part of the flood's own (over a thousand checks).
  const uint64_t kMostBefore =
      2 * lobby_server::kPasswordThreads + kAddresses + 1 + (lobby_server::kPasswordThreads - 1);
  const auto limit = [pace](uint64_t checks) {
    return 4 * pace * static_cast<double>(checks + lobby_server::kPasswordThreads);
  };
  std::unique_ptr<sClient> player;
  uint64_t checks = 0;
  const double waited = LogInSeconds(&player, "Ann", &checks, limit(kMostBefore));
  EXPECT_GE(waited, 0) << "not logged in within " << limit(kMostBefore) << " s, " << pace << " s a check";
  EXPECT_LE(checks, kMostBefore);

  // The flood hangs up: once the server has seen it go, only the checks then running are ended.
  flood.clear();
  ASSERT_TRUE(Until([&] { return server_.OpenCount() == 1; }, seconds(60))) << server_.OpenCount();
  std::unique_ptr<sClient> other;
  const double after = LogInSeconds(&other, "Cat", &checks, limit(lobby_server::kPasswordThreads + 1));
  EXPECT_GE(after, 0) << "not logged in within " << limit(lobby_server::kPasswordThreads + 1) << " s, "
                      << pace << " s a check";
  EXPECT_LE(checks, lobby_server::kPasswordThreads + 1);
}

// Names are public: ten wrong passwords from one address lock the account for that address only, its right
// password too; more strangers slow it but never bar it, and its owner logs in at his own address after each
// wave, as does a player at a new address.
TEST_F(LobbySiegeTest, StrangersWrongPasswordsLockOnlyTheirOwnAddresses) {
  StartServer("", "", {"--login-delay", "20"});
  auto owner = LogIn("Bob", "right", true);
  ASSERT_TRUE(owner->Sink.Has("OnLoginSucceeded 1"));
  Drop(owner);
  struct sWave {
    int firstHost, addresses;
  };
  const sWave kWaves[] = {{1, 1}, {2, 3}};
  for (const sWave& wave : kWaves) {
    SCOPED_TRACE(wave.addresses);
    std::vector<std::unique_ptr<cRawPeer>> strangers;
    for (int a = 0; a < wave.addresses; ++a) {
      const std::vector<std::string> names(10, "Bob");
      strangers.push_back(Peer(Address(6, wave.firstHost + a), kLogin, names, "wrong",
                               {AccountRequest(kLogin, "Bob", "right")}));
    }
    ASSERT_TRUE(Answered(strangers, 11, seconds(30)));
    // Ten wrong, then the right one refused as the address's lock-out.
    std::vector<uint16_t> refusals(10, kRefusedWrongPassword);
    refusals.push_back(kRefusedLockedOut);
    for (auto& stranger : strangers) EXPECT_EQ(AccountRefusals(*stranger), refusals);
    owner = LogIn("Bob", "right", false);
    EXPECT_TRUE(Until([&] { return owner->Sink.Count("OnLoginSucceeded") > 0; }, seconds(10)))
        << ::testing::PrintToString(owner->Sink.Events);
    Drop(owner);
  }
  auto newcomer = Peer(Address(6, 9), kLogin, {"Bob"}, "right");
  std::vector<std::unique_ptr<cRawPeer>> one;
  one.push_back(std::move(newcomer));
  ASSERT_TRUE(Answered(one, 1, seconds(10)));
  EXPECT_EQ(AccountRefusals(*one[0]), std::vector<uint16_t>{kRefusedNone});
}

// 200 accounts asked for from one address, sixteen at a time: the hour's share is made, the rest refused
// with a refusal of their own, which the game's library hands on as a failed creation; other addresses
// still make theirs.
TEST_F(LobbySiegeTest, CreationsArePerAddressAndHour) {
  constexpr int kAsked = 200, kAtOnce = 16;
  StartServer();
  const uint32_t share = lobby_server::sSettings{}.NewAccountsPerHour;
  std::vector<uint16_t> answers;
  for (int first = 0; first < kAsked; first += kAtOnce) {
    std::vector<std::unique_ptr<cRawPeer>> wave;
    for (int i = first; i < std::min(first + kAtOnce, kAsked); ++i)
      wave.push_back(Peer("127.0.0.1", kNewPlayer, {"Made" + std::to_string(i)}, "pw"));
    ASSERT_TRUE(Answered(wave, 1, seconds(10)));
    // A made account's answer is followed by its log-in's.
    for (auto& peer : wave) answers.push_back(AccountRefusals(*peer).at(0));
    wave.clear();
    ASSERT_TRUE(Until([&] { return server_.OpenCount() == 0; }));
  }
  ASSERT_EQ(answers.size(), static_cast<size_t>(kAsked));
  EXPECT_EQ(std::count(answers.begin(), answers.end(), kRefusedNone), share);
  EXPECT_EQ(std::count(answers.begin(), answers.end(), kRefusedTooManyAccounts), kAsked - share);

  auto late = LogIn("Late", "pw", true);
  EXPECT_TRUE(late->Sink.Has("OnNewPlayerFailed " + std::to_string(kRefusedTooManyAccounts)))
      << ::testing::PrintToString(late->Sink.Events);
  std::vector<std::unique_ptr<cRawPeer>> elsewhere;
  elsewhere.push_back(Peer(Address(7, 1), kNewPlayer, {"Elsewhere"}, "pw"));
  ASSERT_TRUE(Answered(elsewhere, 1, seconds(10)));
  EXPECT_EQ(AccountRefusals(*elsewhere[0]).at(0), kRefusedNone);
}

// What a connection may pile up while its log-in is checked is bounded in records and in bytes.
TEST_F(LobbySiegeTest, RecordsHeldDuringACheckAreBoundedInNumberAndBytes) {
  StartServer();
  struct sCase {
    const char* name;
    size_t records;
    size_t bytes;  // 0: a version request
    bool cut;
  };
  const sCase kCases[] = {
      {"a few requests", 8, 0, false},
      {"too many requests", lobby_server::kHeldRecordsMax + 1, 0, true},
      {"a few large records", 10, 4000, true},
  };
  int host = 1;
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::vector<uint8_t>> records(
        c.records, c.bytes == 0 ? VersionRequest() : std::vector<uint8_t>(c.bytes, kSendGameMessage));
    auto peer = Peer(Address(8, host++), kLogin, {"Nobody"}, "pw", records);
    bool open = true;
    Until([&] {
      open = peer->Read();
      return !open || peer->Records.size() == c.records + 2;
    });
    EXPECT_EQ(open, !c.cut) << peer->Records.size();
  }
}

}  // namespace
}  // namespace lobby_test
