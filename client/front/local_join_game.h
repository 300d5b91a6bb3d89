// The local waiting room's screen: the seat rows of the local room, its buttons and run callback, and its
// screens' opening (hidden for a mission) and closing.
#pragma once

#include "client/front/room_screen.h"

namespace engine {
class cBANKREAD;
class cTASK;
}  // namespace engine

namespace client {

class cLocalJoinGame {
 public:
  // Opens the screen on the open local room (its rows below the room's seat count), or returns the open one.
  static cLocalJoinGame* New(engine::cBANKREAD** owner);
  static void Delete();
  // Closes the panels (the game settings panels, the map information and map property panels, the message
  // list), then the room's screen. The seat choice panels stay.
  static void Leave();
  static cLocalJoinGame* Current();
  static engine::cTASK* Task();

  cRoomScreen Screen;
  ~cLocalJoinGame();
};

// The room's screens around the open local room: the room, its message list and its map property panel;
// for a mission every one of their tasks hidden.
void OpenLocalRoomScreens(void* owner, bool hidden);
// The open local room's row after its seat changed.
void UpdateLocalSeatRow(int seat);

}  // namespace client
