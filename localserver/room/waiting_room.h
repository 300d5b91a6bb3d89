// The waiting room: making the game, seats, teams, colours, characters, rules, chat and the start.
#pragma once

#include <cstdint>

#include "localserver/protocol/game_records.h"
#include "localserver/protocol/room_command_codes.h"

namespace localserver {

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
