// The entries of the function menu, the chat panel, the help viewer and the player detail in the interface
// bank, and of the gift menu and gift dialog in the calculator bank.
#pragma once

#include <cstdint>

#include "client/core/portrait_pictures.h"

namespace client {

namespace hud_panel_pictures {

inline constexpr uint32_t kFunctionMenuEntry = 5, kChatPanelEntry = 7, kHelpViewerEntry = 44;
inline constexpr uint32_t kPlayerDetailEntry = 10, kPlayerMarksEntry = 11;
inline constexpr uint32_t kGiftMenuEntry = 8, kGiftDialogEntry = 9;
// The players' colour badges: the stock market bank's portraits.
inline constexpr uint32_t kBadgeEntry = portrait_pictures::kEntry;
// The chat panel's recipient toggles by colour, from this frame: selected, not selected.
inline constexpr uint32_t kChatToggleBase = 18;

}  // namespace hud_panel_pictures

}  // namespace client
