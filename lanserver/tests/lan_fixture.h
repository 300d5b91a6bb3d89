// Helpers of the LAN server tests: a small TCP client speaking the record framing, and a server on loopback
// driven turn by turn under a virtual clock, in a scratch folder with a sample world.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lanserver/lan_server.h"
#include "localserver/protocol/game_records.h"
#include "localserver/tests/room_fixture.h"
#include "net/record_framing.h"
#include "platform/clock.h"
#include "testing/loopback_client.h"

namespace lan_test {

using Record = std::vector<uint8_t>;

template <class T>
Record Bytes(const T& record) {
  Record bytes(sizeof(T));
  std::memcpy(bytes.data(), &record, sizeof(T));
  return bytes;
}

template <class T>
T As(const Record& bytes) {
  T record{};
  std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof(T)));
  return record;
}

// A loopback client: records out framed, records in cut by the framing's decoder.
class cLanClient {
 public:
  explicit cLanClient(uint16_t port) : socket_(port), closed_(!socket_.Connected()) {}

  template <class T>
  void Send(const T& record) {
    SendRecord(Bytes(record));
  }
  void SendRecord(const Record& record);
  void SendRaw(const Record& bytes) { socket_.SendAll(bytes.data(), bytes.size()); }
  // Reads what has arrived; false when nothing new came.
  bool Poll();
  bool Closed() const { return closed_; }
  void Close() { socket_.Close(); }

  // Every record received and not yet cleared, in order.
  std::vector<Record> received;
  // The received records of one kind.
  std::vector<Record> OfKind(uint16_t kind) const;
  // The received records of one kind, then forgotten.
  std::vector<Record> Take(uint16_t kind);
  template <class T>
  std::vector<T> TakeAs() {
    std::vector<T> out;
    for (const Record& bytes : Take(T::kKind)) out.push_back(As<T>(bytes));
    return out;
  }

 private:
  static bool Collect(void* context, uint16_t kind, uint8_t* record);

  testing_support::cLoopbackClient socket_;
  bool closed_;
  net::cFrameDecoder decoder_{65535};
};

// A LAN server on an ephemeral loopback port, turned by the test thread; the clock is virtual.
class cLanTable {
 public:
  // Writes the sample world "lanmap" (four seats) into a scratch folder.
  cLanTable();
  ~cLanTable();

  cLanClient& Connect();
  // Turns the server and reads every client until nothing moves any more.
  void Settle();
  // Advances the clock in steps of the heartbeat, settling after each.
  void Advance(uint32_t milliseconds);
  void ClearAll();

  // Requests as the game program sends them.
  static localserver::sCreateGame Create(const std::string& map = "lanmap", int32_t version = 2100,
                                         uint8_t type = 0);
  static localserver::sJoinGame Join(int32_t version = 2100);
  static localserver::sRoomCommand Command(uint8_t subCode, uint8_t seat, int32_t argument = 0);
  // The creator creates and joins (seat 0, the host); each other client joins in turn (seats 1, 2, ...); each
  // sends his seat's setup after his join.
  void OpenRoom(const std::vector<cLanClient*>& clients);
  void JoinRoom(const std::vector<cLanClient*>& clients);

  localserver::room_test::ScratchFolder folder;
  platform::VirtualClock clock{100000};
  std::unique_ptr<lanserver::cLanServer> server;
  std::vector<std::unique_ptr<cLanClient>> clients;
};

}  // namespace lan_test
