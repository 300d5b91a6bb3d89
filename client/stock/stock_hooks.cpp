// The stock market's entries, and its own in the game core's hooks.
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

std::array<sHookEntry, 3> HookEntries(const sStockHooks& hooks) {
  return {{{"CloseTradeWindows", hooks.CloseTradeWindows != nullptr},
           {"RedrawStockWindows", hooks.RedrawStockWindows != nullptr},
           {"ShowNews", hooks.ShowNews != nullptr}}};
}

namespace {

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

}  // namespace

void InstallStockHooks() {
  gGameCoreHooks.StockNews = &HandleMarketNewsMessage;
  gStockHooks.CloseTradeWindows = &CloseTradeWindows;
  gStockHooks.RedrawStockWindows = &RedrawStockWindows;
}

void ResetStockWindows() {
  ResetShareTrade();
  ResetStockMarketWindow();
  ResetStockListDialog();
  ResetStockPanel();
  ResetStockList();
}

}  // namespace client
