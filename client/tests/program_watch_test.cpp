// The watch of the programs a test runs out of process: a crash or a fatal log line ends the run at once, the
// others killed, with the reason and the end of the log; programs that end in order leave no failure.
#include "testing/program_watch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "client_fixture.h"
#include "testing/test_deadline.h"

namespace client::test {
namespace {

using testing_support::cProgramWatch;

class ProgramWatchTest : public ::testing::Test {
 protected:
  // A program that would wait as long as a test may.
  static std::string Waiting() { return "sleep " + std::to_string(testing_support::DeadlineMs() / 1000); }
  std::string Log(const std::string& name) const { return (folder_.path() / name).string(); }

  cScratchFolder folder_{"program_watch"};
};

TEST_F(ProgramWatchTest, ARunThatCannotSucceedEndsAtOnceWithItsReason) {
  struct sCase {
    const char* what;
    std::string failing;  // the failing program's shell command after its first log line
    const char* reason;
  };
  const sCase kCases[] = {
      {"a crash of the shell", "kill -SEGV $$", "ended by signal 11"},
      {"a crash of the program the shell runs", "sh -c 'kill -ABRT $$'", "ended by signal 6"},
      {"a fatal log line", "echo '12 cannot reach the server' >> failing.log; " + Waiting(),
       "logged what tells that the run cannot succeed"},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    cProgramWatch watch({"cannot reach"});
    watch.Start("waiting", Waiting(), Log("waiting.log"));
    watch.Start("failing",
                "cd '" + folder_.path().string() + "' && echo '10 started' > failing.log && " + c.failing,
                Log("failing.log"));
    watch.WaitAll();
    EXPECT_NE(watch.Failure().find(std::string("failing ") + c.reason), std::string::npos) << watch.Failure();
    EXPECT_NE(watch.Failure().find("\n  10 started"), std::string::npos) << watch.Failure();
    // The other was killed, not waited for.
    EXPECT_TRUE(watch.Ended(0));
    EXPECT_EQ(watch.Status(0), -1);
  }
}

TEST_F(ProgramWatchTest, ProgramsThatEndInOrderLeaveNoFailure) {
  cProgramWatch watch({"cannot reach"});
  watch.Start("first", "echo '5 reached the server' > '" + Log("first.log") + "'", Log("first.log"));
  watch.Start("second", "exit 3", Log("second.log"));
  // Above the codes the shell gives a program's signal: the program's own exit code.
  watch.Start("third", "exit 200", Log("third.log"));
  watch.WaitAll();
  EXPECT_EQ(watch.Failure(), "");
  ASSERT_TRUE(watch.Ended(0) && watch.Ended(1) && watch.Ended(2));
  EXPECT_TRUE(WIFEXITED(watch.Status(0)) && WEXITSTATUS(watch.Status(0)) == 0);
  EXPECT_TRUE(WIFEXITED(watch.Status(1)) && WEXITSTATUS(watch.Status(1)) == 3);
  EXPECT_TRUE(WIFEXITED(watch.Status(2)) && WEXITSTATUS(watch.Status(2)) == 200);
}

}  // namespace
}  // namespace client::test
