// The ten server save slots: a running game written to ".\Save\Savedata<slot>S.dat" and restored from it.
#pragma once

namespace localserver {

// Writes the game into the slot through a temporary file renamed into place, so that a failed save keeps
// the slot's previous save. Slots outside 0-9, or no running world: nothing. True when the slot was written.
bool SaveSlot(int slot);

// Restores the slot over the world loaded from the same map and seat rows. False when the slot cannot be
// read or is damaged; the game is then as it was.
bool LoadSlot(int slot);

}  // namespace localserver
