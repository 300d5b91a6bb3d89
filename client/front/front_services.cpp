// The front end's services as their simplest honest forms.
#include "client/front/front_services.h"

#include <memory>
#include <string>

#include "client/core/game_world.h"
#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "engine/files/save_stream.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/text_encoding.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace client {
namespace {

// The single title and end screen. The tasks' close callbacks reset these, which frees the
// objects.
std::unique_ptr<cZandorTitle> gTitle;
std::unique_ptr<cGameEndScreen> gEndScreen;
engine::cTASK* gTooltipTask = nullptr;

constexpr uint32_t kTitleColour = 0x203040;
constexpr uint32_t kBoxFill = 0x10;

// Ignores everything but cancel. Clearing Run and flagging the task ends it after this frame, and
// TitleClose then frees the title. The window is asked to close only if one is active.
void TitleRun(engine::cTASK* task) {
  if (!(task->Events & engine::kTaskCancel)) return;
  ShellLog("title closed");
  task->Run = nullptr;
  task->Flags |= engine::kTaskDeleteWhenDone;
  if (platform::Window* window = platform::Window::Active()) {
    platform::PostWindowMessage(window, platform::WM_CLOSE, 0, 0);
  }
}

void TitleClose(engine::cTASK*) {
  gTitle.reset();
}

// A click or cancel ends the note's task; NoteClose then frees the note.
void NoteRun(engine::cTASK* task) {
  if (!(task->Events & (engine::kTaskClick | engine::kTaskCancel))) return;
  task->Run = nullptr;
  task->Flags |= engine::kTaskDeleteWhenDone;
}

// Frees the note whose ownership ShowPopupNote handed to the task's User field.
void NoteClose(engine::cTASK* task) {
  delete static_cast<cPopupNote*>(task->User);
}

constexpr int kPauseNoteShown = 10;
// "The game is paused... press ESC to go on."
constexpr const char* kPauseNote = "遊戲暫停中…\n按下 ESC 鍵解除暫停。";

// On the first frame State is 0, so the note is shown and State becomes 10. On the next frame the
// clock is paused and the screen closed.
void PauseRun(engine::cTASK*) {
  cGameEndScreen* screen = gEndScreen.get();
  if (!screen) return;
  if (screen->State == 0) {
    // Converted once; characters Big5 cannot hold become "?".
    static const std::string note =
        platform::ConvertTextLossy(kPauseNote, platform::Encoding::kUtf8, platform::Encoding::kBig5, "?");
    ShowMessageBox(gShareBank, note.c_str(), 0);
    screen->State = kPauseNoteShown;
    return;
  }
  if (gGameWorld) gGameWorld->PauseClock(1);
  // Closed at once: a paused game runs no further frame that would close it.
  cGameEndScreen::Delete();
}

void EndScreenClose(engine::cTASK*) {
  gEndScreen.reset();
}

void TooltipClose(engine::cTASK*) {
  gTooltipTask = nullptr;
}

}  // namespace

sMissionProgress gMissionProgress;

// The first set is always moved, then the second, the same order for loading and saving. For
// options below version 1100 the second set is left untouched.
void SerializeMissionProgress(sMissionProgress* progress, int32_t optionsVersion) {
  for (int32_t& flag : progress->FirstSet) engine::SaveLoadInt(&flag);
  if (optionsVersion < 1100) return;
  for (int32_t& flag : progress->SecondSet) engine::SaveLoadInt(&flag);
}

// The mission table comes with the single-player screens.
void LoadMissionTable() {}
void FreeMissionTable() {}

// Returns 1 only when every flag of the second set is nonzero.
int ExpansionMissionsAllCleared() {
  for (int32_t flag : gMissionProgress.SecondSet) {
    if (!flag) return 0;
  }
  return 1;
}

// Returns the open title if there is one; the bank argument is unused.
cZandorTitle* cZandorTitle::New(engine::cBANKREAD**) {
  if (gTitle) return gTitle.get();
  if (!engine::gTaskListObj) return nullptr;
  engine::cTASK* task = engine::gTaskListObj->NewTask(0, nullptr, &TitleRun, &TitleClose, nullptr, nullptr);
  if (!task) return nullptr;
  gTitle = std::make_unique<cZandorTitle>();
  gTitle->Task = task;
  if (engine::cLAYER* layer = task->NewLayer()) layer->SetBox(0, 0, 640, 480, kBoxFill, kTitleColour);
  ShellLog("title opened");
  return gTitle.get();
}

cZandorTitle* cZandorTitle::Current() {
  return gTitle.get();
}

// The note stays owned by the unique_ptr until its task exists. If no task is made, the note is
// freed and null returned; otherwise ownership passes to the task. The frame is only logged, and
// keepOpen is ignored.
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

// A second call while a screen is open returns that screen and ignores the new mode. Only the
// pause mode gets a task; other modes just record their values.
cGameEndScreen* cGameEndScreen::New(int mode, int argument) {
  if (gEndScreen) return gEndScreen.get();
  gEndScreen = std::make_unique<cGameEndScreen>();
  gEndScreen->Mode = mode;
  gEndScreen->Argument = argument;
  ShellLog("end screen %d %d", mode, argument);
  if (mode == cGameEndScreen::kModePause && engine::gTaskListObj) {
    gEndScreen->Task = engine::gTaskListObj->NewTask(engine::kTaskModal | engine::kTaskTopmost, nullptr,
                                                     &PauseRun, &EndScreenClose, nullptr, nullptr);
  }
  return gEndScreen.get();
}

cGameEndScreen* cGameEndScreen::Current() {
  return gEndScreen.get();
}

void cGameEndScreen::Delete() {
  if (gEndScreen && gEndScreen->Task) {
    // Run and Close are cleared before the reset. The task's later close then cannot reset
    // gEndScreen, which may by then hold a newer screen.
    gEndScreen->Task->Run = nullptr;
    gEndScreen->Task->Close = nullptr;
    gEndScreen->Task->Flags |= engine::kTaskDeleteWhenDone;
  }
  gEndScreen.reset();
}

// Makes at most one watcher at a time. TooltipClose clears the pointer, so a later call can make
// another.
void CreateTooltipWatcher() {
  if (gTooltipTask || !engine::gTaskListObj) return;
  gTooltipTask = engine::gTaskListObj->NewTask(engine::kTaskNoInput | engine::kTaskHidden, nullptr,
                                               &engine::NullCallback, &TooltipClose, nullptr, nullptr);
}

// Leaves the title and the tooltip task as they are.
void ResetFrontServices() {
  gEndScreen.reset();
  gMissionProgress = {};
}

}  // namespace client
