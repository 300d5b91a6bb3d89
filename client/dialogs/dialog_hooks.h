// The dialogs' entries in the hooks of the folders below, and the close of every event dialog.
#pragma once

namespace client {

// The points roll, the lottery's numbers and prize box, and the close of the local player's dialogs.
void InstallDialogHooks();

// The game's own turn (the local character hit or moved on): every open event dialog (the bank with its
// number pad, the shop) closes at the task list's next pass, one without a cancel (the insurance dialogs)
// answering as it stands first. A dialog answers once: one already closing sends nothing, however often this
// is asked before its task is gone. The points roll sends its points first and closes by itself.
void CloseLocalEventDialogs();
// The game's end: every open event dialog closes without an answer.
void EndLocalEventDialogs();
// True while an event dialog, the bank or the shop is open (one that sets the dialog-free flag back).
bool EventDialogOpen();
// The open event dialogs hidden or shown with the HUD's panels.
void HideLocalEventDialogs(bool hidden);

}  // namespace client
