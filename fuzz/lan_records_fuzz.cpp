// Random records from three loopback players into the LAN server's hooks, with heartbeats and players that
// drop and come back: a room on a whole world is made and joined first, so that inputs reach every mode.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "lanserver/lan_server.h"
#include "localserver/protocol/game_records.h"
#include "net/record_framing.h"
#include "server_fuzz_session.h"
#include "testing/loopback_client.h"
#include "world_fixture.h"

using namespace localserver;
using fuzz_support::NextByte;

namespace {

// Each kind is also its record's length in bytes: Send and SendNext give a kind-k record exactly k
// bytes after the frame header. SendNext picks a kind with choice / 3.
constexpr int16_t kKinds[] = {54, 35, 49, 46, 32, 18, 28, 6, 52, 23, 1, 17, 10, 7, 19, 2, 55};
constexpr uint8_t kAdvance = 0xFF;
// The byte 0xFF is tested first, so it never acts as a peer choice. 0xFE replaces peer 2, since
// 254 % 3 is 2, with a new connection; the old one is closed when its unique_ptr is reset.
constexpr uint8_t kReconnect = 0xFE;

void WriteWorlds() {
  world_test::WorldLayout layout{.seats = 4, .extras = true};
  world_test::WriteWorld("m", layout);
}

// A loopback client whose answers are read and dropped.
class cPeer {
 public:
  explicit cPeer(uint16_t port) : socket_(port) {}

  void Send(const void* record, uint16_t kind) {
    // The frame holds the header written for the kind, followed by kind bytes of the record.
    std::vector<uint8_t> bytes(net::kFrameHeaderSize + kind);
    net::WriteFrameHeader(bytes.data(), kind);
    std::memcpy(bytes.data() + net::kFrameHeaderSize, record, kind);
    socket_.SendAll(bytes.data(), bytes.size());
  }
  // Drain reads and discards until Receive returns zero or less, which empties whatever the server
  // has sent so far.
  void Drain() {
    uint8_t buffer[4096];
    while (socket_.Receive(buffer, sizeof(buffer)) > 0) {
    }
  }

 private:
  testing_support::cLoopbackClient socket_;
};

class cLanRun {
 public:
  // The server is built with 0, and the peers connect to whatever port ListeningPort reports.
  cLanRun() : server_(0) {
    for (auto& peer : peers_) peer = std::make_unique<cPeer>(server_.ListeningPort());
    Turn();
  }

  void Turn() {
    const timeval zero{};
    // Each step makes three manager turns, each with a zero timeout, and then drains every peer.
    for (int i = 0; i < 3; ++i) server_.Manager().Turn(&zero);
    for (auto& peer : peers_) peer->Drain();
  }

  template <class Record>
  void Send(size_t peer, const Record& record) {
    peers_[peer]->Send(&record, Record::kKind);
    Turn();
  }

  void SendNext() {
    const uint8_t choice = NextByte();
    if (choice == kAdvance) {
      // A byte b gives b % 16 + 1 advances of 100. For example, b = 3 gives four advances, 400 in
      // all, with a Turn after each.
      for (int step = NextByte() % 16; step >= 0; --step) {
        fuzz_support::FuzzClock().Advance(100);
        Turn();
      }
      return;
    }
    const size_t peer = choice % peers_.size();
    if (choice == kReconnect) {
      peers_[peer] = std::make_unique<cPeer>(server_.ListeningPort());
      Turn();
      return;
    }
    // For choice 5, the peer is 5 % 3 = 2 and the kind is kKinds[1] = 35.
    const int16_t kind = kKinds[(choice / peers_.size()) % std::size(kKinds)];
    std::vector<uint8_t> record(static_cast<size_t>(kind));
    for (uint8_t& byte : record) byte = NextByte();
    peers_[peer]->Send(record.data(), static_cast<uint16_t>(kind));
    Turn();
  }

  // A room on "m", joined by every peer, each with his setup sent.
  void OpenRoom() {
    // Apart from the version and the map name "m", the create record stays zeroed.
    sCreateGame create{};
    create.Version = lanserver::gClientVersion;
    std::snprintf(create.MapName, sizeof(create.MapName), "m");
    Send(0, create);
    for (size_t peer = 0; peer < peers_.size(); ++peer) {
      sJoinGame join{};
      join.Version = lanserver::gClientVersion;
      Send(peer, join);
    }
  }

 private:
  lanserver::cLanServer server_;
  std::array<std::unique_ptr<cPeer>, 3> peers_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static world is written once per process and shared by every input.
  static const fuzz_support::cScratchWorld world("lan_records", &WriteWorlds);
  const std::filesystem::path previous = std::filesystem::current_path();
  // The server is run inside the world's folder; the inner block destroys run, with its server and
  // peers, before the old working directory is restored.
  std::filesystem::current_path(world.Folder());
  {
    cLanRun run;
    fuzz_support::SetInput(data, size);
    run.OpenRoom();
    while (fuzz_support::InputLeft() > 0) run.SendNext();
  }
  std::filesystem::current_path(previous);
  return 0;
}
