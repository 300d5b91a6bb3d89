// Sub-codes of the room command (kind 18), on the server and in the game program.
#pragma once

#include <cstdint>

namespace localserver {

enum : uint8_t {
  kRoomLeave = 1,
  kRoomClose = 2,
  kRoomStart = 3,
  kRoomLeaveGame = 4,  // Internet: the lobby leaves the game
  kRoomNotReady = 5,
  kRoomTeamTable = 10,
  kRoomChooseTeam = 11,
  kRoomTeamFull = 12,
  kRoomRemovePlayer = 22,
  kRoomNoPlayer = 23,
  kRoomNewTeam = 24,
  kRoomNotInTeam = 25,
  kRoomAddComputer = 26,
  kRoomCloseSeat = 27,
  kRoomOpenSeat = 28,
  kRoomCharacter = 30,
  kRoomColourTable = 40,
  kRoomChooseColour = 41,
  kRoomColourTaken = 42,
  kRoomReady = 50,
  kRoomDeckSeed = 60,
};

}  // namespace localserver
