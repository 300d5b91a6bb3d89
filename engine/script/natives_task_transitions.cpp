// Natives 260-266: a script task's transitions (task first, 0: the current task; then the steps).
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "engine/tasks/task.h"

namespace engine {
namespace {

int32_t Int(const uint32_t* words, uint32_t count, uint32_t index) {
  return static_cast<int32_t>(IrWord(words, count, index));
}

uint32_t FadeOut(const uint32_t* words, uint32_t count) {
  if (cTASK* task = IrTaskArgument(IrWord(words, count, 0))) task->FadeOut(Int(words, count, 1));
  return 0;
}

uint32_t FadeIn(const uint32_t* words, uint32_t count) {
  if (cTASK* task = IrTaskArgument(IrWord(words, count, 0))) task->FadeIn(Int(words, count, 1));
  return 0;
}

uint32_t FadeOutToColour(const uint32_t* words, uint32_t count) {
  if (cTASK* task = IrTaskArgument(IrWord(words, count, 0))) {
    task->FadeOutToColour(Int(words, count, 1), IrWord(words, count, 2));
  }
  return 0;
}

uint32_t FadeInFromColour(const uint32_t* words, uint32_t count) {
  if (cTASK* task = IrTaskArgument(IrWord(words, count, 0))) {
    task->FadeInFromColour(Int(words, count, 1), IrWord(words, count, 2));
  }
  return 0;
}

uint32_t FadeInOverSnapshot(const uint32_t* words, uint32_t count) {
  if (cTASK* task = IrTaskArgument(IrWord(words, count, 0))) task->FadeInOverSnapshot(Int(words, count, 1));
  return 0;
}

// (task, steps, sides)
uint32_t FlyIn(const uint32_t* words, uint32_t count) {
  if (cTASK* task = IrTaskArgument(IrWord(words, count, 0)))
    task->FlyIn(Int(words, count, 1), IrWord(words, count, 2));
  return 0;
}

// (task, steps, dx, dy)
uint32_t MoveBy(const uint32_t* words, uint32_t count) {
  if (cTASK* task = IrTaskArgument(IrWord(words, count, 0))) {
    task->MoveBy(Int(words, count, 1), Int(words, count, 2), Int(words, count, 3));
  }
  return 0;
}

constexpr IrNative kFunctions[] = {
    &FadeOut, &FadeIn, &FadeOutToColour, &FadeInFromColour, &FadeInOverSnapshot, &FlyIn, &MoveBy};

}  // namespace

const sIrNativeModule kIrTaskTransitionNatives = {260, 7, kFunctions};

}  // namespace engine
