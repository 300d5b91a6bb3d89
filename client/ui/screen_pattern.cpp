// The screen pattern's traces, closing and picture lists.
#include "client/ui/screen_pattern.h"

#include "client/core/shell_log.h"
#include "engine/banks/bank_read.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/task.h"

namespace client {

void DebugTrace(const char* text) {
  ShellLog("%s", text);
}

void TraceNew(const char* className, bool exists) {
  ShellLog(exists ? "new %s but this class already exist!" : "new %s class !", className);
}

void TraceDelete(const char* className, bool exists) {
  ShellLog(exists ? "delete %s class !" : "delete %s but this class isn't exist!", className);
}

void CloseScreenTask(engine::cTASK* task) {
  if (!task) return;
  task->Run = nullptr;
  task->Flags |= engine::kTaskDeleteWhenDone;
}

void DeleteScreen(const char* className, engine::cTASK* task) {
  TraceDelete(className, task != nullptr);
  CloseScreenTask(task);
}

engine::cPICLINK* FetchPictureList(engine::cBANKREAD* bank, uint32_t entry) {
  if (!bank) return nullptr;
  return static_cast<engine::cPICLINK*>(bank->GetEntry(entry, engine::kBankUnpack | engine::kBankConvert));
}

engine::cPICDATA* ListFrame(engine::cPICLINK* list, uint32_t frame) {
  return list && frame < list->FrameCount ? list->Frame(frame) : nullptr;
}

void FreePictureList(engine::cPICLINK** list) {
  if (*list) engine::FreeBankEntry(*list);
  *list = nullptr;
}

void FreeTextPicture(engine::cPICDATA** picture) {
  if (*picture) engine::FreePicData(*picture);
  *picture = nullptr;
}

}  // namespace client
