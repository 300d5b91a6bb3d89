// Loopback helpers for the network tests: a raw peer that speaks the framing by hand, and a listener
// that records what it is told.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/traxel.h"
#include "testing/loopback_client.h"

namespace net_test {

using testing_support::LoopbackAddress;

// Bytes of one framed record.
std::vector<uint8_t> Frame(const std::vector<uint8_t>& record);
// A record of this length whose bytes tell its length and position apart.
std::vector<uint8_t> Pattern(size_t length, uint8_t seed);

// A plain TCP client on 127.0.0.1, every read bounded by a time-out.
class cRawPeer {
 public:
  explicit cRawPeer(uint16_t port) : socket_(port) {}

  bool Connected() const { return socket_.Connected(); }
  bool Write(const std::vector<uint8_t>& bytes) { return socket_.SendAll(bytes.data(), bytes.size()); }
  bool WriteRecord(const std::vector<uint8_t>& record) { return Write(Frame(record)); }
  // One whole record, or false when none came within the time.
  bool ReadRecord(std::vector<uint8_t>& record, int timeout_ms = 5000);
  // True when the server closed the connection within the time (data before the end is skipped).
  bool WaitClosed(int timeout_ms = 5000);
  void Close() { socket_.Close(); }
  // Makes the receive buffer small, for a peer that should fill up quickly.
  void ShrinkReceiveBuffer();

 private:
  bool ReadExactly(uint8_t* out, size_t size, int timeout_ms);

  testing_support::cLoopbackClient socket_;
};

// One event as a listener saw it.
struct Event {
  enum Type { kPacket, kConnectFailed, kConnected, kPeerShutdown, kDisconnected } type;
  uint32_t connection = 0;
  int32_t code = 0;
  std::vector<uint8_t> record;
};

class cRecordingListener : public INetEventListener, public INetAcceptListener {
 public:
  bool OnPacket(uint32_t connection, uint32_t buffer) override;
  void OnConnectFailed(int32_t code) override { events.push_back({Event::kConnectFailed, 0, code, {}}); }
  void OnConnected(uint32_t connection) override { events.push_back({Event::kConnected, connection, 0, {}}); }
  void OnPeerShutdown(uint32_t connection) override {
    events.push_back({Event::kPeerShutdown, connection, 0, {}});
  }
  void OnDisconnected(uint32_t connection) override {
    events.push_back({Event::kDisconnected, connection, 0, {}});
  }
  INetEventListener* OnNewConnection(uint32_t connection) override {
    accepted.push_back(connection);
    return this;
  }

  size_t Count(Event::Type type) const;
  std::vector<std::vector<uint8_t>> Records() const;

  std::vector<Event> events;
  std::vector<uint32_t> accepted;
  // Called inside OnPacket, for tests that answer.
  std::function<void(uint32_t connection, const std::vector<uint8_t>& record)> on_record;
};

// Calls ProcessEvents (10 ms waits) until done() or the time runs out; returns done().
bool PumpUntil(const std::vector<ITraxel*>& objects, const std::function<bool()>& done,
               int timeout_ms = 5000);

}  // namespace net_test
