// The password workers: the addresses in turn, first come first served within each.
#include "tools/lobby_server/password_workers.h"

#include <algorithm>
#include <utility>

namespace lobby_server {

cPasswordWorkers::cPasswordWorkers(size_t threads, eHashCost cost, std::function<void()> done)
    : cost_(cost), done_(std::move(done)) {
  for (size_t i = 0; i < threads; ++i) threads_.emplace_back(&cPasswordWorkers::Run, this, false);
  for (size_t i = 0; threads > 0 && i < kUrgentThreads; ++i)
    threads_.emplace_back(&cPasswordWorkers::Run, this, true);
}

cPasswordWorkers::~cPasswordWorkers() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    jobs_.clear();
    turns_.clear();
    newcomers_.clear();
    urgent_.clear();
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
    if (job.Urgent) {
      urgent_.push_back(std::move(job));
    } else if (job.Newcomer) {
      newcomers_.push_back(std::move(job));
    } else {
      sAddressJobs& jobs = jobs_[job.Address];
      if (jobs.Waiting.empty()) turns_.push_back(job.Address);
      jobs.Waiting.push_back(std::move(job));
    }
  }
  posted_.notify_all();
}

bool cPasswordWorkers::Drop(uint32_t connection, sPasswordJob* dropped) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto ours = [&](const sPasswordJob& job) { return job.Connection == connection; };
  for (std::deque<sPasswordJob>* queue : {&urgent_, &newcomers_}) {
    const auto found = std::find_if(queue->begin(), queue->end(), ours);
    if (found == queue->end()) continue;
    *dropped = std::move(*found);
    queue->erase(found);
    return true;
  }
  for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
    std::deque<sPasswordJob>& waiting = it->second.Waiting;
    const auto found = std::find_if(waiting.begin(), waiting.end(), ours);
    if (found == waiting.end()) continue;
    *dropped = std::move(*found);
    waiting.erase(found);
    if (waiting.empty()) {
      turns_.erase(std::find(turns_.begin(), turns_.end(), it->first));
      if (it->second.Running == 0) jobs_.erase(it);
    }
    return true;
  }
  return false;
}

std::vector<sPasswordJob> cPasswordWorkers::Take() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(ended_, {});
}

// The urgent thread takes the oldest urgent job alone. The others take the oldest newcomer's job, then the
// oldest urgent one; else the first address in turn that may run one more check gives its oldest job and goes
// to the back.
bool cPasswordWorkers::Next(bool urgentOnly, sPasswordJob* job) {
  const auto take = [job](std::deque<sPasswordJob>& queue) {
    if (queue.empty()) return false;
    *job = std::move(queue.front());
    queue.pop_front();
    return true;
  };
  if (urgentOnly) return take(urgent_);
  if (take(newcomers_) || take(urgent_)) return true;
  for (size_t tried = 0; tried < turns_.size(); ++tried) {
    const uint32_t address = turns_.front();
    turns_.pop_front();
    sAddressJobs& jobs = jobs_[address];
    if (jobs.Running >= kChecksPerAddress) {
      turns_.push_back(address);
      continue;
    }
    *job = std::move(jobs.Waiting.front());
    jobs.Waiting.pop_front();
    ++jobs.Running;
    if (!jobs.Waiting.empty()) turns_.push_back(address);
    return true;
  }
  return false;
}

void cPasswordWorkers::Ended(uint32_t address) {
  const auto found = jobs_.find(address);
  if (found == jobs_.end()) return;
  if (--found->second.Running == 0 && found->second.Waiting.empty()) jobs_.erase(found);
}

void cPasswordWorkers::Run(bool urgentOnly) {
  for (;;) {
    sPasswordJob job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      posted_.wait(lock, [&] { return stop_ || Next(urgentOnly, &job); });
      if (stop_) return;
    }
    Work(job);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (!job.Urgent && !job.Newcomer) Ended(job.Address);
      ended_.push_back(std::move(job));
    }
    // An address at its share may have a job that can start now.
    posted_.notify_all();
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
