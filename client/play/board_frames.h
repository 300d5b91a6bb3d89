// The board screen's frames from the game's start on: the first frame's work, the countdowns, F12, the
// computer-host assignment at its stamp, the per-frame pumps in their fixed order, the slot names and the
// free scrolling.
#pragma once

#include <cstdint>

#include "client/play/board_frame_hooks.h"

namespace engine {
class cTASK;
}

namespace client {

// One frame of the board task once the game has started.
void RunStartedFrame(engine::cTASK* task);
// The local player's surrender: sent, and taken as answered when the server leaves it unanswered for the
// server wait.
void Surrender();
// The frames' state back to the first frame's (the board task closes).
void ResetBoardFrames();
// The engine's seed as it stood before this frame's pumps when they ran at the clock reading now: a game
// loaded at that reading runs them again.
uint32_t SeedBeforePumps(uint32_t now);

// The seconds a countdown shows (0 the land-trade freeze's, 1 the time limit's); -1 while it is not shown.
int32_t CountdownSeconds(int countdown);

// A move-card request for the seat: the world's dice block with the deck position 0 and all three slots
// asked for.
void RequestMoveCards(int32_t seat);

}  // namespace client
