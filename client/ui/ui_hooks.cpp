// The entries of the interface services that the game's panels fill.
#include "client/ui/ui_hooks.h"

namespace client {

// Every entry starts null until a panel assigns it, so a caller must check an entry before calling
// it.
sUiHooks gUiHooks;

// Each entry's name with whether it is set, in the order of the struct's fields; a field added to
// sUiHooks needs a row here and a larger array.
std::array<sHookEntry, 10> HookEntries(const sUiHooks& hooks) {
  return {{{"CloseTargetPicker", hooks.CloseTargetPicker != nullptr},
           {"PlayDialogTooltip", hooks.PlayDialogTooltip != nullptr},
           {"StatusBarHitTest", hooks.StatusBarHitTest != nullptr},
           {"AssetsPageRowAtPointer", hooks.AssetsPageRowAtPointer != nullptr},
           {"StockPageRowAtPointer", hooks.StockPageRowAtPointer != nullptr},
           {"StockBoardTotalAtPointer", hooks.StockBoardTotalAtPointer != nullptr},
           {"PlayerDetailRowAtPointer", hooks.PlayerDetailRowAtPointer != nullptr},
           {"RankingRowAtPointer", hooks.RankingRowAtPointer != nullptr},
           {"LotteryPrizeAtPointer", hooks.LotteryPrizeAtPointer != nullptr},
           {"SeatPlayerName", hooks.SeatPlayerName != nullptr}}};
}

}  // namespace client
