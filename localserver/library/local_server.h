// The local server object: the one client's callback, record intake and the end of the game.
#pragma once

#include <cstdint>

#include "localserver/protocol/server_send.h"

namespace localserver {

// The game program's receiver: kind (the record's length) and the record, valid during the call only.
using ClientCallbackFn = void (*)(uint32_t kind, const void* record);

class cLocalServer final : public cServerSend {
 public:
  explicit cLocalServer(ClientCallbackFn callback) : ClientCallback(callback) {}

  // One client: every target ends in the callback; the records carry their seats.
  void Send(SendTarget target, int seat, int16_t kind, const void* record) override;

  // A record from the game program, whose key is 0.
  void HandleClientMessage(int16_t kind, uint8_t* record);

  // Ends the whole game because the local player leaves; the key is not used.
  static void EndGame(int32_t key, int32_t value);

  const ClientCallbackFn ClientCallback;
};

extern cLocalServer* gLocalServer;

}  // namespace localserver
