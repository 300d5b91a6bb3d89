// What the event dialogs and the bank, number pad and shop share: their task, their keys, their pictures,
// the blinking lamp and the end of a dialog that answered a board event.
#pragma once

#include <cstdint>
#include <new>

#include "client/ui/screen_pattern.h"
#include "platform/key_numbers.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

// Keyboard scan codes the dialogs read.
enum eDialogKey : int {
  kScanEscape = platform::kKeyEscape,
  kScanOne = platform::kKeyDigit1,
  kScanZero = platform::kKeyDigit0,
  kScanBackspace = platform::kKeyBackspace,
  kScanTab = platform::kKeyTab,
  kScanY = platform::kKeyLetterY,
  kScanEnter = platform::kKeyEnter,
  kScanN = platform::kKeyLetterN,
  kScanSpace = platform::kKeySpace,
  kScanPad7 = platform::kKeyPad7,
  kScanPad8 = platform::kKeyPad8,
  kScanPad9 = platform::kKeyPad9,
  kScanPadMinus = platform::kKeyPadMinus,
  kScanPad4 = platform::kKeyPad4,
  kScanPad5 = platform::kKeyPad5,
  kScanPad6 = platform::kKeyPad6,
  kScanPadPlus = platform::kKeyPadPlus,
  kScanPad1 = platform::kKeyPad1,
  kScanPad2 = platform::kKeyPad2,
  kScanPad3 = platform::kKeyPad3,
  kScanPad0 = platform::kKeyPad0,
  kScanPadPoint = platform::kKeyPadPoint,
  kScanPadEnter = platform::kKeyPadEnter,
  kScanHome = platform::kKeyNavHome,
  kScanUp = platform::kKeyArrowUp,
  kScanPageUp = platform::kKeyNavPageUp,
  kScanLeft = platform::kKeyArrowLeft,
  kScanRight = platform::kKeyArrowRight,
  kScanEnd = platform::kKeyNavEnd,
  kScanDown = platform::kKeyArrowDown,
  kScanPageDown = platform::kKeyNavPageDown,
};

// A dialog's class name for the traces of its opening and closing, and its task's callbacks.
struct sDialogClass {
  const char* Name;
  void (*Create)(engine::cTASK*);
  void (*Run)(engine::cTASK*);
  void (*Close)(engine::cTASK*);
};
// Registers a dialog's task (modal and topmost), kept on the screen where its create callback placed it;
// null when the task list is closing or missing.
engine::cTASK* NewDialogTask(const sDialogClass& dialog);

// Opens a dialog once: nothing while its state global is set; otherwise the state is made, set up and its
// task registered (whose create callback runs at once). False when nothing opened.
template <class T, class Setup>
bool OpenDialogOnce(T*& global, const sDialogClass& dialog, Setup setup) {
  if (global) {
    TraceNew(dialog.Name, true);
    return false;
  }
  global = new (std::nothrow) T;
  if (!global) return false;
  setup(*global);
  TraceNew(dialog.Name, false);
  if (NewDialogTask(dialog)) return true;
  delete global;
  global = nullptr;
  return false;
}
template <class T>
bool OpenDialogOnce(T*& global, const sDialogClass& dialog) {
  return OpenDialogOnce(global, dialog, [](T&) {});
}
// The dialog ends at the task list's next pass (its close callback then runs); with sound, the click sound.
void CloseDialog(engine::cTASK* task, bool sound = true);
// A dialog open and not yet closing. One that closes (it answered, was cancelled or closed) takes no more
// input and answers no more, however often its close is asked again before its task is gone.
bool DialogStillOpen(const engine::cTASK* task);
void PlayClick();

// True once for a key held down while neither Ctrl, Shift nor Alt is; the key's state is cleared.
bool TakeKey(int scan);
// The task's frame events.
bool Clicked(const engine::cTASK* task, uint32_t id);
bool Cancelled(const engine::cTASK* task);
// The mouse's report of a left double click. It stands from the second press to the frame of its release
// (the click); with the button up it is forgotten, so that a double click elsewhere or before the dialog
// opened never counts for a later single click.
bool DoubleClickReported();
void ForgetDoubleClick();

// A bank entry's frame through the task's picture cache; null without the bank or past the list.
void* DialogPicture(engine::cTASK* task, engine::cBANKREAD* bank, uint32_t entry, int32_t frame);
// A new layer as a button, a drag button or a picture; null when memory runs out.
engine::cLAYER* AddButton(engine::cTASK* task, engine::cBANKREAD* bank, uint32_t entry, uint32_t id,
                          int32_t normal, int32_t hover, int32_t pressed);
engine::cLAYER* AddDragBar(engine::cTASK* task, engine::cBANKREAD* bank, uint32_t entry, uint32_t id,
                           int32_t frame);

// The lamp of the lottery, magic-house, jail and hospital dialogs: hidden 2000-3999 ms (now and then a
// short pause instead, for a double blink), then shown 150-249 ms.
struct sBlink {
  engine::cLAYER* Lamp = nullptr;
  uint32_t Next = 0;
  bool Shown = false;
  bool DoubleBlink = false;
  void Start(uint32_t now);
  void Step(uint32_t now);
};
uint32_t DialogClock();

// A dialog that answered the local player's board event closes: the event executor goes on, and with
// deciding the local player's decision flag is set.
void EndEventDialog(bool deciding);

}  // namespace client
