// The local server object: the one client's callback, record intake and the end of the game.
#pragma once

#include <cstdint>

#include "localserver/protocol/server_transport.h"

namespace localserver {

// The game program's receiver: kind (the record's length) and the record, valid during the call only.
using ClientCallbackFn = void (*)(uint32_t kind, const void* record);

class cLocalServer final : public cServerTransport {
 public:
  explicit cLocalServer(ClientCallbackFn callback) : ClientCallback(callback) {}

  // One client: every target ends in the callback; the records carry their seats.
  void Send(SendTarget target, int seat, int16_t kind, const void* record) override;

  // A record from the game program, whose key is 0.
  void HandleClientMessage(int16_t kind, uint8_t* record);

  // The one player leaving ends the whole game; the seat of the key gets the leave notices.
  void EndGame(int32_t key, int32_t value) override;

  const ClientCallbackFn ClientCallback;
};

extern cLocalServer* gLocalServer;

// Ends the whole game as the local player's leaving does: the room drops seat 0, a running or starting game
// lets the key's seat go and tells the others, then the game is destroyed.
void EndLocalGame(int32_t key, int32_t value);

}  // namespace localserver
