// Natives 200-206: the task list's frame timer and rate.
#include "engine/base/sys_event.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "engine/tasks/task_list.h"

namespace engine {
namespace {

// The current task list with its frame timer, or null (the call fails).
cTASKLIST* TimedList() {
  if (gTaskListObj && gTaskListObj->FrameTimerObj) return gTaskListObj;
  IrFail(kIrErrorNoObject);
  return nullptr;
}

uint32_t TimerOn(const uint32_t*, uint32_t) {
  if (cTASKLIST* list = TimedList()) {
    list->Flags &= ~kListTimerDisabled;
    list->FrameTimerObj->Enable();
  }
  return 0;
}

uint32_t TimerOff(const uint32_t*, uint32_t) {
  if (cTASKLIST* list = TimedList()) {
    list->Flags |= kListTimerDisabled;
    list->FrameTimerObj->Disable();
  }
  return 0;
}

// The rate kept before the fastest rate: fixed when no range was stored, else adaptive.
uint32_t LeaveFastest(const uint32_t*, uint32_t) {
  if (cTASKLIST* list = TimedList()) {
    if (list->MinimumRate < 0) {
      list->SetRate(list->Rate);
    } else {
      list->SetFrameRate(list->Rate, list->MinimumRate, list->MaximumRate);
    }
  }
  return 0;
}

uint32_t Fastest(const uint32_t*, uint32_t) {
  if (cTASKLIST* list = TimedList()) {
    list->Flags |= kListUnlimitedRate;
    list->FrameTimerObj->SetRate(1000);
  }
  return 0;
}

uint32_t SetRate(const uint32_t* words, uint32_t count) {
  if (cTASKLIST* list = TimedList()) list->SetRate(static_cast<int32_t>(IrWord(words, count, 0)));
  return 0;
}

// (rate, minimum, maximum)
uint32_t SetFrameRate(const uint32_t* words, uint32_t count) {
  if (cTASKLIST* list = TimedList()) {
    list->SetFrameRate(static_cast<int32_t>(IrWord(words, count, 0)),
                       static_cast<int32_t>(IrWord(words, count, 1)),
                       static_cast<int32_t>(IrWord(words, count, 2)));
  }
  return 0;
}

uint32_t ListFlags(const uint32_t*, uint32_t) {
  if (!gTaskListObj) {
    IrFail(kIrErrorNoObject);
    return 0;
  }
  return gTaskListObj->Flags & 0x37;
}

constexpr IrNative kTaskTimerFunctions[] = {&TimerOn, &TimerOff,     &LeaveFastest, &Fastest,
                                   &SetRate, &SetFrameRate, &ListFlags};

}  // namespace

const sIrNativeModule kIrTaskTimerNatives = {200, 7, kTaskTimerFunctions};

}  // namespace engine
