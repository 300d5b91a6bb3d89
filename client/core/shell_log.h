// The program's log: lines to the file named by ZANDOR_LOG, else to standard error, each starting with the
// ms since the program's start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace client {

// Opens the log file (null or empty: standard error). False when the file cannot be opened.
bool OpenShellLog(const char* path);
void CloseShellLog();
// The clock time that counts as the start.
void SetShellLogOrigin(uint32_t now);
// One line, printf-style.
void ShellLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line the watch below does not look at (what the watch itself reports).
void ShellLogUnwatched(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Watches the lines from now on for the texts in their order: a line holding the first text not yet seen
// marks it seen, so each text is looked for from the line after the one before it. How many are seen.
void WatchShellLog(std::vector<std::string> texts);
size_t ShellLogWatchesSeen();

}  // namespace client
