// The message box.
#include "client/ui/message_box.h"

#include <new>
#include <string>
#include <utility>

#include "client/core/shell_log.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "engine/display/mouse.h"
#include "engine/display/text_style.h"
#include "engine/input/keyboard.h"
#include "engine/pictures/pic_data.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

constexpr const char* kClassName = "cMessageBox";
constexpr uint32_t kEntry = 0;
// The wrap width is narrower than the 240-wide area, so a wrapped text normally leaves a margin on
// each side.
constexpr int32_t kWrapWidth = 200;
// The area the text is centred in.
constexpr int32_t kAreaX = 220, kAreaY = 70, kAreaWidth = 240, kAreaHeight = 120;

// There is only one box. It is set before NewTask so that MessageBoxCreate, whose task has no
// owner, can find it. The destructor clears it.
cMessageBox* gMessageBox = nullptr;
engine::cTASK* gMessageBoxTask = nullptr;

// Halves and rounds toward minus infinity. For example, 5 gives 2 and -5 gives -((1+5)/2) = -3. So
// a text wider than the area still centres: a width of 250 gives 240-250 = -10, then -5, so X =
// 215.
int32_t FloorHalf(int32_t value) {
  return value >= 0 ? value / 2 : -((1 - value) / 2);
}

// Before the create callback has made TextLayer, this only stores the text and flag.
// MessageBoxCreate calls it again to render. When a shown box gets new text, the old picture is
// freed before the new one is rendered.
void ShowText(cMessageBox* box, std::string text, int32_t keepOpen) {
  box->KeepOpen = keepOpen;
  box->Text = std::move(text);
  FreeTextPicture(&box->TextPicture);
  engine::sTextStyle style{};
  InitTextStyle(&style, 16, 16, 0x080808, 0, 0, 6, 0, 0);
  if (box->TextLayer) {
    box->TextPicture = RenderText(box->Text.c_str(), &style, box->TextLayer, kWrapWidth, kFrontTextFlags);
    const int32_t width = box->TextPicture ? static_cast<int32_t>(box->TextPicture->Width) : 0;
    const int32_t height = box->TextPicture ? static_cast<int32_t>(box->TextPicture->Height) : 0;
    box->TextLayer->X = kAreaX + FloorHalf(kAreaWidth - width);
    box->TextLayer->Y = kAreaY + FloorHalf(kAreaHeight - height);
  }
}

void MessageBoxCreate(engine::cTASK* task) {
  cMessageBox* box = gMessageBox;
  box->Pictures = FetchPictureList(box->Bank, kEntry);
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(ListFrame(box->Pictures, 0));
  box->TextLayer = task->NewLayer();
  ShowText(box, box->Text, box->KeepOpen);
}

// The click is polled every frame, before the keep-open check, whatever KeepOpen is. Any click,
// right or left, or any frame key closes a box that is not kept open.
void MessageBoxRun(engine::cTASK* task) {
  const int32_t click = PollMouseClick();
  if (gMessageBox->KeepOpen) return;
  if (click != kLeftPressed && click != kRightPressed && engine::gFrameKey == 0) return;
  // Clears the keyboard so the key that closed the box is not also read by the game.
  if (engine::gKeyboardObj) engine::gKeyboardObj->ClearKeys();
  DeleteScreen(kClassName, task);
}

// Deleting the box runs the destructor, which clears both globals and gives back the dialog count.
void MessageBoxClose(engine::cTASK*) {
  delete gMessageBox;
}

}  // namespace

cMessageBox::~cMessageBox() {
  FreeTextPicture(&TextPicture);
  FreePictureList(&Pictures);
  gMessageBox = nullptr;
  gMessageBoxTask = nullptr;
  // Pairs with the increment in ShowMessageBox, including the path where NewTask fails.
  --gOpenDialogCount;
}

cMessageBox* ShowMessageBox(engine::cBANKREAD* bank, const char* text, int32_t keepOpen) {
  ShellLog("message box %d: %s", keepOpen, text ? text : "");
  // A box already open is reused: its text and flag are replaced and no count is added.
  if (gMessageBox) {
    ShowText(gMessageBox, text ? text : "", keepOpen);
    return gMessageBox;
  }
  if (!engine::gTaskListObj) return nullptr;
  auto* box = new (std::nothrow) cMessageBox;
  TraceNew(kClassName, false);
  if (!box) return nullptr;
  ++gOpenDialogCount;
  box->Bank = bank;
  box->Text = text ? text : "";
  box->KeepOpen = keepOpen;
  gMessageBox = box;
  gMessageBoxTask = engine::gTaskListObj->NewTask(kPopupTaskFlags, &MessageBoxCreate, &MessageBoxRun,
                                                  &MessageBoxClose, nullptr, nullptr);
  // If there is no task, deleting the box undoes the count and the globals through the destructor.
  if (!gMessageBoxTask) {
    delete box;
    return nullptr;
  }
  return box;
}

void CloseMessageBox() {
  if (gMessageBox) DeleteScreen(kClassName, gMessageBoxTask);
}

cMessageBox* CurrentMessageBox() {
  return gMessageBox;
}

engine::cTASK* MessageBoxTask() {
  return gMessageBoxTask;
}

bool WaitBrokenOff() {
  // This reads the held button state, not a click, so it stays true on every frame the button is
  // down.
  const bool rightHeld = engine::gMouseObj && (engine::gMouseObj->buttons & engine::kMouseRightButton);
  return rightHeld || engine::gFrameKey == engine::kKeyEscape;
}

}  // namespace client
