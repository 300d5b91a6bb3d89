// The end screen's entries in the hooks of the folders below.
#pragma once

namespace client {

// The end screen's opening, its refusals of a load and of a game's start, and the loaded game's hand-over.
void InstallResultsHooks();

}  // namespace client
