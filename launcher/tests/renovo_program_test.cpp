// The Renovo program as a whole: without LOCAL.INI it says so and ends at once.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "launcher/tests/launcher_fixture.h"

namespace launcher {
namespace {

TEST(RenovoProgramTest, WithoutLocalIniItSaysSoAndEndsWithZero) {
  testing::LauncherFolders folders;  // an empty working folder, made current
  FILE* program = ::popen("QT_QPA_PLATFORM=offscreen '" RENOVO_PATH "' 2>/dev/null", "r");
  ASSERT_NE(program, nullptr);
  std::string output;
  char buffer[256];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, program)) output.append(buffer, n);
  const int status = ::pclose(program);
  EXPECT_EQ(output, "Can't open file LOCAL.INI\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace launcher
