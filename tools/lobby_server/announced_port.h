// The port a game's process tells once it listens (net/port_announcement.h), read from the pipe as it comes
// by the lobby's thread and the relay's alike.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace lobby_server {

class cAnnouncedPort {
 public:
  // Takes the pipe's read end (non-blocking); the game's id names it in the log.
  cAnnouncedPort(int readFd, int32_t game);
  ~cAnnouncedPort();
  cAnnouncedPort(const cAnnouncedPort&) = delete;
  cAnnouncedPort& operator=(const cAnnouncedPort&) = delete;

  // The port once told (logged then), 0 before.
  uint16_t Port();
  // True once the pipe closed without a port: the process ended or could not listen.
  bool Failed();

 private:
  void Read();  // under mutex_

  std::mutex mutex_;
  int fd_;
  const int32_t game_;
  std::string text_;
  uint16_t port_ = 0;
  bool failed_ = false;
};

}  // namespace lobby_server
