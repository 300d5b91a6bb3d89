// Leak reports to leave out in the tests of Qt programs: the font configuration library, loaded by Qt to lay
// out text, keeps its pattern cache until the process ends. None is ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
