// The account store's one key of names: ASCII letters without regard to case, Big5 pairs as they are, in
// a new store and in one of the earlier layout (names unique under SQLite's NOCASE) brought over.
#include "tools/lobby_server/account_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/lobby_server/login_guard.h"

namespace lobby_server {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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
  ~AccountStoreTest() override { fs::remove_all(folder_); }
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
  static bool Proves(const cAccountStore& store, const std::string& name, const char* password) {
    bool known = false;
    const std::string hash = store.HashOf(name, &known);
    return known && PasswordMatches(hash, password);
  }

  fs::path folder_ = fs::temp_directory_path() / ("lobby_account_store_" + std::to_string(::getpid()));
  std::string path_ = (folder_ / "accounts.db").string();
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

}  // namespace
}  // namespace lobby_server
