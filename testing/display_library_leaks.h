// Leak reports to leave out in tests that open SDL's X11 driver: blocks that the system's display libraries
// keep until the process ends. None is ours. Included by one file of each test program.
#pragma once

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libX11.so\n"
         "leak:libSDL2\n";
}
