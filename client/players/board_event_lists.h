// The board's event lists beside the characters': the god actors' orders, the board objects' orders and
// the game events, each played when the play step reaches it. The board screen runs them once a frame.
#pragma once

namespace client {

// The god actors' frame: each follows its holder, walks on, or plays its due order; then it is placed.
void GodEventTick();
// At most one due node of each list plays and is finished.
void ObjectEventTick();
void GameEventTick();

}  // namespace client
