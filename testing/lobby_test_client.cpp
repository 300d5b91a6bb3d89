// The lobby clients of the tests, benchmarks and fuzz targets.
#include "testing/lobby_test_client.h"

#include <sys/time.h>

#include <algorithm>
#include <utility>

#include "net/lobby_protocol.h"
#include "net/traxel.h"
#include "testing/loopback_client.h"

namespace testing_support {

cLobbyTestClient::cLobbyTestClient(std::string account, std::string password)
    : account_(std::move(account)), password_(std::move(password)) {
  // The network object is made first because the lobby client is created from it.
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
  // Splits milliseconds into seconds and microseconds: 1500 becomes {1, 500000}.
  const timeval wait{waitMs / 1000, waitMs % 1000 * 1000};
  link_->ProcessEvents(&wait);
}

void cLobbyTestClient::OnConnected() {
  // Starts the sequence: connect, then version check, then NewPlayer once the check succeeds.
  link_->CheckVersion(net::lobby::kGameVersion);
}

void cLobbyTestClient::OnCheckVersionSucceeded() {
  // The strings stay owned by the members for the whole call.
  link_->NewPlayer(account_.c_str(), password_.c_str());
}

cRawPeer::cRawPeer(uint16_t port, const char* from) : client_(port, from) {}

void cRawPeer::Send(const std::vector<uint8_t>& record) {
  // A single record goes through the list overload, so framing happens in one place.
  Send(std::vector<std::vector<uint8_t>>{record});
}

void cRawPeer::Send(const std::vector<std::vector<uint8_t>>& records) {
  std::vector<uint8_t> framed;
  for (const std::vector<uint8_t>& record : records) {
    const size_t at = framed.size();
    framed.resize(at + net::kFrameHeaderSize + record.size());
    // Each record is preceded by a header holding its size as a uint16_t.
    net::WriteFrameHeader(framed.data() + at, static_cast<uint16_t>(record.size()));
    std::copy(record.begin(), record.end(),
              framed.begin() + static_cast<std::ptrdiff_t>(at + net::kFrameHeaderSize));
  }
  client_.SendAll(framed.data(), framed.size());
}

bool cRawPeer::Take(void* context, uint16_t kind, uint8_t* record) {
  // The decoder calls this for each complete record. The kind argument is used as the record's
  // length.
  static_cast<cRawPeer*>(context)->Records.emplace_back(record, record + kind);
  return true;
}

bool cRawPeer::Read(int waitMs) {
  uint8_t buffer[4096];
  for (;;) {
    // Only the first receive waits: std::exchange sets waitMs to 0 for later rounds. The loop then
    // drains what has already arrived and stops at the first empty read.
    const ssize_t got = client_.Receive(buffer, sizeof buffer, std::exchange(waitMs, 0));
    if (got < 0) return false;
    if (got == 0) return true;
    decoder_.Feed(buffer, static_cast<size_t>(got), &cRawPeer::Take, this);
  }
}

std::vector<uint8_t> cRawPeer::Codes() const {
  std::vector<uint8_t> codes;
  // The first byte of each record is its code. at(0) throws for an empty record.
  for (const std::vector<uint8_t>& record : Records) codes.push_back(record.at(0));
  return codes;
}

std::vector<uint8_t> VersionRequest() {
  net::lobby::sVersionRequest request{net::lobby::kCheckVersion, net::lobby::kGameVersion};
  // Copies the struct's bytes exactly as they are laid out in memory.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&request);
  return std::vector<uint8_t>(bytes, bytes + sizeof request);
}

std::vector<uint8_t> AccountRequest(uint8_t code, const std::string& name, const std::string& password) {
  // Value-initialised, so the unused bytes of the text fields are zero.
  net::lobby::sAccountRequest request{};
  request.Code = code;
  net::lobby::CopyText(request.Name, sizeof request.Name, name.c_str());
  net::lobby::CopyText(request.Password, sizeof request.Password, password.c_str());
  const auto* bytes = reinterpret_cast<const uint8_t*>(&request);
  return std::vector<uint8_t>(bytes, bytes + sizeof request);
}

}  // namespace testing_support
