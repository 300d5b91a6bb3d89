// The routing of game records to the transport of the moment.
#include "client/net/transports.h"

#include "client/core/record_trace.h"
#include "client/core/shell_state.h"
#include "net/lobby_client.h"
#include "client/net/local_server_exports.h"
#include "net/traxel.h"

namespace client {

ITraxel* g_pYarvo = nullptr;
IZandorLobbyClient* g_pIClient = nullptr;
void (*gLocalServerSend)(int16_t kind, void* record) = nullptr;

void SendRecord(int kind, void* record) {
  // A mode outside the three is dropped without notice, and so is a LAN send while g_pYarvo is
  // null.
  switch (gTransportMode) {
    case kTransportLocal:
      SendToLocalServer(kind, record);
      break;
    case kTransportLan:
      if (g_pYarvo) g_pYarvo->Send(0, kind, record, 0);
      break;
    case kTransportLobby:
      SendToLobby(kind, record);
      break;
    default:
      break;
  }
}

void SendToLocalServer(int kind, void* record) {
  // Every record sent this way is traced first. It then goes to the test recorder when one is set,
  // otherwise to the library's entry.
  TraceRecord(true, static_cast<uint32_t>(kind), record);
  if (gLocalServerSend)
    gLocalServerSend(static_cast<int16_t>(kind), record);
  else
    Send_Packge_To_Local_Server(static_cast<int16_t>(kind), record);
}

void SendToLobby(int kind, const void* record) {
  // Without a lobby client the record is dropped.
  if (g_pIClient) g_pIClient->SendGameMessage(kind, record);
}

}  // namespace client
