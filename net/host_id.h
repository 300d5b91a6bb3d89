// This computer's IPv4 address and name lookup, as the front end's network check and login use them.
#pragma once

#include <cstdint>

struct ifaddrs;

// True when an IPv4 TCP socket can be made.
bool IsTCP_IPAvailable();
// The address (network order) of the first IPv4 interface that is up and not loopback, else 127.0.0.1.
uint32_t GetHostID();
// GetHostID over a given interface list.
uint32_t HostIdFromInterfaces(const ifaddrs* interfaces);
// The first IPv4 address of a host name or dotted address (network order); INADDR_NONE when it has none.
uint32_t GetHostIDByName(const char* name);
