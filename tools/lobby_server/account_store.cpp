// The account store over SQLite with bound parameters and libsodium's password hashes.
#include "tools/lobby_server/account_store.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/big5_bytes.h"

namespace lobby_server {
namespace {

// Each account under its name's key (AccountKey, a blob), with the name as it was made.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS accounts (key BLOB PRIMARY KEY, name TEXT NOT NULL, hash TEXT NOT NULL)";
// A store of the earlier layout, its names unique under SQLite's NOCASE (which folds the second byte of a
// Big5 pair too), takes the layout above with its rows: the finer key keeps them apart as before.
constexpr const char* kKeyedLayout =
    "BEGIN;"
    "ALTER TABLE accounts RENAME TO accounts_by_name;"
    "CREATE TABLE accounts (key BLOB PRIMARY KEY, name TEXT NOT NULL, hash TEXT NOT NULL);"
    "INSERT INTO accounts SELECT account_key(name), name, hash FROM accounts_by_name;"
    "DROP TABLE accounts_by_name;"
    "COMMIT;";

struct sStatement {
  sqlite3_stmt* statement = nullptr;
  ~sStatement() { sqlite3_finalize(statement); }
};

void Limits(eHashCost cost, unsigned long long* operations, size_t* memory) {
  if (cost == eHashCost::kMinimum) {
    *operations = crypto_pwhash_OPSLIMIT_MIN;
    *memory = crypto_pwhash_MEMLIMIT_MIN;
  } else {
    *operations = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    *memory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
  }
}

// The file exists before SQLite opens it, readable and writable by its owner alone; a store made
// readable by others before is closed up. SQLite gives its journal the same permissions.
bool MakePrivateFile(const std::string& path, std::string* error) {
  if (path.empty() || path == ":memory:") return true;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = "cannot open the account store " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat status {};
  bool ok = ::fstat(fd, &status) == 0;
  if (ok && (status.st_mode & 077) != 0) ok = ::fchmod(fd, 0600) == 0;
  if (!ok) *error = "cannot make the account store " + path + " private: " + std::strerror(errno);
  ::close(fd);
  return ok;
}

void AccountKeyFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
  const std::string key = AccountKey(text ? std::string(text, sqlite3_value_bytes(arguments[0])) : "");
  sqlite3_result_blob(context, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

bool HasKeyColumn(sqlite3* db) {
  sStatement select;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_table_info('accounts') WHERE name = 'key'", -1,
                         &select.statement, nullptr) != SQLITE_OK)
    return false;
  return sqlite3_step(select.statement) == SQLITE_ROW;
}

// Every page of the file read and checked before anything is written to it; SQLite's result (SQLITE_CORRUPT
// for a complaint of the check) with what it found in *error (its first complaint, or why the file could not
// be read at all).
int Sound(sqlite3* db, std::string* error) {
  sStatement check;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &check.statement, nullptr) != SQLITE_OK ||
      sqlite3_step(check.statement) != SQLITE_ROW) {
    *error = sqlite3_errmsg(db);
    return sqlite3_errcode(db);
  }
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.statement, 0));
  if (verdict && std::strcmp(verdict, "ok") == 0) return SQLITE_OK;
  // Its complaint, after the line that names the database.
  const std::string text = verdict ? verdict : "";
  *error = text.substr(text.rfind('\n') + 1);
  return SQLITE_CORRUPT;
}

// The account table in the keyed layout, made or brought over from the earlier one; SQLite's result, with its
// reason in *error. A layout that cannot be brought over is rolled back whole: the file stays as it was.
int MakeTable(sqlite3* db, std::string* error) {
  int result = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  if (result == SQLITE_OK && !HasKeyColumn(db)) {
    result = sqlite3_create_function(db, "account_key", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                     &AccountKeyFunction, nullptr, nullptr);
    if (result == SQLITE_OK) result = sqlite3_exec(db, kKeyedLayout, nullptr, nullptr, nullptr);
  }
  if (result != SQLITE_OK) {
    // Read before the rollback, which would put its own word in its place.
    *error = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return result;
}

// What a lookup says of a stored hash that no password can be checked against.
constexpr const char* kUnreadableHash = "its stored hash is no password hash that can be checked";

// Whether the text is a password hash of libsodium's, of any algorithm and cost it checks.
bool Readable(const std::string& hash, eHashCost cost) {
  unsigned long long operations = 0;
  size_t memory = 0;
  Limits(cost, &operations, &memory);
  return crypto_pwhash_str_needs_rehash(hash.c_str(), operations, memory) >= 0;
}

void BindKey(sqlite3_stmt* statement, const std::string& name) {
  const std::string key = AccountKey(name);
  sqlite3_bind_blob(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::string AccountKey(const std::string& name) {
  return platform::FoldBig5Case(name);
}

bool ParseHashCost(const std::string& text, eHashCost* cost) {
  if (text == "interactive") {
    *cost = eHashCost::kInteractive;
  } else if (text == "min") {
    *cost = eHashCost::kMinimum;
  } else {
    return false;
  }
  return true;
}

bool HashPassword(const std::string& password, eHashCost cost, std::string* hash) {
  char text[crypto_pwhash_STRBYTES];
  unsigned long long operations = 0;
  size_t memory = 0;
  Limits(cost, &operations, &memory);
  if (crypto_pwhash_str(text, password.data(), password.size(), operations, memory) != 0) return false;
  *hash = text;
  return true;
}

bool PasswordMatches(const std::string& hash, const std::string& password) {
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::unique_ptr<cAccountStore> cAccountStore::Open(const std::string& path, eHashCost cost,
                                                   std::string* error) {
  if (sodium_init() < 0) {
    *error = "libsodium did not start";
    return nullptr;
  }
  // The stand-in is the hash of a random password that nobody is told.
  uint8_t secret[32];
  randombytes_buf(secret, sizeof secret);
  char secretText[sizeof secret * 2 + 1];
  sodium_bin2hex(secretText, sizeof secretText, secret, sizeof secret);
  std::string standIn;
  if (!HashPassword(secretText, cost, &standIn)) {
    *error = "cannot make a password hash";
    return nullptr;
  }
  if (!MakePrivateFile(path, error)) return nullptr;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    *error = "cannot open the account store " + path + ": " + (db ? sqlite3_errmsg(db) : "no memory");
    sqlite3_close(db);
    return nullptr;
  }
  // A damaged store is not served: its owners would be told that their passwords are wrong. A sound one that
  // another program holds is not called damaged: restored from a copy, it would lose the accounts made since.
  sqlite3_busy_timeout(db, static_cast<int>(std::chrono::milliseconds(kLockWaitAtStart).count()));
  std::string failure;
  const int sound = Sound(db, &failure);
  const int result = sound == SQLITE_OK ? MakeTable(db, &failure) : sound;
  if (result != SQLITE_OK) {
    if (result == SQLITE_BUSY) {
      *error = "the account store " + path + " is locked by another program (" + failure + " after " +
               std::to_string(kLockWaitAtStart.count()) +
               " s); it is left as it is: start the lobby again once that program has let it go";
    } else if (sound != SQLITE_OK) {
      *error =
          "the account store " + path + " is damaged (" + failure +
          "); it is left as it is: restore it from a copy, or recover its accounts with sqlite3's .recover";
    } else {
      *error =
          "cannot bring the account store " + path + " to its layout: " + failure + "; it is left as it was";
    }
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 0);
  return std::unique_ptr<cAccountStore>(new cAccountStore(db, cost, std::move(standIn)));
}

cAccountStore::~cAccountStore() {
  sqlite3_close(db_);
}

std::string cAccountStore::HashOf(const std::string& name, bool* known) {
  *known = false;
  if (HeldOff(false)) return std::string();
  // A read may pass under the lock: at a try a write is asked first whether it is gone.
  if (Due()) Writable();
  sStatement select;
  if (!Prepare("SELECT hash FROM accounts WHERE key = ?1", &select.statement, false)) return Failed();
  BindKey(select.statement, name);
  const int step = Step(select.statement, false);
  if (step == SQLITE_DONE) return standIn_;
  if (step != SQLITE_ROW) return Failed();
  // A hash that libsodium cannot even read would fail every password: the account's owner would be told that
  // his is wrong.
  if (sqlite3_column_type(select.statement, 0) != SQLITE_TEXT) return Failed(kUnreadableHash);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.statement, 0));
  if (!text) return Failed();
  const std::string hash(text);
  if (!Readable(hash, cost_)) return Failed(kUnreadableHash);
  *known = true;
  return hash;
}

eAccountResult cAccountStore::Add(const std::string& name, const std::string& hash) {
  if (HeldOff(true)) return eAccountResult::kFailed;
  sStatement insert;
  if (!Prepare("INSERT INTO accounts (key, name, hash) VALUES (?1, ?2, ?3)", &insert.statement, true)) {
    Failed();
    return eAccountResult::kFailed;
  }
  BindKey(insert.statement, name);
  sqlite3_bind_text(insert.statement, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(insert.statement, 3, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
  // A commit that meets a lock is rolled back whole: the account is not made.
  const int step = Step(insert.statement, true);
  if (step == SQLITE_DONE) return eAccountResult::kOk;
  if (step == SQLITE_CONSTRAINT) return eAccountResult::kNameTaken;
  Failed();
  return eAccountResult::kFailed;
}

bool cAccountStore::Serves() {
  return !lockedSince_ || (Due() && Writable());
}

bool cAccountStore::HeldOff(bool write) const {
  return lockedSince_ && (write || readsRefused_) && std::chrono::steady_clock::now() < nextTry_;
}

bool cAccountStore::Due() const {
  return lockedSince_ && std::chrono::steady_clock::now() >= nextTry_;
}

// In rollback-journal mode BEGIN EXCLUSIVE takes the lock a commit needs at once: it meets another program's
// write and its open read alike, which a read passes.
bool cAccountStore::Writable() {
  sStatement begin;
  if (Prepare("BEGIN EXCLUSIVE", &begin.statement, true) && Step(begin.statement, true) == SQLITE_DONE)
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return !lockedSince_;
}

bool cAccountStore::Prepare(const char* sql, sqlite3_stmt** statement, bool write) {
  const int result = sqlite3_prepare_v2(db_, sql, -1, statement, nullptr);
  if (result != SQLITE_OK) NoteLock(result, write);
  return result == SQLITE_OK;
}

int cAccountStore::Step(sqlite3_stmt* statement, bool write) {
  const int result = sqlite3_step(statement);
  NoteLock(result, write);
  return result;
}

// A request that meets the lock begins a spell or goes on with it; a read that passes shows that reads pass,
// and a write that is done ends the spell. Any other write during a spell puts its next try off.
void cAccountStore::NoteLock(int result, bool write) {
  const int primary = result & 0xff;
  const bool locked = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  const auto now = std::chrono::steady_clock::now();
  if (locked && !lockedSince_) {
    lockedSince_ = now;
    readsRefused_ = false;
  }
  if (!lockedSince_) return;
  if (!write) {
    readsRefused_ = locked;
    if (locked) nextTry_ = now + kLockRetry;
  } else if (result == SQLITE_DONE) {
    lockedSince_.reset();
  } else {
    nextTry_ = now + kLockRetry;
  }
}

std::string cAccountStore::Failed(const char* reason) {
  failure_ = reason ? reason : sqlite3_errmsg(db_);
  return std::string();
}

}  // namespace lobby_server
