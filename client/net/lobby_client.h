// The Internet lobby client's calls that the game makes (the library itself comes with the front end).
#pragma once

#include <cstdint>

namespace client {

class IZandorLobbyClient {
 public:
  virtual ~IZandorLobbyClient() = default;
  // One record of kind bytes into the current game room.
  virtual void SendGameMessage(int kind, const void* record) = 0;
  // A new game room with a property record of size bytes.
  virtual void CreateGame(const void* owner, int a, int b, int playerCount, int size, const void* record) = 0;
  virtual void JoinGame(int32_t gameId, int flags) = 0;
  virtual void LeaveGame() = 0;
};

}  // namespace client
