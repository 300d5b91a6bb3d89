// Natives 240-258: a script task's input, visibility, flags, layers, depth, position and frame events; the
// task is the first word (0: the current task).
#include "engine/script/ir_handles.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "engine/tasks/task.h"

namespace engine {
namespace {

cTASK* TaskOf(const uint32_t* words, uint32_t count) {
  return IrTaskArgument(IrWord(words, count, 0));
}

template <uint32_t kFlag, bool kSet>
uint32_t SetFlag(const uint32_t* words, uint32_t count) {
  if (cTASK* task = TaskOf(words, count)) task->Flags = kSet ? task->Flags | kFlag : task->Flags & ~kFlag;
  return 0;
}

uint32_t Flags(const uint32_t* words, uint32_t count) {
  const cTASK* task = TaskOf(words, count);
  return task ? task->Flags : 0;
}

template <uint32_t kMark>
uint32_t SetUser(const uint32_t* words, uint32_t count) {
  cTASK* task = TaskOf(words, count);
  if (sIrTask* record = IrTaskRecord(task)) {
    record->user = IrWord(words, count, 1);
    record->mark = kMark;
  }
  return 0;
}

uint32_t CloseAtFrameEnd(const uint32_t* words, uint32_t count) {
  cTASK* task = TaskOf(words, count);
  if (task == gIrScript.rootTask && task) {
    task->DeleteLayer(nullptr);
  } else if (task) {
    task->Flags |= kTaskDeleteWhenDone;
  }
  return 0;
}

uint32_t DeleteLayers(const uint32_t* words, uint32_t count) {
  if (cTASK* task = TaskOf(words, count)) task->DeleteLayer(nullptr);
  return 0;
}

uint32_t FindLayer(const uint32_t* words, uint32_t count) {
  cTASK* task = TaskOf(words, count);
  return task ? IrHandleOf(task->FindLayer(IrWord(words, count, 1)), IrObject::kLayer) : 0;
}

// (task, other): in front of (1) or behind the other; with no other, the front-most or back-most task.
template <uint32_t kInFront>
uint32_t Place(const uint32_t* words, uint32_t count) {
  cTASK* task = TaskOf(words, count);
  if (!task) return 0;
  const uint32_t otherHandle = IrWord(words, count, 1);
  cTASK* other = otherHandle ? IrTaskArgument(otherHandle)
                             : (kInFront ? task->TaskList->FrontTask : task->TaskList->BackTask);
  if (other) task->PlaceBeside(other, kInFront);
  return 0;
}

uint32_t SetPosition(const uint32_t* words, uint32_t count) {
  if (cTASK* task = TaskOf(words, count)) {
    *task->XPointer = static_cast<int32_t>(IrWord(words, count, 1));
    *task->YPointer = static_cast<int32_t>(IrWord(words, count, 2));
  }
  return 0;
}

// A word of the running program's data that a task may read its position through, or null (the call fails).
int32_t* DataWord(uint32_t address) {
  const uint32_t offset = address - kIrDataBase;
  const auto& data = gIrCurrentProgram->data;
  if (address < kIrDataBase || offset >= data.size() || data.size() - offset < 4 || offset % 4) {
    IrFail(kIrErrorOutOfRange);
    return nullptr;
  }
  return reinterpret_cast<int32_t*>(gIrCurrentProgram->data.data() + offset);
}

// (task, x word, y word): the position is read and written through two words of the program's data (both
// 0: the task's own words again).
uint32_t SetPositionPointers(const uint32_t* words, uint32_t count) {
  cTASK* task = TaskOf(words, count);
  sIrTask* record = IrTaskRecord(task);
  if (!record) return 0;
  const uint32_t xAddress = IrWord(words, count, 1), yAddress = IrWord(words, count, 2);
  if (!xAddress && !yAddress) {
    task->XPointer = &task->X;
    task->YPointer = &task->Y;
    record->positionProgram = 0;
    return 0;
  }
  int32_t* x = DataWord(xAddress);
  int32_t* y = DataWord(yAddress);
  if (!x || !y) return 0;
  task->XPointer = x;
  task->YPointer = y;
  record->positionProgram = IrHandleOf(gIrCurrentProgram, IrObject::kProgram);
  return 0;
}

uint32_t ReadPosition(const uint32_t* words, uint32_t count) {
  if (const cTASK* task = TaskOf(words, count)) {
    IrWriteInteger(IrWord(words, count, 1), *task->XPointer);
    IrWriteInteger(IrWord(words, count, 2), *task->YPointer);
  }
  return 0;
}

uint32_t Cancelled(const uint32_t* words, uint32_t count) {
  const cTASK* task = TaskOf(words, count);
  return task && (task->Events & kTaskCancel) ? 1 : 0;
}

// (task, id variable): 1 when the event happened this frame; the id goes to the variable either way.
template <uint32_t kEvent, uint32_t cTASK::*kId>
uint32_t Event(const uint32_t* words, uint32_t count) {
  const cTASK* task = TaskOf(words, count);
  if (!task) return 0;
  IrWriteInteger(IrWord(words, count, 1), static_cast<int32_t>(task->*kId));
  return task->Events & kEvent ? 1 : 0;
}

constexpr IrNative kCurrentTaskFunctions[] = {
    &SetFlag<kTaskNoInput, false>,
    &SetFlag<kTaskNoInput, true>,
    &SetFlag<kTaskHidden, false>,
    &SetFlag<kTaskHidden, true>,
    &Flags,
    &SetUser<0>,
    &SetUser<1>,
    &CloseAtFrameEnd,
    &DeleteLayers,
    &FindLayer,
    &Place<1>,
    &Place<0>,
    &SetPosition,
    &SetPositionPointers,
    &ReadPosition,
    &Cancelled,
    &Event<kTaskHover, &cTASK::HoverId>,
    &Event<kTaskPress, &cTASK::PressId>,
    &Event<kTaskClick, &cTASK::ClickId>,
};
static_assert(sizeof kCurrentTaskFunctions / sizeof kCurrentTaskFunctions[0] == 19);

}  // namespace

const sIrNativeModule kIrCurrentTaskNatives = {240, 19, kCurrentTaskFunctions};

}  // namespace engine
