// The local server object and the end of a game.
#include "localserver/library/local_server.h"

#include "localserver/game/game_state.h"
#include "localserver/game/leave_game.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/room/waiting_room.h"

namespace localserver {

cLocalServer* gLocalServer = nullptr;

void cLocalServer::Send(SendTarget, int, int16_t kind, const void* record) {
  if (ClientCallback) ClientCallback(static_cast<uint32_t>(kind), record);
}

void cLocalServer::HandleClientMessage(int16_t kind, uint8_t* record) {
  DispatchClientRecord(0, kind, record);
}

void cLocalServer::EndGame(int32_t key, int32_t value) {
  EndLocalGame(key, value);
}

void EndLocalGame(int32_t key, int32_t value) {
  cGameState* game = gGameState;
  if (!game) return;
  const uint32_t generation = game->Generation;
  game->LeavingValue = value;
  if (game->Mode == kModeRoom) {
    RemoveSeatByKey(0);
  } else if (game->Mode == kModeRunning) {
    LeaveRunningGame(key);
  } else if (game->Mode == kModeStarting) {
    LeaveStartingGame(key);
  }
  // A notice's receiver may already have replaced or ended the game.
  if (!GameIsCurrent(generation)) return;
  gGameState->LeavingValue = -1;
  DestroyGameState();
}

}  // namespace localserver
