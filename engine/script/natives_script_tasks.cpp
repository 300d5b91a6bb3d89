// Natives 220-222: script tasks made, deleted and made current.
#include "engine/script/ir_handles.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "engine/tasks/task.h"

namespace engine {
namespace {

// A label of the running program, or 0 for none; anything else fails the call.
bool TakeLabel(uint32_t word, uint32_t* label) {
  *label = word;
  // A label must lie inside the running program, as checked by Contains(word, 1). A failure has
  // already written *label, but NewTask then returns 0 and drops the record.
  if (!word || gIrCurrentProgram->Contains(word, 1)) return true;
  IrFail(kIrErrorOutOfRange);
  return false;
}

// (modal, waiting, input label, running label, destruction label): the task.
uint32_t NewTask(const uint32_t* words, uint32_t count) {
  sIrTask record;
  // The three labels are checked in the order input, running, destruction, and the first bad one
  // ends the call.
  if (!TakeLabel(IrWord(words, count, 2), &record.inputLabel) ||
      !TakeLabel(IrWord(words, count, 3), &record.runLabel) ||
      !TakeLabel(IrWord(words, count, 4), &record.closeLabel)) {
    return 0;
  }
  // The new task starts with the bank of the current task's record, when that record exists.
  if (const sIrTask* current = IrTaskRecord(gIrScript.currentTask)) record.bank = current->bank;
  record.modal = IrWord(words, count, 0) != 0;
  record.waiting = IrWord(words, count, 1) != 0;
  record.program = IrHandleOf(gIrCurrentProgram, IrObject::kProgram);
  record.thread = IrHandleOf(gIrCurrentThread, IrObject::kThread);
  cTASK* task = IrNewScriptTask(record.modal ? kTaskModal : 0, record);
  if (!task) {
    IrFail(kIrErrorNoObject);
    return 0;
  }
  // The thread is paused only after the task exists, so a failed creation never leaves it paused.
  if (record.waiting) gIrCurrentThread->Pause();
  return IrHandleOf(task, IrObject::kTask);
}

uint32_t DeleteTask(const uint32_t* words, uint32_t count) {
  cTASK* task = IrTaskArgument(IrWord(words, count, 0));
  if (!task) return 0;
  // The root task is not removed from its task list; only DeleteLayer(nullptr) is called on it.
  if (task == gIrScript.rootTask) {
    task->DeleteLayer(nullptr);
  } else {
    task->TaskList->DeleteTask(task);
  }
  return 0;
}

uint32_t MakeCurrent(const uint32_t* words, uint32_t count) {
  const uint32_t handle = IrWord(words, count, 0);
  // A handle of 0 makes the root task current again.
  cTASK* task = handle ? IrTaskArgument(handle) : gIrScript.rootTask;
  if (task) gIrScript.currentTask = task;
  return 0;
}

constexpr IrNative kScriptTasksFunctions[] = {&NewTask, &DeleteTask, &MakeCurrent};

}  // namespace

// Native 220 makes a task, 221 deletes one and 222 makes one current.
const sIrNativeModule kIrScriptTaskNatives = {220, 3, kScriptTasksFunctions};

}  // namespace engine
