// The LAN server program as the hosting player's game program runs it: found beside the game program,
// started on the LAN server's port and ended through its close request.
#pragma once

#include <string>

namespace client {

// The LAN server's port: ZANDOR_LAN_PORT as the server reads it, 8000 without it.
int LanServerPort();
// The program's path, "" when there is none beside the game program (or in its build tree).
std::string FindLanServerProgram();
// Asks a running server to close and waits (at most a few seconds) until it has gone; true when none runs.
bool CloseLanServer();
// Starts the server in the current folder and waits (at most half a minute) until it accepts connections on
// the port of the loopback or the given IPv4 address; false when it could not be started or never listened,
// or when another program already listens on the port.
bool StartLanServer(const std::string& program, int port);

}  // namespace client
