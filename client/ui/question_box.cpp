// The question box.
#include "client/ui/question_box.h"

#include <cstdint>
#include <new>

#include "client/core/sound_bank.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

constexpr const char* kClassName = "cQuestionBox";
// Frame 0 of this entry is the background. Frames 1 and 2 are the OK button and frames 3 and 4 are
// Cancel.
constexpr uint32_t kEntry = 3;
constexpr int32_t kTextX = 175, kTextY = 104, kWrapWidth = 290;

cQuestionBox* gQuestionBox = nullptr;
engine::cTASK* gQuestionBoxTask = nullptr;

// The normal frame fills the first two button states and the pressed frame the third.
void AddButton(engine::cTASK* task, uint32_t id, uint32_t normal, uint32_t pressed) {
  engine::cPICLINK* list = gQuestionBox->Pictures;
  if (engine::cLAYER* layer = task->NewLayer())
    layer->SetButton(id, ListFrame(list, normal), ListFrame(list, normal), ListFrame(list, pressed));
}

void QuestionCreate(engine::cTASK* task) {
  cQuestionBox* box = gQuestionBox;
  box->Pictures = FetchPictureList(box->Bank, kEntry);
  // The style stays in the box so that it lives as long as the rendered text.
  InitTextStyle(&box->Style, 16, 16, 0x080808, 0x080808, 2, 2, 0, 0);
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(ListFrame(box->Pictures, 0));
  AddButton(task, kQuestionOkId, 1, 2);
  AddButton(task, kQuestionCancelId, 3, 4);
  if (engine::cLAYER* text = task->NewLayer()) {
    box->TextPicture = RenderText(box->Text, &box->Style, text, kWrapWidth, kFrontTextFlags);
    text->X = kTextX;
    text->Y = kTextY;
  }
}

// The answer rides in the task's owner word until the close callback hands it over.
void Answer(engine::cTASK* task, intptr_t answer) {
  // For example, OK stores 1 here. QuestionClose reads it back into gQuestionAnswer before the box
  // is deleted.
  task->Owner = reinterpret_cast<void*>(answer);
  DeleteScreen(kClassName, task);
  PlaySound(kClickSound);
}

void QuestionRun(engine::cTASK* task) {
  // OK is tested first. The Cancel button and the task's own cancel event both answer 0.
  if ((task->Events & engine::kTaskClick) && task->ClickId == kQuestionOkId) {
    Answer(task, 1);
  } else if (((task->Events & engine::kTaskClick) && task->ClickId == kQuestionCancelId) ||
             (task->Events & engine::kTaskCancel)) {
    Answer(task, 0);
  }
}

void QuestionClose(engine::cTASK* task) {
  // A task closed without Answer still has the null owner it was made with, which reads as 0
  // (cancelled).
  gQuestionAnswer = static_cast<int32_t>(reinterpret_cast<intptr_t>(task->Owner));
  delete gQuestionBox;
}

}  // namespace

cQuestionBox::~cQuestionBox() {
  FreeTextPicture(&TextPicture);
  FreePictureList(&Pictures);
  gQuestionBox = nullptr;
  gQuestionBoxTask = nullptr;
  // Pairs with the increment in ShowQuestionBox.
  --gOpenDialogCount;
}

cQuestionBox* ShowQuestionBox(engine::cBANKREAD* bank, const char* text) {
  // The open box is returned as it is. Its question is not replaced and gQuestionAnswer is not
  // reset.
  if (gQuestionBox) {
    TraceNew(kClassName, true);
    return gQuestionBox;
  }
  if (!engine::gTaskListObj) return nullptr;
  auto* box = new (std::nothrow) cQuestionBox;
  TraceNew(kClassName, false);
  if (!box) return nullptr;
  ++gOpenDialogCount;
  // The answer is -1 while the box is open. Callers wait until it becomes 1 or 0.
  gQuestionAnswer = -1;
  box->Bank = bank;
  // The question is copied into the box and cut to fit 256 bytes, so the caller's string need not
  // outlive this call.
  CopyCutText(box->Text, sizeof box->Text, text);
  gQuestionBox = box;
  gQuestionBoxTask = engine::gTaskListObj->NewTask(kPopupTaskFlags, &QuestionCreate, &QuestionRun,
                                                   &QuestionClose, nullptr, nullptr);
  // Deleting the box undoes the count and the globals.
  if (!gQuestionBoxTask) {
    delete box;
    return nullptr;
  }
  return box;
}

cQuestionBox* CurrentQuestionBox() {
  return gQuestionBox;
}

engine::cTASK* QuestionBoxTask() {
  return gQuestionBoxTask;
}

}  // namespace client
