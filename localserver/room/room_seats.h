// Seat, team, colour and name bookkeeping of the waiting room.
#pragma once

#include <cstdint>

#include "localserver/protocol/game_records.h"
#include "mapdoc/scenario_block.h"

namespace localserver {

class cGameState;

bool IsHumanState(int32_t state);
// Lowest team below SeatCount not in use, -1 when none.
int FirstFreeTeam(const cGameState& game);
// Lowest colour below SeatCount not in use, -1 when none.
int FirstFreeColour(const cGameState& game);

// Puts the seat in the first empty place of team (used, size up) and stores the team; false when full.
bool JoinTeam(cGameState* game, int seat, int team);
// Takes the seat out of its team's members; the size falls only for a member, and the team is freed at
// size 0 when freeEmpty. Returns true when the seat was a member.
bool LeaveTeam(cGameState* game, int seat, bool freeEmpty);
// Makes the first remaining member in state 0 leader; returns that seat, -1 when none.
int PromoteLeader(cGameState* game, int team);
void FreeColour(cGameState* game, int seat);

// Stores a name cut at 15 characters, the rest of the field zero.
void SetSeatName(cGameState* game, int seat, const char* name, int length);
// "<character name>-<seat + 1>", the name of a computer player.
void NameComputerSeat(cGameState* game, int seat, int character);
// The character row a scenario slot fixes, -1 when it leaves the choice to the room (slot characters 19 and
// 20 are editor entries with no row).
int SlotCharacterRow(const sMapPlayerSlot& slot);
// A computer player with the character given or, for -1, one drawn at random (one draw of the engine
// generator below kCharacterCount, whatever the other seats hold), the first free team and colour, taken and
// named.
void SeatComputerPlayer(cGameState* game, int seat, int32_t state, int team, int character);

sSeatInfo SeatRecord(const cGameState& game, int seat);

}  // namespace localserver
