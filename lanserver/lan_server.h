// The LAN server object: the network object and the game manager of one LAN game, and the leaving of players.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <memory>

#include "lanserver/lan_game_manager.h"
#include "net/traxel.h"

namespace lanserver {

// The client version that create and join requests must carry.
constexpr int32_t gClientVersion = 2100;

class cLanServer {
 public:
  // Creates the network object and the manager, makes the rules take their network paths and listens on
  // port (0: an ephemeral port) of the address (network order; every address by default). The result of the
  // listen is kept.
  explicit cLanServer(int port, uint32_t address = htonl(INADDR_ANY));
  // The network object first, then the manager.
  ~cLanServer();
  cLanServer(const cLanServer&) = delete;
  cLanServer& operator=(const cLanServer&) = delete;

  // 0, or the negative errno value of the listen.
  int ListenResult() const { return listen_result_; }
  uint16_t ListeningPort() const { return network_->LocalPort(); }
  // The manager's service loop, until Stop (from any thread).
  int Run() { return manager_->Run(); }
  void Stop() { manager_->Stop(); }
  cLanGameManager& Manager() { return *manager_; }

  // The player leaves the game through the manager if he holds a seat: reason -1 of his own accord, 0 put
  // out by the rules.
  void RemovePlayerByKey(int32_t player, int32_t reason);

 private:
  struct TraxelDeleter {
    void operator()(ITraxel* network) const { DestroyTraxel(network); }
  };

  // Destroyed in reverse order: the network object before the manager.
  std::unique_ptr<cLanGameManager> manager_;
  std::unique_ptr<ITraxel, TraxelDeleter> network_;
  int port_;
  sockaddr_in address_{};
  int listen_result_ = 0;
};

// The one server object, null outside its lifetime.
extern cLanServer* gLanServer;

// The EnumGamePlayers callback that removes each player of the game; returns 0.
int RemoveEnumeratedPlayer(_PlayerRecord* player, void* context);

}  // namespace lanserver
