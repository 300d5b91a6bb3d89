// The game manager's promises to its subclass, driven turn by turn on the virtual clock.
#include "net/game_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "manager_fixture.h"
#include "net/thread_start.h"
#include "net_fixture.h"
#include "platform/clock.h"

namespace {

using net_test::cRawPeer;
using net_test::cTestManager;
using net_test::kEcho;
using net_test::kJoin;

// Each test gets its own network object and a manager listening on loopback. clock_ is declared
// first, so the virtual clock, starting at 5000 ms, is built before network_ and manager_.
class GameManager : public testing::Test {
 protected:
  GameManager() : network_(CreateTraxel()), manager_(network_) {
    const sockaddr_in address = net_test::LoopbackAddress(0);
    // Tests check listening_ with ASSERT_TRUE, rather than the constructor failing.
    listening_ = network_->Listen(&address, &manager_) == 0;
  }
  ~GameManager() override { DestroyTraxel(network_); }

  void Turn() {
    // A zero wait makes each turn handle only what is already pending.
    const timeval zero{0, 0};
    manager_.Turn(&zero);
  }
  // Turns (each waiting up to 5 ms of real time) until done, within a real-time bound.
  bool TurnUntil(const std::function<bool()>& done) {
    // The bound is real time, because the virtual clock moves only when a test advances it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const timeval wait{0, 5000};
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      manager_.Turn(&wait);
    }
    return true;
  }
  // A raw peer that has logged in (and joined the game when asked); returns its player number.
  uint32_t Arrive(std::unique_ptr<cRawPeer>& peer, bool join) {
    // These counts are taken before connecting, so the waits below are for this peer's own login
    // and join lines.
    const size_t logins = manager_.Count("login");
    const size_t joins = manager_.Count("join");
    peer = std::make_unique<cRawPeer>(network_->LocalPort());
    if (!TurnUntil([&] { return manager_.Count("login") == logins + 1; })) return 0;
    // The login line reads "login <player>", and substr(6) skips that six-character prefix.
    const std::string login = manager_.Log().back();
    // The join record is sent only after the login is seen, and is then awaited as one more join
    // line.
    if (join &&
        (!peer->WriteRecord({kJoin}) || !TurnUntil([&] { return manager_.Count("join") == joins + 1; })))
      return 0;
    // Zero is returned on any failure, and callers catch it with ASSERT_NE.
    return static_cast<uint32_t>(std::stoul(login.substr(6)));
  }

  platform::VirtualClock clock_{5000};
  ITraxel* network_;
  cTestManager manager_;
  bool listening_ = false;
};

TEST_F(GameManager, GamesGetFreshNonZeroIdsAndTheirHooks) {
  ASSERT_TRUE(listening_);
  _Game first{};
  std::strcpy(first.Name, "first");
  _Game second{};
  std::memset(second.Name, 'x', sizeof second.Name);  // no terminator: the manager's copy gets one
  const uint32_t a = manager_.CreateGame(&first);
  const uint32_t b = manager_.CreateGame(&second);
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(first.Id, a);
  EXPECT_EQ(manager_.Log()[0], "create game " + std::to_string(a) + " first");
  // The unterminated name comes back as 75 'x' characters in the log.
  EXPECT_EQ(manager_.Log()[1], "create game " + std::to_string(b) + " " + std::string(75, 'x'));
  // A null record is refused with id 0.
  EXPECT_EQ(manager_.CreateGame(nullptr), 0u);
  EXPECT_TRUE(manager_.RemoveGame(a));
  EXPECT_EQ(manager_.Log().back(), "remove game " + std::to_string(a));
  // Removing the same id again fails.
  EXPECT_FALSE(manager_.RemoveGame(a));
  const uint32_t c = manager_.CreateGame(&first);
  EXPECT_NE(c, a) << "a removed game's id is not given again at once";
  EXPECT_NE(c, b);
}

TEST_F(GameManager, RecordsReachOnGamePacketWholeWithTheirLength) {
  ASSERT_TRUE(listening_);
  std::unique_ptr<cRawPeer> peer;
  const uint32_t player = Arrive(peer, false);
  ASSERT_NE(player, 0u);
  std::vector<uint8_t> bytes;
  // Framed, the sizes give 3, 25, 114 and 3002 bytes, 3144 in all. The first half, 1572 bytes,
  // holds the first three records whole plus 1430 bytes of the last. So headers and bodies are
  // split across reads, and the final write brings the rest of a record at once.
  for (const size_t size : {1, 23, 112, 3000}) {
    const auto framed = net_test::Frame(std::vector<uint8_t>(size, kEcho));
    bytes.insert(bytes.end(), framed.begin(), framed.end());
  }
  // Half of it a byte at a time, the rest in one write.
  for (size_t i = 0; i < bytes.size() / 2; ++i) {
    ASSERT_TRUE(peer->Write({bytes[i]}));
    // A turn after each byte lets the server read that byte alone.
    Turn();
  }
  ASSERT_TRUE(peer->Write(std::vector<uint8_t>(bytes.begin() + bytes.size() / 2, bytes.end())));
  ASSERT_TRUE(TurnUntil([&] { return manager_.Count("packet") == 4; }));
  const std::string prefix = "packet " + std::to_string(player) + " ";
  const auto log = manager_.Log();
  std::vector<std::string> packets;
  // rfind at position 0 tests for the "packet" prefix.
  std::copy_if(log.begin(), log.end(), std::back_inserter(packets),
               [](const std::string& line) { return line.rfind("packet", 0) == 0; });
  EXPECT_EQ(packets,
            (std::vector<std::string>{prefix + "1", prefix + "23", prefix + "112", prefix + "3000"}));
  std::vector<uint8_t> echoed;
  // Records starting with kEcho are expected back unchanged, in the order sent.
  for (const size_t size : {1, 23, 112, 3000}) {
    ASSERT_TRUE(peer->ReadRecord(echoed));
    EXPECT_EQ(echoed, std::vector<uint8_t>(size, kEcho));
  }
}

TEST_F(GameManager, PlayersJoinOneGameAndRemovePlayerRunsTheExitHookBeforeReturning) {
  ASSERT_TRUE(listening_);
  const uint32_t game = manager_.MakeGame();
  _Game other_record{};
  const uint32_t other = manager_.CreateGame(&other_record);
  std::unique_ptr<cRawPeer> peer;
  const uint32_t player = Arrive(peer, false);
  ASSERT_NE(player, 0u);
  struct Case {
    const char* what;
    uint32_t game;
    uint32_t player;
    bool result;
  };
  // Ids 9999 and player + 1000 are taken to be unused. Adding a player to the game it is already
  // in succeeds, while adding it to a second game is refused.
  const Case adds[] = {
      {"no such game", 9999, player, false},
      {"no such player", game, player + 1000, false},
      {"joins", game, player, true},
      {"again: no change", game, player, true},
      {"a second game at once", other, player, false},
  };
  for (const Case& add : adds) EXPECT_EQ(manager_.AddPlayer(add.game, add.player), add.result) << add.what;
  // Only the first successful add runs the join hook.
  EXPECT_EQ(manager_.Count("join"), 1u);
  EXPECT_EQ(manager_.GetPlayerByInstance(player)->Game, game);
  EXPECT_EQ(manager_.GetPlayerByInstance(player)->InPlay, 1);
  EXPECT_EQ(manager_.GetPlayerByInstance(player)->Player, player);
  EXPECT_FALSE(manager_.RemovePlayer(other, player)) << "not in that game";
  const std::string exit = "exit " + std::to_string(game) + " " + std::to_string(player);
  EXPECT_EQ(manager_.Count("exit"), 0u);
  ASSERT_TRUE(manager_.RemovePlayer(game, player));
  // The exit line is already the last one when RemovePlayer returns.
  EXPECT_EQ(manager_.Log().back(), exit);
  // The player record outlives leaving the game: Game goes back to 0 and the player stays valid.
  EXPECT_EQ(manager_.GetPlayerByInstance(player)->Game, 0u);
  EXPECT_TRUE(manager_.IsValidPlayer(player));
  EXPECT_FALSE(manager_.IsValidPlayer(player + 1000));
  EXPECT_EQ(manager_.GetPlayerByInstance(player + 1000), nullptr);
}

// Each call removes the player it is given, as the LAN server's clean-up does; some remove the next one too.
TEST_F(GameManager, EnumGamePlayersReachesEveryPlayerWhileEachCallRemovesOne) {
  ASSERT_TRUE(listening_);
  const uint32_t game = manager_.MakeGame();
  std::vector<std::unique_ptr<cRawPeer>> peers(5);
  std::vector<uint32_t> players;
  for (auto& peer : peers) players.push_back(Arrive(peer, true));
  ASSERT_EQ(std::count(players.begin(), players.end(), 0u), 0);
  struct Context {
    cYarvoGameManager* manager;
    uint32_t game;
    std::vector<uint32_t> reached;
  } context{&manager_, game, {}};
  // The lambda captures nothing, so it converts to the plain function pointer EnumGamePlayers
  // takes. Each call removes the very player being visited.
  const auto remove = [](_PlayerRecord* player, void* pointer) {
    auto& c = *static_cast<Context*>(pointer);
    c.reached.push_back(player->Player);
    c.manager->RemovePlayer(c.game, player->Player);
    return 0;
  };
  // All five players are reached in arrival order despite the removals, and each removal runs one
  // exit hook.
  EXPECT_EQ(manager_.EnumGamePlayers(game, remove, &context), 5);
  EXPECT_EQ(context.reached, players);
  EXPECT_EQ(manager_.Count("exit"), 5u);
  // The game is empty now, so a second walk reaches no one.
  EXPECT_EQ(manager_.EnumGamePlayers(game, remove, &context), 0);
}

TEST_F(GameManager, RemoveGameTakesItsPlayersOutAndLeadsToOnRemoveGame) {
  ASSERT_TRUE(listening_);
  const uint32_t game = manager_.MakeGame();
  std::unique_ptr<cRawPeer> peer;
  const uint32_t player = Arrive(peer, true);
  ASSERT_NE(player, 0u);
  // The joined player is taken out along with the game.
  ASSERT_TRUE(manager_.RemoveGame(game));
  EXPECT_EQ(manager_.Log().back(), "remove game " + std::to_string(game));
  EXPECT_EQ(manager_.GetPlayerByInstance(player)->Game, 0u);
  // A removed game's id no longer reaches any player or takes a heartbeat.
  EXPECT_EQ(manager_.SendAllGameClient(game, 0, "x", 1), 0);
  EXPECT_FALSE(manager_.SetGameHeartBeat(game, 100));
}

TEST_F(GameManager, HeartbeatsComeEveryIntervalWithoutABurstAfterAStall) {
  ASSERT_TRUE(listening_);
  const uint32_t game = manager_.MakeGame();  // 100 ms
  std::vector<uint32_t> beat_times;
  // The loop runs 100 steps of 10 ms on the virtual clock. Beat times are kept relative to the
  // 5000 ms start, so a 100 ms interval gives beats at 100 through 1000.
  for (int step = 0; step < 100; ++step) {
    clock_.Advance(10);
    const size_t before = manager_.Count("beat");
    Turn();
    if (manager_.Count("beat") != before) beat_times.push_back(clock_.Now() - 5000);
  }
  EXPECT_EQ(beat_times, (std::vector<uint32_t>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
  clock_.Advance(1000);
  // A 1000 ms stall spans ten intervals, yet two turns give only one beat.
  Turn();
  Turn();
  EXPECT_EQ(manager_.Count("beat"), 11u) << "one beat after a stall, not ten";
  // The next beat comes one interval after the catch-up beat.
  clock_.Advance(100);
  Turn();
  EXPECT_EQ(manager_.Count("beat"), 12u);
  // With the heartbeat removed, even a long advance gives no beat.
  ASSERT_TRUE(manager_.RemoveGameHeartBeat(game));
  clock_.Advance(1000);
  Turn();
  EXPECT_EQ(manager_.Count("beat"), 12u);
}

TEST_F(GameManager, ADroppedConnectionInAGameGivesExitThenLogout) {
  ASSERT_TRUE(listening_);
  const uint32_t game = manager_.MakeGame();
  std::unique_ptr<cRawPeer> peer;
  const uint32_t player = Arrive(peer, true);
  ASSERT_NE(player, 0u);
  // The log is cleared so it holds only what the drop causes.
  manager_.ClearLog();
  // Destroying the peer drops its connection.
  peer.reset();
  ASSERT_TRUE(TurnUntil([&] { return manager_.Count("logout") == 1; }));
  const auto log = manager_.Log();
  const std::string id = std::to_string(player);
  // Exactly two lines are expected, exit before logout.
  EXPECT_EQ(log, (std::vector<std::string>{"exit " + std::to_string(game) + " " + id, "logout " + id}));
  EXPECT_FALSE(manager_.IsValidPlayer(player));
}

TEST_F(GameManager, AConnectionInNoGameIsCutAfterTheJoinTimeOut) {
  ASSERT_TRUE(listening_);
  manager_.MakeGame();
  // Connections in no game are cut after 3000 ms on the virtual clock.
  manager_.SetJoinTimeout(3000);
  std::unique_ptr<cRawPeer> idle;
  std::unique_ptr<cRawPeer> joined;
  const uint32_t idle_player = Arrive(idle, false);
  const uint32_t joined_player = Arrive(joined, true);
  ASSERT_NE(idle_player, 0u);
  // At 2999 ms the idle peer is still there. One more millisecond cuts it, and the peer sees its
  // socket closed.
  clock_.Advance(2999);
  Turn();
  Turn();
  EXPECT_EQ(manager_.Count("logout"), 0u);
  clock_.Advance(1);
  ASSERT_TRUE(TurnUntil([&] { return manager_.Count("logout") == 1; }));
  EXPECT_EQ(manager_.Log().back(), "logout " + std::to_string(idle_player));
  EXPECT_TRUE(idle->WaitClosed(1000));
  EXPECT_TRUE(manager_.IsValidPlayer(joined_player));
  // Leaving the game starts the clock again.
  ASSERT_TRUE(manager_.RemovePlayer(manager_.Game(), joined_player));
  clock_.Advance(2999);
  Turn();
  EXPECT_TRUE(manager_.IsValidPlayer(joined_player));
  clock_.Advance(1);
  ASSERT_TRUE(TurnUntil([&] { return !manager_.IsValidPlayer(joined_player); }));
}

TEST_F(GameManager, SendAllGameClientReachesThePlayersOfThatGameOnly) {
  ASSERT_TRUE(listening_);
  manager_.MakeGame();
  std::unique_ptr<cRawPeer> in_game;
  std::unique_ptr<cRawPeer> outside;
  ASSERT_NE(Arrive(in_game, true), 0u);
  ASSERT_NE(Arrive(outside, false), 0u);
  // The call returns 1, since only the one player in the game receives it.
  EXPECT_EQ(manager_.SendAllGameClient(manager_.Game(), 0, "abc", 3), 1);
  std::vector<uint8_t> record;
  ASSERT_TRUE(in_game->ReadRecord(record));
  EXPECT_EQ(record, (std::vector<uint8_t>{'a', 'b', 'c'}));
  // The peer in no game gets nothing within 100 ms.
  EXPECT_FALSE(outside->ReadRecord(record, 100));
}

// Run on a thread of its own, as the LAN server runs it.
struct RunThread {
  // Adapts Run to the void(void*) entry point that export_beginthread takes.
  static void Body(void* argument) { static_cast<cYarvoGameManager*>(argument)->Run(); }
};

TEST(GameManagerRun, RunServesUntilStopFromAnotherThreadThenCleansUp) {
  ITraxel* network = CreateTraxel();
  cTestManager manager(network);
  const sockaddr_in address = net_test::LoopbackAddress(0);
  ASSERT_EQ(network->Listen(&address, &manager), 0);
  // Run serves on its own thread, while the test thread only talks through the peer and calls
  // Stop.
  const unsigned long thread = export_beginthread(&RunThread::Body, 0, &manager);
  ASSERT_NE(thread, 0u);
  cRawPeer peer(network->LocalPort());
  ASSERT_TRUE(peer.WriteRecord({kEcho, 1}));
  std::vector<uint8_t> record;
  ASSERT_TRUE(peer.ReadRecord(record));
  EXPECT_EQ(record, (std::vector<uint8_t>{kEcho, 1}));
  const auto start = std::chrono::steady_clock::now();
  // Stop is called from a thread other than Run's. Run must end and its thread join within 5 s.
  manager.Stop();
  ASSERT_TRUE(JoinThread(thread));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  const auto log = manager.Log();
  // Server creation is the first hook logged, and clean-up is the last.
  EXPECT_EQ(log.front(), "create server");
  EXPECT_EQ(log.back(), "cleanup");
  DestroyTraxel(network);
}

TEST(GameManagerRun, RunEndsAtOnceWhenTheServerDoesNotCome) {
  ITraxel* network = CreateTraxel();
  cTestManager manager(network);
  // A zero result from the server-creation hook makes Run return 0 at once, with only the creation
  // line logged.
  manager.server_create_result = 0;
  EXPECT_EQ(manager.Run(), 0);
  EXPECT_EQ(manager.Log(), std::vector<std::string>{"create server"});
  DestroyTraxel(network);
}

}  // namespace
