// The single-player menu's stand-in.
#include "client/front/single_player_menu.h"

#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/front/title_screen.h"

namespace client {

void OpenSinglePlayerMenu(int32_t resume) {
  ShellLog("single-player menu (stand-in), resume %d", resume);
  cZandorTitle::New(&gLoginBank);
}

}  // namespace client
