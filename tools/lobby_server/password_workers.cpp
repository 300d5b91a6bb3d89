// The password workers: one queue, first come first served.
#include "tools/lobby_server/password_workers.h"

#include <utility>

namespace lobby_server {

cPasswordWorkers::cPasswordWorkers(size_t threads, eHashCost cost, std::function<void()> done)
    : cost_(cost), done_(std::move(done)) {
  for (size_t i = 0; i < threads; ++i) threads_.emplace_back(&cPasswordWorkers::Run, this);
}

cPasswordWorkers::~cPasswordWorkers() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    waiting_.clear();
  }
  posted_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void cPasswordWorkers::Post(sPasswordJob job) {
  if (threads_.empty()) {
    Work(job);
    const std::lock_guard<std::mutex> lock(mutex_);
    ended_.push_back(std::move(job));
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(std::move(job));
  }
  posted_.notify_one();
}

std::vector<sPasswordJob> cPasswordWorkers::Take() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(ended_, {});
}

void cPasswordWorkers::Run() {
  for (;;) {
    sPasswordJob job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      posted_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
      if (stop_) return;
      job = std::move(waiting_.front());
      waiting_.pop_front();
    }
    Work(job);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ended_.push_back(std::move(job));
    }
    done_();
  }
}

// A missing account's stand-in is checked like a stored hash: the same work, and never a match.
void cPasswordWorkers::Work(sPasswordJob& job) const {
  if (job.Create) {
    job.Done = HashPassword(job.Password, cost_, &job.Hash);
  } else {
    job.Done = PasswordMatches(job.Hash, job.Password) && job.Known;
  }
}

}  // namespace lobby_server
