// A lobby client of the game's own library for the tests, benchmarks and fuzz targets: an event sink that
// ignores every event unless overridden, and a client on a loopback port that makes its account.
#pragma once

#include <cstdint>
#include <string>

#include "net/lobby_client.h"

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

}  // namespace testing_support
