// The main loop's idle sound work: finished samples back to the free list about every 150 ms, and the CD's
// end check once its end time has passed.
#pragma once

namespace client {

// Runs what is due; measured on the program's clock, which a game's start does not move.
void RunSoundUpkeep();
// Forgets the schedule (a new program run).
void ResetSoundUpkeep();

}  // namespace client
