// The lobby client of the tests, benchmarks and fuzz targets.
#include "testing/lobby_test_client.h"

#include <sys/time.h>

#include <utility>

#include "net/lobby_protocol.h"
#include "net/traxel.h"
#include "testing/loopback_client.h"

namespace testing_support {

cLobbyTestClient::cLobbyTestClient(std::string account, std::string password)
    : account_(std::move(account)), password_(std::move(password)) {
  network_ = CreateTraxel();
  link_ = CreateZandorLobbyClient(network_);
  link_->SetEventSink(this);
}

// The network object goes first, as in the game.
cLobbyTestClient::~cLobbyTestClient() {
  DestroyTraxel(network_);
  DestroyZandorLobbyClient(link_);
}

void cLobbyTestClient::Connect(uint16_t port) {
  const sockaddr_in address = LoopbackAddress(port);
  link_->Connect(&address);
}

void cLobbyTestClient::Pump(int waitMs) {
  const timeval wait{waitMs / 1000, waitMs % 1000 * 1000};
  link_->ProcessEvents(&wait);
}

void cLobbyTestClient::OnConnected() {
  link_->CheckVersion(net::lobby::kGameVersion);
}

void cLobbyTestClient::OnCheckVersionSucceeded() {
  link_->NewPlayer(account_.c_str(), password_.c_str());
}

}  // namespace testing_support
