// The program's log: lines to the file named by ZANDOR_LOG, else to standard error, each starting with the
// ms since the program's start.
#pragma once

#include <cstdint>

namespace client {

// Opens the log file (null or empty: standard error). False when the file cannot be opened.
bool OpenShellLog(const char* path);
void CloseShellLog();
// The clock time that counts as the start.
void SetShellLogOrigin(uint32_t now);
// One line, printf-style.
void ShellLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Watches the lines from now on for a text (null: none); whether one held it.
void WatchShellLog(const char* text);
bool ShellLogWatchSeen();

}  // namespace client
