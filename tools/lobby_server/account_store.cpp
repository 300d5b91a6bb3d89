// The account store over SQLite with bound parameters and libsodium's password hashes.
#include "tools/lobby_server/account_store.h"

#include <sodium.h>
#include <sqlite3.h>

namespace lobby_server {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS accounts (name TEXT PRIMARY KEY COLLATE NOCASE, hash TEXT NOT NULL)";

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

}  // namespace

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

std::unique_ptr<cAccountStore> cAccountStore::Open(const std::string& path, eHashCost cost,
                                                   std::string* error) {
  if (sodium_init() < 0) {
    *error = "libsodium did not start";
    return nullptr;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    *error = "cannot open the account store " + path + ": " + (db ? sqlite3_errmsg(db) : "no memory");
    sqlite3_close(db);
    return nullptr;
  }
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    *error = std::string("cannot make the account table: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<cAccountStore>(new cAccountStore(db, cost));
}

cAccountStore::~cAccountStore() {
  sqlite3_close(db_);
}

eAccountResult cAccountStore::Create(const std::string& name, const std::string& password) {
  char hash[crypto_pwhash_STRBYTES];
  unsigned long long operations = 0;
  size_t memory = 0;
  Limits(cost_, &operations, &memory);
  if (crypto_pwhash_str(hash, password.data(), password.size(), operations, memory) != 0)
    return eAccountResult::kFailed;
  sStatement insert;
  if (sqlite3_prepare_v2(db_, "INSERT INTO accounts (name, hash) VALUES (?1, ?2)", -1, &insert.statement,
                         nullptr) != SQLITE_OK)
    return eAccountResult::kFailed;
  sqlite3_bind_text(insert.statement, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(insert.statement, 2, hash, -1, SQLITE_TRANSIENT);
  const int step = sqlite3_step(insert.statement);
  if (step == SQLITE_DONE) return eAccountResult::kOk;
  return step == SQLITE_CONSTRAINT ? eAccountResult::kNameTaken : eAccountResult::kFailed;
}

eAccountResult cAccountStore::Verify(const std::string& name, const std::string& password) {
  sStatement select;
  if (sqlite3_prepare_v2(db_, "SELECT hash FROM accounts WHERE name = ?1", -1, &select.statement, nullptr) !=
      SQLITE_OK)
    return eAccountResult::kFailed;
  sqlite3_bind_text(select.statement, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(select.statement) != SQLITE_ROW) return eAccountResult::kWrongPassword;
  const auto* hash = reinterpret_cast<const char*>(sqlite3_column_text(select.statement, 0));
  if (!hash) return eAccountResult::kWrongPassword;
  return crypto_pwhash_str_verify(hash, password.data(), password.size()) == 0
             ? eAccountResult::kOk
             : eAccountResult::kWrongPassword;
}

}  // namespace lobby_server
