// A TCP client on 127.0.0.1 for the tests, benchmarks and fuzz targets that speak to a server on loopback.
#pragma once

#include <netinet/in.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace testing_support {

// The IPv4 loopback address with this port (0: any port, for a listener).
sockaddr_in LoopbackAddress(uint16_t port);

// A blocking, close-on-exec socket connected to the port, with small writes sent at once (no Nagle delay).
class cLoopbackClient {
 public:
  explicit cLoopbackClient(uint16_t port);
  // The same from another loopback address (such as "127.0.0.2"), so that a test can play many peers.
  cLoopbackClient(uint16_t port, const char* from);
  ~cLoopbackClient();
  cLoopbackClient(const cLoopbackClient&) = delete;
  cLoopbackClient& operator=(const cLoopbackClient&) = delete;

  bool Connected() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  void Close();

  // Writes every byte, waiting while the socket's buffer is full; false once the connection has failed.
  bool SendAll(const void* bytes, size_t size);
  // Reads what has arrived, waiting at most timeoutMs for it (0: no wait). The bytes read; 0 when nothing
  // came in time; -1 once the peer has closed or the connection failed (the socket is closed then).
  ssize_t Receive(void* buffer, size_t size, int timeoutMs = 0);

 private:
  int fd_ = -1;
};

}  // namespace testing_support
