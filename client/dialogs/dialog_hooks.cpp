// The dialogs' hook entries.
#include "client/dialogs/dialog_hooks.h"

#include <array>

#include "client/dialogs/bank_dialog.h"
#include "client/dialogs/build_dialog.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/event_dialogs.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/dialogs/shop_dialog.h"
#include "client/net/game_action_hooks.h"
#include "client/players/player_hooks.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/ui_hooks.h"
#include "client/world/character_events.h"
#include "engine/tasks/task.h"
#include "localserver/protocol/board_order_codes.h"

namespace client {

namespace {

// A dialog that answers a board event: its task (null while closed) and, for one without a cancel, the reply
// it sends as it stands when the game closes it.
struct sEventDialog {
  engine::cTASK* Task;
  void (*AnswerOnClose)();
};

// The dialogs that answer a board event (the bank with its number pad).
std::array<sEventDialog, 10> EventDialogs() {
  return {{
      {CurrentBuildDialog() ? CurrentBuildDialog()->Task : nullptr, nullptr},
      {LotteryDialogTask(), nullptr},
      {MagicHouseDialogTask(), nullptr},
      {JailDialogTask(), nullptr},
      {HospitalDialogTask(), nullptr},
      {InsuranceDialogTask(), &AnswerInsuranceDialog},
      {RandomInsuranceDialogTask(), &AnswerRandomInsuranceDialog},
      {NumberPadTask(), nullptr},
      {BankDialogTask(), nullptr},
      {CurrentShopDialog() ? CurrentShopDialog()->Task : nullptr, nullptr},
  }};
}

// The local player's event dialog of the node's kind; true while an event dialog is open afterwards.
bool OpenLocalEventDialog(const sCharacterEvent& node) {
  switch (node.Kind) {
    case localserver::kOrderOffer:
      OpenBuildDialog(node.C);
      break;
    case localserver::kOrderInsurancePrompt:
      OpenInsuranceDialog();
      break;
    case localserver::kOrderBankPrompt:
      OpenBankDialog();
      break;
    case localserver::kOrderShopPrompt:
      OpenShopDialog();
      break;
    case localserver::kOrderMagicHousePrompt:
      OpenMagicHouseDialog();
      break;
    case localserver::kOrderLotteryPrompt:
      OpenLotteryDialog();
      break;
    case localserver::kOrderJailPrompt:
      OpenJailDialog();
      break;
    case localserver::kOrderHospitalPrompt:
      OpenHospitalDialog();
      break;
    default:
      // 28 and 34 open nothing.
      break;
  }
  return EventDialogOpen();
}

// The local player's dialogs and the play dialogs.
void CloseLocalDialogs() {
  CloseLocalEventDialogs();
  CloseAllPlayDialogs();
}

}  // namespace

void CloseLocalEventDialogs() {
  for (const sEventDialog& dialog : EventDialogs()) {
    // One already closing has answered, or was cancelled or closed without an answer: it sends nothing more.
    if (!DialogStillOpen(dialog.Task)) continue;
    if (dialog.AnswerOnClose) dialog.AnswerOnClose();
    CloseScreenTask(dialog.Task);
  }
}

void EndLocalEventDialogs() {
  for (const sEventDialog& dialog : EventDialogs()) CloseScreenTask(dialog.Task);
}

void HideLocalEventDialogs(bool hidden) {
  for (const sEventDialog& dialog : EventDialogs()) {
    engine::cTASK* task = dialog.Task;
    if (!task) continue;
    if (hidden) {
      task->Flags |= engine::kTaskHidden;
    } else {
      task->Flags &= ~engine::kTaskHidden;
    }
  }
}

bool EventDialogOpen() {
  for (const sEventDialog& dialog : EventDialogs()) {
    if (dialog.Task) return true;
  }
  return false;
}

void InstallDialogHooks() {
  gPlayerHooks.OpenPointsRoll = &OpenPointsRollDialog;
  gPlayerHooks.CloseDialogs = &CloseLocalDialogs;
  gPlayerHooks.OpenEventDialog = &OpenLocalEventDialog;
  gGameActionHooks.LotteryNumbers = &RefreshLotteryNumbers;
  gUiHooks.LotteryPrizeAtPointer = &LotteryPrizeAtPointer;
}

}  // namespace client
