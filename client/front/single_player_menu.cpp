// The single-player menu's stand-in.
#include "client/front/single_player_menu.h"

#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/front/title_screen.h"
#include "client/net/local_game_start.h"

namespace client {

void OpenSinglePlayerMenu(int32_t resume) {
  ShellLog("single-player menu (stand-in), resume %d", resume);
  if (resume == kResumeAfterLogIn) {
    StartLocalGame(&gLoginBank, kStandInCustomMap, gLocalPlayerName);
  } else {
    cZandorTitle::New(&gLoginBank);
  }
}

}  // namespace client
