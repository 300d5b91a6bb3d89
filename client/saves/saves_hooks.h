// The saved games' entries of the game actions and the game core.
#pragma once

namespace client {

// sGameActionHooks.SavedGame, sGameCoreHooks.SavedGameLoaded, and the slot dialogs' summaries, save and load
// in sInterfaceHooks.
void InstallSavesHooks();

}  // namespace client
