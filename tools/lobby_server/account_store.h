// The lobby server's accounts in an SQLite file: names with salted password hashes (libsodium's password
// hash), never the passwords themselves. The file is the owner's alone (0600).
#pragma once

#include <chrono>
#include <memory>
#include <string>

struct sqlite3;

namespace lobby_server {

// How much work a password hash costs: "interactive" (libsodium's interactive limits, the default) or
// "min" (its minimum limits, for tests and load runs on one machine).
enum class eHashCost { kInteractive, kMinimum };
bool ParseHashCost(const std::string& text, eHashCost* cost);

enum class eAccountResult { kOk, kNameTaken, kFailed };

// How long the store waits for another program's lock on its file: at the start, before it says that the
// store is locked; while served, before a lookup or an addition fails (the lobby's one thread waits
// meanwhile).
constexpr std::chrono::seconds kLockWaitAtStart{3};
constexpr std::chrono::milliseconds kLockWaitWhileServed{100};

// An account's name as every lookup of the lobby keys it: its ASCII letters in lower case, each Big5 pair
// as it is (two names are one account exactly when their keys are equal).
std::string AccountKey(const std::string& name);

// The slow halves, safe on any thread: a new salted hash of the password (false when it cannot be made),
// and whether the password matches a stored hash.
bool HashPassword(const std::string& password, eHashCost cost, std::string* hash);
bool PasswordMatches(const std::string& hash, const std::string& password);

// The store itself is used by one thread.
class cAccountStore {
 public:
  // Opens (creating when missing, readable by its owner alone) the store at the path (":memory:" for one in
  // memory), every page checked first. Null with the reason in *error when it cannot, when the store is
  // damaged, when another program holds it locked for longer than kLockWaitAtStart, or when a store of the
  // earlier layout cannot be brought over; the file is left as it was.
  static std::unique_ptr<cAccountStore> Open(const std::string& path, eHashCost cost, std::string* error);
  ~cAccountStore();

  eHashCost Cost() const { return cost_; }
  // The account's stored hash; for a name that has none, a stand-in hash of the same cost that no password
  // matches, so that checking a missing account costs what checking a real one does. *known tells which.
  // Empty when the store cannot be read, or when the account's hash is none that a password can be checked
  // against (Failure() tells why): no password is checked then.
  std::string HashOf(const std::string& name, bool* known);
  // A new account with a hash made by HashPassword; kNameTaken when an account of the same key exists,
  // kFailed when the store cannot be written (Failure() tells why).
  eAccountResult Add(const std::string& name, const std::string& hash);
  // Why the last lookup or addition failed: SQLite's word, or that the stored hash cannot be checked.
  const std::string& Failure() const { return failure_; }

 private:
  cAccountStore(sqlite3* db, eHashCost cost, std::string standIn)
      : db_(db), cost_(cost), standIn_(std::move(standIn)) {}
  // Keeps the reason (SQLite's word on what just failed when none is given); the empty hash of a failed
  // lookup.
  std::string Failed(const char* reason = nullptr);
  sqlite3* db_;
  eHashCost cost_;
  std::string standIn_;
  std::string failure_;
};

}  // namespace lobby_server
