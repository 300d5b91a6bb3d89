// The one screen slot: the single live instance of a one-instance screen and its task, opened, closed and
// freed the same way for every screen of the front end.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/screen_pattern.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {

// A screen's file holds its slot at file scope and reaches the screen through it; the slot owns the screen
// from Open until its task's close callback frees it.
template <class Screen>
class cScreenSlot {
 public:
  // A step on the new screen that does nothing.
  struct sNoStep {
    void operator()(Screen&) const {}
  };

  explicit cScreenSlot(std::string className) : className_(std::move(className)) {}
  cScreenSlot(const cScreenSlot&) = delete;
  cScreenSlot& operator=(const cScreenSlot&) = delete;

  Screen* Current() const { return screen_; }
  engine::cTASK* Task() const { return task_; }
  const char* ClassName() const { return className_.c_str(); }
  // The name the traces give from now on (a screen that serves several sets takes its set's name).
  void SetClassName(std::string className) { className_ = std::move(className); }

  // Opens the screen unless it is open; then only the already-exists trace, and the open one is returned.
  // prepare(screen) stores the arguments before the screen becomes current; the task is registered next
  // (its create callback runs inside the registration, with the screen current and the task still null);
  // opened(screen) follows the registration; the new trace last, also when nothing opened. Without a task
  // list nothing opens. While the task list closes the screen stays current with no task: never drawn, and
  // Delete gives only the not-exists trace.
  template <class Prepare = sNoStep, class Opened = sNoStep>
  Screen* Open(uint32_t flags, engine::TaskCallback create, engine::TaskCallback run, Prepare prepare = {},
               Opened opened = {}) {
    if (screen_) {
      TraceNew(ClassName(), true);
      return screen_;
    }
    Screen* screen = engine::gTaskListObj ? new (std::nothrow) Screen : nullptr;
    if (screen) {
      prepare(*screen);
      screen_ = screen;
      task_ = engine::gTaskListObj->NewTask(flags, create, run, &Close, nullptr, this);
      opened(*screen);
    }
    TraceNew(ClassName(), false);
    return screen;
  }

  // The delete trace and the task's end: the screen stays current until the task list's next pass deletes
  // the task and frees it.
  void Delete() const { DeleteScreen(ClassName(), task_); }

  // Forgets the screen at once (the reset; a screen that may open again in the same frame); a task left
  // behind still frees its screen when the task list deletes it.
  void Reset() {
    if (screen_ && task_) forgotten_.push_back({task_, screen_});
    screen_ = nullptr;
    task_ = nullptr;
  }

 private:
  struct sForgotten {
    engine::cTASK* Task;
    Screen* Instance;
  };

  // The task's close callback: the slot empty (or the forgotten screen of that task taken), then the screen
  // freed (its destructor may open the next screen).
  static void Close(engine::cTASK* task) {
    auto* slot = static_cast<cScreenSlot*>(task->User);
    Screen* screen = nullptr;
    if (task == slot->task_) {
      screen = slot->screen_;
      slot->screen_ = nullptr;
      slot->task_ = nullptr;
    } else {
      std::vector<sForgotten>& forgotten = slot->forgotten_;
      for (auto each = forgotten.begin(); each != forgotten.end(); ++each) {
        if (each->Task != task) continue;
        screen = each->Instance;
        forgotten.erase(each);
        break;
      }
    }
    delete screen;
  }

  std::string className_;
  Screen* screen_ = nullptr;
  engine::cTASK* task_ = nullptr;
  // Screens forgotten while their tasks live on.
  std::vector<sForgotten> forgotten_;
};

}  // namespace client
