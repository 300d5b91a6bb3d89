// Sharing the computer players out among the connected human clients.
#pragma once

namespace localserver {

// Names a human seat for every computer player and sends the table (kind 13) to each connected seat.
void AssignComputerPlayers();
// True when a computer player's human seat is no longer connected.
bool ComputerHostLeft();

}  // namespace localserver
