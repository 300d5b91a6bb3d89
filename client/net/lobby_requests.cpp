// The requests of the Internet lobby.
#include "client/net/lobby_requests.h"

#include <cstring>

#include "client/core/shell_state.h"
#include "client/map/map_files.h"
#include "client/net/map_transfer.h"
#include "client/net/room_sends.h"
#include "client/net/send_records.h"
#include "client/net/transports.h"
#include "net/lobby_client.h"

namespace client {
namespace {

using namespace localserver;

constexpr uint8_t kPropertyDigest = 0;
constexpr uint8_t kPropertyDownload = 2;
constexpr uint8_t kPropertyGameMap = 6;

// The property record of a new Internet game: the map name and its file's digest.
struct sGameCreation {
  char MapName[32];
  uint8_t Digest[16];
};
// The record is handed to CreateGame as sizeof creation bytes: 32 name bytes and 16 digest bytes,
// with no padding between byte arrays.
static_assert(sizeof(sGameCreation) == 48);

// Fills the shared gSendRecords.GameProperty in place. With a null mapName the Name field keeps
// whatever the previous property left there, and Value is never touched here, so callers set it
// beforehand.
void SendProperty(uint8_t type, const char* mapName) {
  sGameProperty& record = gSendRecords.GameProperty;
  record.Type = type;
  if (mapName) CopyNameField(record.Name, sizeof record.Name, mapName);
  SendToLobby(sGameProperty::kKind, &record);
}

}  // namespace

void CreateInternetGame(const char* gameName, const char* mapName, int playerCount) {
  // The transport switches to the lobby even when no lobby client exists, and then nothing is
  // sent.
  gTransportMode = kTransportLobby;
  sGameCreation creation{};
  CopyNameField(creation.MapName, sizeof creation.MapName, mapName);
  ComputeMapDigest(mapName, creation.Digest);
  if (g_pIClient) g_pIClient->CreateGame(gameName, 0, 0, playerCount, sizeof creation, &creation);
}

void JoinInternetGame(int32_t gameId) {
  gTransportMode = kTransportLobby;
  if (g_pIClient) g_pIClient->JoinGame(gameId, 0);
}

void SendJoinWithKey(int32_t key, int32_t value) {
  sJoinGame& record = gSendRecords.JoinGame;
  record.Type = 0;
  record.Carried21 = value;
  record.Carried25 = key;
  SendToLobby(sJoinGame::kKind, &record);
}

void RequestMapList() {
  // The record's length is its kind: the first byte is 1 and the rest are zero by aggregate
  // initialisation.
  uint8_t request[kMapListInfoKind] = {1};
  SendToLobby(kMapListInfoKind, request);
}

void RequestMapDigest(const char* mapName, int32_t value) {
  // Value is set before SendProperty because that function leaves it as it stands.
  gSendRecords.GameProperty.Value = value;
  SendProperty(kPropertyDigest, mapName);
}

void RequestMapDownload(const char* mapName) {
  SendProperty(kPropertyDownload, mapName);
}

void RequestGameMap(int32_t gameId) {
  gSendRecords.GameProperty.Value = gameId;
  SendProperty(kPropertyGameMap, nullptr);
}

}  // namespace client
