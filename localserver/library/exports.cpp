// The library's four C exports; everything else in the library is hidden.
#include <cstdint>

#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "localserver/library/local_server.h"
#include "localserver/protocol/message_dispatch.h"

#define ZANDOR_EXPORT extern "C" __attribute__((visibility("default")))

using namespace localserver;

// The return value carries no meaning; it is always false.
ZANDOR_EXPORT bool Create_Local_Server(ClientCallbackFn callback) {
  if (gLocalServer) return false;  // a second create keeps the first callback
  try {
    gLocalServer = new cLocalServer(callback);
  } catch (...) {
    return false;
  }
  gServerTransport = gLocalServer;
  gNetworkMode = 0;
  return false;
}

ZANDOR_EXPORT void Destroy_Local_Server() {
  if (!gLocalServer) return;
  cLocalServer* server = gLocalServer;
  gLocalServer = nullptr;
  gServerTransport = nullptr;
  delete server;
}

ZANDOR_EXPORT void Send_Packge_To_Local_Server(int16_t kind, void* record) {
  if (!gLocalServer) return;
  try {
    gLocalServer->HandleClientMessage(kind, static_cast<uint8_t*>(record));
  } catch (...) {
    // Out of memory inside a handler: the record is dropped.
  }
}

ZANDOR_EXPORT void Call_HeartBeat() {
  if (!gLocalServer || !gGameState) return;
  if (gGameState->Mode != kModeRunning && gGameState->Mode != kModeStarting) return;
  try {
    ServerHeartBeat();
  } catch (...) {
    // As for records: the beat is lost, the game stays.
  }
}
