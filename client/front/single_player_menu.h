// The single-player menu, which a local account's log-in opens.
#pragma once

#include <cstdint>

namespace client {

// Opens the single-player menu (255: resume where the player was). Until its screens are built this is a
// stand-in that logs the opening and goes back to the title.
void OpenSinglePlayerMenu(int32_t resume);

}  // namespace client
