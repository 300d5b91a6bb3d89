// The lottery dialog: one ticket number of 36 for the lottery's next draw.
#include <array>
#include <new>

#include "client/core/big5_texts.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/event_dialogs.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/net/game_action_sends.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/players/money_text.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/display/text_style.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

// Bank entry 16 holds all of this dialog's pictures. Number n shows frame n + 2 when sold and n +
// 38 when open. The marker is frame 76 and the close button uses frames 74 and 75.
constexpr uint32_t kEntry = 16;
// The number buttons take ids 7550 to 7585, one per number.
constexpr uint32_t kTitleId = 7590, kNumberIds = 7550, kMarkerId = 7626, kCloseId = 7586;
constexpr int kNumbers = 36;
constexpr int32_t kPlaceX = 162, kPlaceY = 115;
constexpr int32_t kMarkerFrame = 76, kLampFrame = 1;
// The prize box is in coordinates relative to the dialog's position. LotteryPrizeAtPointer uses
// it.
constexpr int32_t kPrizeBoxLeft = 42, kPrizeBoxRight = 179, kPrizeBoxTop = 26, kPrizeBoxBottom = 43;
// A ticket needs more cash than this in rule mode 0 and in rule mode 1.
constexpr int32_t kTicketCash[2] = {1000, 5000};

struct sLotteryDialog {
  engine::sTextStyle Style{};
  sBlink Blink;
  std::array<engine::cLAYER*, kNumbers> Numbers{};
  engine::cLAYER* Marker = nullptr;
  engine::cLAYER* Prize = nullptr;
  cMoneyText PrizeText{0, 1};
  // Buy sets TicketBought, which keeps RefreshLotteryNumbers from turning the numbers back into
  // buttons.
  int32_t TicketBought = 0;
};

constexpr const char* kClassName = "cLotteryDialog";
sLotteryDialog* gLotteryDialog = nullptr;
// The task is kept separately because RefreshLotteryNumbers and LotteryPrizeAtPointer are called
// from outside the run callback.
engine::cTASK* gLotteryTask = nullptr;

const char* NoCashText() {
  static const char* const kUtf8[] = {"您的金錢不足，無法購買樂透獎券！"};
  static const cBig5Texts<1> texts(kUtf8);
  return texts[0];
}

void LotteryCreate(engine::cTASK* task) {
  sLotteryDialog& dialog = *gLotteryDialog;
  gLotteryTask = task;
  PlaceDialogTask(kPlaceX, kPlaceY, task);
  InitPlainTextStyle(&dialog.Style, 16, 16, 0xFFFFFF);
  AddDragBar(task, gInterfaceBank, kEntry, kTitleId, 0);
  dialog.Prize = task->NewLayer();
  if (dialog.Prize) dialog.Prize->NormalStyle = &dialog.Style;
  for (int n = 0; n < kNumbers; ++n) {
    engine::cLAYER* layer = task->NewLayer();
    if (layer) {
      // The numbers lie on a 6 by 6 grid of 30-pixel cells. Number 14 sits at ((14 % 6) * 30, (14
      // / 6) * 30) = (60, 60).
      layer->X = (n % 6) * 30;
      layer->Y = (n / 6) * 30;
    }
    // The layers are created without pictures. RefreshLotteryNumbers turns them into buttons.
    dialog.Numbers[static_cast<size_t>(n)] = layer;
  }
  dialog.Marker =
      AddButton(task, gInterfaceBank, kEntry, kMarkerId, kMarkerFrame, kMarkerFrame, kMarkerFrame);
  if (dialog.Marker) dialog.Marker->Show(false);
  // The blinking lamp reuses the title id with frame 1.
  dialog.Blink.Lamp = AddButton(task, gInterfaceBank, kEntry, kTitleId, kLampFrame, kLampFrame, kLampFrame);
  AddButton(task, gInterfaceBank, kEntry, kCloseId, 74, 74, 75);
  dialog.Blink.Start(DialogClock());
  // Hidden until the server's answer tells which numbers are sold.
  task->Flags |= engine::kTaskHidden;
  // RefreshLotteryNumbers is what clears the hidden flag.
  if (gGameWorld) RequestLotteryState(gGameWorld->LocalSeat);
}

void Buy(sLotteryDialog& dialog, engine::cTASK* task, int32_t number) {
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  if (!local) return;
  // A rule mode other than 1 uses the mode-0 threshold.
  const int32_t needed = kTicketCash[gGameWorld->RuleMode == 1 ? 1 : 0];
  // Cash must strictly exceed the threshold. Exactly 1000 in rule mode 0 is refused with a note.
  if (local->Block.Cash <= needed) {
    ShowPopupNote(gShareBank, NoCashText(), 1, 0);
    PlayClick();
    return;
  }
  if (engine::cLAYER* layer = dialog.Numbers[static_cast<size_t>(number)]) {
    // The chosen number is shown as sold with control id 0.
    void* sold = DialogPicture(task, gInterfaceBank, kEntry, number + 2);
    layer->SetButton(0, sold, sold, sold);
  }
  for (engine::cLAYER* layer : dialog.Numbers) {
    // Zeroing every id keeps later hovers and presses from matching the number range.
    if (layer) layer->ControlId = 0;
  }
  dialog.TicketBought = 1;
  if (dialog.Marker) dialog.Marker->Show(false);
  SendBuyLotteryTicket(number, gGameWorld->LocalSeat);
  CloseDialog(task);
}

void LotteryRun(engine::cTASK* task) {
  sLotteryDialog& dialog = *gLotteryDialog;
  dialog.Blink.Step(DialogClock());
  if (gGameWorld && dialog.Prize) {
    // The prize pool is reformatted and drawn every frame.
    dialog.PrizeText.SetValue(static_cast<uint32_t>(gGameWorld->LotteryPool));
    dialog.Prize->SetText(74, 27, dialog.PrizeText.GetText());
  }
  const uint32_t hover = task->HoverId;
  // A frame with a hover event over a number returns here, before presses and the close check are
  // looked at.
  if ((task->Events & engine::kTaskHover) && hover >= kNumberIds && hover < kNumberIds + kNumbers) {
    const auto n = static_cast<int32_t>(hover - kNumberIds);
    if (dialog.Marker) {
      // The marker uses the same grid formula as the numbers.
      dialog.Marker->X = (n % 6) * 30;
      dialog.Marker->Y = (n / 6) * 30;
      dialog.Marker->Show(true);
    }
    return;
  }
  const uint32_t press = task->PressId;
  if ((task->Events & engine::kTaskPress) && press >= kNumberIds && press < kNumberIds + kNumbers)
    return Buy(dialog, task, static_cast<int32_t>(press - kNumberIds));
  // The dialog closes by button, by cancel, or by the space key.
  if (Clicked(task, kCloseId) || Cancelled(task) || TakeKey(kScanSpace)) CloseDialog(task);
}

void LotteryClose(engine::cTASK*) {
  TraceDelete(kClassName, true);
  delete gLotteryDialog;
  gLotteryDialog = nullptr;
  gLotteryTask = nullptr;
  --gOpenDialogCount;
  EndEventDialog(true);
}

}  // namespace

void OpenLotteryDialog() {
  static constexpr sDialogClass kClass{kClassName, &LotteryCreate, &LotteryRun, &LotteryClose};
  OpenDialogOnce(gLotteryDialog, kClass);
}

void RefreshLotteryNumbers() {
  if (!gLotteryDialog || !gLotteryTask || !gGameWorld) return;
  sLotteryDialog& dialog = *gLotteryDialog;
  engine::cTASK* task = gLotteryTask;
  if (!dialog.TicketBought) {
    for (int n = 0; n < kNumbers; ++n) {
      engine::cLAYER* layer = dialog.Numbers[static_cast<size_t>(n)];
      if (!layer) continue;
      void* sold = DialogPicture(task, gInterfaceBank, kEntry, n + 2);
      if (gGameWorld->Lottery.Sold[static_cast<size_t>(n)]) {
        // Sold numbers carry the title id, which lies outside the number range, so pressing them
        // buys nothing.
        layer->SetButton(kTitleId, sold, sold, sold);
      } else {
        void* open = DialogPicture(task, gInterfaceBank, kEntry, n + 38);
        // Open numbers show the open picture normally and on hover, and the sold picture while
        // pressed. Their ids are kNumberIds + n.
        layer->SetButton(kNumberIds + n, open, open, sold);
      }
    }
  }
  // The dialog is unhidden on every refresh, including after a purchase.
  task->Flags &= ~engine::kTaskHidden;
}

int32_t LotteryPrizeAtPointer() {
  if (!gLotteryTask || !engine::gMouseObj) return -1;
  const int32_t x = engine::gMouseObj->x - *gLotteryTask->XPointer;
  const int32_t y = engine::gMouseObj->y - *gLotteryTask->YPointer;
  // The pointer is made relative to the dialog's position. The function returns 0 inside the prize
  // box and -1 elsewhere or when the dialog is closed.
  const bool inside = x >= kPrizeBoxLeft && x < kPrizeBoxRight && y >= kPrizeBoxTop && y < kPrizeBoxBottom;
  return inside ? 0 : -1;
}

engine::cTASK* LotteryDialogTask() {
  return gLotteryTask;
}

}  // namespace client
