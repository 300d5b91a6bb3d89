// The LAN server's game manager: the manager's hooks as the rules of one game, and the rules' transport over
// the manager's sends.
#pragma once

#include <cstdint>

#include "localserver/protocol/game_records.h"
#include "localserver/protocol/server_transport.h"
#include "net/game_manager.h"

namespace localserver {
class cGameState;
}

namespace lanserver {

class cLanServer;

// The manager's record of the one game; it keeps the last game's values after the game is removed.
extern _Game gGame;
// The rules' state of the one game, null while there is none; every hook makes it the rules' gGameState.
extern localserver::cGameState* gLanGameState;

class cLanGameManager final : public cYarvoGameManager, public localserver::cServerTransport {
 public:
  cLanGameManager(ITraxel* network, cLanServer* server) : cYarvoGameManager(network), server_(server) {}
  // Frees a game still open, so that a shut-down leaves nothing behind.
  ~cLanGameManager() override;

  // The rules' sends: the sender of the record being handled, a seat (its player, or everybody for seat -1
  // and computer players) or every player of the game.
  void Send(localserver::SendTarget target, int seat, int16_t kind, const void* record) override;
  // A player leaves through the manager; the game ends when no seat is taken.
  void EndGame(int32_t key, int32_t value) override;

  // Registers the rules' new game with the manager, with its 100 ms heartbeat; creator is the player whose
  // request made it.
  void OpenGame(const char* mapName, uint32_t creator);

 protected:
  int OnServerCreate() override { return 1; }
  void OnCleanUp() override {}
  int OnCreateGame(_Game*) override { return 0; }
  int OnRemoveGame(uint32_t game) override;
  void OnPlayerJoinGame(uint32_t, uint32_t) override {}
  void EmptyHook(uint32_t, uint32_t) override {}
  void OnPlayerExitGame(uint32_t game, uint32_t player) override;
  void OnPlayerLogin(uint32_t) override {}
  void OnPlayerLogout(uint32_t player) override;
  void OnGamePacket(uint32_t player, const void* record, uint16_t length) override;
  void OnGameHeartBeat(uint32_t game) override;

 private:
  // Kind 54: a room (version checked) or the game of a save slot of this machine, one game at a time.
  void HandleCreate(uint32_t player, localserver::sCreateGame record);
  // Kind 35: version checked, one seat per player; a seated player joins the manager's game.
  void HandleJoin(uint32_t player, localserver::sJoinGame record);
  // Room command 2: told to everybody, then every player leaves and the last one ends the game.
  void HandleRoomClose(const localserver::sRoomCommand& record);
  // Everything else: the rules' dispatch.
  void HandleRecord(uint32_t player, uint16_t kind, uint8_t* record);

  cLanServer* server_;
  uint32_t sender_ = 0;   // the player whose record is being handled, 0 outside a record
  uint32_t creator_ = 0;  // the player who made the game, until somebody takes a seat
};

}  // namespace lanserver
