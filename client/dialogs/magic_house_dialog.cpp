// The magic-house dialog: what befalls a kind of person drawn at random.
#include <new>

#include "client/core/big5_texts.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/event_dialogs.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/net/game_action_sends.h"
#include "client/ui/dialog_counts.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "engine/display/mouse.h"
#include "engine/display/text_style.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

// Bank entry 17 holds this dialog's pictures. Choice i uses frame 2 + 2i normally and on hover,
// and 3 + 2i while pressed.
constexpr uint32_t kEntry = 17;
constexpr uint32_t kTitleId = 7640, kChoiceIds = 7600, kCloseId = 7610;
constexpr int kChoices = 3;
constexpr int32_t kPersons = 10;
constexpr int32_t kPlaceX = 170, kPlaceY = 115;

// The first ten texts are the kinds of person, indexed by Person. The last three are the choice
// captions.
constexpr const char* kUtf8Texts[] = {
    "最近的人",   "現金最多的人", "現金最少的人", "神明附身的人",   "有車的人",  "步行的人",  "最惡毒的人",
    "最善良的人", "等級最高的人", "等級最低的人", "抽一卡片或道具", "轉向     ", "坐牢     ",
};
// The captions start right after the ten kinds of person, at index 10.
constexpr size_t kCaptionTexts = 10;

const char* Text(size_t index) {
  static const cBig5Texts<std::size(kUtf8Texts)> texts(kUtf8Texts);
  return texts[index];
}

struct sMagicHouseDialog {
  engine::sTextStyle Style{};
  engine::sTextStyle HoverStyle{};
  // The person is drawn from 0 to 9 when the dialog is created and is sent with the answer.
  int32_t Person = 0;
  // Selection is -1 until an arrow key moves it.
  int32_t Selection = -1;
  sBlink Blink;
};

constexpr const char* kClassName = "cMagicHouseDialog";
sMagicHouseDialog* gMagicHouse = nullptr;
engine::cTASK* gMagicHouseTask = nullptr;

void MagicHouseCreate(engine::cTASK* task) {
  sMagicHouseDialog& dialog = *gMagicHouse;
  gMagicHouseTask = task;
  PlaceDialogTask(kPlaceX, kPlaceY, task);
  InitPlainTextStyle(&dialog.Style, 12, 12, 0x080808);
  InitTwoColourTextStyle(&dialog.HoverStyle, 12, 12, 0x080808, 0xFFFFFF, 0);
  AddDragBar(task, gInterfaceBank, kEntry, kTitleId, 0);
  dialog.Person = static_cast<int32_t>(engine::RandomBelow(kPersons));
  if (engine::cLAYER* person = task->NewLayer()) {
    person->NormalStyle = &dialog.Style;
    person->SetText(160, 61, Text(static_cast<size_t>(dialog.Person)));
  }
  for (int i = 0; i < kChoices; ++i) {
    engine::cLAYER* choice =
        AddButton(task, gInterfaceBank, kEntry, kChoiceIds + i, 2 + 2 * i, 2 + 2 * i, 3 + 2 * i);
    if (!choice) continue;
    choice->X = 130;
    // The choice rows stand at y 96, 126 and 156.
    choice->Y = 96 + 30 * i;
    choice->NormalStyle = &dialog.Style;
    choice->HoverStyle = choice->PressedStyle = &dialog.HoverStyle;
    choice->SetCaption(kChoiceIds + i, 30, 6, Text(kCaptionTexts + static_cast<size_t>(i)));
  }
  AddButton(task, gInterfaceBank, kEntry, kCloseId, 8, 8, 9);
  dialog.Blink.Lamp = AddButton(task, gInterfaceBank, kEntry, kTitleId, 1, 1, 1);
  dialog.Blink.Start(DialogClock());
}

void Answer(engine::cTASK* task, int32_t choice) {
  // The choice index goes out together with the drawn person. The dialog closes even when there is
  // no game world.
  if (gGameWorld) SendMagicHouseChoice(gMagicHouse->Person, choice, gGameWorld->LocalSeat);
  CloseDialog(task);
}

void MoveSelection(engine::cTASK* task, int32_t selection) {
  gMagicHouse->Selection = selection;
  if (engine::gMouseObj)
    engine::gMouseObj->SetPos(*task->XPointer + 256, *task->YPointer + selection * 30 + 108);
}

void MagicHouseRun(engine::cTASK* task) {
  sMagicHouseDialog& dialog = *gMagicHouse;
  dialog.Blink.Step(DialogClock());
  for (int i = 0; i < kChoices; ++i) {
    if (Clicked(task, kChoiceIds + i)) return Answer(task, i);
  }
  if (Clicked(task, kCloseId) || Cancelled(task)) return CloseDialog(task);
  // Space with no selection answers choice 0.
  if (TakeKey(kScanSpace)) return Answer(task, dialog.Selection < 0 ? 0 : dialog.Selection);
  // The arrows wrap. Up from -1 or 0 goes to 2, and down from 2 goes to 0; down from -1 goes to 0.
  if (TakeKey(kScanUp)) return MoveSelection(task, dialog.Selection <= 0 ? 2 : dialog.Selection - 1);
  if (TakeKey(kScanDown)) return MoveSelection(task, dialog.Selection >= 2 ? 0 : dialog.Selection + 1);
}

void MagicHouseClose(engine::cTASK*) {
  TraceDelete(kClassName, true);
  delete gMagicHouse;
  gMagicHouse = nullptr;
  gMagicHouseTask = nullptr;
  --gOpenDialogCount;
  // This ends the event dialog after the state is freed and the count is lowered.
  EndEventDialog(true);
}

}  // namespace

void OpenMagicHouseDialog() {
  static constexpr sDialogClass kClass{kClassName, &MagicHouseCreate, &MagicHouseRun, &MagicHouseClose};
  OpenDialogOnce(gMagicHouse, kClass);
}

engine::cTASK* MagicHouseDialogTask() {
  return gMagicHouseTask;
}

int32_t MagicHousePerson() {
  // Returns -1 while the dialog is closed.
  return gMagicHouse ? gMagicHouse->Person : -1;
}

}  // namespace client
