// The panels' hook entries.
#include "client/panels/panel_hooks.h"

#include "client/panels/card_panel.h"
#include "client/panels/skill_dialog.h"
#include "client/play/board_frame_hooks.h"

namespace client {

// Gives the board frame the two page readers, so it reads the rows the panel's selectors chose.
void InstallPanelHooks() {
  gBoardFrameHooks.ToolPage = &ToolPage;
  gBoardFrameHooks.CardPage = &CardPage;
}

void ResetPanels() {
  ResetCardPanel();
  ResetSkillDialog();
}

}  // namespace client
