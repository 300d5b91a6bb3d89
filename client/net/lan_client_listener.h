// The LAN game link: one network object connected to the LAN server, whose listener hands every game record
// to the client's handlers, and the task that delivers its events each frame.
#pragma once

#include <netinet/in.h>
#include <sys/time.h>

#include <cstdint>

#include "client/net/server_watch.h"
#include "net/traxel.h"

namespace engine {
class cTASK;
}

namespace client {

class cLanClientListener final : public INetEventListener {
 public:
  // Registers the link's task.
  cLanClientListener();
  // Closes the link's task.
  ~cLanClientListener() override;
  cLanClientListener(const cLanClientListener&) = delete;
  cLanClientListener& operator=(const cLanClientListener&) = delete;

  bool OnPacket(uint32_t connection, uint32_t buffer) override;
  void OnConnectFailed(int32_t code) override;
  void OnConnected(uint32_t) override {}
  void OnPeerShutdown(uint32_t) override {}
  void OnDisconnected(uint32_t connection) override;

  int32_t Processing = 1;
  timeval WaitTime{0, 0};
  uint8_t ConnectionGood = 1;
  engine::cTASK* Task = nullptr;
  // The server's silence: a server that stops answering is taken for one whose connection broke.
  cServerWatch Watch;
};

// The listener of the link, null without one.
cLanClientListener* LanListener();

// Makes the link to the LAN server at a dotted IPv4 address and port, or at an address record; 0 (and only a
// trace) when a link exists. The connection's outcome shows later in the listener's connection flag.
int CreateZandorLanClient(const char* address, int port);
int CreateZandorLanClient(const sockaddr_in& address);
// Ends the link; only a trace without one.
void DestroyZandorLanClient();
// Starts the LAN lobby client and refreshes its games and players, or stops it.
void ShowZandorLanClient(bool show);

// Ends a link left over (program exit, tests).
void ResetLanLink();

}  // namespace client
