// The game program's shell: start-up, the main window's procedure, the main loop and the shut-down.
#pragma once

#include <cstdint>

namespace platform {
class Window;
}

namespace client {

// Called after each pass of the main loop (in-process harness).
struct sShellHooks {
  void (*Frame)(void* context) = nullptr;
  void* Context = nullptr;
};

// The program: returns its exit code (0 after an orderly close or when another copy runs; 1 when start-up
// fails).
int ZandorMain(int argc, char** argv, const sShellHooks* hooks = nullptr);

intptr_t MainWindowProc(platform::Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Activation of the application: the engine's side, and a playing movie paused or resumed with it.
void SetAppActive(int active);

// The command line's switches: "/M", "/m", "\M", "\m", "M", "m" skip the opening movies.
bool IsSkipLogoSwitch(const char* argument);
// Reads the switches: the skip switches set gSkipLogo; "/X" (any case) keeps the engine from probing the
// processor (its plain pixel routines); "--local-game MAP [--seats N]" is the developer start, and
// "--internet-login" opens the Internet login screens at once.
void ReadCommandLine(int argc, char** argv);

}  // namespace client
