// The play interface's entries in the hooks of the folders below.
#include "client/play/play_hooks.h"

#include "client/net/game_core_hooks.h"
#include "client/play/board_task.h"
#include "client/play/game_start_task.h"
#include "client/players/player_hooks.h"
#include "client/ui/ui_hooks.h"

namespace client {

void InstallPlayHooks() {
  gGameCoreHooks.EnterGameStart = &EnterGameStart;
  gPlayerHooks.ScrollBoardView = &ScrollBoardView;
}

}  // namespace client
