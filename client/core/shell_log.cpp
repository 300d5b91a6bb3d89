// The program's log file.
#include "client/core/shell_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/clock.h"

namespace client {
namespace {

// While this is null, lines go to standard error.
FILE* gLogFile = nullptr;
// Subtracted from each line's clock stamp; unsigned subtraction keeps the difference right across
// a clock wrap.
uint32_t gOrigin = 0;
std::vector<std::string> gWatched;
// How many of gWatched's texts have been matched, in order.
size_t gWatchesSeen = 0;

void WriteLine(bool watched, const char* format, va_list arguments) {
  FILE* out = gLogFile ? gLogFile : stderr;
  std::fprintf(out, "%u ", platform::TimeMilliseconds() - gOrigin);
  char line[4096];
  // vsnprintf cuts a line longer than 4095 characters, and the watch only searches the part that
  // was kept.
  std::vsnprintf(line, sizeof line, format, arguments);
  std::fputs(line, out);
  std::fputc('\n', out);
  // Each line is flushed, so the file holds every line written before the program stops.
  std::fflush(out);
  // Only the next unseen text is tested, so one line moves the count by at most one, and a later
  // text that appears early is not counted.
  if (watched && gWatchesSeen < gWatched.size() && std::strstr(line, gWatched[gWatchesSeen].c_str()))
    ++gWatchesSeen;
}

}  // namespace

bool OpenShellLog(const char* path) {
  CloseShellLog();
  if (!path || !*path) return true;
  // "a" appends, so lines from earlier runs stay in the file.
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
  va_list arguments;
  va_start(arguments, format);
  WriteLine(true, format, arguments);
  va_end(arguments);
}

void ShellLogUnwatched(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  WriteLine(false, format, arguments);
  va_end(arguments);
}

void WatchShellLog(std::vector<std::string> texts) {
  gWatched = std::move(texts);
  gWatchesSeen = 0;
}

size_t ShellLogWatchesSeen() {
  return gWatchesSeen;
}

}  // namespace client
