// Popup notes and the note box.
#include "client/ui/popup_note.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "engine/display/text_style.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/key_numbers.h"

namespace client {
namespace {

constexpr const char* kNoteBoxClass = "cNoteBox";
// The text sits at a fixed offset inside the note's background and wraps at 137 pixels.
constexpr int32_t kTextX = 263, kTextY = 96, kWrapWidth = 137;
// Key numbers of the keyboard's key state released when a note closes.
constexpr uint32_t kReleasedKeys[] = {platform::kKeyEscape, platform::kKeyEnter, platform::kKeySpace};

// Only one note box exists at a time. ShowNoteBox ignores new calls while this is set.
cNoteBox* gNoteBox = nullptr;
engine::cTASK* gNoteBoxTask = nullptr;
// The shared text of ShowPopupNoteF.
char gNoteText[256];

// The note's text in 12 x 12 characters at its place inside the note.
engine::cPICDATA* DrawNoteText(engine::cLAYER* layer, const char* text) {
  // Without a layer there is nothing to draw on, so the note simply has no text picture.
  if (!layer) return nullptr;
  engine::sTextStyle style{};
  InitTextStyle(&style, 12, 12, 0x080808, 0, 0, 6, 0, 0);
  engine::cPICDATA* picture = RenderText(text ? text : "", &style, layer, kWrapWidth, kFrontTextFlags);
  layer->X = kTextX;
  layer->Y = kTextY;
  return picture;
}

// A click or key this frame closes a note not kept open.
bool ClickOrKey() {
  const int32_t click = PollMouseClick();
  return click == kLeftPressed || click == kRightPressed || engine::gFrameKey != 0;
}

void NoteCreate(engine::cTASK* task) {
  // The note arrives as the task owner given to NewTask.
  auto* note = static_cast<cPopupNote*>(task->Owner);
  note->Task = task;
  note->Pictures = FetchPictureList(note->Bank, kNoteEntry);
  if (engine::cLAYER* background = task->NewLayer())
    background->SetPicture(ListFrame(note->Pictures, note->Frame));
  note->TextLayer = task->NewLayer();
  note->TextPicture = DrawNoteText(note->TextLayer, note->Text.c_str());
  // The count already includes this note, so the index is at least 0. For example, with three open
  // notes the index is (3-1) % 9 = 2, giving (-200, 0) from the board. The tenth note wraps back
  // to index 0.
  const sNotePlace& place = kNoteCascade[(gPopupNoteCount - 1) % kNoteCascadePlaces];
  task->X = place.X;
  task->Y = place.Y;
  // Places are relative to the board task, so notes follow the board wherever it was dragged.
  if (gBoardTask) {
    task->X += gBoardTask->X;
    task->Y += gBoardTask->Y;
  }
  // The note holds the input: wherever the board was dragged, it stays in view.
  KeepOnScreen(task);
}

void NoteRun(engine::cTASK* task) {
  // A note kept open ignores clicks and keys; only its task being closed elsewhere removes it.
  if (!ClickOrKey() || static_cast<cPopupNote*>(task->Owner)->KeepOpen) return;
  if (engine::cKEYBOARD* keyboard = engine::gKeyboardObj) {
    // Escape, Enter and Space are marked released so that a key still held after closing one note
    // does not act again at once.
    for (uint32_t key : kReleasedKeys) keyboard->KeyState[key] = 0;
    keyboard->ClearKeys();
  }
  CloseScreenTask(task);
}

// The destructor takes back this note's share of both the note count and the dialog count.
void NoteClose(engine::cTASK* task) {
  delete static_cast<cPopupNote*>(task->Owner);
}

void NoteBoxCreate(engine::cTASK* task) {
  cNoteBox* box = gNoteBox;
  box->Pictures = FetchPictureList(box->Bank, kNoteEntry);
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(ListFrame(box->Pictures, 0));
  box->TextLayer = task->NewLayer();
  // Text is the caller's pointer. It is rendered once here and then cleared, so nothing reads it
  // after the show call.
  box->TextPicture = DrawNoteText(box->TextLayer, box->Text);
  box->Text = nullptr;
  task->X = box->X;
  task->Y = box->Y;
}

void NoteBoxRun(engine::cTASK* task) {
  if (!ClickOrKey() || gNoteBox->KeepOpen) return;
  if (engine::gKeyboardObj) engine::gKeyboardObj->ClearKeys();
  DeleteScreen(kNoteBoxClass, task);
}

void NoteBoxClose(engine::cTASK*) {
  delete gNoteBox;
}

}  // namespace

// Each note adds one to both counts in ShowPopupNote, so its destructor removes one from each.
cPopupNote::~cPopupNote() {
  FreeTextPicture(&TextPicture);
  FreePictureList(&Pictures);
  --gPopupNoteCount;
  --gOpenDialogCount;
}

// Unlike the message box, a new note is made on every call. The counts are raised before NewTask
// so that NoteCreate sees this note in gPopupNoteCount.
cPopupNote* ShowPopupNote(engine::cBANKREAD* bank, const char* text, uint32_t frame, int32_t keepOpen) {
  ShellLog("popup note %u: %s", frame, text ? text : "");
  if (!engine::gTaskListObj) return nullptr;
  auto* note = new (std::nothrow) cPopupNote;
  if (!note) return nullptr;
  ++gPopupNoteCount;
  ++gOpenDialogCount;
  note->Bank = bank;
  note->Text = text ? text : "";
  note->Frame = frame;
  note->KeepOpen = keepOpen;
  // If no task can be made, deleting the note gives the counts back through the destructor.
  if (!engine::gTaskListObj->NewTask(kPopupTaskFlags, &NoteCreate, &NoteRun, &NoteClose, note, nullptr)) {
    delete note;
    return nullptr;
  }
  return note;
}

// A note's task is recognised by its close callback, because other tasks carry other owners.
cPopupNote* PopupNoteOf(engine::cTASK* task) {
  return task && task->Close == &NoteClose ? static_cast<cPopupNote*>(task->Owner) : nullptr;
}

cPopupNote* ShowPopupNoteF(engine::cBANKREAD* bank, uint32_t frame, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // Output longer than 255 bytes is cut. The note copies its text into its own string, so the next
  // call's overwrite of gNoteText does not change an open note.
  std::vsnprintf(gNoteText, sizeof gNoteText, format, arguments);
  va_end(arguments);
  return ShowPopupNote(bank, gNoteText, frame, 0);
}

// The note box never raised gOpenDialogCount, so its destructor does not lower it.
cNoteBox::~cNoteBox() {
  FreeTextPicture(&TextPicture);
  FreePictureList(&Pictures);
  gNoteBox = nullptr;
  gNoteBoxTask = nullptr;
}

void ShowNoteBox(engine::cBANKREAD* bank, const char* text, int32_t keepOpen, int32_t x, int32_t y) {
  if (gNoteBox) {
    // A second request while one is open is only traced; the open box keeps its text and place.
    TraceNew(kNoteBoxClass, true);
    return;
  }
  if (!engine::gTaskListObj) return;
  auto* box = new (std::nothrow) cNoteBox;
  TraceNew(kNoteBoxClass, false);
  if (!box) return;
  box->Bank = bank;
  box->Text = text;
  box->KeepOpen = keepOpen;
  box->X = x;
  box->Y = y;
  gNoteBox = box;
  gNoteBoxTask = engine::gTaskListObj->NewTask(kModalTaskFlags, &NoteBoxCreate, &NoteBoxRun, &NoteBoxClose,
                                               nullptr, nullptr);
  // The destructor clears gNoteBox, so a later call can open a box again.
  if (!gNoteBoxTask) delete box;
}

engine::cTASK* NoteBoxTask() {
  return gNoteBoxTask;
}

}  // namespace client
