// The saved games' hook entries.
#include "client/saves/saves_hooks.h"

#include "client/core/shell_log.h"
#include "client/net/game_action_hooks.h"
#include "client/net/game_core_hooks.h"
#include "client/play/game_end_hooks.h"
#include "client/play/game_start_task.h"
#include "client/saves/save_slot.h"
#include "client/saves/save_summary.h"
#include "localserver/protocol/game_action_codes.h"

namespace client {

namespace {

void SavedGame(uint8_t code, int32_t slot) {
  if (code == localserver::kSaveGame) {
    WriteSaveSlot(slot);
  } else if (code == localserver::kLoadGame) {
    LoadSaveSlot(slot);
  }
}

// The server made a game from the slot: the world takes the slot's summary and the game's start follows.
void SavedGameLoaded(int slot) {
  if (!ReadSaveSlotSummary(slot)) {
    ShellLog("saved game %d: no summary", slot);
    if (gGameEndHooks.RefuseLoad) gGameEndHooks.RefuseLoad();
    return;
  }
  TakeSummaryIntoWorld(gSaveSummary);
  EnterGameStart();
}

}  // namespace

void InstallSavesHooks() {
  gGameActionHooks.SavedGame = &SavedGame;
  gGameCoreHooks.SavedGameLoaded = &SavedGameLoaded;
}

}  // namespace client
