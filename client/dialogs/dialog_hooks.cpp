// The dialogs' hook entries.
#include "client/dialogs/dialog_hooks.h"

#include <array>

#include "client/dialogs/bank_dialog.h"
#include "client/dialogs/build_dialog.h"
#include "client/dialogs/event_dialogs.h"
#include "client/dialogs/shop_dialog.h"
#include "client/net/game_action_hooks.h"
#include "client/play/play_dialogs.h"
#include "client/players/player_hooks.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/ui_hooks.h"

namespace client {

namespace {

// The tasks of the dialogs that answer a board event, null for those closed.
std::array<engine::cTASK*, 10> EventDialogTasks() {
  return {
      CurrentBuildDialog() ? CurrentBuildDialog()->Task : nullptr,
      LotteryDialogTask(),
      MagicHouseDialogTask(),
      JailDialogTask(),
      HospitalDialogTask(),
      PointsRollDialogTask(),
      InsuranceDialogTask(),
      RandomInsuranceDialogTask(),
      BankDialogTask(),
      CurrentShopDialog() ? CurrentShopDialog()->Task : nullptr,
  };
}

}  // namespace

void CloseEventDialogs() {
  for (engine::cTASK* task : EventDialogTasks()) CloseScreenTask(task);
  CloseAllPlayDialogs();
}

bool EventDialogOpen() {
  for (engine::cTASK* task : EventDialogTasks()) {
    if (task) return true;
  }
  return false;
}

void InstallDialogHooks() {
  gPlayerHooks.OpenPointsRoll = &OpenPointsRollDialog;
  gPlayerHooks.CloseDialogs = &CloseEventDialogs;
  gGameActionHooks.LotteryNumbers = &RefreshLotteryNumbers;
  gUiHooks.LotteryPrizeAtPointer = &LotteryPrizeAtPointer;
}

}  // namespace client
