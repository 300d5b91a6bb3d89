// Starting programs with posix_spawn.
#include "launcher/process_start.h"

#include <spawn.h>

#include <cstring>
#include <iostream>

extern char** environ;

namespace launcher {

// The folder change is a file action, so it runs only in the child and the launcher keeps its own
// working folder. The child is not waited for.
bool StartProgram(const std::string& path, const std::string& workingFolder) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  int error = 0;
  if (!workingFolder.empty()) error = posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  pid_t child = 0;
  std::string argument0 = path;
  // posix_spawn wants non-const strings, so argv points into a copy of the path.
  char* argv[] = {argument0.data(), nullptr};
  // The spawn is skipped when adding the folder change failed, and that error is reported instead.
  if (error == 0) error = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) std::cerr << path << ": " << std::strerror(error) << '\n';
  return error == 0;
}

}  // namespace launcher
