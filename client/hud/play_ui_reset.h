// The play interface back to its start at a game's end.
#pragma once

namespace client {

// The end of a game: dialogs closed, kick votes, the game-event queue, the players' results and the play
// interface's words cleared.
void ResetPlayUi();

}  // namespace client
