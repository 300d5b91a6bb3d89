// Starting a function on a thread of its own.
#include "net/thread_start.h"

#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// The threads not yet joined. At the end of the process the ones left run on, detached.
class cThreadTable {
 public:
  ~cThreadTable() {
    for (auto& [handle, thread] : threads_) thread.detach();
  }

  unsigned long Start(void (*function)(void*), void* argument) {
    const std::lock_guard lock(mutex_);
    try {
      std::thread thread(function, argument);
      if (++last_ == 0) ++last_;
      threads_.emplace(last_, std::move(thread));
      return last_;
    } catch (const std::system_error&) {
      return 0;
    }
  }

  bool Join(unsigned long handle) {
    std::thread thread;
    {
      const std::lock_guard lock(mutex_);
      const auto found = threads_.find(handle);
      if (found == threads_.end() || found->second.get_id() == std::this_thread::get_id()) return false;
      thread = std::move(found->second);
      threads_.erase(found);
    }
    thread.join();
    return true;
  }

 private:
  std::mutex mutex_;
  unsigned long last_ = 0;
  std::map<unsigned long, std::thread> threads_;
};

cThreadTable gThreads;

}  // namespace

unsigned long export_beginthread(void (*function)(void*), unsigned int, void* argument) {
  if (!function) return 0;
  return gThreads.Start(function, argument);
}

bool JoinThread(unsigned long handle) {
  return gThreads.Join(handle);
}
