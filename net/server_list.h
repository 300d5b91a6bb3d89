// The server-list service's one call: the list of lobby servers, asked of the service's lobby server.
#pragma once

#include <cstdint>

#include "net/lobby_protocol.h"

// The port of the server-list service.
constexpr uint16_t kServerListPort = 18888;

// Asks the service at a dotted IPv4 address and port (host order) for the server list and points *list at its
// first entry; the list ends at an entry whose name is empty or whose address is 0. The list stays valid
// until the next call; the caller does not free it. With no answer (within 2 seconds) the list is empty.
// Returns the number of entries.
int GetServerList(const char* dottedAddress, uint16_t port, const net::lobby::sServerEntry** list);
