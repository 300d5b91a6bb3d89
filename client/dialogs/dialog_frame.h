// What the event dialogs and the bank, number pad and shop share: their task, their keys, their pictures,
// the blinking lamp and the end of a dialog that answered a board event.
#pragma once

#include <cstdint>
#include <new>

#include "client/ui/screen_pattern.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

// Keyboard scan codes the dialogs read.
enum eDialogKey : int {
  kScanEscape = 0x01,
  kScanOne = 0x02,
  kScanZero = 0x0B,
  kScanBackspace = 0x0E,
  kScanTab = 0x0F,
  kScanY = 0x15,
  kScanEnter = 0x1C,
  kScanN = 0x31,
  kScanSpace = 0x39,
  kScanPad7 = 0x47,
  kScanPad8 = 0x48,
  kScanPad9 = 0x49,
  kScanPadMinus = 0x4A,
  kScanPad4 = 0x4B,
  kScanPad5 = 0x4C,
  kScanPad6 = 0x4D,
  kScanPadPlus = 0x4E,
  kScanPad1 = 0x4F,
  kScanPad2 = 0x50,
  kScanPad3 = 0x51,
  kScanPad0 = 0x52,
  kScanPadPoint = 0x53,
  kScanPadEnter = 0x9C,
  kScanHome = 0xC7,
  kScanUp = 0xC8,
  kScanPageUp = 0xC9,
  kScanLeft = 0xCB,
  kScanRight = 0xCD,
  kScanEnd = 0xCF,
  kScanDown = 0xD0,
  kScanPageDown = 0xD1,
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
