// The task list: construction, the depth order and modal levels, the frame and its passes, waits for input.
#include "engine/tasks/task_list.h"

#include <new>

#include "engine/base/sys_event.h"
#include "engine/display/app_active.h"
#include "engine/display/display.h"
#include "engine/display/mouse.h"
#include "engine/display/page.h"
#include "engine/input/keyboard.h"
#include "engine/pictures/pic_data.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "platform/clock.h"

namespace engine {

// Set by the constructor; the destructor clears it only if it still points at that list, so a
// newer list stays current.
cTASKLIST* gTaskListObj = nullptr;
uint32_t gFrameKey = 0;
uint32_t gWaitKey = 0;

void NullCallback(cTASK* /*task*/) {}

namespace {

// The mouse button bits that count as held; ButtonHeld is false whenever there is no mouse object.
constexpr uint32_t kButtonsDown = 0x13;

bool ButtonHeld() {
  return gMouseObj && (gMouseObj->buttons & kButtonsDown);
}

// Returns early when there is no mouse or the click-wait flag already matches, so Refresh runs
// only on a real change.
void SetClickWaitCursor(bool on) {
  if (!gMouseObj || ((gMouseObj->flags & kMouseClickWait) != 0) == on) return;
  gMouseObj->flags = on ? gMouseObj->flags | kMouseClickWait : gMouseObj->flags & ~kMouseClickWait;
  gMouseObj->Refresh();
}

// Registers a walk for its lifetime.
class WalkGuard {
 public:
  // The walk is kept by index rather than by reference: nested walks push onto the same vector and
  // may reallocate it, so Take looks its entry up afresh each time.
  WalkGuard(std::vector<sTaskWalk>* walks, cTASK* first, bool towardBack)
      : walks_(walks), index_(walks->size()) {
    walks_->push_back({first, towardBack});
  }
  ~WalkGuard() { walks_->pop_back(); }
  WalkGuard(const WalkGuard&) = delete;
  WalkGuard& operator=(const WalkGuard&) = delete;
  // The next task, moved on past it.
  cTASK* Take() {
    sTaskWalk& walk = (*walks_)[index_];
    cTASK* task = walk.next;
    if (task) walk.next = walk.towardBack ? task->TowardBack : task->TowardFront;
    return task;
  }

 private:
  std::vector<sTaskWalk>* walks_;
  size_t index_;
};

// The root task's layer: the snapshot behind fading tasks, hidden while there is none.
void RootCreate(cTASK* task) {
  // The root layer starts with no picture and hidden; Frame gives it the snapshot and shows it
  // once one is captured.
  cLAYER* layer = task->NewLayer();
  if (!layer) return;
  layer->SetPicture(nullptr);
  layer->Show(false);
  task->TaskList->RootLayer = layer;
}

// Frees the snapshot and detaches it from the root layer, so neither the list nor the layer keeps
// a freed picture.
void RootClose(cTASK* task) {
  cTASKLIST* list = task->TaskList;
  FreePicData(list->Snapshot);
  list->Snapshot = nullptr;
  if (list->RootLayer) list->RootLayer->SetPicture(nullptr);
}

// The wait task's record.
struct sWaitRecord {
  uint32_t mode;
  uint32_t deadline;
  WaitDoneCallback done;
  uint32_t spare;
};

// A deadline of 0 means none. The signed difference survives clock wrap: with deadline 0xFFFFFFF0
// and now 0x10, the difference is 0x20, which is not negative, so the deadline has passed.
bool DeadlinePassed(const sWaitRecord& record) {
  return record.deadline && static_cast<int32_t>(platform::TimeMilliseconds() - record.deadline) >= 0;
}

// While kWaitRelease is set, only the release of a held button is awaited; keys and gFrameKey are
// then cleared so nothing typed meanwhile ends the wait. On ending, the key is kept in gWaitKey
// and Run is cleared so the step does not run again before deletion.
void WaitStep(cTASK* task) {
  auto* record = static_cast<sWaitRecord*>(task->User);
  bool ends = false;
  if (record->mode & kWaitRelease) {
    if (!ButtonHeld()) {
      record->mode &= ~kWaitRelease;
      if (record->mode & kWaitKey) {
        if (gKeyboardObj) gKeyboardObj->ClearKeys();
        gFrameKey = 0;
      }
    }
  } else {
    ends = ((record->mode & kWaitMouse) && (ButtonHeld() || gFrameKey == kKeyMouseLeft ||
                                            gFrameKey == kKeyMouseMiddle || gFrameKey == kKeyMouseRight)) ||
           ((record->mode & kWaitKey) && gFrameKey != 0);
  }
  if (!ends && !DeadlinePassed(*record)) return;
  gWaitKey = gFrameKey;
  task->Flags |= kTaskDeleteWhenDone;
  task->Run = nullptr;
}

// Clears the waiting flag and the click-wait cursor before calling done, so the done callback may
// start a new wait.
void WaitEnd(cTASK* task) {
  auto* record = static_cast<sWaitRecord*>(task->User);
  if ((record->mode & kWaitKey) && gKeyboardObj) gKeyboardObj->ClearKeys();
  task->TaskList->Flags &= ~kListWaiting;
  SetClickWaitCursor(false);
  if (record->done) record->done();
  delete record;
  task->User = nullptr;
}

}  // namespace

// Only the timer options are kept from flags. kListUnlimitedRate is added after SetFrameRate,
// because SetFrameRate clears it. Presenting is enabled only when drawing to the display's back
// page.
cTASKLIST::cTASKLIST(uint32_t flags, cPAGE* page) : Flags(flags & (kListTimerDisabled | kListNoTimer)) {
  if (!page && gDisplayObj) {
    page = (gDisplayObj->Flags & kDisplayBackBuffer) ? gDisplayObj->BackPage : gDisplayObj->PrimaryPage;
  }
  if (page && gDisplayObj && page == gDisplayObj->BackPage) Flags |= kListPresents;
  Page = page;
  if (Page) Page->Flags &= ~kPageKeepBase;
  gTaskListObj = this;
  if (!(Flags & kListNoTimer)) {
    FrameTimerObj = new cEVENT(&cTASKLIST::FrameTimer,
                               kEventOwnerKept | ((Flags & kListTimerDisabled) ? 0 : kEventEnabled));
    FrameTimerObj->user = this;
    SetFrameRate(30, 20, 30);
    if (flags & kListUnlimitedRate) {
      Flags |= kListUnlimitedRate;
      FrameTimerObj->SetRate(1000);
    }
  }
  // The root task is the first modal task. Resetting LayerCount afterwards clears whatever its
  // layer added, so Frame does nothing until another layer is counted.
  RootTask = NewTask(kTaskModal, &RootCreate, &NullCallback, &RootClose, nullptr, nullptr);
  LayerCount = 0;
}

// kListClosing is set first so close callbacks cannot create tasks or waits. The timer is deleted
// before the tasks so no frame runs during teardown.
cTASKLIST::~cTASKLIST() {
  Flags |= kListClosing;
  delete FrameTimerObj;
  FrameTimerObj = nullptr;
  DeleteTask(nullptr);
  if (gTaskListObj == this) gTaskListObj = nullptr;
}

cTASK* cTASKLIST::NewTask(uint32_t flags, TaskCallback create, TaskCallback run, TaskCallback close,
                          void* owner, void* user) {
  if (Flags & kListClosing) return nullptr;
  return new (std::nothrow) cTASK(this, flags, create, run, close, owner, user);
}

// Deleting every task uses a registered walk: Unlink moves it past each task taken out, so close
// callbacks may delete other tasks without breaking the loop.
void cTASKLIST::DeleteTask(cTASK* task) {
  // A task whose close callback is running is already on its way out.
  if (task) {
    if (!task->deleting_) delete task;
    return;
  }
  WalkGuard walk(&walks_, FrontTask, true);
  while (cTASK* each = walk.Take()) {
    if (!each->deleting_) delete each;
  }
}

void cTASKLIST::SetRate(int32_t rate) {
  if (!FrameTimerObj) return;
  FrameTimerObj->SetRate(static_cast<uint32_t>(rate));
  Rate = rate;
  // A minimum and maximum of -1 mark a fixed rate with no adaptive range.
  MinimumRate = MaximumRate = -1;
  Flags &= ~kListUnlimitedRate;
}

void cTASKLIST::SetFrameRate(int32_t rate, int32_t minimumRate, int32_t maximumRate) {
  if (!FrameTimerObj) return;
  FrameTimerObj->SetAdaptiveRate(static_cast<uint32_t>(rate), static_cast<uint32_t>(minimumRate),
                                 static_cast<uint32_t>(maximumRate));
  Rate = rate;
  MinimumRate = minimumRate;
  MaximumRate = maximumRate;
  Flags &= ~kListUnlimitedRate;
}

// Only one wait may exist at a time. With kWaitClean, a button already held must first be
// released, and pending keys are dropped. The deadline is set only after the task has been made.
cTASK* cTASKLIST::WaitForInput(uint32_t mode, uint32_t timeout, WaitDoneCallback done) {
  if (Flags & (kListWaiting | kListClosing)) return nullptr;
  auto* record = new (std::nothrow) sWaitRecord{mode, 0, done, 0};
  if (!record) return nullptr;
  Flags |= kListWaiting;
  if (mode & kWaitClean) {
    if ((mode & kWaitMouse) && ButtonHeld()) record->mode |= kWaitRelease;
    if ((mode & kWaitKey) && gKeyboardObj) gKeyboardObj->ClearKeys();
  }
  gWaitKey = 0;
  cTASK* task =
      NewTask(kTaskHidden | kTaskModal | kTaskTopmost, nullptr, &WaitStep, &WaitEnd, nullptr, record);
  if (!task) {
    delete record;
    Flags &= ~kListWaiting;
    return nullptr;
  }
  if (timeout) record->deadline = platform::TimeMilliseconds() + timeout;
  SetClickWaitCursor(true);
  return task;
}

// Walks are moved past the task before its links are cleared, since the new next task is read from
// those links.
void cTASKLIST::Unlink(cTASK* task) {
  for (sTaskWalk& walk : walks_) {
    if (walk.next == task) walk.next = walk.towardBack ? task->TowardBack : task->TowardFront;
  }
  (task->TowardBack ? task->TowardBack->TowardFront : BackTask) = task->TowardFront;
  (task->TowardFront ? task->TowardFront->TowardBack : FrontTask) = task->TowardBack;
  task->TowardBack = task->TowardFront = nullptr;
}

void cTASKLIST::LinkBeside(cTASK* task, cTASK* other, bool inFront) {
  if (inFront) {
    task->TowardBack = other;
    task->TowardFront = other ? other->TowardFront : BackTask;
  } else {
    task->TowardFront = other;
    task->TowardBack = other ? other->TowardBack : FrontTask;
  }
  (task->TowardBack ? task->TowardBack->TowardFront : BackTask) = task;
  (task->TowardFront ? task->TowardFront->TowardBack : FrontTask) = task;
}

// Each task's level is the number of modal tasks at or behind it. For example, from the back: root
// (modal), A, B (modal), C gives 1, 1, 2, 2, and TopModalLevel is 2. A held button then marks the
// front-most tasks at level 2.
void cTASKLIST::UpdateModalLevels() {
  uint32_t count = 0;
  for (cTASK* task = BackTask; task; task = task->TowardFront) {
    if (task->Flags & kTaskModal) ++count;
    task->ModalLevel = count;
  }
  TopModalLevel = count;
  if (!ButtonHeld()) return;
  // A held button must not act on a task that has just been exposed or made.
  for (cTASK* task = FrontTask; task && task->ModalLevel >= TopModalLevel; task = task->TowardBack) {
    task->Flags |= kTaskButtonHeld;
  }
}

// The event's user pointer is the list set in the constructor.
uint32_t cTASKLIST::FrameTimer(cEVENT* event) {
  static_cast<cTASKLIST*>(event->user)->Frame();
  return 0;
}

void cTASKLIST::CheckSnapshots(bool* wanted, bool* takeNow) {
  *wanted = *takeNow = false;
  for (cTASK* task = FrontTask; task; task = task->TowardBack) {
    if (task->Flags & kTaskSnapshotBehind) *wanted = true;
    if (task->Flags & kTaskTakeSnapshot) {
      *takeNow = true;
      task->Flags &= ~kTaskTakeSnapshot;
    }
  }
}

// The list takes at most one reference on the mouse's shared busy count, tracked by
// kListBusyCursor. No busy cursor is taken while the click-wait cursor is shown. When the last
// reference goes, the wait event is re-armed with busyDelayEnd set 100 ms ahead.
void cTASKLIST::UpdateBusyCursor(int32_t transitions) {
  if (transitions && gMouseObj && !(Flags & kListClickWaitShown)) {
    if (Flags & kListBusyCursor) return;
    Flags |= kListBusyCursor;
    if (gMouseObj->busyCount++ == 0) {
      gMouseObj->MouseWaitEventObj->Disable();
      gMouseObj->Refresh();
    }
  } else if (Flags & kListBusyCursor) {
    Flags &= ~kListBusyCursor;
    if (gMouseObj && --gMouseObj->busyCount == 0) {
      gMouseObj->busyDelayEnd = platform::TimeMilliseconds() + 100;
      gMouseObj->MouseWaitEventObj->SetInterval(110);
      gMouseObj->MouseWaitEventObj->Enable();
    }
  }
}

// Order within a frame: cursor state, snapshot bookkeeping, draw pass, capture, render and
// present, then input. Input still runs when the app is inactive or there is no page, but not
// while LayerCount is 0.
void cTASKLIST::Frame() {
  if (gMouseObj) {
    if ((Flags & kListWaiting) && !(Flags & kListClickWaitShown)) {
      Flags |= kListClickWaitShown;
      SetClickWaitCursor(true);
    } else if (!(Flags & kListWaiting) && (Flags & kListClickWaitShown)) {
      Flags &= ~kListClickWaitShown;
      SetClickWaitCursor(false);
    }
  }
  if (LayerCount == 0) return;
  if (gAppActive && Page) {
    bool wanted = false, takeNow = false;
    CheckSnapshots(&wanted, &takeNow);
    cPICDATA* dropped = nullptr;
    if (!wanted && Snapshot) {
      dropped = Snapshot;
      Snapshot = nullptr;
      if (RootLayer) {
        RootLayer->SetPicture(nullptr);
        RootLayer->Show(false);
      }
    }
    // A snapshot is captured only when none exists. kPageKeepBase is held only across the draw
    // pass that precedes the capture.
    const bool capture = takeNow && !Snapshot;
    if (capture) Page->Flags |= kPageKeepBase;
    UpdateBusyCursor(DrawPass());
    if (capture) {
      Snapshot = Page->Capture(0, 0, Page->Width, Page->Height, 0, nullptr);
      if (Snapshot && RootLayer) {
        RootLayer->SetPicture(Snapshot);
        RootLayer->Show(true);
      }
      Page->Flags &= ~kPageKeepBase;
    }
    if (Page->Flags & kPageRecorded) {
      Page->RenderSpans(false, true);
      if ((Flags & kListPresents) && Page->Display) Page->Display->Present();
    }
    // A dropped snapshot is freed only after rendering and presenting.
    FreePicData(dropped);
  }
  InputPass();
}

// The tooltip and cover are reset every frame; tasks may set them during Draw. Both are drawn
// after all tasks, with the cover filling the whole page last.
int32_t cTASKLIST::DrawPass() {
  TooltipLayer = nullptr;
  CoverLevel = -1;
  if (!Page) return 0;
  int32_t transitions = 0;
  {
    WalkGuard walk(&walks_, BackTask, false);
    while (cTASK* task = walk.Take()) transitions += task->Draw();
  }
  if (TooltipLayer) TooltipLayer->DrawTooltip(Page, TooltipX, TooltipY, TooltipPicture);
  if (CoverLevel != -1) {
    const sDrawEffect cover{CoverLevel, 0, 0, nullptr, 0};
    Page->FillRect(CoverColour, 0, 0, Page->Width, Page->Height, 0x10, 0, &cover);
  }
  return transitions;
}

void cTASKLIST::InputPass() {
  // The key is read once per frame before the front-to-back walk, so front tasks see it first and
  // can consume it by setting gFrameKey to 0.
  gFrameKey = gKeyboardObj ? gKeyboardObj->GetKey() : 0;
  {
    WalkGuard walk(&walks_, FrontTask, true);
    while (cTASK* task = walk.Take()) task->InputStep();
  }
  if (gMouseObj) gMouseObj->EndFrame();
  if (gKeyboardObj) gKeyboardObj->EndFrame();
}

}  // namespace engine
