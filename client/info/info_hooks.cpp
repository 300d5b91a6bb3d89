// The folder's entries in the hooks below and its reset.
#include "client/info/info_hooks.h"

#include "client/info/board_info_text.h"
#include "client/info/game_statistics.h"
#include "client/info/info_pages.h"
#include "client/info/info_window.h"
#include "client/info/notice_panel.h"
#include "client/info/player_results.h"
#include "client/info/stock_quote_board.h"
#include "client/info/wallpaper.h"
#include "client/net/game_action_hooks.h"
#include "client/play/board_frame_hooks.h"
#include "client/players/player_hooks.h"
#include "client/stock/stock_hooks.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/ui_hooks.h"

namespace client {

// Points the player, game-action, board-frame, stock and UI hooks at this folder's functions;
// AddNoticeLine serves both the game action's notice line and the player's posted notice, so both
// reach the same notice panel.
void InstallInfoHooks() {
  gPlayerHooks.AddPlayerResult = &AddPlayerResult;
  gPlayerHooks.HasWinningResult = &HasWinningResult;
  gGameActionHooks.NoticeLine = &AddNoticeLine;
  gPlayerHooks.PostNotice = &AddNoticeLine;
  gBoardFrameHooks.ShowBoardInfoText = &ShowBoardInfoText;
  gBoardFrameHooks.ExportWallpaper = &ExportWallpaper;
  gStockHooks.ShowNews = &ShowInfoNews;
  gUiHooks.AssetsPageRowAtPointer = &AssetsPageRowAtPointer;
  gUiHooks.StockPageRowAtPointer = &StockPageRowAtPointer;
  gUiHooks.StockBoardTotalAtPointer = &StockBoardTotalAtPointer;
  gUiHooks.RankingRowAtPointer = &RankingRowAtPointer;
}

// Closes the quote board and the notice panel only through the tasks they hold, and only when
// those tasks exist, so calling this with neither open does nothing beyond closing the information
// windows.
void CloseInfoPanels() {
  CloseInfoWindows();
  if (gStockQuoteBoard && gStockQuoteBoard->Task) CloseScreenTask(gStockQuoteBoard->Task);
  if (gNoticePanelTask) CloseScreenTask(gNoticePanelTask);
}

// Only clears the folder's global pointers and counters back to their start. It closes no task and
// deletes no object here, so the objects behind these pointers are left to the task list.
void ResetInfoState() {
  ResetInfoWindows();
  gNoticePanel = nullptr;
  gNoticePanelTask = nullptr;
  gStockQuoteBoard = nullptr;
  gGameStatistics = nullptr;
  gGameStatisticsTask = nullptr;
  ClearPlayerResults();
  ResetBoardInfoText();
  ResetWallpaperCounter();
}

}  // namespace client
