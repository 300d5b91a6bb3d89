// The tooltip box and its watcher.
#include "client/ui/tooltip.h"

#include <new>

#include "client/core/shell_log.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "client/ui/tooltip_texts.h"
#include "client/ui/ui_hooks.h"
#include "engine/display/mouse.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/clock.h"

namespace client {
namespace {

constexpr const char* kClassName = "cTooltip";
constexpr uint32_t kFrameColour = 0x080808;
constexpr uint32_t kBoxColour = 0xE7FFFF;
constexpr uint32_t kFrameFill = 32;
constexpr uint32_t kBoxFill = 16;
// The box stands 23 pixels above and 2 right of the rest position.
constexpr int32_t kTaskX = 2, kTaskY = -23;

// Where the pointer came to rest (-1 none), on which control, and since when (0: no rest timed).
struct sRest {
  int32_t X = -1, Y = -1;
  int32_t Id = -1;
  uint32_t Start = 0;
};
sRest gRest;

cTooltip* gTooltip = nullptr;
engine::cTASK* gTooltipTask = nullptr;
engine::cTASK* gWatcherTask = nullptr;

bool PointerAtRest() {
  const engine::cMOUSE* mouse = engine::gMouseObj;
  return mouse && mouse->x == gRest.X && mouse->y == gRest.Y;
}

// A task made or closed while a button is held holds every task's input until the release (so that the
// press acts on nothing it did not start on): the tooltip comes and goes only with the buttons up, or a
// drag begun where it shows would stop at its first step.
bool ButtonHeld() {
  const engine::cMOUSE* mouse = engine::gMouseObj;
  return mouse && (mouse->buttons & (engine::kMouseLeftButton | engine::kMouseRightButton));
}

void TooltipCreate(engine::cTASK* task) {
  cTooltip* tip = gTooltip;
  InitTextStyle(&tip->Style, 16, 16, 0x080808, 0x080808, 0, 0, 0, 0);
  const auto bytes = static_cast<int32_t>(tip->Text.size());
  if (engine::cLAYER* frame = task->NewLayer())
    frame->SetBox(gRest.X - 1, gRest.Y - 1, bytes * 8 + 10, 22, kFrameFill, kFrameColour);
  if (engine::cLAYER* box = task->NewLayer()) {
    box->SetBox(gRest.X, gRest.Y, bytes * 8 + 8, 20, kBoxFill, kBoxColour);
    box->FixedStyle = &tip->Style;
    box->State |= engine::kLayerFixedStyle;
    box->SetCaption(0, 3, 2, tip->Text.c_str());
  }
  task->X = kTaskX;
  task->Y = kTaskY;
  KeepOnScreen(task);
  engine::cTASKLIST* list = task->TaskList;
  if (list && list->FrontTask != task) task->PlaceBeside(list->FrontTask, 1);
}

void TooltipRun(engine::cTASK* task) {
  const engine::cMOUSE* mouse = engine::gMouseObj;
  const bool sameControl = mouse && static_cast<int32_t>(mouse->idUnderPointer) == gRest.Id;
  if (PointerAtRest() && engine::gFrameKey == 0 && sameControl) return;
  if (ButtonHeld()) {
    task->Flags |= engine::kTaskHidden;
    return;
  }
  // Gone at once, while the buttons are known to be up: a deletion left to the next frame could come after
  // a press made meanwhile and hold that press from the control under the pointer.
  TraceDelete(kClassName, true);
  task->TaskList->DeleteTask(task);
}

void TooltipClose(engine::cTASK*) {
  delete gTooltip;
}

// The text of the control under the resting pointer, shown; the play dialogs show their own.
void ShowTextOf(uint32_t id) {
  if (id >= 1000 && id <= 4999) {
    if (gUiHooks.PlayDialogTooltip) gUiHooks.PlayDialogTooltip(id);
    return;
  }
  if (const char* text = TooltipText(id)) ShowTooltip(text);
}

void WatcherRun(engine::cTASK*) {
  const engine::cMOUSE* mouse = engine::gMouseObj;
  if (!mouse || mouse->idUnderPointer == 0 || gTooltip) return;
  if (ButtonHeld()) {
    gRest.Start = 0;
    return;
  }
  const uint32_t now = platform::TimeMilliseconds();
  if (gRest.Start == 0) {
    gRest.Start = now ? now : 1;
    gRest.X = mouse->x;
    gRest.Y = mouse->y;
    gRest.Id = static_cast<int32_t>(mouse->idUnderPointer);
    return;
  }
  if (!PointerAtRest()) {
    gRest.Start = 0;
    return;
  }
  if (now - gRest.Start > kTooltipDelay) ShowTextOf(mouse->idUnderPointer);
}

void WatcherClose(engine::cTASK*) {
  gWatcherTask = nullptr;
}

}  // namespace

cTooltip::~cTooltip() {
  gTooltip = nullptr;
  gTooltipTask = nullptr;
  ResetTooltipRest();
}

cTooltip* ShowTooltip(const char* text) {
  if (gTooltip) return gTooltip;
  if (!engine::gTaskListObj || !text) return nullptr;
  auto* tip = new (std::nothrow) cTooltip;
  TraceNew(kClassName, false);
  if (!tip) return nullptr;
  ShellLog("tooltip %s", text);
  tip->Text = text;
  gTooltip = tip;
  gTooltipTask = engine::gTaskListObj->NewTask(kTopmostTaskFlags, &TooltipCreate, &TooltipRun, &TooltipClose,
                                               nullptr, nullptr);
  if (!gTooltipTask) {
    delete tip;
    return nullptr;
  }
  return tip;
}

cTooltip* CurrentTooltip() {
  return gTooltip;
}

engine::cTASK* TooltipTask() {
  return gTooltipTask;
}

void CreateTooltipWatcher() {
  if (gWatcherTask || !engine::gTaskListObj) return;
  gWatcherTask =
      engine::gTaskListObj->NewTask(kScreenTaskFlags, nullptr, &WatcherRun, &WatcherClose, nullptr, nullptr);
  if (gWatcherTask) gWatcherTask->NewLayer();
}

void ResetTooltipRest() {
  gRest = {};
}

}  // namespace client
