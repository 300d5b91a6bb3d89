// This computer's IPv4 address and name lookup.
#include "net/host_id.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The socket only proves that one can be made; it is closed at once.
bool IsTCP_IPAvailable() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Takes the first match in the list's order; the interface address is already in network order, as
// is the loopback fallback.
uint32_t HostIdFromInterfaces(const ifaddrs* interfaces) {
  for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
    return reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
  }
  return htonl(INADDR_LOOPBACK);
}

// The address is copied out before the list is freed, since it lives in that list.
uint32_t GetHostID() {
  ifaddrs* interfaces = nullptr;
  if (::getifaddrs(&interfaces) != 0) return htonl(INADDR_LOOPBACK);
  const uint32_t address = HostIdFromInterfaces(interfaces);
  ::freeifaddrs(interfaces);
  return address;
}

// A failure gives INADDR_NONE rather than 0: 0.0.0.0 would mean this host when connected to.
uint32_t GetHostIDByName(const char* name) {
  // Only IPv4 results are asked for, so the first result's address can be read as sockaddr_in;
  // dotted addresses resolve too.
  if (!name || !*name) return INADDR_NONE;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return INADDR_NONE;
  const uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(found);
  return address;
}
