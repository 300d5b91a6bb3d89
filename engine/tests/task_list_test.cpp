// The task list under SDL's dummy driver with synthetic input: the events a button gives frame by frame,
// modal levels, tasks closed, deleted and made by callbacks during a pass, cancel, waits for input and the
// frame's own conditions.
#include <SDL.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/display/app_active.h"
#include "engine/tests/task_fixture.h"

namespace {

using namespace engine;
using engine::test::TaskFixture;

// What a task's run callback saw in one frame.
struct Seen {
  uint32_t events, hover, press, click;
  bool operator==(const Seen&) const = default;
};

// Kept in a task's owner word: what its callbacks saw and did.
struct Log {
  std::vector<Seen> runs;
  std::vector<std::string>* order = nullptr;
  std::string name;
  int closes = 0;
};

void Record(cTASK* task) {
  static_cast<Log*>(task->Owner)->runs.push_back({task->Events, task->HoverId, task->PressId, task->ClickId});
}

void NoteClose(cTASK* task) {
  auto* log = static_cast<Log*>(task->Owner);
  ++log->closes;
  if (log->order) log->order->push_back(log->name);
}

class TaskListTest : public TaskFixture {
 protected:
  // A task with a 20 x 10 button of id at (x, y).
  cTASK* ButtonTask(Log* log, uint32_t id, int32_t x, int32_t y, uint32_t flags = 0) {
    cTASK* task = list_->NewTask(flags, nullptr, &Record, &NoteClose, log, nullptr);
    cLAYER* layer = task->NewLayer();
    layer->SetButton(id, Solid(20, 10, 0x00FF00), Solid(20, 10, 0x00FFFF), Solid(20, 10, 0x0000FF));
    layer->X = x, layer->Y = y;
    return task;
  }
  void TapLeft() {
    PushButton(SDL_BUTTON_LEFT, true, pointerX_, pointerY_);
    PushButton(SDL_BUTTON_LEFT, false, pointerX_, pointerY_);
    Pump();
  }
  void TapKey(int scancode) {
    PushKey(scancode, true);
    PushKey(scancode, false);
    Pump();
  }
  void LeftDown() { Button(SDL_BUTTON_LEFT, true); }
  void LeftUp() { Button(SDL_BUTTON_LEFT, false); }
  // Logs outlive the tasks, whose close callbacks may run when the list goes at the end.
  Log& NewLog(const char* name = "") {
    Log& log = logs_.emplace_back();
    log.order = &order_;
    log.name = name;
    return log;
  }
  void TearDown() override {
    list_.reset();
    TaskFixture::TearDown();
  }

  std::deque<Log> logs_;
  std::vector<std::string> order_;
};

TEST_F(TaskListTest, AButtonGivesHoverPressAndClickOnTheirFrames) {
  Log& log = NewLog();
  cTASK* task = ButtonTask(&log, 5, 40, 30);
  Frame();  // drawn: the page now knows the button's id
  Move(45, 33);
  Frame();
  Frame();
  LeftDown();
  Frame();
  LeftUp();
  Frame();
  Frame();
  const std::vector<Seen> expected = {
      {0, 0, 0, 0},           // nothing under the pointer yet
      {kTaskHover, 5, 0, 0},  // the pointer came over it
      {0, 5, 0, 0},           // still over it: no new event
      {kTaskPress, 5, 5, 0},  // pressed
      {kTaskClick, 5, 0, 5},  // released over it
      {0, 5, 0, 0},           // the click lasts one frame
  };
  EXPECT_EQ(log.runs, expected);
  EXPECT_EQ(task->FindLayer(5)->Content, task->FindLayer(5)->Picture2);  // hover picture shown
  // Its pictures by state: the pressed one while held.
  LeftDown();
  Frame();
  EXPECT_EQ(PixelAt(45, 33), Packed(0x00FFFF));  // drawn before the press was seen
  Frame();
  EXPECT_EQ(PixelAt(45, 33), Packed(0x0000FF));
  LeftUp();
  Frame();
}

TEST_F(TaskListTest, APressKeptByOneButtonIsNoClickOnAnother) {
  Log& log = NewLog();
  ButtonTask(&log, 5, 10, 10);
  cLAYER* second = list_->FrontTask->NewLayer();
  second->SetButton(6, Solid(20, 10, 0xFF0000), nullptr, nullptr);
  second->X = 60, second->Y = 10;
  Frame();
  Move(15, 12);
  LeftDown();
  Frame();
  Move(65, 12);
  Frame();
  LeftUp();
  Frame();
  ASSERT_EQ(log.runs.size(), 4u);
  EXPECT_EQ(log.runs[1], (Seen{kTaskHover | kTaskPress, 5, 5, 0}));
  EXPECT_EQ(log.runs[2], (Seen{kTaskHover, 6, 0, 0}));  // over the second, which does not take the press
  EXPECT_EQ(log.runs[3], (Seen{0, 6, 0, 0}));           // released: no click on either
}

TEST_F(TaskListTest, EnterHeldActsAsTheLeftButton) {
  Log& log = NewLog();
  ButtonTask(&log, 7, 10, 10);
  Frame();
  Move(12, 12);
  Frame();
  Key(SDL_SCANCODE_RETURN, true);
  Frame();
  Key(SDL_SCANCODE_RETURN, false);
  Frame();
  ASSERT_EQ(log.runs.size(), 4u);
  EXPECT_EQ(log.runs[2], (Seen{kTaskPress, 7, 7, 0}));
  EXPECT_EQ(log.runs[3], (Seen{kTaskClick, 7, 0, 7}));
}

TEST_F(TaskListTest, APressAndReleaseWithinOneFrameClickOnceAsATapOrAKeyTapped) {
  // A tap of the left button, of Enter and of Escape, each pressed and released between two frames.
  struct Tap {
    const char* what;
    int scancode;  // 0: the left button
    std::vector<Seen> seen;
  };
  const std::vector<Tap> taps = {
      {"left button", 0, {{kTaskPress, 7, 7, 0}, {kTaskClick, 7, 0, 7}, {0, 7, 0, 0}}},
      {"Enter", SDL_SCANCODE_RETURN, {{kTaskPress, 7, 7, 0}, {kTaskClick, 7, 0, 7}, {0, 7, 0, 0}}},
      {"Escape", SDL_SCANCODE_ESCAPE, {{0, 7, 0, 0}, {kTaskCancel, 7, 0, 0}, {0, 7, 0, 0}}},
  };
  for (const Tap& tap : taps) {
    SCOPED_TRACE(tap.what);
    Log& log = NewLog();
    cTASK* task = ButtonTask(&log, 7, 10, 10);
    Frame();
    Move(12, 12);
    Frame();
    log.runs.clear();
    if (tap.scancode) {
      TapKey(tap.scancode);
    } else {
      TapLeft();
    }
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(log.runs, tap.seen);
    list_->DeleteTask(task);
  }
}

TEST_F(TaskListTest, AModalTaskBlocksTheTasksBehindIt) {
  Log& below = NewLog();
  Log& modal = NewLog();
  cTASK* back = ButtonTask(&below, 5, 10, 10);
  Frame();
  Move(15, 12);
  Frame();
  EXPECT_EQ(below.runs.back().hover, 5u);
  cTASK* front = ButtonTask(&modal, 9, 100, 80, kTaskModal);
  EXPECT_EQ(back->ModalLevel, 1u);  // the root task is modal too
  EXPECT_EQ(front->ModalLevel, 2u);
  EXPECT_EQ(list_->TopModalLevel, 2u);
  Frame();
  // Frozen: no ids, yet the run callback runs; its layers leave no ids on the page.
  EXPECT_EQ(below.runs.back(), (Seen{0, 0, 0, 0}));
  EXPECT_EQ(mouse_->idUnderPointer, 0u);
  LeftDown();
  Frame();
  LeftUp();
  Frame();
  EXPECT_EQ(below.runs.back(), (Seen{0, 0, 0, 0}));
  EXPECT_EQ(modal.runs.size(), 3u);
  // A task frozen with flag 0x10 does not even run.
  back->Flags |= kTaskRunWithInput;
  const size_t runs = below.runs.size();
  Frame();
  EXPECT_EQ(below.runs.size(), runs);
  back->Flags &= ~kTaskRunWithInput;
  // Deleting the modal task gives input back.
  list_->DeleteTask(front);
  EXPECT_EQ(modal.closes, 1);
  EXPECT_EQ(list_->TopModalLevel, 1u);
  Frame();
  Frame();
  EXPECT_EQ(below.runs.back().hover, 5u);
}

TEST_F(TaskListTest, NewTasksArePlacedBehindTopmostOnesAndModalTopmostInFront) {
  cTASK* plain = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  cTASK* top = list_->NewTask(kTaskTopmost, nullptr, nullptr, nullptr, nullptr, nullptr);
  cTASK* later = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  cTASK* dialog = list_->NewTask(kTaskModal | kTaskTopmost, nullptr, nullptr, nullptr, nullptr, nullptr);
  std::vector<cTASK*> order;
  for (cTASK* task = list_->BackTask; task; task = task->TowardFront) order.push_back(task);
  EXPECT_EQ(order, (std::vector<cTASK*>{list_->RootTask, plain, later, top, dialog}));
  later->PlaceBeside(dialog, 1);
  EXPECT_EQ(list_->FrontTask, later);
  EXPECT_TRUE(later->Flags & kTaskTopmost);  // takes the other's topmost bit
  later->PlaceBeside(later, 0);              // nothing
  EXPECT_EQ(list_->FrontTask, later);
}

// A run callback that closes its own task through the flag, or deletes it at once.
void CloseSelf(cTASK* task) {
  Record(task);
  task->Flags |= kTaskDeleteWhenDone;
}
void DeleteSelf(cTASK* task) {
  Record(task);
  task->TaskList->DeleteTask(task);
}
// Deletes the task kept in its user word (the one behind it, next in the pass).
void DeleteOther(cTASK* task) {
  Record(task);
  if (task->User) task->TaskList->DeleteTask(static_cast<cTASK*>(task->User));
  task->User = nullptr;
}
// Makes a task in front of itself during the pass.
void MakeTask(cTASK* task) {
  Record(task);
  if (task->User) {
    task->TaskList->NewTask(0, nullptr, &Record, &NoteClose, task->User, nullptr)->NewLayer();
    task->User = nullptr;
  }
}

TEST_F(TaskListTest, TasksClosingOrDeletingThemselvesFromTheirRunCallbacks) {
  Log& closing = NewLog();
  Log& deleting = NewLog();
  cTASK* first = list_->NewTask(0, nullptr, &CloseSelf, &NoteClose, &closing, nullptr);
  first->NewLayer();
  cTASK* second = list_->NewTask(0, nullptr, &DeleteSelf, &NoteClose, &deleting, nullptr);
  second->NewLayer();
  Frame();
  EXPECT_EQ(deleting.runs.size(), 1u);
  EXPECT_EQ(deleting.closes, 1);  // gone at once, and the pass went on to the task behind
  EXPECT_EQ(closing.runs.size(), 1u);
  EXPECT_EQ(closing.closes, 0);  // marked: deleted at its next input step, without running again
  Frame();
  EXPECT_EQ(closing.runs.size(), 1u);
  EXPECT_EQ(closing.closes, 1);
  EXPECT_EQ(list_->FrontTask, list_->RootTask);
  EXPECT_EQ(list_->LayerCount, 0);
}

TEST_F(TaskListTest, TasksDeletedAndMadeByCallbacksDuringAPass) {
  Log& front = NewLog();
  Log& behind = NewLog();
  Log& made = NewLog();
  cTASK* victim = list_->NewTask(0, nullptr, &Record, &NoteClose, &behind, nullptr);
  victim->NewLayer();
  list_->NewTask(0, nullptr, &DeleteOther, &NoteClose, &front, victim)->NewLayer();
  Frame();
  EXPECT_EQ(front.runs.size(), 1u);
  EXPECT_EQ(behind.closes, 1);
  EXPECT_TRUE(behind.runs.empty());  // deleted before its turn: the pass skipped it

  // A task made during the pass lands in front of the one that made it: its first step is next frame.
  cTASK* maker = list_->NewTask(0, nullptr, &MakeTask, nullptr, &made, &made);
  maker->NewLayer();
  Frame();
  EXPECT_EQ(made.runs.size(), 1u);  // the maker's own run
  Frame();
  EXPECT_EQ(made.runs.size(), 3u);  // the new task's first run, then the maker's
  EXPECT_EQ(list_->FrontTask->Run, &Record);
}

TEST_F(TaskListTest, DoneTasksGoFrontFirstInOnePass) {
  std::vector<std::string>& order = order_;
  Log& back = NewLog("back");
  Log& front = NewLog("front");
  cTASK* b = list_->NewTask(0, nullptr, &Record, &NoteClose, &back, nullptr);
  b->NewLayer();
  cTASK* f = list_->NewTask(0, nullptr, &Record, &NoteClose, &front, nullptr);
  f->NewLayer();
  b->Flags |= kTaskDeleteWhenDone;
  f->Flags |= kTaskDeleteWhenDone;
  f->FadeOut(2);  // the front one waits for its transition; the back one waits for it
  Frame();
  EXPECT_TRUE(order.empty());
  Frame();
  Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"front", "back"}));
}

TEST_F(TaskListTest, ATaskMadeWhileTheButtonIsHeldWaitsForItsRelease) {
  Frame();
  Move(15, 12);
  LeftDown();
  Log& log = NewLog();
  cTASK* task = ButtonTask(&log, 5, 10, 10);
  EXPECT_TRUE(task->Flags & kTaskButtonHeld);
  Frame();
  Frame();
  EXPECT_TRUE(log.runs.empty());  // not even its run callback
  LeftUp();
  Frame();
  ASSERT_EQ(log.runs.size(), 1u);
  EXPECT_EQ(log.runs[0], (Seen{kTaskHover, 5, 0, 0}));  // no click from the held press
}

TEST_F(TaskListTest, EscapeAndTheRightButtonCancelOnRelease) {
  Log& log = NewLog();
  ButtonTask(&log, 5, 10, 10);
  Key(SDL_SCANCODE_ESCAPE, true);
  Frame();
  Frame();
  Key(SDL_SCANCODE_ESCAPE, false);
  Frame();
  Frame();
  Button(SDL_BUTTON_RIGHT, true);
  Frame();
  Button(SDL_BUTTON_RIGHT, false);
  Frame();
  std::vector<uint32_t> events;
  for (const Seen& seen : log.runs) events.push_back(seen.events);
  EXPECT_EQ(events, (std::vector<uint32_t>{0, 0, kTaskCancel, 0, 0, kTaskCancel}));
}

TEST_F(TaskListTest, WithoutLayersAFrameDoesNothingAtAll) {
  Log& log = NewLog();
  cTASK* task = list_->NewTask(0, nullptr, &Record, nullptr, &log, nullptr);
  keyboard_->PushKey('a');
  Frame();
  EXPECT_TRUE(log.runs.empty());
  EXPECT_EQ(keyboard_->GetKey(), uint32_t{'a'});  // not taken
  EXPECT_FALSE(back_->Flags & kPageRecorded);
  list_->DeleteTask(task);
}

TEST_F(TaskListTest, AnInactiveProgramTakesKeysAndRunsTasksButDrawsNothing) {
  Log& log = NewLog();
  ButtonTask(&log, 5, 10, 10);
  Frame();
  const uint16_t drawn = PixelAt(12, 12);
  list_->FrontTask->FindLayer(5)->SetButton(5, Solid(20, 10, 0xFFFFFF), nullptr, nullptr);
  gAppActive = 0;
  keyboard_->PushKey('q');
  Frame();
  gAppActive = 1;
  EXPECT_EQ(log.runs.size(), 2u);
  EXPECT_EQ(gFrameKey, uint32_t{'q'});
  EXPECT_EQ(PixelAt(12, 12), drawn);
  Frame();
  EXPECT_EQ(PixelAt(12, 12), Packed(0xFFFFFF));
}

int gDone = 0;
void Done() {
  ++gDone;
}

TEST_F(TaskListTest, AWaitEndsOnTimeoutOrInputOneAtATime) {
  Log& log = NewLog();
  ButtonTask(&log, 5, 10, 10);
  gDone = 0;
  cTASK* wait = list_->WaitForInput(kWaitMouse | kWaitKey, 2000, &Done);
  ASSERT_NE(wait, nullptr);
  EXPECT_TRUE(mouse_->flags & kMouseClickWait);
  EXPECT_EQ(list_->WaitForInput(kWaitKey, 0, nullptr), nullptr);  // one at a time
  EXPECT_EQ(list_->FrontTask, wait);
  time_.Advance(1999);
  Frame();
  Frame();
  EXPECT_EQ(gDone, 0);
  EXPECT_TRUE(log.runs.back() == (Seen{0, 0, 0, 0}));  // frozen behind the wait
  time_.Advance(1);
  Frame();
  Frame();
  EXPECT_EQ(gDone, 1);
  EXPECT_EQ(gWaitKey, 0u);
  EXPECT_FALSE(list_->Flags & kListWaiting);
  EXPECT_FALSE(mouse_->flags & kMouseClickWait);

  // A key ends a key wait; the key is the wait key.
  ASSERT_NE(list_->WaitForInput(kWaitKey, 0, &Done), nullptr);
  Frame();
  keyboard_->PushKey('z');
  Frame();
  Frame();
  EXPECT_EQ(gDone, 2);
  EXPECT_EQ(gWaitKey, uint32_t{'z'});
}

TEST_F(TaskListTest, ACleanMouseWaitIgnoresTheButtonHeldAtItsStart) {
  Log& log = NewLog();
  ButtonTask(&log, 5, 10, 10);
  Frame();
  LeftDown();
  Frame();  // the press's key code is taken here
  gDone = 0;
  ASSERT_NE(list_->WaitForInput(kWaitMouse | kWaitClean, 0, &Done), nullptr);
  Frames(3);
  EXPECT_EQ(gDone, 0);
  LeftUp();
  Frames(3);
  EXPECT_EQ(gDone, 0);
  LeftDown();
  Frames(2);
  EXPECT_EQ(gDone, 1);
  EXPECT_EQ(gWaitKey, kKeyMouseLeft);
  LeftUp();
  Frame();
}

// A close callback that asks for a new task while the list is closing.
cTASK* gMadeWhileClosing = reinterpret_cast<cTASK*>(1);
void CloseAndAsk(cTASK* task) {
  NoteClose(task);
  gMadeWhileClosing = task->TaskList->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// A close callback that deletes its task again.
void CloseAndDelete(cTASK* task) {
  NoteClose(task);
  task->TaskList->DeleteTask(task);
}

TEST_F(TaskListTest, DeletingATaskFromItsCloseCallbackChangesNothing) {
  Log& log = NewLog();
  cTASK* task = list_->NewTask(0, nullptr, nullptr, &CloseAndDelete, &log, nullptr);
  task->NewLayer();
  list_->DeleteTask(task);
  EXPECT_EQ(log.closes, 1);
  EXPECT_EQ(list_->FrontTask, list_->RootTask);
}

TEST_F(TaskListTest, DeletingTheListClosesEveryTaskFrontFirst) {
  std::vector<std::string>& order = order_;
  Log& a = NewLog("a");
  Log& b = NewLog("b");
  list_->NewTask(0, nullptr, nullptr, &CloseAndAsk, &a, nullptr)->NewLayer();
  list_->NewTask(0, nullptr, nullptr, &NoteClose, &b, nullptr)->NewLayer();
  list_.reset();
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(gMadeWhileClosing, nullptr);
}

TEST_F(TaskListTest, TheFrameTimerRunsFramesFromTheClock) {
  list_.reset();
  list_ = std::make_unique<cTASKLIST>(0);
  ASSERT_NE(list_->FrameTimerObj, nullptr);
  EXPECT_EQ(list_->FrameTimerObj->interval, 33u);
  EXPECT_EQ(list_->FrameTimerObj->minimum, 33u);
  EXPECT_EQ(list_->FrameTimerObj->maximum, 50u);
  list_->SetFrameRate(30, 25, 30);
  EXPECT_EQ(list_->FrameTimerObj->maximum, 40u);
  Log& log = NewLog();
  ButtonTask(&log, 5, 10, 10);
  for (int i = 0; i < 10; ++i) {
    time_.Advance(33);
    clock_.Tick();
  }
  EXPECT_EQ(log.runs.size(), 10u);
  list_->SetRate(10);
  EXPECT_EQ(list_->MinimumRate, -1);
  EXPECT_EQ(list_->FrameTimerObj->interval, 100u);
}

}  // namespace
