// The dialogs' entries in the hooks of the folders below, and the close of every event dialog.
#pragma once

namespace client {

// The points roll, the lottery's numbers and prize box, and the close of the local player's dialogs.
void InstallDialogHooks();

// Every open event dialog, the bank, the number pad and the shop close at the task list's next pass.
void CloseEventDialogs();
// True while an event dialog, the bank or the shop is open (one that sets the dialog-free flag back).
bool EventDialogOpen();

}  // namespace client
