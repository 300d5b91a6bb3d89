// The game program's module state back to its start: the whole program's at its start and between tests, one
// game's at each game's end.
#pragma once

namespace client {

// Every module of both scopes back to its start and every hook struct emptied. The world (gGameWorld) is its
// owner's: cGameWorld::Reset.
void ResetClientState();
// The modules that hold one game's state back to their start, so that the next game in the process starts
// clean; what outlives a game (options, profile, the front end, the shell, the links, the hooks) stays.
void ResetGameState();

}  // namespace client
