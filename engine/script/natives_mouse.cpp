// Natives 400-415: the mouse's tracking and cursors, the pointer, its buttons and control id, and the busy
// count. Cursor pictures are the script module's own copies of bank entries: a script may close the bank
// while the mouse draws them.
#include <algorithm>
#include <cstdint>

#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "engine/base/sys_event.h"
#include "engine/display/mouse.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/script/ir_handles.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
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

constexpr uint32_t kNoCursor = 0xFFFFFFFFu;

bool Inside(const void* block, const void* picture) {
  const auto start = reinterpret_cast<uintptr_t>(block), at = reinterpret_cast<uintptr_t>(picture);
  return at >= start && at - start < BlockSize(block);
}

// The copy of a bank reference's entry (null for -1, for an entry that is no picture or picture list, or
// when only looking and there is none), and the picture or frame it names.
void* CursorPicture(uint32_t reference, bool load) {
  if (reference == kNoCursor) return nullptr;
  cBANKREAD* bank = IrCurrentBank();
  if (!bank) return nullptr;
  const uint32_t bankHandle = IrHandleOf(bank, IrObject::kBank), index = reference & 0xFFFF;
  auto& copies = gIrScript.cursors;
  auto found = std::find_if(copies.begin(), copies.end(), [&](const sIrCursorCopy& copy) {
    return copy.bank == bankHandle && copy.index == index;
  });
  if (found == copies.end()) {
    if (!load) return nullptr;
    void* block = bank->GetEntry(index, kBankUnpack | kBankConvert);
    const uint32_t tag = block ? BlockTag(block, BlockSize(block)) : 0;
    if (tag != kPicTag && tag != kPicLinkTag) {
      FreeBankEntry(block);
      return nullptr;
    }
    found = copies.insert(copies.end(), {bankHandle, index, block});
  }
  const int32_t frame = static_cast<int32_t>(reference >> 16) - 1;
  if (frame < 0 || BlockTag(found->block, BlockSize(found->block)) != kPicLinkTag) return found->block;
  auto* list = static_cast<cPICLINK*>(found->block);
  return static_cast<uint32_t>(frame) < list->FrameCount ? list->Frame(static_cast<uint32_t>(frame))
                                                         : nullptr;
}

// After the mouse's cursors changed: the mouse takes its new cursor, and copies it no longer shows are freed.
void CursorsChanged(cMOUSE* mouse) {
  mouse->FitCursorBuffers();
  mouse->Refresh();
  IrFreeCursorCopies(false);
}

// (bank reference): the normal, click-wait or busy cursor.
template <void* cMOUSE::*kSlot>
uint32_t SetCursor(const uint32_t* words, uint32_t count) {
  cMOUSE* mouse = Mouse();
  if (!mouse) return 0;
  mouse->*kSlot = CursorPicture(IrWord(words, count, 0), true);
  CursorsChanged(mouse);
  return 0;
}

// (bank reference, first id, last id): 1, or 0 when every area is taken.
uint32_t SetAreaCursor(const uint32_t* words, uint32_t count) {
  cMOUSE* mouse = Mouse();
  if (!mouse) return 0;
  void* cursor = CursorPicture(IrWord(words, count, 0), true);
  const uint32_t answer = mouse->SetAreaCursor(cursor, IrWord(words, count, 1), IrWord(words, count, 2));
  CursorsChanged(mouse);
  return answer;
}

// (bank reference, -1: every area)
uint32_t RemoveAreaCursor(const uint32_t* words, uint32_t count) {
  cMOUSE* mouse = Mouse();
  if (!mouse) return 0;
  const uint32_t reference = IrWord(words, count, 0);
  void* cursor = CursorPicture(reference, false);
  // A cursor never set names no area: nothing is removed.
  if (cursor || reference == kNoCursor) mouse->RemoveAreaCursor(cursor);
  CursorsChanged(mouse);
  return 0;
}

constexpr IrNative kMouseFunctions[] = {
    &Enable,
    &Disable,
    &SystemCursor,
    &MovePointer,
    &Position,
    &Buttons,
    &IdUnderPointer,
    &SetCursor<&cMOUSE::normalCursor>,
    &SetCursor<&cMOUSE::clickWaitCursor>,
    &SetCursor<&cMOUSE::busyCursor>,
    &SetAreaCursor,
    &RemoveAreaCursor,
    &ClickWait<true>,
    &ClickWait<false>,
    &BusyUp,
    &BusyDown,
};
static_assert(sizeof kMouseFunctions / sizeof kMouseFunctions[0] == 16);

}  // namespace

void IrFreeCursorCopies(bool all) {
  cMOUSE* mouse = gMouseObj;
  auto& copies = gIrScript.cursors;
  for (auto copy = copies.begin(); copy != copies.end();) {
    void* block = copy->block;
    bool shown = false;
    if (mouse) {
      for (void** slot : {&mouse->normalCursor, &mouse->clickWaitCursor, &mouse->busyCursor}) {
        if (!*slot || !Inside(block, *slot)) continue;
        if (all) *slot = nullptr;
        shown = !all;
      }
      for (uint32_t i = mouse->hotAreaCount; i-- > 0;) {
        if (!Inside(block, mouse->hotAreaCursor[i])) continue;
        if (all) mouse->RemoveAreaCursor(mouse->hotAreaCursor[i]);
        shown = !all;
      }
    }
    if (shown) {
      ++copy;
      continue;
    }
    // The mouse forgets what it took from the copy, even while the pointer is outside (no refresh then).
    if (mouse && mouse->cursorList && Inside(block, mouse->cursorList)) mouse->cursorList = nullptr;
    if (mouse && mouse->cursorFrame && Inside(block, mouse->cursorFrame)) {
      mouse->TakeOff();
      mouse->cursorFrame = nullptr;
    }
    FreeBankEntry(block);
    copy = copies.erase(copy);
  }
  if (all && mouse) mouse->Refresh();
}

const sIrNativeModule kIrMouseNatives = {400, 16, kMouseFunctions};

}  // namespace engine
