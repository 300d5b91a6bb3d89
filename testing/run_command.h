// Shell commands of the tests: their output or exit code, the programs on the search path, and whether a
// process runs.
#pragma once

#include <string>

namespace testing_support {

// Runs a shell command; its standard output, and in *status its wait status (0 when it exited with 0),
// -1 when it could not be started.
std::string RunCommand(const std::string& command, int* status);
// Runs a shell command, its output going where the test's goes; its exit code, -1 when it did not exit.
int RunCommand(const std::string& command);
// True when a program of that name is on the search path.
bool HaveTool(const char* name);
// True while the process runs: false once it ended, a zombie that whoever took it over has not reaped yet
// among them.
bool ProcessRuns(int pid);

}  // namespace testing_support
