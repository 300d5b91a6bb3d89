// Reading a game process's port from its pipe.
#include "tools/lobby_server/announced_port.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace lobby_server {
namespace {

// "65535\n" and a little more is all a process may write.
constexpr size_t kLongestAnnouncement = 8;

}  // namespace

cAnnouncedPort::cAnnouncedPort(int readFd, int32_t game) : fd_(readFd), game_(game) {}

cAnnouncedPort::~cAnnouncedPort() {
  if (fd_ >= 0) ::close(fd_);
}

uint16_t cAnnouncedPort::Port() {
  const std::lock_guard<std::mutex> lock(mutex_);
  Read();
  return port_;
}

bool cAnnouncedPort::Failed() {
  const std::lock_guard<std::mutex> lock(mutex_);
  Read();
  return failed_;
}

void cAnnouncedPort::Read() {
  while (fd_ >= 0) {
    char bytes[kLongestAnnouncement];
    const ssize_t got = ::read(fd_, bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got > 0) text_.append(bytes, static_cast<size_t>(got));
    const size_t end = text_.find('\n');
    if (end == std::string::npos && got > 0 && text_.size() <= kLongestAnnouncement) continue;
    // A whole line, the end of the pipe, or too much: the port is told or never will be.
    ::close(fd_);
    fd_ = -1;
    char* last = nullptr;
    const long port = end == std::string::npos ? 0 : std::strtol(text_.c_str(), &last, 10);
    if (end != std::string::npos && last == text_.c_str() + end && port > 0 && port <= 65535) {
      port_ = static_cast<uint16_t>(port);
      std::fprintf(stderr, "lobby: game %d listens on port %u\n", game_, port_);
    } else {
      failed_ = true;
    }
  }
}

}  // namespace lobby_server
