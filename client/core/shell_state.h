// The shell's globals that other parts of the game core read: the board screen's task, the transport, the
// movie flags and the closing flag.
#pragma once

#include <cstdint>

namespace engine {
class cTASK;
}

namespace client {

// The board screen's task while a game is shown (null otherwise).
extern engine::cTASK* gBoardTask;
// The game-start screen's task from the room's start until the game starts (null otherwise).
extern engine::cTASK* gGameStartTask;
// The transport of game records: none yet, the local server, a LAN host or the Internet lobby.
enum eTransport : int { kTransportNone = -1, kTransportLocal = 0, kTransportLan = 1, kTransportLobby = 2 };
// An eTransport.
extern int32_t gTransportMode;
// 1 while a movie is being played.
extern int32_t gMoviePlaying;
// What follows the current movie (kMovieState*).
extern uint8_t gMovieState;
// Set by Esc during an opening movie; consumed by the loop.
extern uint8_t gEscPressed;
// Set once the orderly shut-down has begun.
extern int32_t gClosing;
// 1 when a skip switch was given.
extern int32_t gSkipLogo;
// 0 while an input-method composition is under way.
extern int32_t gImeIdle;

constexpr uint8_t kMovieStateFirstOpening = 0;
constexpr uint8_t kMovieStateSecondOpening = 1;
constexpr uint8_t kMovieStateNothingAfter = 10;
constexpr uint8_t kMovieStateFinal = 98;
constexpr uint8_t kMovieStateExpansion = 99;
constexpr uint8_t kMovieStateNone = 255;

// Every shell global back to its start value.
void ResetShellState();

}  // namespace client
