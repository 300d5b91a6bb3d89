// The pickers' entries in the hooks of the folders below.
#pragma once

namespace client {

// The use's picker opener and the close of an open picker.
void InstallPickerHooks();
// Every picker module back to its start (the client's reset).
void ResetPickers();

}  // namespace client
