// The waiting room: making the game, seats, teams, colours, characters, rules, chat and the start.
#pragma once

#include <cstdint>

#include "localserver/protocol/game_records.h"

namespace localserver {

// Sub-codes of kind 18.
enum : uint8_t {
  kRoomLeave = 1,
  kRoomClose = 2,
  kRoomStart = 3,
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

// Kind 54: a room from a map (0), a one-player game from a map (3) or a game from a save slot (4).
void HandleCreateGame(const sCreateGame& record);
void SetUpRoomFromMap(const sCreateGame& record);
// Kind 35.
void HandleJoinGame(int32_t key, sJoinGame record);
// Kind 32.
void HandleSeatInfo(const sSeatInfo& record);
// Kind 18.
void HandleRoomCommand(int32_t key, sRoomCommand record);
// Kind 28.
void HandleRoomRules(const sRoomRules& record);
// Kind 46: sent back while the room is open.
void EchoRoomChat(const sRoomChat& record);
// Kind 49: nothing in this server.
inline void IgnoreRoomSignal() {}

// Sends seat's stored values to everybody as a kind 32 record with sub-code 0.
void SendSeatRecord(int seat);
// The player of the seat with this key leaves the room.
void RemoveSeatByKey(int32_t key);

}  // namespace localserver
