// The game's side of the Internet lobby link: making and ending the link, the event sink that keeps the
// server's lists for the lobby screens, and the pump task that lets the client deliver its events once a
// frame.
#pragma once

#include <netinet/in.h>
#include <sys/time.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/lobby_client.h"
#include "net/lobby_protocol.h"

namespace engine {
class cTASK;
}

namespace client {

// Login states, written by the link's events and by the login screen.
enum eLoginState : int32_t {
  kLoginIdle = -1,
  kLoginConnectFailed = 0,
  kLoginWrongPassword = 2,
  kLoginDone = 3,
  kLoginNameTaken = 4,
  kLoginInUse = 5,
  kLoginVersionRefused = 7,
  kLoginConnecting = 8,
  kLoginServerBusy = 9,        // the lobby holds all the players it takes
  kLoginTooManyAccounts = 10,  // the address made its hour's share of new accounts
  kLoginLockedOut = 11,        // too many failed log-ins from the address: wait
};

// What the login screen lends the link while it is open (null when it is not).
struct sInternetLoginLink {
  int32_t* LoginState = nullptr;
  const int32_t* NewAccount = nullptr;
};
extern sInternetLoginLink gInternetLoginLink;

// The server list of the last log-in, in the order the service gave it (filled by the server selection).
extern std::vector<net::lobby::sServerEntry> gInternetServers;

class cInternetClientListener final : public IZandorLobbyEvents {
 public:
  // Registers the pump task.
  cInternetClientListener();
  // Frees the lists, closes the pump task and clears the listener pointer.
  ~cInternetClientListener() override;
  cInternetClientListener(const cInternetClientListener&) = delete;
  cInternetClientListener& operator=(const cInternetClientListener&) = delete;

  sockaddr_in ServerAddress{};
  int32_t RoomId = 0;
  char Account[net::lobby::kNameBytes] = {};
  char Password[net::lobby::kPasswordBytes] = {};
  int32_t ServerIndex = -1;
  int32_t Processing = 1;
  timeval WaitTime{0, 0};
  uint8_t Connected = 1;
  engine::cTASK* PumpTask = nullptr;
  // The game lists, parallel, in arrival order.
  std::vector<int32_t> GameIds;
  std::vector<std::string> GameNames;
  std::vector<std::string> GameMaps;
  std::vector<std::array<uint8_t, 16>> GameDigests;
  std::vector<int32_t> GameLimits;
  std::vector<int32_t> GameCounts;
  // The players of the room the player is in, and everyone on the server.
  std::vector<int32_t> RoomPlayerIds;
  std::vector<std::string> RoomPlayerNames;
  std::vector<int32_t> ServerPlayerIds;
  std::vector<std::string> ServerPlayerNames;

  void OnConnected() override;
  void OnConnectFailed() override;
  void OnDisonnected() override;
  void OnNewPlayerSucceeded() override;
  void OnNewPlayerFailed(int32_t code, int32_t value, const char* text) override;
  void OnDeletePlayerSucceeded() override;
  void OnDeletePlayerFailed(int32_t code, int32_t value, const char* text) override;
  void OnLoginSucceeded(int32_t playerId) override;
  void OnLoginFailed(uint16_t code, int32_t value, const char* text) override;
  void OnCreateGameSucceeded() override;
  void OnCreateGameFailed(int32_t code, int32_t value, const char* text) override;
  void OnJoinGameSucceeded() override;
  void OnJoinGameFailed(int32_t code, int32_t value, const char* text) override;
  void OnGeneralFailed(int32_t code, int32_t value, const char* text) override;
  void OnPlayerEnterServer(int32_t playerId, const char* name, int32_t value) override;
  void OnPlayerLeaveServer(int32_t playerId) override;
  void OnPlayerInGame(int32_t playerId, int32_t a, int32_t b) override;
  void OnPlayerEnterGame(int32_t playerId, int32_t a, int32_t b) override;
  void OnPlayerLeaveGame(int32_t playerId) override;
  void OnEnterGameOrChannle(int32_t value, int32_t roomId) override;
  void OnLeaveGameOrChannle() override;
  void OnNewGame(int32_t value, int32_t gameId, const char* name, uint16_t playerCount, uint16_t playerLimit,
                 int32_t value2, const uint8_t* property) override;
  void OnDeleteGame(int32_t gameId) override;
  void OnNumOfPlayersInGameChange(int32_t gameId, int32_t playerCount) override;
  void OnNewMSG(int32_t value) override;
  void OnSEmote(int32_t a, int32_t b, int32_t c, int32_t d) override;
  void OnEmote(int32_t a, int32_t b, int32_t c, int32_t d) override;
  void OnChangeNickName(int32_t a, int32_t b) override;
  void OnChangeProperty(int32_t a, int32_t b) override;
  void OnChangeProperty2(int32_t a, int32_t b) override;
  void OnBroadCastGameMessage(int32_t a, int32_t b, int32_t c) override;
  void OnChat(int32_t playerId, int32_t length, const uint8_t* record) override;
  void OnGameMessage(uint16_t kind, const void* record) override;
  void OnServerMessage(int32_t a, int32_t b, int32_t c) override;
  void OnForceLeave() override;
  void OnGrant() override;
  void OnCheckVersionSucceeded() override;
  void OnCheckVersionFailed(uint16_t code, int32_t value, const char* text) override;

 private:
  // Slots 16 and 17: the id joins the room list when it is a server player not yet listed.
  void AddRoomPlayer(int32_t playerId, const char* alreadyTrace);
};

extern cInternetClientListener* gInternetListener;

// Makes the link to the server at that index of gInternetServers (unless one exists, then only a trace):
// the listener, the network object and the client, connecting. The outcome comes as OnConnected or
// OnConnectFailed.
void CreateZandorInternetClient(int32_t serverIndex, const char* account, const char* password);
// Ends the link (logging out first when asked and connected); only a trace without one.
void DestroyZandorInternetClient(bool logOut);

// The client that CreateZandorInternetClient makes when a test puts its own (freed by
// DestroyZandorLobbyClient); empty, the real one.
extern IZandorLobbyClient* (*gMakeLobbyClient)(ITraxel* network);

// Ends a link left over (program exit, tests) and empties gMakeLobbyClient.
void ResetInternetLink();

}  // namespace client
