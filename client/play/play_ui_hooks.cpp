// The play tick's entries filled by later parts.
#include "client/play/play_ui_hooks.h"

namespace client {

sPlayUiHooks gPlayUiHooks;

std::array<sHookEntry, 14> HookEntries(const sPlayUiHooks& hooks) {
  return {{{"UseSkillSlot", hooks.UseSkillSlot != nullptr},
           {"UseToolSlot", hooks.UseToolSlot != nullptr},
           {"UseCardSlot", hooks.UseCardSlot != nullptr},
           {"ShowPlayMessage", hooks.ShowPlayMessage != nullptr},
           {"AuctionEvent", hooks.AuctionEvent != nullptr},
           {"KickVoteEvent", hooks.KickVoteEvent != nullptr},
           {"OpenTargetPicker", hooks.OpenTargetPicker != nullptr},
           {"PromptAuctionCardBid", hooks.PromptAuctionCardBid != nullptr},
           {"ClearBoardEffects", hooks.ClearBoardEffects != nullptr},
           {"OpenHud", hooks.OpenHud != nullptr},
           {"HideHudPanels", hooks.HideHudPanels != nullptr},
           {"CommandPanelOpen", hooks.CommandPanelOpen != nullptr},
           {"CommandPanelTask", hooks.CommandPanelTask != nullptr},
           {"ResetCommandPanel", hooks.ResetCommandPanel != nullptr}}};
}

}  // namespace client
