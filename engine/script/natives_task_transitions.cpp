// Natives 260-266: a script task's transitions (task first, 0: the current task; then the steps).
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "engine/tasks/task.h"

namespace engine {
namespace {

uint32_t FadeOut(const uint32_t* words, uint32_t count) {
  // When IrTaskArgument yields null for word 0, the call does nothing. The step count in word 1 is
  // read as a signed integer.
  if (cTASK* task = IrTaskArgument(IrWord(words, count, 0))) task->FadeOut(IrInt(words, count, 1));
  return 0;
}

uint32_t FadeIn(const uint32_t* words, uint32_t count) {
  if (cTASK* task = IrTaskArgument(IrWord(words, count, 0))) task->FadeIn(IrInt(words, count, 1));
  return 0;
}

uint32_t FadeOutToColour(const uint32_t* words, uint32_t count) {
  if (cTASK* task = IrTaskArgument(IrWord(words, count, 0))) {
    // The colour in word 2 is passed as the raw unsigned word, unlike the signed step count.
    task->FadeOutToColour(IrInt(words, count, 1), IrWord(words, count, 2));
  }
  return 0;
}

uint32_t FadeInFromColour(const uint32_t* words, uint32_t count) {
  if (cTASK* task = IrTaskArgument(IrWord(words, count, 0))) {
    task->FadeInFromColour(IrInt(words, count, 1), IrWord(words, count, 2));
  }
  return 0;
}

uint32_t FadeInOverSnapshot(const uint32_t* words, uint32_t count) {
  // Only the task and the step count are read; no colour word is taken.
  if (cTASK* task = IrTaskArgument(IrWord(words, count, 0))) task->FadeInOverSnapshot(IrInt(words, count, 1));
  return 0;
}

// (task, steps, sides)
uint32_t FlyIn(const uint32_t* words, uint32_t count) {
  // The sides word is passed raw, as the unsigned word 2.
  if (cTASK* task = IrTaskArgument(IrWord(words, count, 0)))
    task->FlyIn(IrInt(words, count, 1), IrWord(words, count, 2));
  return 0;
}

// (task, steps, dx, dy)
uint32_t MoveBy(const uint32_t* words, uint32_t count) {
  if (cTASK* task = IrTaskArgument(IrWord(words, count, 0))) {
    // dx and dy are read signed, so negative words move left or up.
    task->MoveBy(IrInt(words, count, 1), IrInt(words, count, 2), IrInt(words, count, 3));
  }
  return 0;
}

// Table order fixes the native numbers: FadeOut is 260 and MoveBy is 266.
constexpr IrNative kTaskTransitionsFunctions[] = {
    &FadeOut, &FadeIn, &FadeOutToColour, &FadeInFromColour, &FadeInOverSnapshot, &FlyIn, &MoveBy};

}  // namespace

const sIrNativeModule kIrTaskTransitionNatives = {260, 7, kTaskTransitionsFunctions};

}  // namespace engine
