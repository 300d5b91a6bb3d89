// Natives 400-415: the mouse's tracking and cursors, the pointer, its buttons and control id, and the busy
// count.
#include "engine/base/sys_event.h"
#include "engine/display/mouse.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "platform/clock.h"

namespace engine {
namespace {

cMOUSE* Mouse() {
  if (!gMouseObj) IrFail(kIrErrorNoObject);
  return gMouseObj;
}

uint32_t Enable(const uint32_t*, uint32_t) {
  if (cMOUSE* mouse = Mouse()) mouse->Enable(kMouseTracking | kMouseShown);
  return 0;
}

uint32_t Disable(const uint32_t*, uint32_t) {
  if (cMOUSE* mouse = Mouse()) mouse->Disable(kMouseTracking | kMouseShown);
  return 0;
}

uint32_t SystemCursor(const uint32_t* words, uint32_t count) {
  if (cMOUSE* mouse = Mouse()) mouse->ShowSystemCursor(IrWord(words, count, 0));
  return 0;
}

uint32_t MovePointer(const uint32_t* words, uint32_t count) {
  if (cMOUSE* mouse = Mouse()) {
    mouse->SetPos(static_cast<int32_t>(IrWord(words, count, 0)),
                  static_cast<int32_t>(IrWord(words, count, 1)));
  }
  return 0;
}

// (x variable, y variable)
uint32_t Position(const uint32_t* words, uint32_t count) {
  cMOUSE* mouse = Mouse();
  if (!mouse) return 0;
  int32_t x = 0, y = 0;
  mouse->GetPos(&x, &y);
  IrWriteInteger(IrWord(words, count, 0), x);
  IrWriteInteger(IrWord(words, count, 1), y);
  return 0;
}

uint32_t Buttons(const uint32_t*, uint32_t) {
  const cMOUSE* mouse = Mouse();
  return mouse ? mouse->buttons : 0;
}

uint32_t IdUnderPointer(const uint32_t*, uint32_t) {
  const cMOUSE* mouse = Mouse();
  return mouse ? mouse->idUnderPointer : 0;
}

template <bool kOn>
uint32_t ClickWait(const uint32_t*, uint32_t) {
  cMOUSE* mouse = Mouse();
  if (!mouse) return 0;
  mouse->flags = kOn ? mouse->flags | kMouseClickWait : mouse->flags & ~kMouseClickWait;
  mouse->Refresh();
  return 0;
}

uint32_t BusyUp(const uint32_t*, uint32_t) {
  cMOUSE* mouse = Mouse();
  if (mouse && mouse->busyCount++ == 0) {
    mouse->MouseWaitEventObj->Disable();
    mouse->Refresh();
  }
  return 0;
}

// A count already at 0 stays there (it never goes below what was raised).
uint32_t BusyDown(const uint32_t*, uint32_t) {
  cMOUSE* mouse = Mouse();
  if (mouse && mouse->busyCount > 0 && --mouse->busyCount == 0) {
    mouse->busyDelayEnd = platform::TimeMilliseconds() + 100;
    mouse->MouseWaitEventObj->SetInterval(110);
    mouse->MouseWaitEventObj->Enable();
  }
  return 0;
}

// Cursor pictures (407-411) come from banks that scripts may close while the mouse draws them; they are
// not bound (the call fails with error 32).
constexpr IrNative kFunctions[] = {
    &Enable,          &Disable,          &SystemCursor, &MovePointer, &Position, &Buttons,
    &IdUnderPointer,  nullptr,           nullptr,       nullptr,      nullptr,   nullptr,
    &ClickWait<true>, &ClickWait<false>, &BusyUp,       &BusyDown,
};
static_assert(sizeof kFunctions / sizeof kFunctions[0] == 16);

}  // namespace

const sIrNativeModule kIrMouseNatives = {400, 16, kFunctions};

}  // namespace engine
