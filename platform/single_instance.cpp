// The abstract Unix socket of a single instance and the requests it takes.
#include "platform/single_instance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {

namespace {

constexpr int kRequestWait = 1000;  // ms a connected peer has to send its request
constexpr int kAnswerWait = 2000;   // ms a sender waits for the holder to read
constexpr size_t kLongestRequest = 15;

// Abstract: a leading NUL, the name not terminated; the socket goes with the process.
socklen_t AbstractAddress(const std::string& name, sockaddr_un* address) {
  *address = sockaddr_un{};
  address->sun_family = AF_UNIX;
  const size_t length = std::min(name.size(), sizeof(address->sun_path) - 1);
  std::memcpy(address->sun_path + 1, name.data(), length);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

bool SameUser(int connection) {
  ucred peer{};
  socklen_t size = sizeof(peer);
  return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// The request up to a newline or the end of the connection.
std::string ReadRequest(int connection) {
  std::string request;
  char buffer[kLongestRequest + 1];
  while (request.size() <= kLongestRequest) {
    pollfd wait{connection, POLLIN, 0};
    if (::poll(&wait, 1, kRequestWait) <= 0) return "";
    const ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
    if (n < 0) return "";
    if (n == 0) return request;
    request.append(buffer, static_cast<size_t>(n));
    const size_t end = request.find('\n');
    if (end != std::string::npos) return request.substr(0, end);
  }
  return "";  // longer than any request
}

// A connection to the holder of name with the request sent; -1 when nothing holds it or the request did not
// go. Non-blocking (flags SOCK_NONBLOCK), a holder with a full queue refuses the connection instead of
// holding it.
int ConnectAndSend(const std::string& name, const std::string& request, int flags) {
  sockaddr_un address;
  const socklen_t size = AbstractAddress(name, &address);
  const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
  if (peer < 0) return -1;
  const std::string line = request + "\n";
  if (::connect(peer, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
      ::send(peer, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
    ::close(peer);
    return -1;
  }
  return peer;
}

}  // namespace

cSingleInstance::cSingleInstance(const std::string& name) {
  sockaddr_un address;
  const socklen_t size = AbstractAddress(name, &address);
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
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

std::string cSingleInstance::TakeRequest() {
  if (fd_ < 0) return "";
  const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection < 0) return "";
  const std::string request = SameUser(connection) ? ReadRequest(connection) : "";
  ::close(connection);
  return request;
}

bool cSingleInstance::SendRequest(const std::string& name, const std::string& request) {
  const int peer = ConnectAndSend(name, request, 0);
  if (peer < 0) return false;
  // The holder closes the connection once it has read the request.
  pollfd wait{peer, POLLIN, 0};
  char rest;
  while (::poll(&wait, 1, kAnswerWait) > 0 && ::recv(peer, &rest, 1, 0) > 0) {
  }
  ::close(peer);
  return true;
}

bool cSingleInstance::PostRequest(const std::string& name, const std::string& request) {
  // The request stays queued on the holder's side of the connection after this side is closed.
  const int peer = ConnectAndSend(name, request, SOCK_NONBLOCK);
  if (peer < 0) return false;
  ::close(peer);
  return true;
}

}  // namespace platform
