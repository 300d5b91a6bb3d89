// The lobby server against the game's own lobby client on loopback: accounts and every refusal of the
// log-in, the channel and its chat, the game list, the maps and their downloads, the server list, and
// records that are not whole.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

#include "net/lobby_protocol.h"
#include "net/md5_digest.h"
#include "net/server_list.h"
#include "testing/loopback_client.h"
#include "testing/test_deadline.h"
#include "tools/lobby_server/tests/lobby_fixture.h"

namespace lobby_test {
namespace {

namespace fs = std::filesystem;
using namespace net::lobby;

class LobbyServerTest : public cLobbyTest {};

TEST_F(LobbyServerTest, NewAccountThenLogInFromAnotherConnection) {
  StartServer();
  auto first = LogIn("Ann_1", "secret", true);
  EXPECT_TRUE(first->Sink.Has("OnNewPlayerSucceeded"));
  EXPECT_TRUE(first->Sink.Has("OnLoginSucceeded 1"));
  first->Link->Logout();
  Until([&] { return server_.LoggedInCount() == 0; });
  auto again = LogIn("ann_1", "secret", false);  // names compare without regard to case
  EXPECT_TRUE(again->Sink.Has("OnLoginSucceeded 2")) << ::testing::PrintToString(again->Sink.Events);
  // The channel: who is on the server, who is in the channel, then the channel itself.
  const auto& events = again->Sink.Events;
  const auto at = [&](const std::string& line) { return std::find(events.begin(), events.end(), line); };
  ASSERT_NE(at("OnPlayerEnterServer 2 ann_1"), events.end());
  EXPECT_LT(at("OnPlayerEnterServer 2 ann_1"), at("OnPlayerInGame 2"));
  EXPECT_LT(at("OnPlayerInGame 2"), at("OnEnterGameOrChannle 1"));
}

TEST_F(LobbyServerTest, EveryRefusalOfTheLogInHasItsCode) {
  StartServer();
  auto owner = LogIn("Bob", "pass1", true);
  ASSERT_TRUE(owner->Sink.Has("OnLoginSucceeded 1"));
  struct sCase {
    const char* name;
    const char* account;
    const char* password;
    bool create;
    const char* expected;
  };
  const sCase kCases[] = {
      {"wrong password", "Bob", "pass2", false, "OnLoginFailed 2"},
      {"no such account", "Nobody", "pass1", false, "OnLoginFailed 2"},
      {"account in use", "Bob", "pass1", false, "OnLoginFailed 6"},
      {"name taken", "BOB", "other", true, "OnNewPlayerFailed 4"},
      {"name with a blank", "Bo b", "pass", true, "OnNewPlayerFailed 5"},
      {"name too long", "A234567890123456", "pass", true, "OnNewPlayerFailed 5"},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    auto client = LogIn(c.account, c.password, c.create);
    EXPECT_TRUE(client->Sink.Has(c.expected)) << ::testing::PrintToString(client->Sink.Events);
    EXPECT_EQ(client->Sink.Count("OnLoginSucceeded"), 0u);
    Drop(client);
  }
  // A game of another version is refused before anything else, and then every request too.
  auto old = Connect();
  old->Link->CheckVersion(2000);
  old->Link->Login("Bob", "pass1");
  EXPECT_TRUE(
      Until([&] { return old->Sink.Has("OnCheckVersionFailed 13") && old->Sink.Has("OnGeneralFailed 13"); }));
  EXPECT_EQ(old->Sink.Count("OnLoginSucceeded"), 0u);
  EXPECT_EQ(server_.LoggedInCount(), 1u);
}

TEST_F(LobbyServerTest, PasswordsAreStoredAsSaltedHashesOnly) {
  const fs::path folder = fs::temp_directory_path() / ("lobby_accounts_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "accounts.db").string();
  {
    std::string error;
    auto store = lobby_server::cAccountStore::Open(path, lobby_server::eHashCost::kMinimum, &error);
    ASSERT_TRUE(store) << error;
    for (const char* name : {"Cat", "Dog"}) {
      std::string hash;
      ASSERT_TRUE(lobby_server::HashPassword("hunter2", lobby_server::eHashCost::kMinimum, &hash));
      EXPECT_EQ(store->Add(name, hash), lobby_server::eAccountResult::kOk);
    }
    bool known = false;
    const std::string stored = store->HashOf("cat", &known);
    EXPECT_TRUE(known);
    EXPECT_TRUE(lobby_server::PasswordMatches(stored, "hunter2"));
    EXPECT_FALSE(lobby_server::PasswordMatches(stored, "hunter3"));
  }
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find("hunter2"), std::string::npos);
  // One password, two salts: two different hashes.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* select = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT hash FROM accounts", -1, &select, nullptr), SQLITE_OK);
  std::vector<std::string> hashes;
  while (sqlite3_step(select) == SQLITE_ROW)
    hashes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
  sqlite3_finalize(select);
  sqlite3_close(db);
  ASSERT_EQ(hashes.size(), 2u);
  EXPECT_NE(hashes[0], hashes[1]);
  EXPECT_EQ(hashes[0].rfind("$argon2id$", 0), 0u);
  fs::remove_all(folder);
}

// A lobby on a store at a file of the test's own, and another program's connection to the store.
class LobbyServerStoreTest : public LobbyServerTest {
 protected:
  void SetUp() override { fs::create_directories(folder_); }
  // The lobby started with these options besides, and the accounts Ann and Bob made.
  void StartOnStore(const std::vector<std::string>& options = {}) {
    std::vector<std::string> arguments = {"--accounts", path_};
    arguments.insert(arguments.end(), options.begin(), options.end());
    StartServer("", "", arguments);
    for (const char* name : {"Ann", "Bob"}) {
      auto owner = LogIn(name, "pw", true);
      ASSERT_TRUE(owner->Sink.Count("OnLoginSucceeded") == 1) << name;
      Drop(owner);
    }
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other_), SQLITE_OK);
  }
  void TearDown() override {
    sqlite3_close(other_);
    fs::remove_all(folder_);
  }
  // The other program runs the statements.
  void OtherRuns(const char* sql) {
    EXPECT_EQ(sqlite3_exec(other_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  // The log's lines on the store, a lock's length left out.
  static std::vector<std::string> StoreLines(const std::string& log) {
    static const std::regex kLength("after [0-9.]+ s");
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("lobby: cannot", 0) == 0 || line.rfind("lobby: the account store", 0) == 0)
        lines.push_back(std::regex_replace(line, kLength, "after N s"));
    }
    return lines;
  }

  fs::path folder_ = fs::temp_directory_path() / ("lobby_store_" + std::to_string(::getpid()));
  std::string path_ = (folder_ / "accounts.db").string();
  sqlite3* other_ = nullptr;
};

constexpr const char* kLockBegins =
    "lobby: the account store is locked by another program (database is locked): new accounts, and log-ins "
    "while it keeps them from reading, wait or are refused as busy until it is let go";
constexpr const char* kLockEnds = "lobby: the account store is served again after N s";

// An account the store cannot serve while the lobby runs: a log-in it cannot check is refused as the lobby
// being busy, never as a wrong password, and a new account it cannot write never as a name taken; the log
// says why. Another program's lock (past kLockWaitWhileServed; its refusals told by the lock's lines alone),
// a stored hash that no password can be checked against, a damaged page (last: it spoils the whole table);
// once the lock is let go, the lobby serves again.
TEST_F(LobbyServerStoreTest, AnAccountTheStoreCannotServeIsRefusedAsBusyAndLogged) {
  ASSERT_NO_FATAL_FAILURE(StartOnStore());
  struct sCase {
    const char* what;
    std::function<void()> change;
    const char* account;
    bool create;
    const char* answer;
    std::vector<std::string> logged;  // of the store
  };
  const sCase kCases[] = {
      {"a log-in under another program's lock",
       [&] { OtherRuns("BEGIN EXCLUSIVE"); },
       "Ann",
       false,
       "OnLoginFailed 11",
       {kLockBegins}},
      {"a new account of a taken name under the lock", [] {}, "ANN", true, "OnNewPlayerFailed 11", {}},
      {"a log-in once the lock is let go",
       [&] { OtherRuns("ROLLBACK"); },
       "Ann",
       false,
       "OnLoginSucceeded 3",
       {kLockEnds}},
      {"a log-in to a stored hash that is no hash",
       [&] { OtherRuns("UPDATE accounts SET hash = 'pw' WHERE name = 'Bob'"); },
       "Bob",
       false,
       "OnLoginFailed 11",
       {"lobby: cannot read the account of Bob: its stored hash is no password hash that can be checked"}},
      {"a log-in that reads a damaged page",
       [&] { DamageAccountTable(path_); },
       "Ann",
       false,
       "OnLoginFailed 11",
       {"lobby: cannot read the account of Ann: database disk image is malformed"}},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    c.change();
    ::testing::internal::CaptureStderr();
    auto client = LogIn(c.account, "pw", c.create);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(client->Sink.Has(c.answer)) << ::testing::PrintToString(client->Sink.Events);
    EXPECT_EQ(StoreLines(log), c.logged) << log;
    Drop(client);
  }
}

// Another program's lock on the store while the lobby runs: a log-in that meets it waits without holding the
// lobby's thread (a version asked meanwhile on another connection is answered first), and is served once the
// lock is let go within kLockWaitWhileServed; under a lock held longer the log-ins of several connections are
// refused as the lobby being busy. The lock is logged once as it begins and once as it ends (by the first
// log-in that finds it let go), not once per request or try.
TEST_F(LobbyServerStoreTest, ALogInThatMeetsAnotherProgramsLockWaitsWithoutHoldingTheLobby) {
  ASSERT_NO_FATAL_FAILURE(StartOnStore());
  using Clock = std::chrono::steady_clock;
  struct sCase {
    const char* what;
    std::chrono::milliseconds held;
    size_t players;
    const char* answer;
  };
  const sCase kCases[] = {
      {"a lock let go within the wait", lobby_server::kLockWaitWhileServed * 2 / 3, 1, "OnLoginSucceeded"},
      {"a lock held past the wait", lobby_server::kLockWaitWhileServed * 5, 4, "OnLoginFailed 11"},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<sClient>> players;
    for (size_t i = 0; i < c.players; ++i) {
      players.push_back(Connect());
      sClient* player = players.back().get();
      player->Link->CheckVersion(kGameVersion);
      ASSERT_TRUE(Until([player] { return player->Sink.Has("OnCheckVersionSucceeded"); }));
    }
    auto prober = Connect();
    ::testing::internal::CaptureStderr();
    OtherRuns("BEGIN EXCLUSIVE");
    const auto locked = Clock::now();
    bool letGo = false;
    const auto letGoInTime = [&] {
      if (letGo || Clock::now() < locked + c.held) return;
      OtherRuns("ROLLBACK");
      letGo = true;
    };
    const uint64_t requests = server_.Stats().Requests;
    for (auto& player : players) player->Link->Login("Ann", "pw");
    EXPECT_TRUE(Until([&] { return server_.Stats().Requests >= requests + c.players; }));
    prober->Link->CheckVersion(kGameVersion);
    // When the version, and every log-in, was answered: ms after the lock, -1 before.
    double probed = -1, answered = -1;
    EXPECT_TRUE(Until([&] {
      letGoInTime();
      const double now = std::chrono::duration<double, std::milli>(Clock::now() - locked).count();
      if (probed < 0 && prober->Sink.Has("OnCheckVersionSucceeded")) probed = now;
      const bool all = std::all_of(players.begin(), players.end(),
                                   [](const auto& player) { return player->Sink.Count("OnLogin") > 0; });
      if (answered < 0 && all) answered = now;
      return probed >= 0 && answered >= 0;
    }));
    EXPECT_LT(probed, answered);
    for (const auto& player : players)
      EXPECT_EQ(player->Sink.Count(c.answer), 1u) << ::testing::PrintToString(player->Sink.Events);
    // Once the lock is let go a log-in is served.
    Until([&] {
      letGoInTime();
      return letGo;
    });
    for (auto& player : players) Drop(player);
    auto after = LogIn("Bob", "pw", false);
    EXPECT_EQ(after->Sink.Count("OnLoginSucceeded"), 1u) << ::testing::PrintToString(after->Sink.Events);
    Drop(after);
    Drop(prober);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(StoreLines(log), (std::vector<std::string>{kLockBegins, kLockEnds})) << log;
  }
}

// New accounts whose writing, once their hashes are made, meets another program's lock: each, tried once
// without a wait, is refused as the lobby being busy and nothing is made; the address's quota is given back,
// and no such refusal counts as a failed try of the address, however many there are (as many as would time it
// out): once the lock is let go the name is made. The lock is told by its own two lines each time alone.
TEST_F(LobbyServerStoreTest, NewAccountsWrittenUnderAnotherProgramsLockAreRefusedAsBusyAndNotMade) {
  // A hash slow enough for the lock to be taken while it is made; Ann and Bob leave the address room for one
  // new account more.
  ASSERT_NO_FATAL_FAILURE(StartOnStore({"--hash-cost", "interactive", "--new-accounts-per-hour", "3"}));
  auto client = Connect();
  client->Link->CheckVersion(kGameVersion);
  ASSERT_TRUE(Until([&] { return client->Sink.Has("OnCheckVersionSucceeded"); }));
  ::testing::internal::CaptureStderr();
  for (int refused = 1; refused <= lobby_server::kAddressRule.TriesBeforeOut; ++refused) {
    SCOPED_TRACE(refused);
    const uint64_t requests = server_.Stats().Requests;
    const uint64_t checks = server_.Stats().Checks;
    client->Link->NewPlayer("Cat", "pw");
    EXPECT_TRUE(Until([&] { return server_.Stats().Requests > requests; }));
    // Its hash is still being made: nothing was written yet.
    ASSERT_EQ(server_.Stats().Checks, checks);
    OtherRuns("BEGIN EXCLUSIVE");
    EXPECT_TRUE(Until([&] { return client->Sink.Count("OnNewPlayer") == static_cast<size_t>(refused); }));
    EXPECT_EQ(client->Sink.Count("OnNewPlayerFailed 11"), static_cast<size_t>(refused))
        << ::testing::PrintToString(client->Sink.Events);
    OtherRuns("ROLLBACK");
    // Past the store's next try, so that the next request finds the lock gone before its hash is made.
    Settle();
  }
  client->Link->NewPlayer("Cat", "pw");
  EXPECT_TRUE(Until([&] { return client->Sink.Has("OnNewPlayerSucceeded"); }, std::chrono::seconds(30)))
      << ::testing::PrintToString(client->Sink.Events);
  EXPECT_TRUE(Until([&] { return client->Sink.Has("OnLoginSucceeded 3"); }));
  const std::string log = ::testing::internal::GetCapturedStderr();
  const std::vector<std::string> lines = StoreLines(log);
  ASSERT_EQ(lines.size() % 2, 0u) << log;
  for (size_t i = 0; i < lines.size(); i += 2) {
    EXPECT_EQ(lines[i], kLockBegins) << log;
    EXPECT_EQ(lines[i + 1], kLockEnds) << log;
  }
  EXPECT_EQ(log.find("refused for a while"), std::string::npos) << log;
}

// A lock that lets reads through, held by another program (its write transaction, or its open read, which
// keeps a write from committing): every new account meanwhile is refused as the lobby being busy and not
// made, the first at its write (its hash was made before the store knew), every other before its password is
// hashed; log-ins are served throughout. The lock is logged once as it begins and once as it ends, however
// many requests meet it; once it is let go a new account is made.
TEST_F(LobbyServerStoreTest, ALockThatLetsReadsThroughIsLoggedOnceAndHashesNoPasswordItRefuses) {
  ASSERT_NO_FATAL_FAILURE(StartOnStore());
  struct sCase {
    const char* what;
    const char* statements;  // the other program's
    const char* made;        // once it lets go
  };
  const sCase kCases[] = {{"another program's write", "BEGIN IMMEDIATE", "Cat"},
                          {"another program's open read", "BEGIN; SELECT * FROM accounts", "Dog"}};
  constexpr size_t kRefused = 12;
  constexpr size_t kLogInEvery = 4;  // refused new accounts
  const auto accounts = [&] {
    sqlite3_stmt* count = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(other_, "SELECT count(*) FROM accounts", -1, &count, nullptr), SQLITE_OK);
    const int rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
    sqlite3_finalize(count);
    return rows;
  };
  const char* owners[] = {"Ann", "Bob"};
  size_t logIns = 0;
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const int before = accounts();
    auto creator = Connect();
    creator->Link->CheckVersion(kGameVersion);
    ASSERT_TRUE(Until([&] { return creator->Sink.Has("OnCheckVersionSucceeded"); }));
    ::testing::internal::CaptureStderr();
    {
      const cLockHolder holder(path_, std::chrono::milliseconds(testing_support::DeadlineMs()),
                               folder_ / "holder.log", c.statements);
      const uint64_t checks = server_.Stats().Checks;
      for (size_t refused = 1; refused <= kRefused; ++refused) {
        creator->Link->NewPlayer(("New" + std::to_string(refused)).c_str(), "pw");
        EXPECT_TRUE(Until([&] { return creator->Sink.Count("OnNewPlayer") == refused; }));
        if (refused % kLogInEvery != 0) continue;
        auto owner = LogIn(owners[logIns++ % std::size(owners)], "pw", false);
        EXPECT_EQ(owner->Sink.Count("OnLoginSucceeded"), 1u) << ::testing::PrintToString(owner->Sink.Events);
        Drop(owner);
        EXPECT_TRUE(Until([&] { return server_.LoggedInCount() == 0; }));
      }
      EXPECT_EQ(creator->Sink.Count("OnNewPlayerFailed 11"), kRefused)
          << ::testing::PrintToString(creator->Sink.Events);
      // The passwords hashed or checked: the log-ins' and the first new account's alone.
      EXPECT_EQ(server_.Stats().Checks - checks, kRefused / kLogInEvery + 1);
    }
    EXPECT_EQ(accounts(), before);
    creator->Link->NewPlayer(c.made, "pw");
    EXPECT_TRUE(Until([&] { return creator->Sink.Has("OnNewPlayerSucceeded"); }))
        << ::testing::PrintToString(creator->Sink.Events);
    EXPECT_EQ(accounts(), before + 1);
    Drop(creator);
    EXPECT_TRUE(Until([&] { return server_.LoggedInCount() == 0; }));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(StoreLines(log), (std::vector<std::string>{kLockBegins, kLockEnds})) << log;
  }
}

TEST_F(LobbyServerTest, ChatReachesTheChannelAndRefusesAnotherName) {
  StartServer();
  auto ann = LogIn("Ann", "pw", true);
  auto bob = LogIn("Bob", "pw", true);
  EXPECT_TRUE(Until([&] { return ann->Sink.Has("OnPlayerEnterGame 2"); }));
  const std::vector<uint8_t> line = ChatRecord(3, "Ann:hello");
  ann->Link->SendChat(static_cast<int>(line.size()), line.data());
  EXPECT_TRUE(
      Until([&] { return ann->Sink.Has("OnChat 3 Ann:hello") && bob->Sink.Has("OnChat 3 Ann:hello"); }));
  const std::vector<uint8_t> forged = ChatRecord(0, "Bob:I am Bob");
  ann->Link->SendChat(static_cast<int>(forged.size()), forged.data());
  EXPECT_TRUE(Until([&] { return ann->Sink.Has("OnGeneralFailed 1"); }));
  Settle();
  EXPECT_EQ(bob->Sink.Count("OnChat"), 1u);
  // A player who leaves leaves the server lists of the others.
  Drop(ann);
  EXPECT_TRUE(Until([&] { return bob->Sink.Has("OnPlayerLeaveServer 1"); }));
}

TEST_F(LobbyServerTest, GamesAreListedJoinedAndEndWhenEmpty) {
  StartServer();
  auto host = LogIn("Host", "pw", true);
  auto guest = LogIn("Guest", "pw", true);
  uint8_t property[kPropertyBytes] = {};
  std::strcpy(reinterpret_cast<char*>(property), "Harbour");
  host->Link->CreateGame("Evening", 0, 0, 2, sizeof property, property);
  EXPECT_TRUE(Until([&] { return guest->Sink.Has("OnNewGame 100 Evening 1/2 Harbour"); }));
  EXPECT_TRUE(host->Sink.Has("OnCreateGameSucceeded"));
  EXPECT_TRUE(host->Sink.Has("OnEnterGameOrChannle 100"));
  guest->Link->JoinGame(100, 0);
  EXPECT_TRUE(Until(
      [&] { return host->Sink.Has("OnPlayerEnterGame 2") && guest->Sink.Has("OnEnterGameOrChannle 100"); }));
  EXPECT_TRUE(guest->Sink.Has("OnJoinGameSucceeded"));
  EXPECT_TRUE(guest->Sink.Has("OnPlayerInGame 1"));
  // Full, and a game that does not exist.
  auto third = LogIn("Third", "pw", true);
  third->Link->JoinGame(100, 0);
  third->Link->JoinGame(555, 0);
  EXPECT_TRUE(
      Until([&] { return third->Sink.Has("OnJoinGameFailed 9") && third->Sink.Has("OnJoinGameFailed 8"); }));
  host->Link->LeaveGame();
  guest->Link->LeaveGame();
  EXPECT_TRUE(Until([&] { return third->Sink.Has("OnDeleteGame 100"); }));
  EXPECT_EQ(server_.GameCount(), 0u);
  EXPECT_TRUE(host->Sink.Has("OnEnterGameOrChannle 1"));
}

TEST_F(LobbyServerTest, GameIdsAreGivenAgainSoThatEveryGameCanBeJoined) {
  // The game joins no game whose id is 200 or more.
  StartServer();
  auto host = LogIn("Host", "pw", true);
  auto other = LogIn("Other", "pw", true);
  uint8_t property[kPropertyBytes] = {'B', 'a', 'y'};
  for (size_t made = 1; made <= 120; ++made) {
    host->Link->CreateGame("Again", 0, 0, 2, sizeof property, property);
    ASSERT_TRUE(Until([&] { return other->Sink.Count("OnNewGame") == made; }));
    EXPECT_EQ(other->Sink.Count("OnNewGame 100 Again 1/2 Bay"), made);
    host->Link->LeaveGame();
    ASSERT_TRUE(Until([&] { return other->Sink.Count("OnDeleteGame") == made; }));
  }
  // While a game is listed the next one takes the next id.
  host->Link->CreateGame("First", 0, 0, 2, sizeof property, property);
  other->Link->CreateGame("Second", 0, 0, 2, sizeof property, property);
  EXPECT_TRUE(Until([&] { return host->Sink.Has("OnNewGame 101 Second 1/2 Bay"); }));
}

class LobbyMapsTest : public LobbyServerTest {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("lobby_maps_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    small_.assign(100, 7);
    large_.resize(9000);
    for (size_t i = 0; i < large_.size(); ++i) large_[i] = static_cast<uint8_t>(i * 31);
    Write("Bay.Ymd", small_);
    Write("Harbour.YMD", large_);
    Write("notes.txt", small_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream file(folder_ / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<uint8_t> Property(uint8_t type, const char* name, int32_t value) {
    std::vector<uint8_t> record(55, 0);
    record[0] = type;
    std::strncpy(reinterpret_cast<char*>(&record[1]), name, 31);
    std::memcpy(&record[33], &value, 4);
    return record;
  }
  fs::path folder_;
  std::vector<uint8_t> small_, large_;
};

TEST_F(LobbyMapsTest, MapListDigestsAndDownloadsComeFromTheFolder) {
  StartServer(folder_.string());
  auto client = LogIn("Ann", "pw", true);
  // After the log-in: the list's announced size (record 39).
  ASSERT_TRUE(Until([&] { return client->Sink.Has("OnGameMessage 39"); }));
  int32_t announced = 0;
  std::memcpy(&announced, client->Sink.GameMessages.back().data() + 1, 4);
  const uint8_t ask[39] = {1};
  client->Link->SendGameMessage(39, ask);
  ASSERT_TRUE(Until([&] { return client->Sink.GameMessages.size() == 2; }));
  const std::vector<uint8_t>& list = client->Sink.GameMessages[1];
  ASSERT_GT(list.size(), 150u);
  EXPECT_EQ(announced + 9, static_cast<int32_t>(list.size()));
  EXPECT_EQ(std::memcmp(list.data() + 30, "sMapList", 9), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.data() + 43), 12), std::string("\x03"
                                                                                          "Bay"
                                                                                          "\x07"
                                                                                          "Harbour",
                                                                                          12));

  const std::vector<uint8_t> digestAsk = Property(0, "Harbour", 77);
  client->Link->SendGameMessage(55, digestAsk.data());
  const std::vector<uint8_t> missing = Property(0, "Nowhere", 0);
  client->Link->SendGameMessage(55, missing.data());
  ASSERT_TRUE(Until([&] { return client->Sink.GameMessages.size() == 4; }));
  const std::vector<uint8_t>& digest = client->Sink.GameMessages[2];
  const net::sDigest expected = net::Md5(large_.data(), large_.size());
  EXPECT_EQ(digest[0], 0);
  EXPECT_EQ(std::memcmp(digest.data() + 37, expected.data(), 16), 0);
  EXPECT_EQ(client->Sink.GameMessages[3][0], 1);  // no such map

  const std::vector<uint8_t> download = Property(2, "Harbour", 0);
  client->Link->SendGameMessage(55, download.data());
  ASSERT_TRUE(Until([&] { return client->Sink.GameMessages.size() == 7; }));
  std::vector<uint8_t> joined;
  for (size_t i = 4; i < 7; ++i) {
    const std::vector<uint8_t>& chunk = client->Sink.GameMessages[i];
    ASSERT_EQ(chunk.size(), 4012u);
    EXPECT_EQ(chunk[0], i == 4 ? 4 : 5);
    EXPECT_EQ(chunk[11], i == 6 ? 1 : 0);
    uint16_t length = 0;
    std::memcpy(&length, &chunk[9], 2);
    joined.insert(joined.end(), chunk.begin() + 12, chunk.begin() + 12 + length);
  }
  int32_t sent = 0;
  std::memcpy(&sent, &client->Sink.GameMessages[4][5], 4);
  EXPECT_EQ(sent, 4000);
  EXPECT_EQ(joined, large_);
}

TEST_F(LobbyMapsTest, AWithheldMapIsListedAndCheckedButItsDownloadRefused) {
  StartServer(folder_.string(), "", {"--withhold-map", "Harbour"});
  auto client = LogIn("Ann", "pw", true);
  ASSERT_TRUE(Until([&] { return client->Sink.Has("OnGameMessage 39"); }));
  const std::vector<uint8_t> digestAsk = Property(0, "Harbour", 0);
  client->Link->SendGameMessage(55, digestAsk.data());
  const std::vector<uint8_t> download = Property(2, "Harbour", 0);
  client->Link->SendGameMessage(55, download.data());
  // Another map still comes whole.
  const std::vector<uint8_t> other = Property(2, "Bay", 0);
  client->Link->SendGameMessage(55, other.data());
  ASSERT_TRUE(Until([&] { return client->Sink.GameMessages.size() == 4; }));
  Settle();
  ASSERT_EQ(client->Sink.GameMessages.size(), 4u);
  const net::sDigest expected = net::Md5(large_.data(), large_.size());
  EXPECT_EQ(client->Sink.GameMessages[1][0], 0);
  EXPECT_EQ(std::memcmp(client->Sink.GameMessages[1].data() + 37, expected.data(), 16), 0);
  const std::vector<uint8_t>& refused = client->Sink.GameMessages[2];
  ASSERT_EQ(refused.size(), 55u);
  EXPECT_EQ(refused[0], 3);
  EXPECT_STREQ(reinterpret_cast<const char*>(&refused[1]), "Harbour");
  const std::vector<uint8_t>& chunk = client->Sink.GameMessages[3];
  ASSERT_EQ(chunk.size(), 4012u);
  EXPECT_EQ(chunk[0], 4);
  EXPECT_EQ(chunk[11], 1);
  EXPECT_TRUE(std::equal(small_.begin(), small_.end(), chunk.begin() + 12));
}

TEST_F(LobbyServerTest, ServerListNamesTheServersOfItsFile) {
  const fs::path list = fs::temp_directory_path() / ("lobby_list_" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream file(list);
    file << "# name address port players\n";
    for (int i = 0; i < 19; ++i)
      file << "Server_" << i << " 127.0.0." << (i + 1) << " " << (9000 + i) << " " << i << "\n";
  }
  StartServer("", list.string());
  fs::remove(list);
  const sServerEntry* entries = nullptr;
  std::atomic<bool> answered{false};
  // Served until the answer came or the tests' deadline passed.
  std::thread serving([&] {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(testing_support::DeadlineMs());
    while (!answered && std::chrono::steady_clock::now() < deadline) server_.Serve(10);
  });
  const int count = GetServerList("127.0.0.1", server_.Port(), &entries);
  answered = true;
  serving.join();
  ASSERT_EQ(count, 19);
  EXPECT_STREQ(entries[5].Name, "Server 5");
  EXPECT_EQ(entries[5].PlayerCount, 5);
  EXPECT_EQ(ntohs(entries[5].Port), 9005);
  EXPECT_EQ(entries[5].Address, inet_addr("127.0.0.6"));
  EXPECT_EQ(entries[19].Name[0], 0);  // the end mark
}

TEST_F(LobbyServerTest, ServerListOfNoServiceIsEmpty) {
  const sServerEntry* entries = nullptr;
  EXPECT_EQ(GetServerList("127.0.0.1", 1, &entries), 0);
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(entries[0].Name[0], 0);
  EXPECT_EQ(GetServerList("not an address", 18888, &entries), 0);
}

// Records that are not whole or not well-formed are refused, and a connection that keeps sending them is cut.
TEST_F(LobbyServerTest, BadRecordsAreRefusedAndTheSenderCutAtLast) {
  StartServer();
  auto client = LogIn("Ann", "pw", true);
  testing_support::cLoopbackClient raw(server_.Port());
  ASSERT_TRUE(raw.Connected());
  const std::vector<std::vector<uint8_t>> kBad = {
      {0x55},                               // unknown code
      {kCheckVersion, 0x34},                // short
      {kCheckVersion, 0x34, 8, 0},          // long
      {kSendChat, 0, 0, 0, 0, 11, 'x', 0},  // style 11
      {kSendGameMessage, 5, 0, 1, 2},       // kind 5, two bytes
  };
  for (int round = 0; round < 4; ++round) {
    for (const std::vector<uint8_t>& record : kBad) {
      std::vector<uint8_t> framed = {static_cast<uint8_t>(record.size()), 0};
      framed.insert(framed.end(), record.begin(), record.end());
      raw.SendAll(framed.data(), framed.size());
    }
  }
  EXPECT_TRUE(Until(
      [&] { return server_.Stats().Refused >= static_cast<uint64_t>(lobby_server::kRefusalsBeforeCut); }));
  uint8_t buffer[4096];
  bool closed = false;
  Until([&] {
    const ssize_t got = raw.Receive(buffer, sizeof buffer, 0);
    closed = got < 0;
    return closed;
  });
  EXPECT_TRUE(closed);
  // The others are served on.
  const std::vector<uint8_t> line = ChatRecord(0, "Ann:still here");
  client->Link->SendChat(static_cast<int>(line.size()), line.data());
  EXPECT_TRUE(Until([&] { return client->Sink.Has("OnChat 0 Ann:still here"); }));
}

}  // namespace
}  // namespace lobby_test
