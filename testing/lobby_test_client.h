// Lobby clients for the tests, benchmarks and fuzz targets: an event sink that ignores every event unless
// overridden, a client of the game's own library on a loopback port that makes its account, and a peer that
// speaks the protocol record by record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/lobby_client.h"
#include "net/record_framing.h"
#include "testing/loopback_client.h"

class ITraxel;

namespace testing_support {

// Every event does nothing; a sink overrides the ones it reads.
class cIgnoringLobbyEvents : public IZandorLobbyEvents {
 public:
  void OnConnected() override {}
  void OnConnectFailed() override {}
  void OnDisonnected() override {}
  void OnNewPlayerSucceeded() override {}
  void OnNewPlayerFailed(int32_t, int32_t, const char*) override {}
  void OnDeletePlayerSucceeded() override {}
  void OnDeletePlayerFailed(int32_t, int32_t, const char*) override {}
  void OnLoginSucceeded(int32_t) override {}
  void OnLoginFailed(uint16_t, int32_t, const char*) override {}
  void OnCreateGameSucceeded() override {}
  void OnCreateGameFailed(int32_t, int32_t, const char*) override {}
  void OnJoinGameSucceeded() override {}
  void OnJoinGameFailed(int32_t, int32_t, const char*) override {}
  void OnGeneralFailed(int32_t, int32_t, const char*) override {}
  void OnPlayerEnterServer(int32_t, const char*, int32_t) override {}
  void OnPlayerLeaveServer(int32_t) override {}
  void OnPlayerInGame(int32_t, int32_t, int32_t) override {}
  void OnPlayerEnterGame(int32_t, int32_t, int32_t) override {}
  void OnPlayerLeaveGame(int32_t) override {}
  void OnEnterGameOrChannle(int32_t, int32_t) override {}
  void OnLeaveGameOrChannle() override {}
  void OnNewGame(int32_t, int32_t, const char*, uint16_t, uint16_t, int32_t, const uint8_t*) override {}
  void OnDeleteGame(int32_t) override {}
  void OnNumOfPlayersInGameChange(int32_t, int32_t) override {}
  void OnNewMSG(int32_t) override {}
  void OnSEmote(int32_t, int32_t, int32_t, int32_t) override {}
  void OnEmote(int32_t, int32_t, int32_t, int32_t) override {}
  void OnChangeNickName(int32_t, int32_t) override {}
  void OnChangeProperty(int32_t, int32_t) override {}
  void OnChangeProperty2(int32_t, int32_t) override {}
  void OnBroadCastGameMessage(int32_t, int32_t, int32_t) override {}
  void OnChat(int32_t, int32_t, const uint8_t*) override {}
  void OnGameMessage(uint16_t, const void*) override {}
  void OnServerMessage(int32_t, int32_t, int32_t) override {}
  void OnForceLeave() override {}
  void OnGrant() override {}
  void OnCheckVersionSucceeded() override {}
  void OnCheckVersionFailed(uint16_t, int32_t, const char*) override {}
};

// A lobby client with its own network object, its own sink: once connected it checks the game's version,
// then makes the account, which logs it in. A subclass overrides the events it waits for; Link() makes the
// further requests.
class cLobbyTestClient : public cIgnoringLobbyEvents {
 public:
  cLobbyTestClient(std::string account, std::string password);
  ~cLobbyTestClient() override;
  cLobbyTestClient(const cLobbyTestClient&) = delete;
  cLobbyTestClient& operator=(const cLobbyTestClient&) = delete;

  // Connects to 127.0.0.1 on the port; the events come from Pump.
  void Connect(uint16_t port);
  // Delivers what has arrived, waiting at most waitMs for it.
  void Pump(int waitMs = 0);
  IZandorLobbyClient& Link() { return *link_; }
  const std::string& Account() const { return account_; }

  void OnConnected() override;
  void OnCheckVersionSucceeded() override;

 private:
  std::string account_;
  std::string password_;
  ITraxel* network_ = nullptr;
  IZandorLobbyClient* link_ = nullptr;
};

// A peer that speaks the lobby protocol record by record from a loopback address of its own ("127.0.0.2"),
// as another machine would.
class cRawPeer {
 public:
  cRawPeer(uint16_t port, const char* from);
  bool Connected() const { return client_.Connected(); }
  // Sends one record in its frame.
  void Send(const std::vector<uint8_t>& record);
  // Sends records in their frames with one write, so that they arrive together.
  void Send(const std::vector<std::vector<uint8_t>>& records);
  // Takes what has arrived into Records, waiting at most waitMs for the first bytes; false once the server
  // has closed the connection.
  bool Read(int waitMs = 0);
  // The codes of the records read, in order.
  std::vector<uint8_t> Codes() const;

  std::vector<std::vector<uint8_t>> Records;

 private:
  static bool Take(void* context, uint16_t kind, uint8_t* record);
  cLoopbackClient client_;
  net::cFrameDecoder decoder_{65535};
};

// Requests as the game's library sends them.
std::vector<uint8_t> VersionRequest();
std::vector<uint8_t> AccountRequest(uint8_t code, const std::string& name, const std::string& password);

}  // namespace testing_support
