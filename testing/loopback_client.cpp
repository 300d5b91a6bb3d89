// The loopback TCP client of the tests, benchmarks and fuzz targets.
#include "testing/loopback_client.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace testing_support {

sockaddr_in LoopbackAddress(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

cLoopbackClient::cLoopbackClient(uint16_t port) : cLoopbackClient(port, nullptr) {}

// Binds to the from address before connecting, so the server sees that source. A from string that
// does not parse, or a failed bind, closes the socket; every later send or receive then fails.
cLoopbackClient::cLoopbackClient(uint16_t port, const char* from) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in source = LoopbackAddress(0);
  if (from && fd_ >= 0 &&
      (::inet_pton(AF_INET, from, &source.sin_addr) != 1 ||
       ::bind(fd_, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0)) {
    Close();
    return;
  }
  const sockaddr_in address = LoopbackAddress(port);
  if (fd_ < 0 || ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    Close();
    return;
  }
  const int on = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

cLoopbackClient::~cLoopbackClient() {
  Close();
}

void cLoopbackClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool cLoopbackClient::SendAll(const void* bytes, size_t size) {
  const auto* next = static_cast<const uint8_t*>(bytes);
  while (fd_ >= 0 && size > 0) {
    // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE. When the buffer
    // is full, the loop waits up to 100 ms for room and tries again, with no overall limit.
    const ssize_t sent = ::send(fd_, next, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      next += sent;
      size -= static_cast<size_t>(sent);
    } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wait{fd_, POLLOUT, 0};
      ::poll(&wait, 1, 100);
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  // True only when every byte was sent on an open socket.
  return fd_ >= 0;
}

ssize_t cLoopbackClient::Receive(void* buffer, size_t size, int timeoutMs) {
  if (fd_ < 0) return -1;
  // A timeout of 0 or less skips the wait. A poll that times out or fails returns 0, the same
  // result as no data.
  if (timeoutMs > 0) {
    pollfd wait{fd_, POLLIN, 0};
    if (::poll(&wait, 1, timeoutMs) <= 0) return 0;
  }
  for (;;) {
    const ssize_t got = ::recv(fd_, buffer, size, MSG_DONTWAIT);
    if (got > 0) return got;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    // recv returning 0 means the peer closed the connection. That, or any other error, closes the
    // socket, so later calls return -1 at once.
    Close();
    return -1;
  }
}

}  // namespace testing_support
