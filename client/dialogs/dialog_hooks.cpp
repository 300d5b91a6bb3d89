// The dialogs' hook entries.
#include "client/dialogs/dialog_hooks.h"

#include "client/dialogs/build_dialog.h"
#include "client/dialogs/event_dialogs.h"
#include "client/net/game_action_hooks.h"
#include "client/play/play_dialogs.h"
#include "client/players/player_hooks.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/ui_hooks.h"

namespace client {

void CloseEventDialogs() {
  engine::cTASK* const tasks[] = {
      CurrentBuildDialog() ? CurrentBuildDialog()->Task : nullptr,
      LotteryDialogTask(),
      MagicHouseDialogTask(),
      JailDialogTask(),
      HospitalDialogTask(),
      PointsRollDialogTask(),
      InsuranceDialogTask(),
      RandomInsuranceDialogTask(),
  };
  for (engine::cTASK* task : tasks) CloseScreenTask(task);
  CloseAllPlayDialogs();
}

void InstallDialogHooks() {
  gPlayerHooks.OpenPointsRoll = &OpenPointsRollDialog;
  gPlayerHooks.CloseDialogs = &CloseEventDialogs;
  gGameActionHooks.LotteryNumbers = &RefreshLotteryNumbers;
  gUiHooks.LotteryPrizeAtPointer = &LotteryPrizeAtPointer;
}

}  // namespace client
