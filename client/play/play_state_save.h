// The play-state block of a saved game: the play interface's words, the kick votes and the waiting game
// events, after the world's own data in the open save stream.
#pragma once

namespace client {

void SavePlayState();
// False when the block is damaged (a count out of range or the stream ran short): nothing changes then.
bool LoadPlayState();
// Reads the block and checks it as LoadPlayState does, changing nothing (a slot checked before it is kept).
bool CheckPlayState();

}  // namespace client
