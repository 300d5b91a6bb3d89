// The three transports of game records and the routing of a send by gTransportMode.
#pragma once

#include <cstdint>

class ITraxel;
class IZandorLobbyClient;

namespace client {

// The LAN connection and the Internet lobby client; made and destroyed by the front end.
extern ITraxel* g_pYarvo;
extern IZandorLobbyClient* g_pIClient;

// A record of kind bytes through the transport of the moment: 0 the local server, 1 the LAN connection, 2 the
// Internet room; any other mode, or a missing transport object, sends nothing.
void SendRecord(int kind, void* record);
// A recorder a test puts in place of the local server library's record entry; empty in the program.
extern void (*gLocalServerSend)(int16_t kind, void* record);
// Straight to the local server library, whatever the mode.
void SendToLocalServer(int kind, void* record);
// Straight to the Internet lobby, whatever the mode (nothing without a client).
void SendToLobby(int kind, const void* record);

}  // namespace client
