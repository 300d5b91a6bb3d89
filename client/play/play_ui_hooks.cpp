// The play tick's entries filled by later parts.
#include "client/play/play_ui_hooks.h"

namespace client {

sPlayUiHooks gPlayUiHooks;

// Each pair gives an entry's name and whether it is filled, in the struct's member order. A new
// member needs a new pair here and a larger array size, both here and in the header.
std::array<sHookEntry, 9> HookEntries(const sPlayUiHooks& hooks) {
  return {{{"AuctionEvent", hooks.AuctionEvent != nullptr},
           {"KickVoteEvent", hooks.KickVoteEvent != nullptr},
           {"OpenTargetPicker", hooks.OpenTargetPicker != nullptr},
           {"PromptAuctionCardBid", hooks.PromptAuctionCardBid != nullptr},
           {"OpenHud", hooks.OpenHud != nullptr},
           {"HideHudPanels", hooks.HideHudPanels != nullptr},
           {"CommandPanelOpen", hooks.CommandPanelOpen != nullptr},
           {"CommandPanelTask", hooks.CommandPanelTask != nullptr},
           {"ResetCommandPanel", hooks.ResetCommandPanel != nullptr}}};
}

}  // namespace client
