// The game core's entries filled by later parts.
#include "client/net/game_core_hooks.h"

#include "client/net/game_action_hooks.h"
#include "client/net/game_actions.h"
#include "client/play/item_results.h"

namespace client {

sGameCoreHooks gGameCoreHooks{};

std::array<sHookEntry, 8> HookEntries(const sGameCoreHooks& hooks) {
  return {{{"StockNews", hooks.StockNews != nullptr},
           {"GameAction", hooks.GameAction != nullptr},
           {"PlayerStat", hooks.PlayerStat != nullptr},
           {"RelayChat", hooks.RelayChat != nullptr},
           {"EnterGameStart", hooks.EnterGameStart != nullptr},
           {"SavedGameLoaded", hooks.SavedGameLoaded != nullptr},
           {"SetPlayerClocks", hooks.SetPlayerClocks != nullptr},
           {"OpenSinglePlayerMenu", hooks.OpenSinglePlayerMenu != nullptr}}};
}

void InstallNetHooks() {
  gGameCoreHooks.GameAction = &OnGameAction;
  gGameCoreHooks.PlayerStat = &OnPlayerStat;
  gGameCoreHooks.RelayChat = &OnRelayChat;
  gGameActionHooks.ItemResult = &OnItemResult;
}

}  // namespace client
