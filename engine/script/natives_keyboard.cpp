// Natives 390-394: the frame's key, the keyboard's queue and state, and waiting for input.
#include "engine/input/keyboard.h"
#include "engine/script/ir_handles.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "engine/tasks/task_list.h"

namespace engine {
namespace {

cKEYBOARD* Keyboard() {
  if (!gKeyboardObj) IrFail(kIrErrorNoObject);
  return gKeyboardObj;
}

uint32_t FrameKey(const uint32_t*, uint32_t) {
  return gFrameKey;
}

uint32_t PushKey(const uint32_t* words, uint32_t count) {
  if (cKEYBOARD* keyboard = Keyboard()) keyboard->PushKey(IrWord(words, count, 0));
  return 0;
}

// (scan code): 1 while that key is down.
uint32_t KeyDown(const uint32_t* words, uint32_t count) {
  const cKEYBOARD* keyboard = Keyboard();
  const uint32_t code = IrWord(words, count, 0);
  return keyboard && code < 256 && (keyboard->KeyState[code] & 0x80) ? 1 : 0;
}

uint32_t ClearKeys(const uint32_t*, uint32_t) {
  if (cKEYBOARD* keyboard = Keyboard()) keyboard->ClearKeys();
  return 0;
}

void OnWaitDone() {
  const uint32_t waiter = gIrScript.inputWaiter;
  gIrScript.inputWaiter = 0;
  if (auto* thread = static_cast<cIRTHREAD*>(IrObjectOf(waiter, IrObject::kThread))) {
    thread->ResumeWithValue(gWaitKey, -1);
  }
}

// (mode, time-out): the program's first thread pauses until the wait ends and gets the key; any other
// thread, or a wait while another is active, goes on at once with 0.
uint32_t WaitForInput(const uint32_t* words, uint32_t count) {
  if (!gTaskListObj) {
    IrFail(kIrErrorNoObject);
    return 0;
  }
  if (gIrCurrentProgram->threads.empty() || gIrCurrentProgram->threads[0] != gIrCurrentThread) return 0;
  if (!gTaskListObj->WaitForInput(IrWord(words, count, 0), IrWord(words, count, 1), &OnWaitDone)) return 0;
  gIrScript.inputWaiter = IrHandleOf(gIrCurrentThread, IrObject::kThread);
  gIrCurrentThread->Pause();
  return 0;
}

constexpr IrNative kKeyboardFunctions[] = {&FrameKey, &PushKey, &KeyDown, &ClearKeys, &WaitForInput};

}  // namespace

const sIrNativeModule kIrKeyboardNatives = {390, 5, kKeyboardFunctions};

}  // namespace engine
