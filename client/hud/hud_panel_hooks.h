// The entries of the HUD's later panels (function menu, chat, help, player detail) and of the gifts and
// play-dialog tooltips in the hooks below, their end with a game, their hiding with the HUD and their reset.
#pragma once

#include <cstdint>

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

void InstallHudPanelHooks();
// The task and focus highlight of the sub-menu or the chat panel (focus kinds 3 and 4), or null.
engine::cTASK* HudPanelTask(int32_t kind);
engine::cLAYER* HudPanelHighlight(int32_t kind);
// The panels hidden (1) or shown (0) with the HUD's: the information windows, the sub-menu, the chat panel,
// the first open of the stock quote board, help viewer and player detail.
void HideHudPanels(int32_t hidden);
// The function menu, chat panel, help viewer and player detail end with the game.
void CloseHudPanels();
void ResetHudPanels();

}  // namespace client
