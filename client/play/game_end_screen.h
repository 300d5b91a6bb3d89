// The end screen, which the game actions open (game over, a loaded game, the pause).
#pragma once

#include <cstdint>

namespace engine {
class cTASK;
}

namespace client {

// The end screen records the mode and argument it was opened with. The pause (mode 7) is a modal task:
// its first frame shows the pause note, its second pauses the world's clock from the moment the screen
// was opened (when the server's clock stopped, so that both clocks skip the same time) and closes the
// screen. A lost connection (mode 0) takes the link down, then shows its message and opens the title menu.
class cGameEndScreen {
 public:
  static constexpr int kModeDisconnected = 0;
  // The game's end for the local player: lost or won, in a free game or a mission.
  static constexpr int kModeLost = 1;
  static constexpr int kModeWon = 2;
  static constexpr int kModeMissionLost = 3;
  static constexpr int kModeMissionWon = 4;
  static constexpr int kModePause = 7;
  static cGameEndScreen* New(int mode, int argument);
  static cGameEndScreen* Current();
  static void Delete();
  int Mode = 0;
  int Argument = 0;
  int State = 0;
  // The platform clock when the pause screen was opened.
  uint32_t PausedSince = 0;
  engine::cTASK* Task = nullptr;
};

// Forgets the end screen, leaving its task to the task list (program exit, tests).
void ResetGameEndScreen();

}  // namespace client
