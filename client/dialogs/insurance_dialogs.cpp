// The insurance dialog (the amount chosen on a scale) and the random insurance dialog (the amount drawn).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "client/core/big5_texts.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/event_dialogs.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/net/game_action_sends.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/layer_words.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/protocol/game_action_codes.h"

namespace client {

namespace {

// Both dialogs stand at this offset from the board screen's position, as applied by
// PlaceDialogTask.
constexpr int32_t kPlaceX = 170, kPlaceY = 140;
// The steps are indexed 0 to 5. InsuranceRun clamps Step into that range, and RandomRun draws a
// step below it.
constexpr int32_t kSteps = 6;
constexpr int32_t kCostUnit = 1500;
constexpr uint32_t kDigitsEntry = 27;
constexpr const char* kCostFormat = "%11d     ";

// The premium grows linearly with the step: (step + 1) * PriceIndex * 1500, computed in 64 bits
// and then narrowed. For example, step 2 with a price index of 2 gives 3 * 2 * 1500 = 9000. With
// no game world the price index counts as 1.
int32_t Cost(int32_t step) {
  const int64_t priceIndex = gGameWorld ? gGameWorld->PriceIndex : 1;
  return static_cast<int32_t>((step + 1) * priceIndex * kCostUnit);
}

void Reply(int32_t cost, int32_t step) {
  // The server gets the step as 1 to 6, not as the 0-based index. Nothing is sent when there is no
  // game world.
  if (gGameWorld) SendInsuranceChoice(cost, step + 1, gGameWorld->LocalSeat);
}

engine::cLAYER* AddCost(engine::cTASK* task, int32_t* cost) {
  // The digits layer is handed the address of the cost, not its value. Neither dialog calls
  // SetDigits again after changing its Cost.
  engine::cLAYER* layer = task->NewLayer();
  if (layer)
    layer->SetDigits(76, 54, 12, DialogPicture(task, gInterfaceBank, kDigitsEntry, -1), cost, kCostFormat);
  return layer;
}

// What the insurance dialog offers, in words beside its scale and its cost: the period the chosen step
// covers and the premium.
enum : size_t { kPeriodLabel, kPeriodFormat, kPremiumLabel, kOfferTexts };
// These are UTF-8 texts that cBig5Texts converts. Their order must match the enum above, because
// OfferText indexes them by it.
constexpr const char* kUtf8OfferTexts[kOfferTexts] = {
    "保險期",   // the insurance period
    "%d 分鐘",  // %d minutes
    "保費",     // the premium
};
const char* OfferText(size_t text) {
  // The converted table is built once, on the first call.
  static const cBig5Texts<kOfferTexts> texts(kUtf8OfferTexts);
  return texts[text];
}
constexpr int32_t kLabelX = 4, kPeriodY = 36, kPeriodX = 150, kPremiumY = 56;
constexpr uint32_t kOfferColour = 0x080808;

// The insurance dialog.
struct sInsurance {
  // InitScrollRange binds this range to Step, so dragging the thumb writes Step directly.
  engine::sScrollRange Range{};
  int32_t Step = 0;
  int32_t Cost = 0;
  engine::sTextStyle OfferStyle{};
  engine::cLAYER* Period = nullptr;
  // Holds the last period text shown. ShowPeriod compares against it so that SetText runs only
  // when the text changes. The Period layer is given this buffer.
  char PeriodText[32] = {};
  engine::cTASK* Task = nullptr;
};
constexpr const char* kInsuranceName = "cInsuranceDialog";
sInsurance* gInsurance = nullptr;

constexpr uint32_t kInsuranceEntry = 21;
constexpr uint32_t kTitleId = 7840, kThumbId = 7810, kOkId = 7800;

// The period the chosen step covers, in minutes.
void ShowPeriod(sInsurance& dialog) {
  // The step index counts one kInsuranceStepMs more than its number: index 0 covers one step and
  // index 5 covers six. The total is converted to whole minutes.
  if (!dialog.Period) return;
  const auto minutes = static_cast<int32_t>((dialog.Step + 1) * localserver::kInsuranceStepMs / 60000);
  char text[sizeof dialog.PeriodText];
  std::snprintf(text, sizeof text, OfferText(kPeriodFormat), minutes);
  if (std::strcmp(text, dialog.PeriodText) == 0) return;
  // snprintf has already terminated text, so copying the full buffer carries the terminator along.
  std::memcpy(dialog.PeriodText, text, sizeof text);
  dialog.Period->SetText(kPeriodX, kPeriodY, dialog.PeriodText);
}

void InsuranceCreate(engine::cTASK* task) {
  // gInsurance must already hold the dialog's state when the task is created, because it is
  // dereferenced without a check.
  sInsurance& dialog = *gInsurance;
  dialog.Task = task;
  PlaceDialogTask(kPlaceX, kPlaceY, task);
  // The scale runs from 0 to kSteps - 1 and writes into dialog.Step.
  InitScrollRange(&dialog.Range, 0, kSteps - 1, 1, 1, 0, 90, 0, 0, &dialog.Step);
  AddDragBar(task, gInterfaceBank, kInsuranceEntry, kTitleId, 0);
  if (engine::cLAYER* thumb = task->NewLayer()) {
    void* picture = DialogPicture(task, gInterfaceBank, kInsuranceEntry, 3);
    thumb->SetScrollThumb(kThumbId, &dialog.Range, picture, picture, picture);
  }
  AddButton(task, gInterfaceBank, kInsuranceEntry, kOkId, 1, 1, 2);
  // The cost is set before the digits layer is added, so the first frame already shows step 0's
  // premium.
  dialog.Cost = Cost(dialog.Step);
  AddCost(task, &dialog.Cost);
  InitPlainTextStyle(&dialog.OfferStyle, 12, 12, kOfferColour);
  const auto text = [&](int32_t x, int32_t y, const char* shown) {
    engine::cLAYER* layer = task->NewLayer();
    if (!layer) return layer;
    layer->SetText(x, y, shown);
    layer->NormalStyle = &dialog.OfferStyle;
    return layer;
  };
  text(kLabelX, kPeriodY, OfferText(kPeriodLabel));
  text(kLabelX, kPremiumY, OfferText(kPremiumLabel));
  // The period layer starts empty, and ShowPeriod fills it at once.
  dialog.Period = text(kPeriodX, kPeriodY, "");
  ShowPeriod(dialog);
}

void InsuranceRun(engine::cTASK* task) {
  sInsurance& dialog = *gInsurance;
  // Step can be written by the scroll bar and, through InsuranceStepWord, from outside. It is
  // clamped before it is priced.
  if (dialog.Step < 0) dialog.Step = 0;
  if (dialog.Step >= kSteps) dialog.Step = kSteps - 1;
  dialog.Cost = Cost(dialog.Step);
  ShowPeriod(dialog);
  // No cancel: the player always buys one of the steps.
  if (Clicked(task, kOkId)) {
    Reply(dialog.Cost, dialog.Step);
    return CloseDialog(task);
  }
  if (TakeKey(kScanSpace)) {
    Reply(dialog.Cost, dialog.Step);
    CloseDialog(task, false);
  }
}

void InsuranceClose(engine::cTASK*) {
  // This undoes the work of opening the dialog. It frees the state, balances the count that
  // PlaceDialogTask raised, and ends the event dialog.
  TraceDelete(kInsuranceName, true);
  delete gInsurance;
  gInsurance = nullptr;
  --gOpenDialogCount;
  EndEventDialog(true);
}

// The random insurance dialog: three animations, then the step drawn.
struct sRandomInsurance {
  engine::cLAYER* Animation = nullptr;
  // Step is -1 until the draw in state 15 picks a step.
  int32_t Step = -1;
  int32_t Cost = 0;
  // Frames counts the frames since the current animation went still. Waited resets it.
  int32_t Frames = 0;
  // The stages run 0, 5, 10, 15, then 20. In stage 20 the result is shown and the dialog waits for
  // a click or key.
  int32_t State = 0;
  engine::cTASK* Task = nullptr;
};
constexpr const char* kRandomName = "cRandomInsuranceDialog";
sRandomInsurance* gRandomInsurance = nullptr;

constexpr uint32_t kRandomStartEntry = 22, kResultEntry = 26;
constexpr uint32_t kRandomId = 7850;

void RandomCreate(engine::cTASK* task) {
  sRandomInsurance& dialog = *gRandomInsurance;
  dialog.Task = task;
  PlaceDialogTask(kPlaceX, kPlaceY, task);
  AddButton(task, gInterfaceBank, kRandomStartEntry, kRandomId, 0, 0, 0);
  AddCost(task, &dialog.Cost);
  // The animation layer stays empty until RandomRun's first stage gives it a picture.
  dialog.Animation = task->NewLayer();
}

void ShowAnimation(sRandomInsurance& dialog, uint32_t entry, int32_t frame) {
  if (!dialog.Animation) return;
  void* picture = DialogPicture(dialog.Task, gInterfaceBank, entry, frame);
  dialog.Animation->SetButton(kRandomId, picture, picture, picture);
}

// An animation has played once its layer went still; the next stage waits the given frames beyond.
bool Waited(sRandomInsurance& dialog, int32_t frames) {
  // A missing layer or content also counts as ended, so the sequence cannot stall on it. With
  // frames = 4, the calls after the end return false, false, false, then true.
  const bool ended =
      !dialog.Animation || !dialog.Animation->Content || (dialog.Animation->State & engine::kLayerDone);
  if (!ended) return false;
  if (++dialog.Frames < frames) return false;
  dialog.Frames = 0;
  return true;
}

void RandomRun(engine::cTASK* task) {
  sRandomInsurance& dialog = *gRandomInsurance;
  switch (dialog.State) {
    case 0:
      // Stage 0 starts the first animation at once. Later stages each wait for the previous
      // animation to end.
      ShowAnimation(dialog, 23, -1);
      dialog.State = 5;
      return;
    case 5:
      if (Waited(dialog, 4)) {
        ShowAnimation(dialog, 24, -1);
        dialog.State = 10;
      }
      return;
    case 10:
      if (Waited(dialog, 6)) {
        ShowAnimation(dialog, 25, -1);
        dialog.State = 15;
      }
      return;
    case 15:
      if (Waited(dialog, 4)) {
        // The drawn step 0 to 5 is priced and shown as that frame of the result picture. Stage 20
        // marks the draw as done.
        dialog.Step = static_cast<int32_t>(engine::RandomBelow(kSteps));
        dialog.Cost = Cost(dialog.Step);
        ShowAnimation(dialog, kResultEntry, dialog.Step);
        dialog.State = 20;
      }
      return;
    default:
      // Only after the draw does any left press or any key answer and close.
      if (PollMouseClick() == kLeftPressed || engine::gFrameKey) {
        Reply(dialog.Cost, dialog.Step);
        CloseDialog(task, false);
      }
  }
}

void RandomClose(engine::cTASK*) {
  TraceDelete(kRandomName, true);
  delete gRandomInsurance;
  gRandomInsurance = nullptr;
  --gOpenDialogCount;
  EndEventDialog(true);
}

}  // namespace

void OpenInsuranceDialog() {
  static constexpr sDialogClass kClass{kInsuranceName, &InsuranceCreate, &InsuranceRun, &InsuranceClose};
  // OpenDialogOnce is given the state pointer, and the dialog is opened only when none is open.
  OpenDialogOnce(gInsurance, kClass);
}

void OpenRandomInsuranceDialog() {
  static constexpr sDialogClass kClass{kRandomName, &RandomCreate, &RandomRun, &RandomClose};
  OpenDialogOnce(gRandomInsurance, kClass);
}

void AnswerInsuranceDialog() {
  if (!gInsurance) return;
  // Answers for the player with the current step, clamped without closing the dialog. For example,
  // a Step of 9 is answered as step 5 at 6 * PriceIndex * 1500.
  const int32_t step = std::clamp(gInsurance->Step, 0, kSteps - 1);
  Reply(Cost(step), step);
}

void AnswerRandomInsuranceDialog() {
  // The drawn amount once the draw is done; before it nothing was offered.
  if (gRandomInsurance && gRandomInsurance->State == 20)
    Reply(gRandomInsurance->Cost, gRandomInsurance->Step);
}

engine::cTASK* InsuranceDialogTask() {
  return gInsurance ? gInsurance->Task : nullptr;
}

engine::cTASK* RandomInsuranceDialogTask() {
  return gRandomInsurance ? gRandomInsurance->Task : nullptr;
}

int32_t* InsuranceStepWord() {
  // The address is null while the dialog is closed. Values written through it are clamped on the
  // next run.
  return gInsurance ? &gInsurance->Step : nullptr;
}

}  // namespace client
