// The abstract Unix socket of one server instance and its close requests.
#include "lanserver/single_instance.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace lanserver {

namespace {

constexpr char kCloseRequest[] = "close";
constexpr int kRequestWait = 1000;  // ms a connected peer has to send its request

}  // namespace

cSingleInstance::cSingleInstance(const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Abstract: a leading NUL, the name not terminated; the socket goes with the process.
  const size_t length = std::min(name.size(), sizeof(address.sun_path) - 1);
  std::memcpy(address.sun_path + 1, name.data(), length);
  const socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
      ::listen(fd_, 4) != 0) {
    error_ = errno;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
}

cSingleInstance::~cSingleInstance() {
  if (fd_ >= 0) ::close(fd_);
}

bool cSingleInstance::ReadCloseRequest(int connection) const {
  // Only a process of the same user may end the server.
  ucred peer{};
  socklen_t size = sizeof(peer);
  if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid())
    return false;
  char request[sizeof(kCloseRequest)] = {};
  size_t got = 0;
  while (got < sizeof(request) - 1) {
    pollfd wait{connection, POLLIN, 0};
    if (::poll(&wait, 1, kRequestWait) <= 0) return false;
    const ssize_t n = ::recv(connection, request + got, sizeof(request) - 1 - got, 0);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return std::memcmp(request, kCloseRequest, sizeof(kCloseRequest) - 1) == 0;
}

void cSingleInstance::WaitForClose(const sigset_t& signals) {
  const int signal_fd = ::signalfd(-1, &signals, SFD_CLOEXEC);
  for (;;) {
    pollfd waits[2] = {{signal_fd, POLLIN, 0}, {fd_, POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (waits[0].revents & POLLIN) break;
    if (!(waits[1].revents & POLLIN)) continue;
    const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    const bool close_requested = ReadCloseRequest(connection);
    ::close(connection);
    if (close_requested) break;
  }
  if (signal_fd >= 0) ::close(signal_fd);
}

}  // namespace lanserver
