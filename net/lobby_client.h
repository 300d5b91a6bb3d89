// The Internet lobby client: the game's link to the lobby server over a network object, and the event sink
// that the game implements. Events are delivered only inside ProcessEvents, on the calling thread.
#pragma once

#include <netinet/in.h>
#include <sys/time.h>

#include <cstddef>
#include <cstdint>

class ITraxel;

// The lobby's events. Values the lobby server does not fill are 0; texts are zero-terminated.
class IZandorLobbyEvents {
 public:
  virtual ~IZandorLobbyEvents() = default;
  virtual void OnConnected() = 0;
  virtual void OnConnectFailed() = 0;
  virtual void OnDisonnected() = 0;
  virtual void OnNewPlayerSucceeded() = 0;
  virtual void OnNewPlayerFailed(int32_t code, int32_t value, const char* text) = 0;
  virtual void OnDeletePlayerSucceeded() = 0;
  virtual void OnDeletePlayerFailed(int32_t code, int32_t value, const char* text) = 0;
  virtual void OnLoginSucceeded(int32_t playerId) = 0;
  virtual void OnLoginFailed(uint16_t code, int32_t value, const char* text) = 0;
  virtual void OnCreateGameSucceeded() = 0;
  virtual void OnCreateGameFailed(int32_t code, int32_t value, const char* text) = 0;
  virtual void OnJoinGameSucceeded() = 0;
  virtual void OnJoinGameFailed(int32_t code, int32_t value, const char* text) = 0;
  virtual void OnGeneralFailed(int32_t code, int32_t value, const char* text) = 0;
  virtual void OnPlayerEnterServer(int32_t playerId, const char* name, int32_t value) = 0;
  virtual void OnPlayerLeaveServer(int32_t playerId) = 0;
  virtual void OnPlayerInGame(int32_t playerId, int32_t a, int32_t b) = 0;
  virtual void OnPlayerEnterGame(int32_t playerId, int32_t a, int32_t b) = 0;
  virtual void OnPlayerLeaveGame(int32_t playerId) = 0;
  virtual void OnEnterGameOrChannle(int32_t value, int32_t roomId) = 0;
  virtual void OnLeaveGameOrChannle() = 0;
  // property: the 48-byte game property record.
  virtual void OnNewGame(int32_t value, int32_t gameId, const char* name, uint16_t playerCount,
                         uint16_t playerLimit, int32_t value2, const uint8_t* property) = 0;
  virtual void OnDeleteGame(int32_t gameId) = 0;
  virtual void OnNumOfPlayersInGameChange(int32_t gameId, int32_t playerCount) = 0;
  virtual void OnNewMSG(int32_t value) = 0;
  virtual void OnSEmote(int32_t a, int32_t b, int32_t c, int32_t d) = 0;
  virtual void OnEmote(int32_t a, int32_t b, int32_t c, int32_t d) = 0;
  virtual void OnChangeNickName(int32_t a, int32_t b) = 0;
  virtual void OnChangeProperty(int32_t a, int32_t b) = 0;
  virtual void OnChangeProperty2(int32_t a, int32_t b) = 0;
  virtual void OnBroadCastGameMessage(int32_t a, int32_t b, int32_t c) = 0;
  // record: the chat record of length bytes (style byte, text, zero).
  virtual void OnChat(int32_t playerId, int32_t length, const uint8_t* record) = 0;
  virtual void OnGameMessage(uint16_t kind, const void* record) = 0;
  virtual void OnServerMessage(int32_t a, int32_t b, int32_t c) = 0;
  virtual void OnForceLeave() = 0;
  virtual void OnGrant() = 0;
  virtual void OnCheckVersionSucceeded() = 0;
  virtual void OnCheckVersionFailed(uint16_t code, int32_t value, const char* text) = 0;
};

// The lobby client. Requests made before the connection stands, or after it ended, are dropped.
class IZandorLobbyClient {
 public:
  virtual ~IZandorLobbyClient() = default;
  virtual void SetEventSink(IZandorLobbyEvents* sink) = 0;
  // Answered by OnConnected or OnConnectFailed.
  virtual void Connect(const sockaddr_in* address) = 0;
  // Ends the connection without an event.
  virtual void Disconnect() = 0;
  // Creates the account and logs in: OnLoginSucceeded, or OnNewPlayerFailed.
  virtual void NewPlayer(const char* account, const char* password) = 0;
  // OnLoginSucceeded or OnLoginFailed.
  virtual void Login(const char* account, const char* password) = 0;
  virtual void Logout() = 0;
  // A game room with a property record of size bytes (48).
  virtual void CreateGame(const char* gameName, int a, int b, int playerLimit, int size,
                          const void* record) = 0;
  virtual void JoinGame(int32_t gameId, int flags) = 0;
  virtual void LeaveGame() = 0;
  // A chat record of length bytes to the members of the room.
  virtual void SendChat(int length, const void* record) = 0;
  // One record of kind bytes into the current game room.
  virtual void SendGameMessage(int kind, const void* record) = 0;
  virtual void ProcessEvents(const timeval* wait) = 0;
  // OnCheckVersionSucceeded or OnCheckVersionFailed.
  virtual void CheckVersion(uint16_t version) = 0;
};

// A client over the network object, which stays the caller's: the game destroys the object first, so the
// client's destructor does not touch it.
IZandorLobbyClient* CreateZandorLobbyClient(ITraxel* network);
void DestroyZandorLobbyClient(IZandorLobbyClient* client);

// Reads one event record and calls its sink slot; false (nothing called) for a record that is not whole
// and well-formed.
bool DeliverLobbyEvent(const uint8_t* record, size_t size, IZandorLobbyEvents* sink);
