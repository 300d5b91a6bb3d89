// The notes in their simplest honest form: a task that a click or Esc closes.
#include "client/ui/popup_note.h"

#include <memory>

#include "client/core/shell_log.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

void NoteRun(engine::cTASK* task) {
  if (!(task->Events & (engine::kTaskClick | engine::kTaskCancel))) return;
  task->Run = nullptr;
  task->Flags |= engine::kTaskDeleteWhenDone;
}

void NoteClose(engine::cTASK* task) {
  delete static_cast<cPopupNote*>(task->User);
}

}  // namespace

cPopupNote* ShowPopupNote(engine::cBANKREAD*, const char* text, int frame, int) {
  ShellLog("note %d: %s", frame, text ? text : "");
  if (!engine::gTaskListObj) return nullptr;
  auto note = std::make_unique<cPopupNote>();
  note->Text = text ? text : "";
  engine::cTASK* task = engine::gTaskListObj->NewTask(0, nullptr, &NoteRun, &NoteClose, nullptr, note.get());
  if (!task) return nullptr;
  note->Task = task;
  return note.release();
}

void ShowMessageBox(engine::cBANKREAD* bank, const char* text, int keepOpen) {
  ShowPopupNote(bank, text, 0, keepOpen);
}

}  // namespace client
