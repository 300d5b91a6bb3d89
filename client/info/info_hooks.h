// The results, information windows, notices, board texts, news and wallpaper: their entries in the hooks of
// the folders below, and their state's reset.
#pragma once

namespace client {

void InstallInfoHooks();
// Every module of the folder back to its start (the client's reset; tasks are the task list's).
void ResetInfoState();
// The information windows, their pages, the quote board and the notice panel end (the end of the game's
// panels).
void CloseInfoPanels();

}  // namespace client
