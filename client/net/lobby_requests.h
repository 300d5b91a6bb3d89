// The requests of the Internet lobby: games created and joined, the map list, a map's digest, its download
// and a listed game's map. All go to the lobby client whatever the transport mode.
#pragma once

#include <cstdint>

namespace client {

// A new Internet game room named gameName on the map, for at most playerCount players.
void CreateInternetGame(const char* gameName, const char* mapName, int playerCount);
void JoinInternetGame(int32_t gameId);
void SendJoinWithKey(int32_t key, int32_t value);
void RequestMapList();
void RequestMapDigest(const char* mapName, int32_t value);
void RequestMapDownload(const char* mapName);
void RequestGameMap(int32_t gameId);

}  // namespace client
