// The lobby server's accounts in an SQLite file: names with salted password hashes (libsodium's password
// hash), never the passwords themselves.
#pragma once

#include <memory>
#include <string>

struct sqlite3;

namespace lobby_server {

// How much work a password hash costs: "interactive" (libsodium's interactive limits, the default) or
// "min" (its minimum limits, for tests and load runs on one machine).
enum class eHashCost { kInteractive, kMinimum };
bool ParseHashCost(const std::string& text, eHashCost* cost);

enum class eAccountResult { kOk, kNameTaken, kWrongPassword, kFailed };

class cAccountStore {
 public:
  // Opens (creating when missing) the store at the path (":memory:" for one in memory). Null with the
  // reason in *error when it cannot.
  static std::unique_ptr<cAccountStore> Open(const std::string& path, eHashCost cost, std::string* error);
  ~cAccountStore();

  // A new account; kNameTaken when the name exists without regard to case.
  eAccountResult Create(const std::string& name, const std::string& password);
  // kOk when the account exists and the password matches, else kWrongPassword (or kFailed).
  eAccountResult Verify(const std::string& name, const std::string& password);

 private:
  cAccountStore(sqlite3* db, eHashCost cost) : db_(db), cost_(cost) {}
  sqlite3* db_;
  eHashCost cost_;
};

}  // namespace lobby_server
