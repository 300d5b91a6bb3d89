// The gift dialog.
#include "client/dialogs/gift_dialog.h"

#include <algorithm>

#include "client/core/hud_panel_pictures.h"
#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/net/game_action_sends.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/protocol/transaction_codes.h"

namespace client {

namespace {

using namespace hud_panel_pictures;

constexpr const char* kName = "cGiftDialog";
// Slot in gPlayDialogTasks; OpenGiftDialog refuses to open while it is set.
constexpr int kDialogSlot = 13;
// Frames in the gift entry: the ground, Give while unusable, Give (pressed at 14), Close (pressed
// at 16) and the selection marker. Row n's own picture is frame n + 1.
constexpr int32_t kGround = 0, kGiveInert = 12, kGive = 13, kClose = 15, kMarker = 18;
// In the badge entry, frames 0-11 are colours and character frames start at 12, two per character.
constexpr int32_t kCharacterFrames = 12;
// Rows per column: row n sits in column n / 6, line n % 6.
constexpr int32_t kColumnRows = 6;

cGiftDialog* gGiftDialog = nullptr;

void* Picture(engine::cTASK* task, int32_t frame) {
  return DialogPicture(task, gCaculatorBank, kGiftDialogEntry, frame);
}

// One picture in all three states under the control id, so a click on any of a row's pictures
// reports that row's id.
engine::cLAYER* Still(engine::cTASK* task, uint32_t id, void* picture, int32_t x, int32_t y) {
  engine::cLAYER* layer = task->NewLayer();
  if (!layer) return nullptr;
  layer->SetButton(id, picture, picture, picture);
  layer->X = x;
  layer->Y = y;
  return layer;
}

void Create(engine::cTASK* task) {
  cGiftDialog& dialog = *gGiftDialog;
  dialog.Task = task;
  gPlayDialogTasks[kDialogSlot] = task;
  PlaceDialogTask(214, 160, task);
  InitPlainTextStyle(&dialog.NameStyle, 13, 13, 0);
  AddDragBar(task, gCaculatorBank, kGiftDialogEntry, cGiftDialog::kTitleId, kGround);
  if ((dialog.GiveButton = task->NewLayer())) dialog.GiveButton->SetPicture(Picture(task, kGiveInert));
  AddButton(task, gCaculatorBank, kGiftDialogEntry, cGiftDialog::kCloseId, kClose, kClose, kClose + 1);
  const cGameWorld& world = *gGameWorld;
  for (const cPLAYER* p = world.Players.Head(); p && dialog.Rows < cGiftDialog::kRows; p = p->Next()) {
    if (p == world.LocalPlayer || !p->InGame) continue;
    const int32_t n = dialog.Rows++;
    dialog.Seats[static_cast<size_t>(n)] = p->Seat;
    const uint32_t id = cGiftDialog::kRowIds + static_cast<uint32_t>(n);
    Still(task, id, Picture(task, n + 1), 0, 0);
    const int32_t x = n / kColumnRows * 103 + 5, y = n % kColumnRows * 25 + 8;
    // Colour and character are clamped to the frames present; character 5 draws frame 12 + 10 =
    // 22.
    Still(task, id, DialogPicture(task, gRezadoZarivoBank, kBadgeEntry, std::clamp(p->Block.Colour, 0, 11)),
          x, y);
    Still(task, id,
          DialogPicture(task, gRezadoZarivoBank, kBadgeEntry,
                        kCharacterFrames + 2 * std::clamp(p->Block.CharacterIndex, 0, 17)),
          x, y);
    if (engine::cLAYER* name = task->NewLayer()) {
      name->NormalStyle = &dialog.NameStyle;
      name->SetText(n / kColumnRows * 100 + 35, n % kColumnRows * 25 + 10, p->Name);
      // The name reports the row's id too, so clicking it picks the row.
      name->ControlId = id;
    }
  }
  if ((dialog.Marker = task->NewLayer())) {
    dialog.Marker->SetPicture(Picture(task, kMarker));
    dialog.Marker->Show(false);
  }
  ShellLog("gift dialog open: lot %d, %d recipients", dialog.Lot, dialog.Rows);
}

// The row of a click's control id, or -1.
int32_t RowOf(const cGiftDialog& dialog, uint32_t id) {
  // Ids below the rows' base, or past the last row, are not rows: with 3 rows, kRowIds + 3 gives
  // -1.
  if (id < cGiftDialog::kRowIds) return -1;
  const auto row = static_cast<int32_t>(id - cGiftDialog::kRowIds);
  return row < dialog.Rows ? row : -1;
}

// Cancel closes silently and Space closes with the click. A double click on a row gives at once, a
// single click selects it, and Give acts only once something is selected.
void Run(engine::cTASK* task) {
  cGiftDialog& dialog = *gGiftDialog;
  if (Cancelled(task)) return CloseDialog(task, false);
  if (TakeKey(kScanUp)) dialog.KeyUp();
  if (TakeKey(kScanDown)) dialog.KeyDown();
  if (TakeKey(kScanLeft)) dialog.KeyLeft();
  if (TakeKey(kScanRight)) dialog.KeyRight();
  if (TakeKey(kScanTab)) dialog.KeyTab();
  if (TakeKey(kScanSpace)) return CloseDialog(task);
  const bool doubleClick = DoubleClickReported();
  if (!(task->Events & engine::kTaskClick)) return;
  const uint32_t id = task->ClickId;
  if (const int32_t row = RowOf(dialog, id); row >= 0) {
    if (doubleClick) {
      // Cleared so the giving double click does not reach a later dialog.
      ForgetDoubleClick();
      dialog.Give(row);
      return CloseDialog(task);
    }
    dialog.Select(row);
  } else if (id == cGiftDialog::kGiveId && dialog.Selected != cGiftDialog::kNone) {
    dialog.Give(dialog.Selected);
    return CloseDialog(task);
  } else if (id == cGiftDialog::kCloseId) {
    return CloseDialog(task);
  }
}

void Destroy(engine::cTASK*) {
  // The open-dialog count is never taken below zero.
  if (gOpenDialogCount > 0) --gOpenDialogCount;
  // Clearing the slot lets OpenGiftDialog open again.
  gPlayDialogTasks[kDialogSlot] = nullptr;
  TraceDelete(kName, gGiftDialog != nullptr);
  ShellLog("gift dialog closed");
  delete gGiftDialog;
  gGiftDialog = nullptr;
}

constexpr sDialogClass kClass{kName, &Create, &Run, &Destroy};

}  // namespace

// Out-of-range rows, and calls before the task exists, are ignored. The marker moves to the row's
// cell, 103 px per column and 25 px per line. Give becomes a button with its own id only on the
// first selection.
void cGiftDialog::Select(int32_t row) {
  if (row < 0 || row >= Rows || !Task) return;
  const bool first = Selected == kNone;
  Selected = static_cast<uint8_t>(row);
  if (Marker) {
    Marker->X = row / kColumnRows * 103;
    Marker->Y = row % kColumnRows * 25;
    Marker->Show(true);
  }
  if (first && GiveButton)
    GiveButton->SetButton(kGiveId, Picture(Task, kGive), Picture(Task, kGive), Picture(Task, kGive + 1));
}

// Sends the give-up event for the dialog's lot to the row's seat. The caller closes the dialog.
void cGiftDialog::Give(int32_t row) const {
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  if (!local || row < 0 || row >= Rows) return;
  const int32_t seat = Seats[static_cast<size_t>(row)];
  SendPlayerAction(localserver::kTransactionGameEvent, local->Seat, localserver::kGiveLotUp, seat, Lot, -1);
  ShellLog("gift dialog gives lot %d to seat %d", Lot, seat);
}

void cGiftDialog::FocusOn(uint8_t focus) {
  Focus = focus;
  if (focus < Rows && focus != Selected) Select(focus);
  if (!engine::gMouseObj || !Task || focus == kNone) return;
  const int32_t x = *Task->XPointer, y = *Task->YPointer;
  if (focus == kGiveFocus) return engine::gMouseObj->SetPos(x + 130, y + 145);
  if (focus == kCloseFocus) return engine::gMouseObj->SetPos(x + 180, y + 145);
  if (focus < kColumnRows) return engine::gMouseObj->SetPos(x + 30, y + 20 + 25 * focus);
  engine::gMouseObj->SetPos(x + 130, y + 25 * focus - 130);
}

// Within the rows, Up wraps from row 0 to the last row. On Give or Close it toggles between the
// two. With no rows and no focus it does nothing.
void cGiftDialog::KeyUp() {
  if (Rows == 0 && Focus == kNone) return;
  if (Focus == kNone) return FocusOn(0);
  if (Focus >= kGiveFocus) return FocusOn(Focus == kGiveFocus ? kCloseFocus : kGiveFocus);
  FocusOn(static_cast<uint8_t>(Focus == 0 ? Rows - 1 : Focus - 1));
}

void cGiftDialog::KeyDown() {
  if (Rows == 0 && Focus == kNone) return;
  if (Focus == kNone) return FocusOn(0);
  if (Focus >= kGiveFocus) return FocusOn(Focus == kGiveFocus ? kCloseFocus : kGiveFocus);
  FocusOn(static_cast<uint8_t>(Focus + 1 >= Rows ? 0 : Focus + 1));
}

void cGiftDialog::KeyLeft() {
  if (Rows == 0 && Focus == kNone) return;
  if (Focus == kNone) return FocusOn(0);
  if (Focus >= kGiveFocus) return FocusOn(Focus == kGiveFocus ? kCloseFocus : kGiveFocus);
  // Moves to the same line in the first column; a row already there stays.
  if (Focus >= kColumnRows) FocusOn(static_cast<uint8_t>(Focus - kColumnRows));
}

void cGiftDialog::KeyRight() {
  if (Rows == 0 && Focus == kNone) return;
  if (Focus == kNone) return FocusOn(0);
  if (Focus >= kGiveFocus) return FocusOn(Focus == kGiveFocus ? kCloseFocus : kGiveFocus);
  // Moves right only when that second-column row exists: with 8 rows, focus 1 goes to 7, but focus
  // 2 stays put, as row 8 does not exist.
  if (Focus < kColumnRows && Focus + kColumnRows < Rows) FocusOn(static_cast<uint8_t>(Focus + kColumnRows));
}

void cGiftDialog::KeyTab() {
  if (Focus == kNone) {
    if (Rows > 0) FocusOn(0);
    return;
  }
  // Tab cycles from the rows to Give (or to Close when nothing is selected), then to Close, then
  // back to the selection.
  if (Focus < Rows) return FocusOn(Selected != kNone ? kGiveFocus : kCloseFocus);
  if (Focus == kGiveFocus) return FocusOn(kCloseFocus);
  // From close back to the selected recipient; none selected leaves no focus and the pointer where it is.
  FocusOn(Selected != kNone ? Selected : kNone);
}

void OpenGiftDialog(int32_t lot) {
  // The slot is checked as well as the state global, since OpenDialogOnce looks only at the
  // global.
  if (gPlayDialogTasks[kDialogSlot]) return;
  OpenDialogOnce(gGiftDialog, kClass, [lot](cGiftDialog& dialog) { dialog.Lot = lot; });
}

cGiftDialog* CurrentGiftDialog() {
  return gGiftDialog;
}

// Deletes the state and clears the global directly, without running Destroy.
void ResetGiftDialog() {
  delete gGiftDialog;
  gGiftDialog = nullptr;
}

}  // namespace client
