// The board effects' entries in the hooks of the folders below.
#include "client/effects/effect_hooks.h"

#include "client/effects/board_effects.h"
#include "client/effects/item_results.h"
#include "client/net/game_action_hooks.h"
#include "client/world/world_hooks.h"

namespace client {

void InstallEffectHooks() {
  gGameActionHooks.ItemResult = &OnItemResult;
  gWorldHooks.ClearBoardEffects = &ClearBoardEffects;
}

}  // namespace client
