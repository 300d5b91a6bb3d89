// The screen pattern's traces, closing and picture lists.
#include "client/ui/screen_pattern.h"

#include "client/core/shell_log.h"
#include "engine/banks/bank_read.h"
#include "engine/display/page.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {

// Each trace passes its text to ShellLog as an argument of "%s", never as the format, so a '%' in
// a class name or text is logged as it is.
void DebugTrace(const char* text) {
  ShellLog("%s", text);
}

// exists is true when a live instance was already found, so the early-return path of an open logs
// the duplicate text.
void TraceNew(const char* className, bool exists) {
  ShellLog(exists ? "new %s but this class already exist!" : "new %s class !", className);
}

void TraceDelete(const char* className, bool exists) {
  ShellLog(exists ? "delete %s class !" : "delete %s but this class isn't exist!", className);
}

// Clearing Run stops the frame logic at once; the flag leaves the task's removal to the task list.
// A null task does nothing.
void CloseScreenTask(engine::cTASK* task) {
  if (!task) return;
  task->Run = nullptr;
  task->Flags |= engine::kTaskDeleteWhenDone;
}

// A null task logs the not-exists text, and CloseScreenTask then returns without touching
// anything.
void DeleteScreen(const char* className, engine::cTASK* task) {
  TraceDelete(className, task != nullptr);
  CloseScreenTask(task);
}

namespace {

// A position along one side whose extent [low, high) from it lies within [0, side), when it fits.
int32_t Within(int32_t at, int32_t low, int32_t high, int32_t side) {
  // Example: side 640, low -10, high 50 (extent 60, which fits) and at 600; 650 passes 640, so at
  // becomes 590, and 590 - 10 is not below 0, so 590 stays. An extent wider than the side leaves
  // at unchanged.
  if (high - low > side) return at;
  if (at + high > side) at = side - high;
  if (at + low < 0) at = -low;
  return at;
}

}  // namespace

void KeepOnScreen(engine::cTASK* task) {
  const engine::cPAGE* page = task && task->TaskList ? task->TaskList->Page : nullptr;
  if (!page) return;
  int32_t minX = engine::kBoundsStart, minY = engine::kBoundsStart;
  int32_t maxX = -engine::kBoundsStart, maxY = -engine::kBoundsStart;
  task->LayerBounds(&minX, &minY, &maxX, &maxY);
  // An empty or inverted box from LayerBounds (max not above min) leaves the position alone.
  if (maxX <= minX || maxY <= minY) return;
  *task->XPointer = Within(*task->XPointer, minX, maxX, page->Width);
  *task->YPointer = Within(*task->YPointer, minY, maxY, page->Height);
}

engine::cPICLINK* FetchPictureList(engine::cBANKREAD* bank, uint32_t entry) {
  if (!bank) return nullptr;
  // The entry is asked for unpacked and converted. The result is cast to a picture list and must
  // go back through FreePictureList.
  return static_cast<engine::cPICLINK*>(bank->GetEntry(entry, engine::kBankUnpack | engine::kBankConvert));
}

engine::cPICDATA* ListFrame(engine::cPICLINK* list, uint32_t frame) {
  // frame is unsigned, so only the upper bound needs checking.
  return list && frame < list->FrameCount ? list->Frame(frame) : nullptr;
}

void FreePictureList(engine::cPICLINK** list) {
  // The pointer itself must be valid; only what it points at may be null. Clearing it makes a
  // second call do nothing.
  if (*list) engine::FreeBankEntry(*list);
  *list = nullptr;
}

void FreeTextPicture(engine::cPICDATA** picture) {
  // As with FreePictureList, clearing the pointer makes a repeated free do nothing.
  if (*picture) engine::FreePicData(*picture);
  *picture = nullptr;
}

}  // namespace client
