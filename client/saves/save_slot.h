// The client's half of a saved game: the slot file ".\Save\Savedata00<slot>.dat" written when the server
// saved the game (action 110) and read when the server restored it (action 127).
#pragma once

#include <string>

namespace client {

// Writes the running game into slot 0-9 through a temporary file renamed into place, so that a failed write
// keeps the slot's previous save. Other slots, or no running board: nothing. True when the slot was written.
bool WriteSaveSlot(int slot);

// Reads the slot over the world made from the same map and seats. The whole slot is read and checked
// before anything changes: a missing slot gives 0 and a damaged one 0 with the reason in LastSlotError,
// the world untouched. 1 once the game is restored.
int LoadSaveSlot(int slot);

// Reads the whole slot (the program's file, and the header of the server's) as a load would, against the
// map size and news tables its own summary names, changing nothing: the reason it would be refused, or ""
// when it would load. Asked before a game is left or made for a load.
std::string CheckSaveSlot(int slot);

// Why the last LoadSaveSlot refused its slot ("" after a load that worked).
const std::string& LastSlotError();

void ResetSaveSlots();

}  // namespace client
