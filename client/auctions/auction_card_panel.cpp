// The card panel in auction mode.
#include "client/auctions/auction_card_panel.h"

#include <new>

#include "client/auctions/auction_slots.h"
#include "client/core/shell_log.h"
#include "client/dialogs/bank_dialog.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/panels/card_panel.h"
#include "client/pickers/pick_cursors.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "engine/tasks/task.h"
#include "localserver/protocol/transaction_codes.h"

namespace client {

namespace {

constexpr const char* kName = "cAuctionCardPanel";
// Index in gPlayDialogTasks where the panel's task is registered and cleared.
constexpr int kPanelSlot = 7;
// The pad's upper limit for a price.
constexpr int32_t kPriceLimit = 999;

}  // namespace

// Panel is the layout; Slot is the chosen slot or -1; the pad writes Price and sets Ready, and
// CancelPrice sets Cancelled.
struct sAuctionCardPanel {
  cCardPanel Panel;
  int32_t Slot = -1;
  int32_t Price = 0;
  int32_t Ready = 0;
  int32_t Cancelled = 0;
};

namespace {

sAuctionCardPanel* gPanel = nullptr;

// A cancel is an answer too.
void CancelPrice() {
  // Setting Ready as well sends Run into Answer, which drops the cancel.
  if (gPanel) gPanel->Cancelled = gPanel->Ready = 1;
}

bool PanelOpen() {
  return gPanel != nullptr;
}

void Create(engine::cTASK* task) {
  gPlayDialogTasks[kPanelSlot] = task;
  // The picker's cursors; the panel is counted once, by its placing.
  PickerBegin();
  --gOpenDialogCount;
  // Dereferences gPanel, so the panel object must exist before its task is created.
  gPanel->Panel.Build(task);
  ShellLog("auction card panel open");
}

// The pad answered: a price puts the slot's card or tool up, unless the slot emptied or no auction slot is
// free (then nothing is sent). True when the panel is to close.
bool Answer(sAuctionCardPanel& panel) {
  // Ready is cleared first so each answer is handled once; a cancel leaves the panel open.
  panel.Ready = 0;
  if (panel.Cancelled) {
    panel.Cancelled = 0;
    return false;
  }
  const int32_t slot = panel.Slot;
  // The slot is taken and reset before the checks, so a refused answer needs a new choice.
  panel.Slot = -1;
  if (cCardPanel::KindOfSlot(slot) < 0 || !LocalAuctionSlotFree()) {
    ShellLog("item auction refused slot %d", slot);
    return false;
  }
  if (slot >= cCardPanel::kToolSlotBase) {
    // Tool slots from kToolSlotBase up are sent as a tool index; with tools at 20-33, slot 23 goes
    // out as tool 3. Card slots go out unchanged.
    SendAuctionAction(localserver::kAuctionTool, panel.Price, slot - cCardPanel::kToolSlotBase);
  } else {
    SendAuctionAction(localserver::kAuctionCard, panel.Price, slot);
  }
  return true;
}

void Run(engine::cTASK* task) {
  sAuctionCardPanel& panel = *gPanel;
  // While an answer is pending, no other input is read.
  if (panel.Ready) {
    if (Answer(panel)) return CloseDialog(task);
    return;
  }
  const int32_t slot = panel.Panel.StepInput();
  if (slot == cCardPanel::kCloseRequest) return CloseDialog(task);
  if (slot >= 0) SelectSlotForAuction(slot);
}

void Destroy(engine::cTASK*) {
  // Unbinds the pad from Price, clears the pick cursor, and ends the picker begun in Create; the
  // open-dialog count is left alone.
  if (gPanel) CloseNumberPad(&gPanel->Price);
  ShowPickCursor(nullptr);
  PickerEnd();
  gPlayDialogTasks[kPanelSlot] = nullptr;
  TraceDelete(kName, gPanel != nullptr);
  ShellLog("auction card panel closed");
  delete gPanel;
  gPanel = nullptr;
}

constexpr sDialogClass kClass{kName, &Create, &Run, &Destroy};

}  // namespace

void OpenAuctionCardPanel() {
  OpenDialogOnce(gPanel, kClass);
}

void CloseAuctionCardPanel() {
  if (gPanel && gPanel->Panel.Task) CloseScreenTask(gPanel->Panel.Task);
}

cCardPanel* AuctionCardPanel() {
  return gPanel ? &gPanel->Panel : nullptr;
}

int32_t AuctionCardPanelSlot() {
  return gPanel ? gPanel->Slot : -1;
}

bool SelectSlotForAuction(int32_t slot) {
  if (!gPanel || cCardPanel::KindOfSlot(slot) < 0) return false;
  gPanel->Slot = slot;
  // Both flags are reset so a stale answer is not acted on; this pad has no read-out callback.
  gPanel->Ready = gPanel->Cancelled = 0;
  return OpenNumberPadFor({&gPanel->Price, &gPanel->Ready, kPadCardEntry, nullptr, &CancelPrice, &PanelOpen},
                          kPriceLimit);
}

void ResetAuctionCardPanel() {
  delete gPanel;
  gPanel = nullptr;
}

}  // namespace client
