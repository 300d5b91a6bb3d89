// The card panel's and the skill dialog's entries in the hooks of the folders below.
#pragma once

namespace client {

// The hot-key rows for the play tick.
void InstallPanelHooks();
// Both panels back to their start (the client's reset).
void ResetPanels();

}  // namespace client
