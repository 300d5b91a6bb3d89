// The program's log file.
#include "client/core/shell_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/clock.h"

namespace client {
namespace {

FILE* gLogFile = nullptr;
uint32_t gOrigin = 0;
std::string gWatched;
bool gWatchSeen = false;

}  // namespace

bool OpenShellLog(const char* path) {
  CloseShellLog();
  if (!path || !*path) return true;
  gLogFile = std::fopen(path, "a");
  return gLogFile != nullptr;
}

void CloseShellLog() {
  if (gLogFile) std::fclose(gLogFile);
  gLogFile = nullptr;
}

void SetShellLogOrigin(uint32_t now) {
  gOrigin = now;
}

void ShellLog(const char* format, ...) {
  FILE* out = gLogFile ? gLogFile : stderr;
  std::fprintf(out, "%u ", platform::TimeMilliseconds() - gOrigin);
  char line[4096];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  std::fputs(line, out);
  std::fputc('\n', out);
  std::fflush(out);
  if (!gWatched.empty() && std::strstr(line, gWatched.c_str())) gWatchSeen = true;
}

void WatchShellLog(const char* text) {
  gWatched = text ? text : "";
  gWatchSeen = false;
}

bool ShellLogWatchSeen() {
  return gWatchSeen;
}

}  // namespace client
