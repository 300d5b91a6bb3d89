// The saved games' entries of the game actions and the game core.
#pragma once

namespace client {

// sGameActionHooks.SavedGame and sGameCoreHooks.SavedGameLoaded.
void InstallSavesHooks();

}  // namespace client
