// The game program's module state back to its start in one call, between tests; the program itself starts
// from each module's initial values.
#pragma once

namespace client {

// Resets every module on the reset list and empties every hook struct. The world (gGameWorld) is its owner's:
// cGameWorld::Reset.
void ResetClientState();

}  // namespace client
