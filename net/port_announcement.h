// How a server program tells the port it listens on to the program that started it, so that no port is
// chosen before it is listened on: the starter gives it port 0 (any free port, chosen by the system as the
// server listens) and the write end of a pipe as a descriptor named by ZANDOR_LAN_PORT_FD; once listening,
// the server writes the port there in decimal with a newline and closes it.
#pragma once

#include <cstdint>

namespace net {

constexpr const char* kPortFdVariable = "ZANDOR_LAN_PORT_FD";

// Writes the port to the descriptor ZANDOR_LAN_PORT_FD names and closes it; nothing without the variable.
void AnnounceListeningPort(uint16_t port);

}  // namespace net
