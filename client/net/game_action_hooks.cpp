// The game actions' entries filled by later parts.
#include "client/net/game_action_hooks.h"

namespace client {

sGameActionHooks gGameActionHooks;

std::array<sHookEntry, 5> HookEntries(const sGameActionHooks& hooks) {
  return {{{"ItemResult", hooks.ItemResult != nullptr},
           {"SavedGame", hooks.SavedGame != nullptr},
           {"LotteryNumbers", hooks.LotteryNumbers != nullptr},
           {"ChatLine", hooks.ChatLine != nullptr},
           {"NoticeLine", hooks.NoticeLine != nullptr}}};
}

}  // namespace client
