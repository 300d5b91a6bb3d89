// The build dialog.
#include "client/dialogs/build_dialog.h"

#include <new>

#include "client/board/lot.h"
#include "client/core/big5_texts.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/net/game_action_sends.h"
#include "client/net/player_command.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

// Entry in gExternBank holding the title bar and the three choice buttons; choice i draws frame
// kBaseFrames[i] when plain and kBaseFrames[i] + 1 when selected or pressed.
constexpr uint32_t kDialogEntry = 2;
// Each character has its own OK and Cancel pair in gInterfaceBank, two entries apart: character 3
// uses entries 77 and 78.
constexpr uint32_t kOkEntry = 71, kCancelEntry = 72;
// Base frames of choices 0, 1 and 2, in that order.
constexpr int32_t kBaseFrames[cBuildDialog::kChoices] = {5, 3, 1};
constexpr int32_t kPlaceX = 252, kPlaceY = 175;
using localserver::kCommandAmusementPark;
using localserver::kCommandBuild;
using localserver::kCommandChainStore;
using localserver::kCommandHouse;
// Kind 3 buys a built lot without an owner at its land price.
constexpr int32_t kKindLandOnly = 3;

constexpr const char* kClassName = "cBuildDialog";
// State of the one open build dialog, set by OpenDialogOnce and deleted in BuildClose; the task
// callbacks dereference it unchecked, so they rely on it being set while the task lives.
cBuildDialog* gBuildDialog = nullptr;

cPLAYER* Local() {
  return gGameWorld ? gGameWorld->LocalPlayer : nullptr;
}

// The message is converted once into a static table, so the returned pointer stays valid for the
// popup.
const char* NoCashText() {
  static const char* const kUtf8[] = {"您的資金不足，無法加蓋房屋"};
  static const cBig5Texts<1> texts(kUtf8);
  return texts[0];
}

// Maps the selected slot's kind to a command and to the CostValues slot checked against cash. No
// selection closes without the click sound. A kind with no command closes silently, sending
// nothing and showing no note.
void Confirm(cBuildDialog& dialog, engine::cTASK* task) {
  const int32_t choice = dialog.Selection;
  if (choice < 0) {
    CloseDialog(task, false);
    return;
  }
  const cBUILDIN* lot = LotAt(dialog.Lot);
  uint8_t command = 0;
  int32_t costOf = choice;
  // Kinds come from Refresh: 0 and 4 build or add a house, 1 and 5 a chain store, 2 and 6 an
  // amusement park, 3 the land-only purchase.
  switch (dialog.Kinds[static_cast<size_t>(choice)]) {
    case 0:
      command = kCommandBuild;
      costOf = 0;
      break;
    case 4:
      command = kCommandHouse;
      costOf = 0;
      break;
    case 1:
    case 5:
      command = kCommandChainStore;
      costOf = 1;
      break;
    case 2:
    case 6:
      command = kCommandAmusementPark;
      costOf = 2;
      break;
    // Land-only follows the lot's current building, and Refresh stores its cost in that same slot,
    // so costOf finds it.
    case kKindLandOnly:
      if (!lot) break;
      if (lot->Level == cBUILDIN::kChainStore) {
        command = kCommandChainStore;
        costOf = 1;
      } else if (lot->Level == cBUILDIN::kAmusementPark) {
        command = kCommandAmusementPark;
        costOf = 2;
      } else {
        command = kCommandHouse;
        costOf = 0;
      }
      break;
    default:
      break;
  }
  const cPLAYER* local = Local();
  // Cash must exceed the cost strictly: cash 5000 against a cost of 5000 shows the no-cash note
  // and sends nothing.
  if (command && local && local->Block.Cash > dialog.CostValues[static_cast<size_t>(costOf)]) {
    SendPlayerCommand(0, static_cast<uint8_t>(local->Seat + 10), command, 255, 255, 255);
  } else if (command) {
    ShowPopupNote(gShareBank, NoCashText(), 0, 0);
  }
  // Dropped so that the double click that confirmed here does not count for the next dialog's
  // first click.
  ForgetDoubleClick();
  CloseDialog(task);
}

// Up (-1) or Down (+1) to the next offered choice, wrapping, at most three steps.
void StepSelection(cBuildDialog& dialog, int32_t direction) {
  // From no selection the first step lands on 2 for Up or 0 for Down. With selection 0 and only
  // slot 2 offered, Down tries 1, then 2, and selects it. If nothing is offered, the selection is
  // left as it was.
  int32_t choice = dialog.Selection;
  for (int i = 0; i < cBuildDialog::kChoices; ++i) {
    if (choice < 0) {
      choice = direction < 0 ? 2 : 0;
    } else {
      // Adding kChoices keeps the sum non-negative before the modulo: (0 - 1 + 3) % 3 = 2.
      choice = (choice + direction + cBuildDialog::kChoices) % cBuildDialog::kChoices;
    }
    if (dialog.Offered[static_cast<size_t>(choice)]) {
      dialog.Select(choice);
      return;
    }
  }
}

// Task is stored before any Select, because Select does nothing without it. Choice buttons sit 20
// px apart from y = 30, and Refresh(1) runs last, once every layer exists.
void BuildCreate(engine::cTASK* task) {
  cBuildDialog& dialog = *gBuildDialog;
  dialog.Task = task;
  PlaceDialogTask(kPlaceX, kPlaceY, task);
  InitPlainTextStyle(&dialog.Style, 15, 15, 0x080808);
  const cPLAYER* local = Local();
  // Picks the per-character OK and Cancel art; character 0's art is used without a local player.
  const int32_t character = local ? local->Block.CharacterIndex : 0;
  if (engine::cLAYER* title = AddDragBar(task, gExternBank, kDialogEntry, cBuildDialog::kTitleId, 0)) {
    title->NormalStyle = &dialog.Style;
    if (const cBUILDIN* lot = LotAt(dialog.Lot)) title->SetCaption(cBuildDialog::kTitleId, 32, 10, lot->Name);
  }
  for (int i = 0; i < cBuildDialog::kChoices; ++i) {
    const int32_t base = kBaseFrames[i];
    engine::cLAYER* layer =
        AddButton(task, gExternBank, kDialogEntry, cBuildDialog::kChoiceIds + i, base, base, base + 1);
    if (layer) {
      layer->NormalStyle = layer->HoverStyle = layer->PressedStyle = &dialog.Style;
      layer->X = 16;
      layer->Y = 30 + 20 * i;
    }
    // Stored even when null; Select skips null layers.
    dialog.ChoiceLayers[static_cast<size_t>(i)] = layer;
  }
  if (engine::cLAYER* ok =
          AddButton(task, gInterfaceBank, kOkEntry + 2 * character, cBuildDialog::kOkId, 0, 0, 1)) {
    ok->X = 54;
    ok->Y = 93;
  }
  if (engine::cLAYER* cancel =
          AddButton(task, gInterfaceBank, kCancelEntry + 2 * character, cBuildDialog::kCancelId, 0, 0, 1)) {
    cancel->X = 128;
    cancel->Y = 93;
  }
  dialog.Refresh(1);
}

// Refreshes every frame without resetting the selection, so the costs and the offered slots follow
// the lot and prices. Only one input is handled per frame: confirm keys, then close keys, then
// arrows, then clicks.
void BuildRun(engine::cTASK* task) {
  cBuildDialog& dialog = *gBuildDialog;
  dialog.Refresh(0);
  // Read every frame before any click is handled, so that a released button clears the report.
  const bool doubleClick = DoubleClickReported();
  if (TakeKey(kScanEnter) || TakeKey(kScanSpace) || TakeKey(kScanY)) {
    PlayClick();
    return Confirm(dialog, task);
  }
  if (TakeKey(kScanEscape) || TakeKey(kScanN)) return CloseDialog(task);
  if (TakeKey(kScanUp)) {
    PlayClick();
    return StepSelection(dialog, -1);
  }
  if (TakeKey(kScanDown)) {
    PlayClick();
    return StepSelection(dialog, +1);
  }
  for (int i = 0; i < cBuildDialog::kChoices; ++i) {
    if (!Clicked(task, cBuildDialog::kChoiceIds + i)) continue;
    dialog.Select(i);
    PlayClick();
    // A double click on a choice confirms it at once.
    if (doubleClick) Confirm(dialog, task);
    return;
  }
  if (Clicked(task, cBuildDialog::kOkId)) return Confirm(dialog, task);
  if (Clicked(task, cBuildDialog::kCancelId) || Cancelled(task)) return CloseDialog(task);
}

// Clearing the global lets OpenBuildDialog open again. The event ends without the decision flag.
void BuildClose(engine::cTASK*) {
  TraceDelete(kClassName, true);
  delete gBuildDialog;
  gBuildDialog = nullptr;
  --gOpenDialogCount;
  EndEventDialog(false);
}

}  // namespace

// Redraws every choice button. The selected one shows its highlighted frame as normal and hover,
// the pressed frame is always base + 1, the cost text sits at (58, 3), and a slot not offered is
// hidden. Choice -1 highlights none.
void cBuildDialog::Select(int32_t choice) {
  Selection = choice;
  for (int i = 0; i < kChoices; ++i) {
    engine::cLAYER* layer = ChoiceLayers[static_cast<size_t>(i)];
    if (!layer || !Task) continue;
    const int32_t frame = kBaseFrames[i] + (i == choice ? 1 : 0);
    void* picture = DialogPicture(Task, gExternBank, kDialogEntry, frame);
    void* pressed = DialogPicture(Task, gExternBank, kDialogEntry, kBaseFrames[i] + 1);
    layer->SetButton(kChoiceIds + i, picture, picture, pressed);
    layer->SetCaption(kChoiceIds + i, 58, 3, Costs[static_cast<size_t>(i)].GetText());
    layer->Show(Offered[static_cast<size_t>(i)] != 0);
  }
}

// Returns unchanged without the lot, the local player or the world. The lot's owner and level
// decide the three slots, and in the last three level cases preferred stays -1, so Refresh(1)
// selects nothing.
void cBuildDialog::Refresh(int select) {
  const cBUILDIN* lot = LotAt(Lot);
  const cPLAYER* local = Local();
  if (!lot || !local || !gGameWorld) return;
  PriceIndex = gGameWorld->PriceIndex;
  struct sChoice {
    int64_t Cost;
    int32_t Kind;
  };
  const sChoice none{0, -1};
  std::array<sChoice, kChoices> choices{none, none, none};
  int32_t preferred = -1;
  const uint32_t level = lot->Level;
  // Price of this lot for the given kind, as the local player's LotPrice reckons it.
  const auto price = [&](int32_t kind) { return local->LotPrice(*lot, kind); };
  if (lot->Owner < 0 && level >= 1) {
    // A built lot without an owner: only its own building, at the land price.
    const int32_t choice = level == cBUILDIN::kChainStore ? 1 : level == cBUILDIN::kAmusementPark ? 2 : 0;
    choices[static_cast<size_t>(choice)] = {price(kKindLandOnly), kKindLandOnly};
    preferred = choice;
  } else if (level == 0) {
    choices = {sChoice{price(0), 0}, sChoice{price(1), 1}, sChoice{price(2), 2}};
    preferred = 0;
  } else if (level <= 7) {
    // Slot 0 keeps kind 0 (the build command) but is priced as kind 4.
    choices = {sChoice{price(4), 0}, sChoice{price(5), 5}, sChoice{price(6), 6}};
    preferred = 0;
  } else if (level == cBUILDIN::kMaxFloors) {
    choices = {none, sChoice{price(5), 5}, sChoice{price(6), 6}};
  } else if (level == cBUILDIN::kChainStore) {
    choices = {sChoice{price(4), 4}, none, sChoice{price(6), 6}};
  } else {
    choices = {sChoice{price(4), 4}, sChoice{price(5), 5}, none};
  }
  for (int i = 0; i < kChoices; ++i) {
    const auto index = static_cast<size_t>(i);
    Kinds[index] = choices[index].Kind;
    Offered[index] = choices[index].Kind >= 0 ? 1 : 0;
    CostValues[index] = choices[index].Cost;
    Costs[index].SetValue(choices[index].Cost);
  }
  // Drops a selection whose slot is no longer offered, so Select does not highlight a hidden
  // button.
  if (Selection >= 0 && !Offered[static_cast<size_t>(Selection)]) Selection = -1;
  Select(select ? preferred : Selection);
}

void OpenBuildDialog(int32_t lot) {
  static constexpr sDialogClass kClass{kClassName, &BuildCreate, &BuildRun, &BuildClose};
  // Lot is set before the task is registered, because BuildCreate runs at once and reads it.
  OpenDialogOnce(gBuildDialog, kClass, [lot](cBuildDialog& dialog) { dialog.Lot = lot; });
}

cBuildDialog* CurrentBuildDialog() {
  return gBuildDialog;
}

}  // namespace client
