// The system menu, its slot dialogs and the quit confirmation.
#include "client/hud/system_menu.h"

#include <memory>

#include "client/core/cd_player.h"
#include "client/core/game_options.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/core/system_pictures.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/hud/hud_manager.h"
#include "client/hud/interface_hooks.h"
#include "client/hud/jukebox.h"
#include "client/hud/options_panel.h"
#include "client/hud/slot_rows.h"
#include "client/net/game_action_sends.h"
#include "client/play/board_frames.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {

namespace {

using namespace system_pictures;

// The menu's y below the board origin: 448 at resolution 0, 480 otherwise.
constexpr int32_t kMenuYSmall = 448, kMenuYLarge = 480;
// Profile word that records whether the player left the menu switched on; 0 keeps it hidden.
constexpr int32_t kShownWord = 5;
constexpr uint32_t kBackgroundId = 6799;

struct sSystemMenu {
  std::array<engine::cLAYER*, kMenuEntries> Entries{};
  // Starting at -1 makes the first SetSystemMenuEnabled call apply whatever value it gets.
  int32_t Enabled = -1;  // -1 until set
};
sSystemMenu* gMenu = nullptr;
engine::cTASK* gMenuTask = nullptr;

bool LocalPlay() {
  return gTransportMode == kTransportLocal;
}

// Save, load and pause work only on the local server.
bool LocalOnly(int entry) {
  // Entries 0-2 are save, load and pause.
  return entry <= 2;
}

// Entry e takes frames 4e, 4e + 1 and 4e + 2 as a button and 4e + 3 as its greyed picture (entry
// 2: 8, 9, 10 and 11). A greyed entry's id is cleared so clicking it reports nothing, and button
// ids run consecutively from kMenuSaveId in entry order.
void SetEntry(engine::cTASK* task, int entry, bool button) {
  engine::cLAYER* layer = gMenu->Entries[static_cast<size_t>(entry)];
  if (!layer) return;
  const auto picture = [task](int32_t frame) {
    return DialogPicture(task, gExternBank, kSystemMenuEntry, frame);
  };
  if (button) {
    layer->SetButton(kMenuSaveId + static_cast<uint32_t>(entry), picture(4 * entry), picture(4 * entry + 1),
                     picture(4 * entry + 2));
  } else {
    layer->SetPicture(picture(4 * entry + 3));
    layer->ControlId = 0;
  }
}

// Builds the drag bar and the entries, greying the local-only ones in network play, and sets the
// menu at the board's x, under the board by the resolution's offset.
void MenuCreate(engine::cTASK* task) {
  gMenuTask = task;
  AddDragBar(task, gExternBank, kSystemMenuEntry, kMenuDragId, kMenuDragFrame);
  for (int entry = 0; entry < kMenuEntries; ++entry) {
    gMenu->Entries[static_cast<size_t>(entry)] = task->NewLayer();
    SetEntry(task, entry, LocalPlay() || !LocalOnly(entry));
  }
  const int32_t originX = gBoardTask ? *gBoardTask->XPointer : 0;
  const int32_t originY = gBoardTask ? *gBoardTask->YPointer : 0;
  *task->XPointer = originX;
  *task->YPointer = originY + (gGameOptions.Resolution == 0 ? kMenuYSmall : kMenuYLarge);
}

void StepTrack(int (*step)(int, int)) {
  // The step function gets the current track and the last game track; a negative result leaves the
  // music as it is.
  const int track = step(CurrentTrack(), LastGameTrack());
  if (track >= 0) PlayCdTrack(track);
}

// The board's task may come forward (its set-up, a scroll): the menu stays in front of it.
void KeepBeforeBoard(engine::cTASK* task) {
  if (!gBoardTask) return;
  // Walking toward the back: if the board is already behind the menu, nothing moves; otherwise the
  // menu is placed beside the board's task again.
  for (engine::cTASK* behind = task->TowardBack; behind; behind = behind->TowardBack) {
    if (behind == gBoardTask) return;
  }
  task->PlaceBeside(gBoardTask, 1);
}

void MenuRun(engine::cTASK* task) {
  KeepBeforeBoard(task);
  if (!(task->Events & engine::kTaskClick)) return;
  switch (task->ClickId) {
    case kMenuSaveId:
      return OpenSlotDialog(false);
    case kMenuLoadId:
      return OpenSlotDialog(true);
    case kMenuPauseId:
      return SendPauseGame();
    case kMenuRankingId:
      // Mode 1 opens the player detail in its ranking view.
      return cInterfaceManager::OpenPlayerDetail(0, 0, 1);
    case kMenuGameInfoId:
      return OpenGameInfoDialog();
    case kMenuQuitId:
      return OpenQuitDialog();
    case kMenuTrackDownId:
      return StepTrack(&PreviousTrack);
    case kMenuTrackUpId:
      return StepTrack(&NextTrack);
    case kMenuHideId:
      // Clearing the profile word keeps the menu hidden the next time it opens, not just for now.
      if (gCurrentProfile) gCurrentProfile->Word[kShownWord] = 0;
      return ShowSystemMenu(false);
    default:
      return;
  }
}

void MenuClose(engine::cTASK*) {
  delete gMenu;
  gMenu = nullptr;
  gMenuTask = nullptr;
}

// The save and load dialogs.
struct sSlotDialog {
  cSlotRows Rows;
  bool Load = false;
};
// Indexed by the Load flag: [0] the save dialog, [1] the load dialog, as for the tasks below.
sSlotDialog* gSlotDialogs[2] = {};
engine::cTASK* gSlotDialogTasks[2] = {};

// PlaceFromSystemMenu raises the open-dialog count, which SlotClose lowers. The background button
// comes first, then the rows, a confirm button hidden until a row is chosen, and cancel; the
// closing Refresh paints the rows for the first time.
template <bool Load>
void SlotCreate(engine::cTASK* task) {
  sSlotDialog& dialog = *gSlotDialogs[Load];
  gSlotDialogTasks[Load] = task;
  PlaceFromSystemMenu(task, 10, 166);
  const uint32_t entry = Load ? kLoadDialogEntry : kSaveDialogEntry;
  AddButton(task, gExternBank, entry, kBackgroundId, kSlotBackground, kSlotBackground, kSlotBackground);
  dialog.Rows.Build(task, gExternBank,
                    {4, 20, 4, 20, entry, kSlotRow, kSlotRowHover, kSlotUp, kSlotDown, kSlotThumb}, Load);
  dialog.Rows.Confirm = AddButton(task, gExternBank, entry, cSlotRows::kConfirmId, kSlotConfirm, kSlotConfirm,
                                  kSlotConfirmPressed);
  if (dialog.Rows.Confirm) dialog.Rows.Confirm->Show(false);
  AddButton(task, gExternBank, entry, cSlotRows::kCancelId, kSlotCancel, kSlotCancel, kSlotCancelPressed);
  dialog.Rows.Refresh();
}

template <bool Load>
void SlotRun(engine::cTASK* task) {
  sSlotDialog& dialog = *gSlotDialogs[Load];
  dialog.Rows.Refresh();
  // A row click uses up the frame, so confirm and cancel are not checked as well.
  if (dialog.Rows.TakeRowClick(task)) return;
  // Confirm acts only once a slot is chosen; whichever hook is missing, the dialog still closes.
  if (Clicked(task, cSlotRows::kConfirmId) && dialog.Rows.Selected >= 0) {
    if (Load) {
      if (gInterfaceHooks.ConfirmLoad) gInterfaceHooks.ConfirmLoad(dialog.Rows.Selected);
    } else {
      if (gInterfaceHooks.ConfirmSave) gInterfaceHooks.ConfirmSave(dialog.Rows.Selected);
    }
    return CloseDialog(task);
  }
  if (Clicked(task, cSlotRows::kCancelId) || Cancelled(task)) return CloseDialog(task);
}

template <bool Load>
void SlotClose(engine::cTASK*) {
  TraceDelete(Load ? "cLoadDialog" : "cSaveDialog", true);
  delete gSlotDialogs[Load];
  gSlotDialogs[Load] = nullptr;
  gSlotDialogTasks[Load] = nullptr;
  // Matches the raise in PlaceFromSystemMenu when the dialog opened.
  --gOpenDialogCount;
}

// The quit confirmation.
struct sQuitDialog {};
sQuitDialog* gQuitDialog = nullptr;
engine::cTASK* gQuitTask = nullptr;

// Reuses the slot dialogs' confirm and cancel ids; frame 0 is the background, frames 1-2 confirm
// and 3-4 cancel.
void QuitCreate(engine::cTASK* task) {
  gQuitTask = task;
  PlaceFromSystemMenu(task, 184, 74);
  AddButton(task, gExternBank, kQuitEntry, kBackgroundId, 0, 0, 0);
  AddButton(task, gExternBank, kQuitEntry, cSlotRows::kConfirmId, 1, 1, 2);
  AddButton(task, gExternBank, kQuitEntry, cSlotRows::kCancelId, 3, 3, 4);
}

void QuitRun(engine::cTASK* task) {
  if (Clicked(task, cSlotRows::kConfirmId)) {
    Surrender();
    return CloseDialog(task);
  }
  if (Clicked(task, cSlotRows::kCancelId) || Cancelled(task)) return CloseDialog(task);
}

void QuitClose(engine::cTASK*) {
  TraceDelete("cQuitDialog", true);
  delete gQuitDialog;
  gQuitDialog = nullptr;
  gQuitTask = nullptr;
  --gOpenDialogCount;
}

}  // namespace

// Raises the open-dialog count and puts the dialog dx right of and dy above the menu's origin;
// with no menu it falls back to the board's y plus 448. A menu at (0, 448) puts the slot dialogs
// at (10, 282).
void PlaceFromSystemMenu(engine::cTASK* task, int32_t dx, int32_t dy) {
  ++gOpenDialogCount;
  const int32_t x = gMenuTask ? *gMenuTask->XPointer : 0;
  const int32_t y = gMenuTask ? *gMenuTask->YPointer : (gBoardTask ? *gBoardTask->YPointer : 0) + kMenuYSmall;
  *task->XPointer = x + dx;
  *task->YPointer = y - dy;
}

void OpenSystemMenu() {
  if (gMenu || !engine::gTaskListObj) return;
  gMenu = new sSystemMenu;
  // If the task cannot be made, the state is dropped, so a later call can try again.
  if (!engine::gTaskListObj->NewTask(0, &MenuCreate, &MenuRun, &MenuClose, nullptr, nullptr)) {
    delete gMenu;
    gMenu = nullptr;
    return;
  }
  // A menu switched off in the profile opens hidden.
  if (gCurrentProfile && gCurrentProfile->Word[kShownWord] == 0) ShowSystemMenu(false);
}

void SetSystemMenuEnabled(int32_t enabled) {
  // Asking for the current setting does nothing. When enabled, the local-only entries stay greyed
  // in network play; when disabled, every entry is greyed.
  if (!gMenu || !gMenuTask || gMenu->Enabled == enabled) return;
  gMenu->Enabled = enabled;
  ShellLog("system menu %s", enabled ? "on" : "off");
  for (int entry = 0; entry < kMenuEntries; ++entry)
    SetEntry(gMenuTask, entry, enabled && (LocalPlay() || !LocalOnly(entry)));
}

void ShowSystemMenu(bool shown) {
  if (!gMenuTask) return;
  if (shown) {
    gMenuTask->Flags &= ~engine::kTaskHidden;
  } else {
    gMenuTask->Flags |= engine::kTaskHidden;
  }
}

bool SystemMenuSwitchedOn() {
  // With no profile the menu counts as switched on.
  return !gCurrentProfile || gCurrentProfile->Word[kShownWord] != 0;
}

engine::cTASK* SystemMenuTask() {
  return gMenuTask;
}

int32_t SystemMenuEnabled() {
  return gMenu ? gMenu->Enabled : 0;
}

void OpenSlotDialog(bool load) {
  static constexpr sDialogClass kSave{"cSaveDialog", &SlotCreate<false>, &SlotRun<false>, &SlotClose<false>};
  static constexpr sDialogClass kLoad{"cLoadDialog", &SlotCreate<true>, &SlotRun<true>, &SlotClose<true>};
  OpenDialogOnce(gSlotDialogs[load], load ? kLoad : kSave,
                 [load](sSlotDialog& dialog) { dialog.Load = load; });
}

void OpenQuitDialog() {
  static constexpr sDialogClass kClass{"cQuitDialog", &QuitCreate, &QuitRun, &QuitClose};
  OpenDialogOnce(gQuitDialog, kClass);
}

engine::cTASK* SlotDialogTask(bool load) {
  return gSlotDialogTasks[load];
}

cSlotRows* SlotDialogRows(bool load) {
  return gSlotDialogs[load] ? &gSlotDialogs[load]->Rows : nullptr;
}

engine::cTASK* QuitDialogTask() {
  return gQuitTask;
}

void CloseSystemPanels() {
  // Every open dialog and panel is closed, the menu last.
  for (engine::cTASK* task : {gSlotDialogTasks[0], gSlotDialogTasks[1], gQuitTask, GameInfoDialogTask(),
                              OptionsPanelTask(), OptionsSubDialogTask(), gMenuTask}) {
    if (task) CloseScreenTask(task);
  }
}

void InstallSystemMenuHooks() {}

// Clears the pointers only; it deletes nothing and closes no task.
void ResetSystemMenu() {
  gMenu = nullptr;
  gMenuTask = nullptr;
  gSlotDialogs[0] = gSlotDialogs[1] = nullptr;
  gSlotDialogTasks[0] = gSlotDialogTasks[1] = nullptr;
  gQuitDialog = nullptr;
  gQuitTask = nullptr;
  ResetGameInfoDialog();
  ResetOptionsPanel();
}

}  // namespace client
