// The LAN server object and the leaving of players through the manager.
#include "lanserver/lan_server.h"

#include "localserver/game/game_state.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/protocol/server_transport.h"

namespace lanserver {

using localserver::gGameState;
using localserver::kMaxSeats;

cLanServer* gLanServer = nullptr;

namespace {

// Caps for one game of 12 seats: no record of the game is longer than 55 bytes, and besides the seated
// players a few may be connecting, waiting to join or being refused.
TraxelLimits GameLimits() {
  TraxelLimits limits;
  limits.MaxRecordLength = 255;
  limits.MaxConnections = 3 * kMaxSeats;
  return limits;
}

}  // namespace

cLanServer::cLanServer(int port, uint32_t address) : port_(port) {
  gLanServer = this;
  network_.reset(CreateTraxel(GameLimits()));
  manager_ = std::make_unique<cLanGameManager>(network_.get(), this);
  localserver::gNetworkMode = 1;
  localserver::gServerTransport = manager_.get();
  address_.sin_family = AF_INET;
  address_.sin_port = htons(static_cast<uint16_t>(port_));
  address_.sin_addr.s_addr = address;
  listen_result_ = network_->Listen(&address_, manager_.get());
}

cLanServer::~cLanServer() {
  if (localserver::gServerTransport == manager_.get()) localserver::gServerTransport = nullptr;
  network_.reset();
  manager_.reset();
  gLanServer = nullptr;
}

void cLanServer::RemovePlayerByKey(int32_t player, int32_t reason) {
  if (!gGameState || player == -1) return;
  gGameState->LeavingValue = reason;
  for (int seat = 0; seat < kMaxSeats; ++seat) {
    if (gGameState->SeatKey[seat] != player || gGameState->SeatConnected[seat] != 1) continue;
    manager_->RemovePlayer(gGame.Id, static_cast<uint32_t>(player));
    break;
  }
  if (gGameState) gGameState->LeavingValue = -1;
}

int RemoveEnumeratedPlayer(_PlayerRecord* player, void*) {
  if (gLanServer) gLanServer->RemovePlayerByKey(static_cast<int32_t>(player->Player), -1);
  return 0;
}

}  // namespace lanserver
