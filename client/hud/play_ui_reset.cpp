// The play interface's reset at a game's end.
#include "client/hud/play_ui_reset.h"

#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_ui_state.h"
#include "client/info/player_results.h"
#include "client/play/stock_phase.h"
#include "client/stock/announced_lots.h"
#include "client/world/game_world.h"

namespace client {

// Dialogs close first; the world may be absent here, so its kick votes and event queue are only
// cleared when it exists, while every other reset runs regardless.
void ResetPlayUi() {
  CloseAllPlayDialogs();
  ClearPlayerResults();
  if (gGameWorld) {
    gGameWorld->KickVotes.clear();
    gGameWorld->GameEvents.Clear();
  }
  gStockPhase = 0;
  gStockPhaseHold = 0;
  gPlayUiState = {};
  ResetAnnouncedLots();
}

}  // namespace client
