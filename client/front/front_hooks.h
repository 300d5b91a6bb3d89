// The front end's entries in the hooks of the folders below.
#pragma once

namespace client {

// The front end's entries in the hooks of the folders below: the title after a lost Internet connection; the
// local waiting room's screens, their rows and message list, and the menu after the room closes; the seat
// choice and game settings panels, here and for the room's tables and rules; the screens after a game's end.
void InstallFrontHooks();

}  // namespace client
