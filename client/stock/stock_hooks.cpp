// The stock market's entries, its own in the game core's hooks, and the stock windows' closing and redrawing.
#include "client/stock/stock_hooks.h"

#include "client/net/game_core_hooks.h"
#include "client/stock/share_trade.h"
#include "client/stock/stock_list.h"
#include "client/stock/stock_list_dialog.h"
#include "client/stock/stock_market_model.h"
#include "client/stock/stock_market_window.h"
#include "client/stock/stock_panel.h"

namespace client {

sStockHooks gStockHooks;

std::array<sHookEntry, 1> HookEntries(const sStockHooks& hooks) {
  return {{{"ShowNews", hooks.ShowNews != nullptr}}};
}

// A suspended company or a closed market: the server takes no trade of it, so a trade still waiting for
// its answer gets none either.
void CloseTradeWindows(int32_t company) {
  CloseShareTrade(company);
  CloseStockMarketWindow(company);
  ShareTradeAnswered();
}

void RedrawStockWindows(int32_t company) {
  if (cStockPanel* panel = CurrentStockPanel()) {
    RebuildStockList();
    panel->UpdateScrollRange();
  }
  if (cStockListDialog* list = CurrentStockListDialog()) list->UpdateScrollRange();
  RedrawStockMarketWindow(company);
}

void InstallStockHooks() {
  gGameCoreHooks.StockNews = &HandleMarketNewsMessage;
}

void ResetStockWindows() {
  ResetShareTrade();
  ResetStockMarketWindow();
  ResetStockListDialog();
  ResetStockPanel();
  ResetStockList();
}

}  // namespace client
