// The dialogs' shared frame.
#include "client/dialogs/dialog_frame.h"

#include "client/core/sound_bank.h"
#include "client/players/player.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/clock.h"

namespace client {

namespace {

// Scan codes of the left and right Ctrl, Shift and Alt keys.
constexpr int kModifiers[] = {0x1D, 0x9D, 0x2A, 0x36, 0x38, 0xB8};

bool ModifierHeld(const engine::cKEYBOARD& keys) {
  for (int key : kModifiers) {
    // Bit 0x80 of a key's state marks it held.
    if (keys.KeyState[key] & 0x80) return true;
  }
  return false;
}

}  // namespace

// The task runs the dialog's three callbacks; with no task list there is nothing to register.
engine::cTASK* NewDialogTask(const sDialogClass& dialog) {
  if (!engine::gTaskListObj) return nullptr;
  engine::cTASK* task = engine::gTaskListObj->NewTask(kPopupTaskFlags, dialog.Create, dialog.Run,
                                                      dialog.Close, nullptr, nullptr);
  KeepOnScreen(task);
  return task;
}

void PlayClick() {
  PlaySound(kClickSound);
}

void CloseDialog(engine::cTASK* task, bool sound) {
  CloseScreenTask(task);
  if (sound) PlayClick();
}

// A task counts as open only while it still has a Run callback and is not marked for deletion.
bool DialogStillOpen(const engine::cTASK* task) {
  return task && task->Run && !(task->Flags & engine::kTaskDeleteWhenDone);
}

// Clearing the state makes a second call in the same frame return false. With a modifier held, the
// key's state is left untouched.
bool TakeKey(int scan) {
  engine::cKEYBOARD* keys = engine::gKeyboardObj;
  if (!keys || !(keys->KeyState[scan] & 0x80) || ModifierHeld(*keys)) return false;
  keys->KeyState[scan] = 0;
  return true;
}

bool Clicked(const engine::cTASK* task, uint32_t id) {
  return (task->Events & engine::kTaskClick) && task->ClickId == id;
}

bool Cancelled(const engine::cTASK* task) {
  return (task->Events & engine::kTaskCancel) != 0;
}

// The report is read before it may be cleared, so the release frame still sees it.
bool DoubleClickReported() {
  engine::cMOUSE* mouse = engine::gMouseObj;
  if (!mouse) return false;
  const bool reported = mouse->keysPerKind[engine::kMouseLeftDoubleClick] != 0;
  if (!(mouse->buttons & engine::kMouseLeftButton)) ForgetDoubleClick();
  return reported;
}

void ForgetDoubleClick() {
  if (engine::gMouseObj) engine::gMouseObj->keysPerKind[engine::kMouseLeftDoubleClick] = 0;
}

void* DialogPicture(engine::cTASK* task, engine::cBANKREAD* bank, uint32_t entry, int32_t frame) {
  return bank ? task->GetPicture(bank, entry, frame) : nullptr;
}

// The three pictures are the normal, hover and pressed states, each null when the bank or frame is
// missing.
engine::cLAYER* AddButton(engine::cTASK* task, engine::cBANKREAD* bank, uint32_t entry, uint32_t id,
                          int32_t normal, int32_t hover, int32_t pressed) {
  engine::cLAYER* layer = task->NewLayer();
  if (layer) {
    layer->SetButton(id, DialogPicture(task, bank, entry, normal), DialogPicture(task, bank, entry, hover),
                     DialogPicture(task, bank, entry, pressed));
  }
  return layer;
}

engine::cLAYER* AddDragBar(engine::cTASK* task, engine::cBANKREAD* bank, uint32_t entry, uint32_t id,
                           int32_t frame) {
  engine::cLAYER* layer = task->NewLayer();
  if (layer) {
    void* picture = DialogPicture(task, bank, entry, frame);
    layer->SetDragButton(id, picture, picture, picture);
  }
  return layer;
}

uint32_t DialogClock() {
  return platform::TimeMilliseconds();
}

// The first Step comes 50 ms later and starts a dark phase.
void sBlink::Start(uint32_t now) {
  Shown = true;
  Next = now + 50;
  if (Lamp) Lamp->Show(false);
}

void sBlink::Step(uint32_t now) {
  // The signed difference survives clock wrap: with Next = 0xFFFFFFF0 and now = 0x10 it is 32, so
  // the step is due.
  if (static_cast<int32_t>(now - Next) < 0) return;
  if (Shown) {
    // A long dark phase, or now and then a short one for a double blink.
    Shown = false;
    if (DoubleBlink) {
      DoubleBlink = false;
      Next = now + 150 + engine::RandomBelow(100);
    } else {
      // One dark phase in three on average is followed, after the next flash, by a short one.
      DoubleBlink = engine::RandomBelow(3) == 0;
      Next = now + 2000 + engine::RandomBelow(2000);
    }
  } else {
    Shown = true;
    Next = now + 150 + engine::RandomBelow(100);
  }
  if (Lamp) Lamp->Show(Shown);
}

// Without a world or a local player nothing is set; otherwise DialogFree is set every time.
void EndEventDialog(bool deciding) {
  if (!gGameWorld) return;
  cPLAYER* local = gGameWorld->LocalPlayer;
  if (!local) return;
  // The local player's decision taken: a walk held for it goes on once it has ended.
  if (deciding) local->Walk.PendingContinue = 1;
  local->Walk.DialogFree = 1;
}

}  // namespace client
