// The stock market's entries, and its own in the game core's hooks.
#include "client/stock/stock_hooks.h"

#include "client/net/game_core_hooks.h"
#include "client/stock/stock_market_model.h"

namespace client {

sStockHooks gStockHooks;

std::array<sHookEntry, 3> HookEntries(const sStockHooks& hooks) {
  return {{{"CloseTradeWindows", hooks.CloseTradeWindows != nullptr},
           {"RedrawStockWindows", hooks.RedrawStockWindows != nullptr},
           {"ShowNews", hooks.ShowNews != nullptr}}};
}

void InstallStockHooks() {
  gGameCoreHooks.StockNews = &HandleMarketNewsMessage;
}

}  // namespace client
