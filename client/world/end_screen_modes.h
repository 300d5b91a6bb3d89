// The modes the game's end screen opens in: what the links, the character events and the screen itself share.
#pragma once

namespace client {

enum eEndScreenMode : int {
  kEndScreenDisconnected = 0,
  // The game's end for the local player: lost or won, in a free game or a mission.
  kEndScreenLost = 1,
  kEndScreenWon = 2,
  kEndScreenMissionLost = 3,
  kEndScreenMissionWon = 4,
  // A saved game loaded during a game, or from the saved-game list (argument: the slot).
  kEndScreenLoadInGame = 5,
  kEndScreenLoadFromMenu = 6,
  kEndScreenPause = 7,
  // The server could not make the starting game from its map, or the board's map did not load.
  kEndScreenStartRefused = 8,
  // An Internet game's own server is gone while the lobby's link stays: back to the lobby's chat room.
  kEndScreenServerGone = 9,
};

}  // namespace client
