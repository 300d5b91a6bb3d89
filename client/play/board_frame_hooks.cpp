// The board frames' entries filled by later parts.
#include "client/play/board_frame_hooks.h"

namespace client {

sBoardFrameHooks gBoardFrameHooks;

// Gives each of the seven entries by name, in field order, with whether it is filled; a null
// pointer reads as empty.
std::array<sHookEntry, 7> HookEntries(const sBoardFrameHooks& hooks) {
  return {{{"PumpTrace", hooks.PumpTrace != nullptr},
           {"ShowBoardInfoText", hooks.ShowBoardInfoText != nullptr},
           {"ExportWallpaper", hooks.ExportWallpaper != nullptr},
           {"ToolPage", hooks.ToolPage != nullptr},
           {"CardPage", hooks.CardPage != nullptr},
           {"ChatHasFocus", hooks.ChatHasFocus != nullptr},
           {"StatusBarHidden", hooks.StatusBarHidden != nullptr}}};
}

}  // namespace client
