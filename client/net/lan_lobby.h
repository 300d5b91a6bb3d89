// The game's side of the LAN lobby: the lobby client, the games and players it has found and the chat lines
// it has heard, for the LAN lobby screens, and the task that lets the client deliver its events each frame.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "net/lan_lobby_client.h"

namespace engine {
class cTASK;
}

namespace client {

class cLanLobby final : public ILanLobbyEvents {
 public:
  // Makes the lobby unless one exists (then only the trace): the client for the LAN server's port (number
  // is handed on), its local address, started, and asked for games and players.
  static cLanLobby* New(int32_t port, int32_t number, const char* playerName);
  // Closes the lobby's task; the lobby goes with it at the task list's next pass.
  static void Delete();
  static cLanLobby* Current();
  static engine::cTASK* Task();
  ~cLanLobby() override;

  ILanLobbyClient* Client = nullptr;
  sockaddr_in LocalAddress{};
  std::string PlayerName;
  // In the order found; each list changes only while its screen is open.
  std::vector<sLanGameRecord> Games;
  std::vector<std::string> PlayerNames;
  std::vector<sockaddr_in> PlayerAddresses;
  // Set by the screens while they are open.
  bool GameListOpen = false;
  bool PlayerListOpen = false;
  bool ChatOpen = false;
  // Raised by every change of the games or players, for the screens to redraw.
  uint32_t GamesChanged = 0;
  uint32_t PlayersChanged = 0;
  // Lines heard while the chat box is open, until it takes them.
  std::vector<std::pair<int32_t, std::string>> HeardLines;

  // The listed game hosted at that address and port, null when none is.
  const sLanGameRecord* ListedGame(const sockaddr_in& host) const;

  void OnUnusedEvent(int32_t, int32_t, int32_t, int32_t) override {}
  void OnGameFound(const sLanGameRecord& game) override;
  void OnGameGone(const sockaddr_in& host) override;
  void OnPlayerFound(const sLanPlayerRecord& player) override;
  void OnPlayerGone(const sockaddr_in& address) override;
  void OnChat(int32_t value, int32_t style, int32_t value2, const char* text) override;
  void OnGameFoundAgain(const sLanGameRecord& game) override { OnGameFound(game); }
  void OnPlayerAnnounced(const sLanPlayerRecord& player) override { OnPlayerFound(player); }

 private:
  cLanLobby() = default;
};

// The client that cLanLobby::New makes when a test puts its own (freed by DestroyLanLobbyClient); empty, the
// real one.
extern ILanLobbyClient* (*gMakeLanLobbyClient)(int32_t port, int32_t number, const char* playerName);

// Ends a lobby left over (program exit, tests) and empties gMakeLanLobbyClient.
void ResetLanLobby();

}  // namespace client
