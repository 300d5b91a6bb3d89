// The shell's globals.
#include "client/core/shell_state.h"

namespace client {

engine::cTASK* gBoardTask = nullptr;
engine::cTASK* gGameStartTask = nullptr;
int32_t gTransportMode = kTransportNone;
int32_t gMoviePlaying = 0;
uint8_t gMovieState = kMovieStateNone;
uint8_t gEscPressed = 0;
int32_t gClosing = 0;
int32_t gSkipLogo = 0;
int32_t gImeIdle = 1;

// Each value here must match its initializer above, so a reset starts like a fresh program; note
// gImeIdle starts at 1 and gTransportMode at kTransportNone.
void ResetShellState() {
  gBoardTask = nullptr;
  gGameStartTask = nullptr;
  gTransportMode = kTransportNone;
  gMoviePlaying = 0;
  gMovieState = kMovieStateNone;
  gEscPressed = 0;
  gClosing = 0;
  gSkipLogo = 0;
  gImeIdle = 1;
}

}  // namespace client
