// The play interface's entries in the hooks of the folders below.
#pragma once

namespace client {

// The game start, which the room's start enters.
void InstallPlayHooks();

}  // namespace client
