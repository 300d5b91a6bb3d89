// Leak reports to leave out in the platform's tests: blocks that the system's display libraries, loaded by
// SDL's X11 driver, keep until the process ends. None is ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libX11.so\n"
         "leak:libSDL2\n";
}
