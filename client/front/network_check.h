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

// The host-id answers the check asks (the host-id library's; tests put their own).
extern bool (*gTcpIpAvailable)();
// This computer's IPv4 address in network order.
extern uint32_t (*gHostAddress)();
// The check closed and the host-id answers back to the library's.
void ResetNetworkCheck();

}  // namespace client
