// The Renovo program as a whole: without LOCAL.INI it says so and ends at once.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "launcher/tests/launcher_fixture.h"
#include "testing/run_command.h"

namespace launcher {
namespace {

TEST(RenovoProgramTest, WithoutLocalIniItSaysSoAndEndsWithZero) {
  testing::LauncherFolders folders;  // an empty working folder, made current
  int status = 0;
  const std::string output =
      testing_support::RunCommand("QT_QPA_PLATFORM=offscreen '" RENOVO_PATH "' 2>/dev/null", &status);
  EXPECT_EQ(output, "Can't open file LOCAL.INI\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace launcher
