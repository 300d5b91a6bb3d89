// The program's log file.
#include "client/core/shell_log.h"

#include <cstdarg>
#include <cstdio>

#include "platform/clock.h"

namespace client {
namespace {

FILE* gLogFile = nullptr;
uint32_t gOrigin = 0;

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
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(out, format, arguments);
  va_end(arguments);
  std::fputc('\n', out);
  std::fflush(out);
}

}  // namespace client
