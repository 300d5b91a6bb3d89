// The entries of the interface services that the game's panels fill.
#include "client/ui/ui_hooks.h"

namespace client {

sUiHooks gUiHooks;

std::array<sHookEntry, 15> HookEntries(const sUiHooks& hooks) {
  return {{{"CloseAllGamePanels", hooks.CloseAllGamePanels != nullptr},
           {"SaveHudLayout", hooks.SaveHudLayout != nullptr},
           {"OpenGameStatistics", hooks.OpenGameStatistics != nullptr},
           {"CloseTargetPicker", hooks.CloseTargetPicker != nullptr},
           {"PlayDialogTooltip", hooks.PlayDialogTooltip != nullptr},
           {"StatusBarHitTest", hooks.StatusBarHitTest != nullptr},
           {"AssetsPageRowAtPointer", hooks.AssetsPageRowAtPointer != nullptr},
           {"StockPageRowAtPointer", hooks.StockPageRowAtPointer != nullptr},
           {"StockBoardTotalAtPointer", hooks.StockBoardTotalAtPointer != nullptr},
           {"PlayerDetailRowAtPointer", hooks.PlayerDetailRowAtPointer != nullptr},
           {"RankingRowAtPointer", hooks.RankingRowAtPointer != nullptr},
           {"LotteryPrizeAtPointer", hooks.LotteryPrizeAtPointer != nullptr},
           {"SeatPlayerName", hooks.SeatPlayerName != nullptr},
           {"InitPlainTextStyle", hooks.InitPlainTextStyle != nullptr},
           {"MoveControlTo", hooks.MoveControlTo != nullptr}}};
}

}  // namespace client
