// The server's half of the port announcement.
#include "net/port_announcement.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace net {

void AnnounceListeningPort(uint16_t port) {
  const char* text = std::getenv(kPortFdVariable);
  if (!text || !*text) return;
  char* end = nullptr;
  const long fd = std::strtol(text, &end, 10);
  // The whole variable must be decimal, and the range test keeps the cast to int exact. Any other
  // value leaves the descriptor untouched.
  if (*end != '\0' || fd < 0 || fd > INT_MAX) return;
  const std::string line = std::to_string(port) + "\n";
  // A failed write is ignored, and the descriptor is closed after the write either way.
  [[maybe_unused]] const ssize_t written = ::write(static_cast<int>(fd), line.data(), line.size());
  ::close(static_cast<int>(fd));
}

}  // namespace net
