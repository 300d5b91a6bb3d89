// The play interface's entries in the hooks of the folders below.
#include "client/play/play_hooks.h"

#include "client/net/game_core_hooks.h"
#include "client/play/game_start_task.h"

namespace client {

void InstallPlayHooks() {
  gGameCoreHooks.EnterGameStart = &EnterGameStart;
}

}  // namespace client
