// The host id from made-up interface lists, and names resolved without a name server.
#include "net/host_id.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One made-up interface. Family 0 leaves it with no address, so ifa_addr stays null.
struct Interface {
  const char* name;
  int family;  // AF_INET, AF_INET6 or 0 for no address
  const char* address;
  unsigned flags;
};

// A linked interface list as getifaddrs gives it, owning its nodes and addresses.
class cInterfaceList {
 public:
  // std::deque keeps earlier elements in place when more are added at the end. The ifa_addr and
  // ifa_next pointers into nodes_ and addresses_ therefore stay valid.
  explicit cInterfaceList(const std::vector<Interface>& interfaces) {
    for (const Interface& entry : interfaces) {
      ifaddrs& node = nodes_.emplace_back();
      // Zeroing leaves ifa_next and the other pointers null, so the last node's null ifa_next ends
      // the list.
      node = ifaddrs{};
      node.ifa_name = const_cast<char*>(entry.name);
      node.ifa_flags = entry.flags;
      sockaddr_storage& storage = addresses_.emplace_back();
      storage = sockaddr_storage{};
      if (entry.family == AF_INET) {
        auto& address = reinterpret_cast<sockaddr_in&>(storage);
        address.sin_family = AF_INET;
        inet_pton(AF_INET, entry.address, &address.sin_addr);
        node.ifa_addr = reinterpret_cast<sockaddr*>(&storage);
      } else if (entry.family == AF_INET6) {
        auto& address = reinterpret_cast<sockaddr_in6&>(storage);
        address.sin6_family = AF_INET6;
        inet_pton(AF_INET6, entry.address, &address.sin6_addr);
        node.ifa_addr = reinterpret_cast<sockaddr*>(&storage);
      }
    }
    // Nodes are linked only once all of them exist, in the order given.
    for (size_t i = 0; i + 1 < nodes_.size(); ++i) nodes_[i].ifa_next = &nodes_[i + 1];
  }
  // No interfaces gives a null head.
  const ifaddrs* Head() const { return nodes_.empty() ? nullptr : &nodes_.front(); }

 private:
  std::deque<ifaddrs> nodes_;
  std::deque<sockaddr_storage> addresses_;
};

// Returns network byte order, as s_addr holds it, so it can be compared with the host id.
uint32_t Address(const char* dotted) {
  in_addr address{};
  inet_pton(AF_INET, dotted, &address);
  return address.s_addr;
}

TEST(HostId, FirstIpv4InterfaceThatIsUpAndNotLoopbackElseLoopback) {
  const unsigned up = IFF_UP | IFF_RUNNING;
  const Interface loopback{"lo", AF_INET, "127.0.0.1", up | IFF_LOOPBACK};
  const Interface ipv6{"eth0", AF_INET6, "fe80::1", up};
  const Interface down{"eth1", AF_INET, "10.0.0.7", 0};
  const Interface no_address{"tun0", 0, "", up};
  const Interface first{"eth2", AF_INET, "192.168.1.20", up};
  const Interface second{"wlan0", AF_INET, "172.16.0.9", up};
  struct Case {
    const char* what;
    std::vector<Interface> interfaces;
    const char* expected;
  };
  // Down, IPv6-only and addressless interfaces are skipped. Loopback is the answer only when
  // nothing else is usable, and among usable ones the earliest in the list wins.
  const Case cases[] = {
      {"no interfaces", {}, "127.0.0.1"},
      {"loopback only", {loopback}, "127.0.0.1"},
      {"down", {loopback, down}, "127.0.0.1"},
      {"IPv6 and no address only", {loopback, ipv6, no_address}, "127.0.0.1"},
      {"the first usable", {loopback, ipv6, down, no_address, first, second}, "192.168.1.20"},
      {"order kept", {second, first}, "172.16.0.9"},
  };
  for (const Case& c : cases) {
    const cInterfaceList list(c.interfaces);
    EXPECT_EQ(HostIdFromInterfaces(list.Head()), Address(c.expected)) << c.what;
  }
}

// The result depends on the machine running the test having a usable interface.
TEST(HostId, ThisComputerHasTcpAndAnAddress) {
  EXPECT_TRUE(IsTCP_IPAvailable());
  EXPECT_NE(GetHostID(), 0u);
}

// The IPv4 names of the machine's hosts file with their addresses; a machine may have none.
std::map<std::string, std::set<uint32_t>> HostsFileNames() {
  std::map<std::string, std::set<uint32_t>> names;
  std::ifstream file("/etc/hosts");
  std::string line;
  while (std::getline(file, line)) {
    // Text after '#' is dropped. The first word must parse as an IPv4 address, so IPv6 lines and
    // blank lines are skipped.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string address, name;
    in_addr parsed{};
    // Every later word on the line is a name for that address. A name listed on several lines
    // keeps all its addresses.
    if (!(words >> address) || ::inet_pton(AF_INET, address.c_str(), &parsed) != 1) continue;
    while (words >> name) names[name].insert(parsed.s_addr);
  }
  return names;
}

TEST(HostId, NamesResolveToIpv4InNetworkOrderAndFailuresAreNotThisHost) {
  // A name of the hosts file gives one of its addresses there.
  for (const auto& [name, addresses] : HostsFileNames())
    EXPECT_TRUE(addresses.count(GetHostIDByName(name.c_str()))) << name;
  // A dotted IPv4 literal comes back as itself.
  EXPECT_EQ(GetHostIDByName("192.168.7.42"), Address("192.168.7.42"));
  EXPECT_EQ(GetHostIDByName("10.1.2.3"), htonl(0x0A010203u));
  // An IPv6 literal has no IPv4 address; empty and missing names are refused.
  for (const char* name : {"::1", "", static_cast<const char*>(nullptr)})
    EXPECT_EQ(GetHostIDByName(name), INADDR_NONE) << (name ? name : "null");
}

}  // namespace
