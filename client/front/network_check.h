// The network check before multiplayer play: the multiplayer menu opens only when this computer has a usable
// TCP/IP address other than the loopback one; otherwise a message, and the title stays.
#pragma once

#include <cstdint>

namespace engine {
class cTASK;
}

namespace client {

class cNetworkCheck {
 public:
  // Registers the check, which runs and ends itself in the next frame, unless one is waiting.
  static cNetworkCheck* New();
  static cNetworkCheck* Current();
  static engine::cTASK* Task();

  int32_t Unused = 0;
};

// Answers a test puts in place of the host-id library's (empty in the program): whether TCP/IP is there,
// and this computer's IPv4 address in network order.
extern bool (*gTcpIpAvailable)();
extern uint32_t (*gHostAddress)();
// The check closed and the host-id answers back to the library's (the seams emptied).
void ResetNetworkCheck();

}  // namespace client
