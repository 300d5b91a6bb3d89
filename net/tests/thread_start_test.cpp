// Starting functions on threads of their own and joining them by handle.
#include "net/thread_start.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Shared between Body on the started thread and the test; runs is atomic, and thread is read only
// after JoinThread, whose join orders the write before the read.
struct Work {
  std::atomic<int> runs{0};
  std::thread::id thread;
};

void Body(void* argument) {
  auto* work = static_cast<Work*>(argument);
  work->thread = std::this_thread::get_id();
  ++work->runs;
}

TEST(ThreadStart, RunsTheFunctionWithItsArgumentOnANewThreadAndJoinsOnce) {
  Work first;
  Work second;
  const unsigned long a = export_beginthread(&Body, 0, &first);
  const unsigned long b = export_beginthread(&Body, 0, &second);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(JoinThread(b));
  EXPECT_TRUE(JoinThread(a));
  EXPECT_EQ(first.runs, 1);
  EXPECT_EQ(second.runs, 1);
  EXPECT_NE(first.thread, std::this_thread::get_id());
  EXPECT_NE(first.thread, second.thread);
  // A successful join erases the handle from the table, so a second join finds nothing; 0 is never
  // issued, and a null function returns 0 before any thread starts.
  EXPECT_FALSE(JoinThread(a)) << "joined already";
  EXPECT_FALSE(JoinThread(0));
  EXPECT_EQ(export_beginthread(nullptr, 0, &first), 0u);
}

}  // namespace
