// The end screen: out of a running game (a lost connection, the local player's result, a mission's result),
// through the load of a saved game, or into the local server's pause.
#pragma once

#include <cstdint>

#include "client/world/end_screen_modes.h"

namespace engine {
class cLAYER;
struct cPICLINK;
}  // namespace engine

namespace client {

// A modal, topmost task whose run is a state machine per mode (eEndScreenMode): the board faded out, the
// result shown with the character's picture, line and voice, the statistics, a mission's retry question or
// earned movie, every screen of the game closed, the transport taken down, the world reset and the next
// screen opened. Closing it writes the options file.
class cGameEndScreen {
 public:
  // Opens the screen unless one is open (then the open one is returned, and nothing happens but that a lost
  // connection under an Internet game's results is kept for their end).
  static cGameEndScreen* New(int mode, int argument);
  static cGameEndScreen* Current();
  // Ends the screen's task and forgets the screen at once (its task frees it), then writes the options.
  static void Delete();
  ~cGameEndScreen();

  int State = 0;
  int Mode = 0;
  // The game clock at the start of a timed state.
  uint32_t StateTime = 0;
  engine::cPICLINK* ResultPictures = nullptr;
  engine::cPICLINK* RetryPictures = nullptr;
  engine::cPICLINK* PromptPictures = nullptr;
  engine::cLAYER* ResultLayer = nullptr;
  engine::cLAYER* PromptLayer = nullptr;
  int32_t Movie = -1;
  int32_t MissionFlag = 0;
  int32_t RetryFlag = 0;
  int Argument = -1;
  // The server refused to make the game from the slot (a load's waiting state acts on it).
  int32_t LoadRefused = 0;
  // The platform clock when the pause screen was opened.
  uint32_t PausedSince = 0;
  // The lobby's link broke while an Internet game's results showed: they end in the lost connection's screen
  // instead of the gone lobby's chat room.
  int32_t LinkLost = 0;
};

// The server's refusal of a game from a save slot: a load waiting for the game, in a later frame, drops the
// loading picture and the link and opens the single-player menu with the damaged-slot message.
void RefuseLoad();

// A local game that cannot start from its map (the server's refusal, or the board's map not loading): with a
// game starting and no end screen open, the end screen takes the game down in its next frame and the player
// is back at the single-player menu (a mission's selector) with the incomplete-map message.
void RefuseGameStart();

// Forgets the end screen, leaving its task to the task list (program exit, tests).
void ResetGameEndScreen();

// The steps the end screen takes. FreezeBoard stops the board's and the HUD's frames (Space held for open
// popup notes); CloseBoardScreen ends the board screen's task and its companions; TeardownTransport takes
// down the link of the transport by the mode (a lost connection: every link, transport -1).
void FreezeBoard();
void CloseBoardScreen();
void TeardownTransport(int mode);

// The full-screen picture shown while a saved game loads, swallowing the player's input; the loaded game's
// board screen closes it.
class cLoadingPicture {
 public:
  static cLoadingPicture* New();
  static cLoadingPicture* Current();
  static void Delete();
  engine::cPICLINK* Pictures = nullptr;
  ~cLoadingPicture();
};

}  // namespace client
