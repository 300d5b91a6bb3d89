// The lobby server's accounts in an SQLite file: names with salted password hashes (libsodium's password
// hash), never the passwords themselves. The file is the owner's alone (0600).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace lobby_server {

// How much work a password hash costs: "interactive" (libsodium's interactive limits, the default) or
// "min" (its minimum limits, for tests and load runs on one machine).
enum class eHashCost { kInteractive, kMinimum };
bool ParseHashCost(const std::string& text, eHashCost* cost);

enum class eAccountResult { kOk, kNameTaken, kFailed };

// How long another program's lock on the store's file is waited for: at the start, by the store, before it
// says that the store is locked; while served, by a log-in or a new account, before it is refused as the
// lobby being busy. The store itself waits for no lock while served (the lobby's one thread would wait with
// it): another program's lock begins a lock spell, in which it is asked again every kLockRetry.
constexpr std::chrono::seconds kLockWaitAtStart{3};
constexpr std::chrono::milliseconds kLockWaitWhileServed{100};
constexpr std::chrono::milliseconds kLockRetry{20};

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

  // A lookup or an addition that meets another program's lock (SQLite's busy or locked) fails at once and
  // begins a lock spell, in which the store refuses writes: from then on each addition fails at once with the
  // lock's word, without asking SQLite, until kLockRetry has passed since the last try; the next asks again,
  // without waiting. Lookups are held off so only while the lock refuses reads too; else they ask SQLite, and
  // one at a try first probes whether a write could commit. A read that passes ends no spell: only an
  // addition that is written, or a probe that finds the store writable, ends it. Its start while it lasts.
  std::optional<std::chrono::steady_clock::time_point> LockedSince() const { return lockedSince_; }
  // During a spell: whether the lock refuses lookups too (the last lookup that asked SQLite met it).
  bool ReadsRefused() const { return lockedSince_ && readsRefused_; }
  // During a spell: when the next addition, probe or held-off lookup asks SQLite.
  std::chrono::steady_clock::time_point NextTry() const { return nextTry_; }
  // Whether the store can be written now, for a new account before its hash is made: true outside a spell
  // without asking SQLite; during one, false until its next try, which probes whether a write could commit.
  bool Serves();

 private:
  cAccountStore(sqlite3* db, eHashCost cost, std::string standIn)
      : db_(db), cost_(cost), standIn_(std::move(standIn)) {}
  // During a spell before its next try: an addition, or a lookup while reads are refused, fails without
  // asking SQLite.
  bool HeldOff(bool write) const;
  // During a spell from its next try on.
  bool Due() const;
  // Whether a write could commit now: the lock of a commit taken and let go at once, nothing written. True
  // once the spell is over.
  bool Writable();
  // The statement prepared (false when SQLite refused it), or stepped once (SQLite's result); each notes
  // what SQLite said of another program's lock, for a write or a read.
  bool Prepare(const char* sql, sqlite3_stmt** statement, bool write);
  int Step(sqlite3_stmt* statement, bool write);
  void NoteLock(int result, bool write);
  // Keeps the reason (SQLite's word on what just failed when none is given); the empty hash of a failed
  // lookup.
  std::string Failed(const char* reason = nullptr);
  sqlite3* db_;
  eHashCost cost_;
  std::string standIn_;
  std::string failure_;  // as a spell begins, the lock's word
  std::optional<std::chrono::steady_clock::time_point> lockedSince_;
  std::chrono::steady_clock::time_point nextTry_;
  bool readsRefused_ = false;
};

}  // namespace lobby_server
