// The lobby screens of the LAN and the Internet, closed together when a game ends or the link is lost.
#pragma once

namespace client {

// Leaves the joined game's screens and closes every open lobby screen, the login last.
void CloseLobbyScreens();

}  // namespace client
