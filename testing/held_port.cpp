// Ports held by a lock file each, picked outside the ephemeral range.
#include "testing/held_port.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/loopback_client.h"

namespace testing_support {
namespace {

// Below this the ports of well-known services lie.
constexpr int kLowestPort = 10000;

// The ports outside the kernel's ephemeral range, from kLowestPort up.
std::vector<uint16_t> PortsOutsideEphemeralRange() {
  int low = 32768, high = 60999;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low >> high;
  std::vector<uint16_t> ports;
  for (int port = kLowestPort; port <= 65535; ++port)
    if (port < low || port > high) ports.push_back(static_cast<uint16_t>(port));
  return ports;
}

// The lock file of a port, opened without O_CREAT when it exists: another user's file in a shared folder
// may be opened for reading only.
int OpenLockFile(uint16_t port) {
  const std::string path = std::string(kHeldPortFolder) + "/" + std::to_string(port);
  for (;;) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) return fd;
    const int made = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
    if (made >= 0 || errno != EEXIST) return made;
  }
}

bool Bindable(int type, uint16_t port) {
  const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // As the servers listen: a connection of an earlier server in TIME_WAIT does not keep them off.
  const int on = 1;
  if (type == SOCK_STREAM) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address = LoopbackAddress(port);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

}  // namespace

uint16_t HeldPort() {
  if (::mkdir(kHeldPortFolder, 0777) == 0) ::chmod(kHeldPortFolder, 0777);
  const std::vector<uint16_t> ports = PortsOutsideEphemeralRange();
  if (ports.empty()) throw std::runtime_error("the ephemeral range leaves no port to hold");
  // Started at a random place, so that parallel tests seldom try the same ports.
  const size_t start = std::random_device()() % ports.size();
  for (size_t i = 0; i < ports.size(); ++i) {
    const uint16_t port = ports[(start + i) % ports.size()];
    const int fd = OpenLockFile(port);
    if (fd < 0) continue;
    // The lock is kept with the descriptor, never closed: it ends with the process.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && Bindable(SOCK_STREAM, port) && Bindable(SOCK_DGRAM, port))
      return port;
    ::close(fd);
  }
  throw std::runtime_error(std::string("no port to hold outside the ephemeral range; locks in ") +
                           kHeldPortFolder);
}

}  // namespace testing_support
