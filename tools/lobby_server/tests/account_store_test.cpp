// The account store's one key of names: ASCII letters without regard to case, Big5 pairs as they are, in
// a new store and in one of the earlier layout (names unique under SQLite's NOCASE) brought over; a store
// that cannot be served refused with SQLite's own word, another program's lock waited for a while at the
// start and met at once while served, the store asked again only at its next try, a lock that lets reads
// through refusing writes alone; a stored hash that no password can be checked against told apart from a
// wrong password.
#include "tools/lobby_server/account_store.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/lobby_server/login_guard.h"
#include "tools/lobby_server/tests/lobby_fixture.h"

namespace lobby_server {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Two Big5 names that differ only in the case of a second byte: A4 41 and A4 61 are two characters.
const std::string kFirstBig5 = "\xA4\x41\xA4\x40";
const std::string kSecondBig5 = "\xA4\x61\xA4\x40";

std::string Hash(const char* password) {
  std::string hash;
  EXPECT_TRUE(HashPassword(password, eHashCost::kMinimum, &hash));
  return hash;
}

class AccountStoreTest : public ::testing::Test {
 protected:
  AccountStoreTest() { fs::create_directories(folder_); }
  ~AccountStoreTest() override {
    LetGo();
    fs::remove_all(folder_);
  }
  std::unique_ptr<cAccountStore> Open() {
    std::string error;
    auto store = cAccountStore::Open(path_, eHashCost::kMinimum, &error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  // A store of the earlier layout holding the names, each with its own password.
  void WriteEarlierStore(const std::vector<std::pair<std::string, std::string>>& accounts) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE accounts (name TEXT PRIMARY KEY COLLATE NOCASE, hash TEXT NOT NULL)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    for (const auto& [name, password] : accounts) {
      sqlite3_stmt* insert = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO accounts VALUES (?1, ?2)", -1, &insert, nullptr),
                SQLITE_OK);
      const std::string hash = Hash(password.c_str());
      sqlite3_bind_text(insert, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
      EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
      sqlite3_finalize(insert);
    }
    sqlite3_close(db);
  }
  // Whether the store knows the name and the password matches its hash.
  static bool Proves(cAccountStore& store, const std::string& name, const char* password) {
    bool known = false;
    const std::string hash = store.HashOf(name, &known);
    return known && PasswordMatches(hash, password);
  }

  // Another program's connection to the store: runs the statements (false when SQLite refuses them).
  bool OtherRuns(const std::string& sql) {
    if (!other_ && sqlite3_open(path_.c_str(), &other_) != SQLITE_OK) return false;
    return sqlite3_exec(other_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // Another program's lock on the whole store, as BEGIN EXCLUSIVE takes it: nobody else reads or writes.
  void Lock() { ASSERT_TRUE(OtherRuns("BEGIN EXCLUSIVE")); }
  // The other program ends, its lock with it.
  void LetGo() { sqlite3_close(std::exchange(other_, nullptr)); }

  std::string Bytes() const {
    std::ifstream file(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  fs::path folder_ = fs::temp_directory_path() / ("lobby_account_store_" + std::to_string(::getpid()));
  std::string path_ = (folder_ / "accounts.db").string();
  sqlite3* other_ = nullptr;
};

TEST_F(AccountStoreTest, NamesAreOneAccountWithoutRegardToCaseButBig5PairsStayWhole) {
  auto store = Open();
  ASSERT_TRUE(store);
  struct sCase {
    std::string name;
    eAccountResult added;
  };
  const sCase kCases[] = {{"Ann_1", eAccountResult::kOk},
                          {"ANN_1", eAccountResult::kNameTaken},
                          {kFirstBig5, eAccountResult::kOk},
                          {kSecondBig5, eAccountResult::kOk},
                          {kFirstBig5, eAccountResult::kNameTaken}};
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(store->Add(kCases[i].name, Hash(("pw" + std::to_string(i)).c_str())), kCases[i].added);
  }
  EXPECT_TRUE(Proves(*store, "ann_1", "pw0"));
  EXPECT_TRUE(Proves(*store, kFirstBig5, "pw2"));
  EXPECT_TRUE(Proves(*store, kSecondBig5, "pw3"));
  EXPECT_FALSE(Proves(*store, kSecondBig5, "pw2"));
  // The lobby's counts key the names the same way.
  EXPECT_EQ(AccountKey("Ann_1"), AccountKey("aNN_1"));
  EXPECT_NE(AccountKey(kFirstBig5), AccountKey(kSecondBig5));
  cLoginGuard guard{100ms};
  const auto now = SteadyClock::time_point() + 24h;
  SteadyClock::time_point at;
  for (int i = 0; i < 4; ++i) {
    guard.Start(kFirstBig5, 1, now);
    guard.End(kFirstBig5, 1, true, now);
  }
  EXPECT_EQ(guard.Check(kFirstBig5, 1, now, &at), cLoginGuard::eVerdict::kWait);
  EXPECT_EQ(guard.Check(kSecondBig5, 1, now, &at), cLoginGuard::eVerdict::kStart);
}

TEST_F(AccountStoreTest, AStoreOfTheEarlierLayoutKeepsItsAccounts) {
  WriteEarlierStore({{"Cat", "meow"}, {kFirstBig5, "first"}});
  {
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(Proves(*store, "cAT", "meow"));
    EXPECT_TRUE(Proves(*store, kFirstBig5, "first"));
    EXPECT_FALSE(Proves(*store, kSecondBig5, "first"));
    EXPECT_EQ(store->Add("CAT", Hash("other")), eAccountResult::kNameTaken);
    EXPECT_EQ(store->Add(kSecondBig5, Hash("second")), eAccountResult::kOk);
  }
  // Opened again: the layout is kept, every account found.
  auto store = Open();
  ASSERT_TRUE(store);
  EXPECT_TRUE(Proves(*store, "Cat", "meow"));
  EXPECT_TRUE(Proves(*store, kFirstBig5, "first"));
  EXPECT_TRUE(Proves(*store, kSecondBig5, "second"));
}

// A store that cannot be served as it is, refused with what SQLite said and left byte for byte as it was: a
// page of its account table damaged (served, it would tell its owners that their passwords are wrong), a
// sound store that another program holds locked for longer than the wait (told as locked, not as damaged:
// restored from a copy, it would lose the accounts made since), and a store of the earlier layout that cannot
// be brought over (a row without a name, which the new layout forbids).
TEST_F(AccountStoreTest, AStoreThatCannotBeServedIsRefusedWithSQLitesWordAndLeftAsItWas) {
  struct sCase {
    const char* what;
    std::function<std::string()> make;  // the store; what the refusal says
  };
  const sCase kCases[] = {
      {"a damaged page",
       [&] {
         Open()->Add("Ann", Hash("pw"));
         const int page = lobby_test::DamageAccountTable(path_);
         return "the account store " + path_ + " is damaged (Page " + std::to_string(page) + ": ";
       }},
      {"another program's lock",
       [&] {
         Open()->Add("Ann", Hash("pw"));
         Lock();
         return "the account store " + path_ + " is locked by another program (database is locked after " +
                std::to_string(kLockWaitAtStart.count()) + " s); it is left as it is";
       }},
      {"an earlier layout that cannot be brought over",
       [&] {
         WriteEarlierStore({{"Cat", "meow"}});
         sqlite3* db = nullptr;
         EXPECT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(db, "INSERT INTO accounts VALUES (NULL, 'hash')", nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
         return "cannot bring the account store " + path_ +
                " to its layout: NOT NULL constraint failed: accounts.name; it is left as it was";
       }},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove(path_);
    const std::string said = c.make();
    const std::string before = Bytes();
    std::string error;
    EXPECT_FALSE(cAccountStore::Open(path_, eHashCost::kMinimum, &error));
    EXPECT_NE(error.find(said), std::string::npos) << error;
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(fs::exists(path_ + "-journal"));
    LetGo();
  }
}

// A lock that another program lets go within the wait holds the opening up only until then.
TEST_F(AccountStoreTest, ALockLetGoWithinTheWaitHoldsTheStoreUpOnlyUntilThen) {
  ASSERT_EQ(Open()->Add("Ann", Hash("pw")), eAccountResult::kOk);
  Lock();
  std::thread letGo([&] {
    std::this_thread::sleep_for(kLockWaitAtStart / 3);
    LetGo();
  });
  auto store = Open();
  letGo.join();
  ASSERT_TRUE(store);
  EXPECT_TRUE(Proves(*store, "Ann", "pw"));
}

// A lookup or an addition that the store cannot serve fails with the reason: no stand-in hash, which would
// tell the account's owner that his password is wrong, and no "name taken". A page damaged or another
// program's lock (at once, without a wait) fail both, with what SQLite said; a stored hash that libsodium
// cannot check (not text, not one of its hash strings) fails the lookup of its account alone. Hashes of
// another cost or of the older algorithm are still checked.
TEST_F(AccountStoreTest, ALookupOrAdditionTheStoreCannotServeFailsWithTheReason) {
  constexpr const char* kUnreadable = "its stored hash is no password hash that can be checked";
  const auto setHash = [&](const std::string& value) {
    EXPECT_TRUE(OtherRuns("UPDATE accounts SET hash = " + value));
  };
  const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
  struct sCase {
    const char* what;
    std::function<void()> change;
    const char* failure;  // of the lookup; null when the password is still checked
    bool addFails;
    // Another program's lock: the lookup and the addition fail at once, and once the other program lets go
    // the store is served again from its next try.
    bool held = false;
  };
  const sCase kCases[] = {
      {"a damaged page", [&] { lobby_test::DamageAccountTable(path_); }, "database disk image is malformed",
       true},
      {"another program's lock", [&] { Lock(); }, "database is locked", true, true},
      {"a hash that is not text", [&] { setHash("X'2461726730'"); }, kUnreadable, false},
      {"a plain password for a hash", [&] { setHash("'pw'"); }, kUnreadable, false},
      {"an empty hash", [&] { setHash("''"); }, kUnreadable, false},
      {"a hash cut short", [&] { setHash("substr(hash, 1, 60)"); }, kUnreadable, false},
      {"a hash of the interactive cost",
       [&] {
         std::string hash;
         EXPECT_TRUE(HashPassword("pw", eHashCost::kInteractive, &hash));
         setHash(quoted(hash));
       },
       nullptr, false},
      {"a hash of the older algorithm",
       [&] {
         char hash[crypto_pwhash_STRBYTES];
         EXPECT_EQ(crypto_pwhash_argon2i_str(hash, "pw", 2, crypto_pwhash_argon2i_OPSLIMIT_MIN,
                                             crypto_pwhash_argon2i_MEMLIMIT_MIN),
                   0);
         setHash(quoted(hash));
       },
       nullptr, false},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove(path_);
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_EQ(store->Add("Ann", Hash("pw")), eAccountResult::kOk);
    ASSERT_TRUE(Proves(*store, "Ann", "pw"));
    c.change();
    const std::string added = Hash("pw");
    bool known = false;
    const auto asked = Clock::now();
    const std::string hash = store->HashOf("Ann", &known);
    if (c.held) EXPECT_LT(Clock::now() - asked, kLockWaitWhileServed);
    if (c.failure) {
      EXPECT_EQ(hash, "");
      EXPECT_FALSE(known);
      EXPECT_EQ(store->Failure(), c.failure);
    } else {
      EXPECT_TRUE(known);
      EXPECT_TRUE(PasswordMatches(hash, "pw"));
    }
    const auto adding = Clock::now();
    EXPECT_EQ(store->Add(c.addFails ? "ANN" : "Bob", added),
              c.addFails ? eAccountResult::kFailed : eAccountResult::kOk);
    if (c.held) EXPECT_LT(Clock::now() - adding, kLockWaitWhileServed);
    if (c.addFails) EXPECT_EQ(store->Failure(), c.failure);
    LetGo();
    if (!c.held) continue;
    std::this_thread::sleep_until(store->NextTry());
    EXPECT_TRUE(Proves(*store, "Ann", "pw"));
    EXPECT_FALSE(store->LockedSince());
  }
}

// While served the store waits for no lock: a lookup that meets another program's lock fails at once and
// begins a lock spell, in which a lookup or an addition fails without asking SQLite until the store's next
// try, even once the lock is let go. A try that meets the lock again keeps the spell from its start and puts
// the next try off; one after the lock is let go ends it, and an addition that failed under the lock made
// nothing.
TEST_F(AccountStoreTest, AServedStoreMeetsALockAtOnceAndAsksAgainOnlyAtItsNextTry) {
  auto store = Open();
  ASSERT_TRUE(store);
  ASSERT_EQ(store->Add("Ann", Hash("pw")), eAccountResult::kOk);
  const std::string bobs = Hash("pw");
  EXPECT_FALSE(store->LockedSince());
  EXPECT_TRUE(store->Serves());
  Lock();
  bool known = false;
  const auto asked = Clock::now();
  EXPECT_EQ(store->HashOf("Ann", &known), "");
  EXPECT_LT(Clock::now() - asked, kLockWaitWhileServed);
  EXPECT_EQ(store->Failure(), "database is locked");
  const auto since = store->LockedSince();
  ASSERT_TRUE(since);
  EXPECT_FALSE(store->Serves());

  std::this_thread::sleep_until(store->NextTry());
  const auto due = store->NextTry();
  EXPECT_EQ(store->Add("Bob", bobs), eAccountResult::kFailed);
  EXPECT_EQ(store->Failure(), "database is locked");
  EXPECT_EQ(store->LockedSince(), since);
  EXPECT_GT(store->NextTry(), due);

  LetGo();
  const auto next = store->NextTry();
  const std::string early = store->HashOf("Ann", &known);
  // Asked before the next try (as it is but on a stalled machine), SQLite was not asked.
  if (Clock::now() < next) {
    EXPECT_EQ(early, "");
    EXPECT_EQ(store->Failure(), "database is locked");
    EXPECT_EQ(store->LockedSince(), since);
  }
  std::this_thread::sleep_until(next);
  EXPECT_TRUE(store->Serves());
  EXPECT_FALSE(store->LockedSince());
  EXPECT_TRUE(Proves(*store, "Ann", "pw"));
  EXPECT_EQ(store->Add("Bob", bobs), eAccountResult::kOk);
}

// Another program's lock that lets reads through (its write, or its open read, which keeps a write from
// committing): an addition that meets it fails and begins a spell in which the store refuses writes. Lookups
// pass meanwhile, before the spell's next try and at it, and end no spell; a new account is not served at a
// try while the lock is held. Once it is let go the next try, a new account's question or a lookup, finds the
// store writable and ends the spell; the addition refused made nothing.
TEST_F(AccountStoreTest, ALockThatLetsReadsThroughRefusesWritesAloneUntilAWriteCouldCommit) {
  struct sLock {
    const char* what;
    const char* statements;  // the other program's
  };
  const sLock kLocks[] = {{"another program's write", "BEGIN IMMEDIATE"},
                          {"another program's open read", "BEGIN; SELECT * FROM accounts"}};
  struct sEnd {
    const char* what;
    std::function<bool(cAccountStore&)> asks;  // at the try after the lock is let go; whether it was served
  };
  const sEnd kEnds[] = {{"a new account's question", [](cAccountStore& store) { return store.Serves(); }},
                        {"a lookup", [](cAccountStore& store) { return Proves(store, "Ann", "pw"); }}};
  const std::string bobs = Hash("pw");
  for (const sLock& lock : kLocks) {
    for (const sEnd& end : kEnds) {
      SCOPED_TRACE(std::string(lock.what) + ", ended by " + end.what);
      fs::remove(path_);
      auto store = Open();
      ASSERT_TRUE(store);
      ASSERT_EQ(store->Add("Ann", Hash("pw")), eAccountResult::kOk);
      ASSERT_TRUE(OtherRuns(lock.statements));
      EXPECT_EQ(store->Add("Bob", bobs), eAccountResult::kFailed);
      EXPECT_EQ(store->Failure(), "database is locked");
      const auto since = store->LockedSince();
      ASSERT_TRUE(since);
      EXPECT_FALSE(store->Serves());
      EXPECT_TRUE(Proves(*store, "Ann", "pw"));
      std::this_thread::sleep_until(store->NextTry());
      EXPECT_TRUE(Proves(*store, "Ann", "pw"));
      EXPECT_FALSE(store->ReadsRefused());
      std::this_thread::sleep_until(store->NextTry());
      EXPECT_FALSE(store->Serves());
      EXPECT_EQ(store->LockedSince(), since);

      LetGo();
      std::this_thread::sleep_until(store->NextTry());
      EXPECT_TRUE(end.asks(*store));
      EXPECT_FALSE(store->LockedSince());
      bool known = true;
      store->HashOf("Bob", &known);
      EXPECT_FALSE(known);
      EXPECT_EQ(store->Add("Bob", bobs), eAccountResult::kOk);
    }
  }
}

// A spell begun by a lookup that met another program's lock on the whole store holds lookups off until its
// next try. Once the program holds a lock that lets reads through instead, the lookup at the try passes and
// the spell goes on for writes alone: lookups are no longer held off, additions are. Once that lock is let go
// too, a lookup at the next try ends the spell, though no addition comes.
TEST_F(AccountStoreTest, LookupsAreHeldOffOnlyWhileTheLockRefusesReads) {
  auto store = Open();
  ASSERT_TRUE(store);
  ASSERT_EQ(store->Add("Ann", Hash("pw")), eAccountResult::kOk);
  Lock();
  bool known = false;
  EXPECT_EQ(store->HashOf("Ann", &known), "");
  const auto since = store->LockedSince();
  ASSERT_TRUE(since);
  EXPECT_TRUE(store->ReadsRefused());

  LetGo();
  ASSERT_TRUE(OtherRuns("BEGIN IMMEDIATE"));
  const auto next = store->NextTry();
  const std::string early = store->HashOf("Ann", &known);
  // Asked before the next try (as it is but on a stalled machine), SQLite was not asked.
  if (Clock::now() < next) EXPECT_EQ(early, "");
  std::this_thread::sleep_until(next);
  EXPECT_TRUE(Proves(*store, "Ann", "pw"));
  EXPECT_FALSE(store->ReadsRefused());
  EXPECT_EQ(store->LockedSince(), since);
  EXPECT_TRUE(Proves(*store, "Ann", "pw"));
  EXPECT_EQ(store->Add("Bob", Hash("pw")), eAccountResult::kFailed);
  EXPECT_EQ(store->LockedSince(), since);

  LetGo();
  std::this_thread::sleep_until(store->NextTry());
  EXPECT_TRUE(Proves(*store, "Ann", "pw"));
  EXPECT_FALSE(store->LockedSince());
}

}  // namespace
}  // namespace lobby_server
