// The saved games' hook entries: the slot files written and loaded, and the slot dialogs' rows and choices.
#include "client/saves/saves_hooks.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/hud/interface_hooks.h"
#include "client/net/game_action_hooks.h"
#include "client/net/game_action_sends.h"
#include "client/net/game_core_hooks.h"
#include "client/play/game_end_hooks.h"
#include "client/play/game_start_task.h"
#include "client/saves/save_slot.h"
#include "client/saves/save_summary.h"
#include "client/saves/save_texts.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/message_box.h"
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

eSlotSummary ReadSlotSummary(int32_t slot, char* caption, int32_t* character, int32_t* colour) {
  const eSlotSummary state = ReadSaveSlotState(slot);
  if (state == eSlotSummary::kDamaged) {
    std::snprintf(caption, kSummaryCaptionBytes, "%s", SaveText(eSaveText::kDamagedRow));
  } else if (state == eSlotSummary::kSaved) {
    std::memcpy(caption, gSaveSummary.Caption, kSummaryCaptionBytes);
    caption[kSummaryCaptionBytes - 1] = 0;
    *character = gSaveSummary.Character;
    *colour = gSaveSummary.Colour;
  }
  return state;
}

void ConfirmSave(int32_t slot) {
  if (gTransportMode != kTransportLocal || gOpenDialogCount > 1) {
    if (gShareBank) ShowMessageBox(gShareBank, SaveText(eSaveText::kSaveRefused), 0);
    return;
  }
  SendSaveGame(slot);
  if (gShareBank) ShowMessageBox(gShareBank, SaveText(eSaveText::kSaved), 0);
}

void ConfirmLoad(int32_t slot) {
  if (gTransportMode != kTransportLocal) return;
  // A slot that would be refused is refused before the running game is left for it.
  const std::string refusal = CheckSaveSlot(slot);
  if (!refusal.empty()) {
    ShellLog("save slot %d refused: %s", slot, refusal.c_str());
    if (gShareBank) ShowMessageBox(gShareBank, SaveText(eSaveText::kSlotDamaged), 0);
    return;
  }
  SendLoadGame(slot);
}

}  // namespace

void InstallSavesHooks() {
  gGameActionHooks.SavedGame = &SavedGame;
  gGameCoreHooks.SavedGameLoaded = &SavedGameLoaded;
  gInterfaceHooks.ReadSlotSummary = &ReadSlotSummary;
  gInterfaceHooks.ConfirmSave = &ConfirmSave;
  gInterfaceHooks.ConfirmLoad = &ConfirmLoad;
}

}  // namespace client
