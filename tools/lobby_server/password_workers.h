// A small pool of threads that hash and check passwords, so that the lobby's one thread answers everybody
// else while a log-in or a new account costs its fraction of a second. The addresses take turns, each with
// a few checks running at most, so that a crowd of peers at some addresses does not hold up the others. An
// urgent check (its owner's) goes before them all, on a thread of its own as well, so that it waits for no
// check of theirs; a check from an address the lobby has not heard from lately goes before every other on
// the other threads, so that it waits for no owner's either.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/lobby_server/account_store.h"

namespace lobby_server {

// One account request's slow work: a new account's hash is made, a log-in's password checked against the
// stored hash (or the stand-in of a missing account).
struct sPasswordJob {
  uint32_t Connection = 0;  // whose request
  uint32_t Address = 0;     // from where (network order)
  bool Create = false;
  std::string Name;
  std::string Password;
  std::string Hash;     // a log-in's stored hash; a new account's hash once made
  bool Known = false;   // a log-in's account exists
  bool Done = false;    // the hash was made, or the password matches (a known account only)
  bool Urgent = false;  // checked before all others
  bool Newcomer = false;  // from an address with no try lately: checked before the addresses' turns
};

// Checks of one address that run at the same time.
constexpr int kChecksPerAddress = 2;
// Threads beside the others that take urgent checks alone.
constexpr size_t kUrgentThreads = 1;

class cPasswordWorkers {
 public:
  // threads 0: each job is done inside Post; otherwise kUrgentThreads more take the urgent jobs alone. done
  // is called on a worker after a job ended.
  cPasswordWorkers(size_t threads, eHashCost cost, std::function<void()> done);
  // Jobs not started are dropped; those running end first.
  ~cPasswordWorkers();
  cPasswordWorkers(const cPasswordWorkers&) = delete;
  cPasswordWorkers& operator=(const cPasswordWorkers&) = delete;

  void Post(sPasswordJob job);
  // Takes back a connection's job that has not started (its peer is gone); false when there is none.
  bool Drop(uint32_t connection, sPasswordJob* dropped);
  // The jobs ended since the last call, in the order they ended.
  std::vector<sPasswordJob> Take();

 private:
  struct sAddressJobs {
    std::deque<sPasswordJob> Waiting;
    int Running = 0;
  };
  bool Next(bool urgentOnly, sPasswordJob* job);
  void Ended(uint32_t address);
  void Run(bool urgentOnly);
  void Work(sPasswordJob& job) const;

  eHashCost cost_;
  std::function<void()> done_;
  std::mutex mutex_;
  std::condition_variable posted_;
  // Guarded by mutex_: the jobs by address, the addresses with jobs waiting in the order of their turns, the
  // newcomers' and the urgent jobs.
  std::map<uint32_t, sAddressJobs> jobs_;
  std::deque<uint32_t> turns_;
  std::deque<sPasswordJob> newcomers_;
  std::deque<sPasswordJob> urgent_;
  std::vector<sPasswordJob> ended_;  // guarded by mutex_
  bool stop_ = false;                // guarded by mutex_
  std::vector<std::thread> threads_;
};

}  // namespace lobby_server
